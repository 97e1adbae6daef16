/*
 * Two memo windows share one memo table file: the set-up window lists, stores and deletes dated
 * memos, and the display window shows the memo of the main window's day or the day after. Each
 * handler that needs the table reads it afresh, and writes go through ModifyDataRecord, whose
 * callback checks and edits the stored table itself. The grid is then filled from the table that
 * came out, so the list shows the file's state. Grid row r stands for memo index r - 1, and
 * listedCount_ remembers how many rows hold memos. Colours and the starting date come from the
 * main window, or from defaults and today's date while there is none.
 */
#include "main/memo_windows.h"

#include <QFontMetrics>
#include <algorithm>
#include <array>
#include <iterator>
#include <string>
#include <tuple>

#include "ledger/data_files.h"
#include "main/app_windows.h"
#include "main/main_window.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/text.h"

namespace hbmain {

namespace {

using ledger::MemoTable;

// The main window's live colours, or the default scheme while there is no main window. The
// fallback is static because callers keep the result by reference.
const ColourScheme& Scheme() {
  static const ColourScheme defaults;
  const MainWindow* main = Windows().Main();
  return main ? main->Colours() : defaults;
}

// The day selected on the main window's calendar (today without one).
ledger::Date MainCalendarDate() {
  if (const MainWindow* main = Windows().Main()) return main->CalendarDate();
  const QDate today = platform::Today();
  return {today.year(), today.month(), today.day()};
}

// The table keeps a memo as parallel array elements sharing one 0-based index, so a memo's date
// has to be put together from three of them.
ledger::Date MemoDate(const MemoTable& memos, int i) { return {memos.Year[i], memos.Month[i], memos.Day[i]}; }

// Overwrites the date and all three lines of slot i. The lines must already be code page 932
// bytes. Count is left alone, so a caller that fills a new slot has to raise it.
void SetMemo(MemoTable& memos, int i, ledger::Date date, const std::array<std::string, 3>& lines) {
  memos.Year[i] = date.year;
  memos.Month[i] = date.month;
  memos.Day[i] = date.day;
  memos.Memo1[i].Set(lines[0]);
  memos.Memo2[i].Set(lines[1]);
  memos.Memo3[i].Set(lines[2]);
}

// Copies one slot over another, whose old content is lost. A loop that shifts memos must therefore
// run so that a slot is copied onward before it is overwritten.
void CopyMemo(MemoTable& memos, int from, int to) {
  memos.Year[to] = memos.Year[from];
  memos.Month[to] = memos.Month[from];
  memos.Day[to] = memos.Day[from];
  memos.Memo1[to] = memos.Memo1[from];
  memos.Memo2[to] = memos.Memo2[from];
  memos.Memo3[to] = memos.Memo3[from];
}

// The memo (0-based index) with the earliest date; the first of equal ones.
int EarliestMemo(const MemoTable& memos) {
  // Tuples compare year first, then month, then day, so 31 December 2023 sorts before 1 January
  // 2024.
  auto key = [&](int i) { return std::tuple(memos.Year[i], memos.Month[i], memos.Day[i]); };
  int earliest = 0;
  for (int i = 1; i < memos.UsedCount(); ++i)
    if (key(i) < key(earliest)) earliest = i;
  // An empty table also gives 0, so the result names a memo only when the table has one.
  return earliest;
}

// Memo 1..Count (0-based index) dated date, or -1.
int FindMemo(const MemoTable& memos, ledger::Date date) {
  // The first match wins if a date occurs twice. Slots from UsedCount() on are not searched, so
  // what they hold does not matter.
  for (int i = 0; i < memos.UsedCount(); ++i)
    if (MemoDate(memos, i) == date) return i;
  return -1;
}

MemoTable ReadMemos() { return ledger::ReadDataRecord<MemoTable>(ledger::files::Memos); }

const char* const kHeadings[7] = {"件", "  年", "月", "日", "  メ  モ   １", "  メ  モ   ２", "  メ  モ   ３"};
constexpr int kColWidths[7] = {18, 33, 17, 16, 167, 167, 167};
constexpr int kCellPadding = 6;  // the grid's text margins

}  // namespace

// ---- memo set-up ----

MemoSetupWindow::MemoSetupWindow(QWidget* owner) : platform::Form(owner) {
  SetCaption(QStringLiteral("メモ設定"));
  SetBorderStyle(platform::BorderStyle::Single);
  SetPosition(platform::FormPosition::ScreenCenter);
  SetClientSize(640, 566);

  Panel1 = new platform::Panel(this);
  Panel1->SetCaption(QStringLiteral("メ　モ　設　定"));
  Panel1->SetBounds(8, 8, 624, 32);
  Panel1->SetBold(true);
  Panel1->SetFontSize(12);

  Calendar1 = new platform::Calendar(this);
  Calendar1->SetBounds(8, 48, 250, 180);

  SpinEdit1 = new platform::SpinEdit(this);
  platform::MakeYearBox(*SpinEdit1, 1997, 3000);
  SpinEdit1->SetMaxLength(4);
  SpinEdit1->SetBounds(270, 50, 70, 26);
  Label1 = new platform::Label(this);
  Label1->SetCaption(QStringLiteral("年"));
  Label1->move(344, 54);
  SpinEdit2 = new platform::SpinEdit(this);
  SpinEdit2->SetRange(1, 12);
  SpinEdit2->SetMaxLength(2);
  SpinEdit2->SetBounds(366, 50, 50, 26);
  Label2 = new platform::Label(this);
  Label2->SetCaption(QStringLiteral("月"));
  Label2->move(420, 54);
  Button3 = new platform::Button(this);
  Button3->SetCaption(QStringLiteral("変更"));
  Button3->SetBounds(446, 49, 72, 28);

  Label3 = new platform::Label(this);
  Label3->SetCaption(QStringLiteral("メモ入力欄"));
  Label3->move(270, 90);
  Edit1 = new platform::Edit(this);
  Edit1->SetBounds(270, 110, 362, 24);
  Edit2 = new platform::Edit(this);
  Edit2->SetBounds(270, 138, 362, 24);
  Edit3 = new platform::Edit(this);
  Edit3->SetBounds(270, 166, 362, 24);

  Button1 = new platform::Button(this);
  Button1->SetCaption(QStringLiteral("メモ設定"));
  Button1->SetHint(QStringLiteral("日付指定して設定"));
  Button1->SetBounds(270, 200, 100, 28);
  Button4 = new platform::Button(this);
  Button4->SetCaption(QStringLiteral("メモ削除"));
  Button4->SetHint(QStringLiteral("項目を選択して削除"));
  Button4->SetBounds(380, 200, 100, 28);
  Button2 = new platform::Button(this);
  Button2->SetCaption(QStringLiteral("閉じる"));
  Button2->SetBounds(532, 200, 100, 28);
  Button2->SetCancel(true);

  StringGrid1 = new platform::StringGrid(this);
  StringGrid1->SetColCount(7);
  // One row more than the table can hold, because row 0 carries the headings.
  StringGrid1->SetRowCount(ledger::kMaxMemos + 1);
  StringGrid1->SetFixedRows(1);
  StringGrid1->SetFixedCols(0);
  // The number columns hold their widest text in the font in use (two-digit
  // days, four-digit years); the three memo columns give up the difference.
  int widths[7];
  std::copy(std::begin(kColWidths), std::end(kColWidths), widths);
  const QFontMetrics metrics(StringGrid1->font());
  const QString widest[4] = {QStringLiteral("30"), QStringLiteral("2024"), QStringLiteral("12"), QStringLiteral("31")};
  int extra = 0;
  for (int c = 0; c < 4; ++c) {
    const int needed = metrics.horizontalAdvance(widest[c]) + kCellPadding;
    if (needed > widths[c]) {
      extra += needed - widths[c];
      widths[c] = needed;
    }
  }
  // The division rounds up so that the memo columns give back at least what the number columns
  // gained. With extra = 10 each loses (10 + 2) / 3 = 4, 12 in total, and the grid's columns do
  // not grow wider than planned.
  for (int c = 4; c < 7; ++c) widths[c] -= (extra + 2) / 3;
  for (int c = 0; c < 7; ++c) StringGrid1->SetColWidths(c, widths[c]);
  StringGrid1->SetBounds(8, 236, 624, 322);

  Button1->OnClick = [this] { Button1Click(); };
  Button2->OnClick = [this] { Button2Click(); };
  Button3->OnClick = [this] { Button3Click(); };
  Button4->OnClick = [this] { Button4Click(); };
}

// Creation and every later showing run the same refresh, so reopening the window picks up changes
// in the file, the main window's date and the colours.
void MemoSetupWindow::FormCreate() { RefreshMemoSetup(); }
void MemoSetupWindow::FormShow() { RefreshMemoSetup(); }

ledger::Date MemoSetupWindow::CalendarDate() const {
  return {Calendar1->Year(), Calendar1->Month(), Calendar1->Day()};
}

// Everything that follows a scheme change while the window is open. It reads no file and leaves
// the edits and the list as they are.
void MemoSetupWindow::TakeSchemeColours() {
  const ColourScheme& s = Scheme();
  SetColor(s.BaseClr);
  Panel1->SetColor(s.TopBClr);
  Panel1->SetFontColor(s.TopFClr);
  StringGrid1->SetColor(s.GrdBClr);
  StringGrid1->SetFontColor(s.GrdFClr);
  StringGrid1->SetFixedColor(s.FGrBClr);
  for (platform::Label* l : {Label1, Label2, Label3}) l->SetFontColor(s.FixFClr);
}

void MemoSetupWindow::RefreshMemoSetup() {
  TakeSchemeColours();
  // The calendar takes the scheme only here, not from the live re-colouring.
  Calendar1->SetColor(Scheme().CalBClr);
  Calendar1->SetFontColor(Scheme().CalFClr);

  // Year and month of the main window's date go to the spin edits; the
  // calendar keeps the month "変更" last chose and takes only the day.
  const ledger::Date date = MainCalendarDate();
  SpinEdit1->SetValue(date.year);
  SpinEdit2->SetValue(date.month);
  // The day is checked against the month the calendar is on, which can differ from the main
  // window's. With the 31st there and a 30-day month here, the calendar's own day stays selected.
  if (date.day >= 1 && date.day <= ledger::DaysInMonth(Calendar1->Year(), Calendar1->Month()))
    Calendar1->SetDay(date.day);

  ClearEdits();
  // Blanks the rows of an earlier visit before the file is read, so old rows do not stand in for
  // the new content while reading.
  FillGrid(MemoTable{});
  const MemoTable memos = ReadMemos();
  FillGrid(memos);
  // Must follow ClearEdits, since the edits are left untouched when the selected day has no memo.
  ShowLinesOfCalendarDate(memos);
}

void MemoSetupWindow::ClearEdits() {
  for (platform::Edit* e : {Edit1, Edit2, Edit3}) e->SetText(QString());
}

// Rewrites the whole grid, headings included, so that rows of a longer earlier list do not remain
// below a shorter one.
void MemoSetupWindow::FillGrid(const MemoTable& memos) {
  for (int c = 0; c < 7; ++c) StringGrid1->SetCells(c, 0, QString::fromUtf8(kHeadings[c]));
  for (int r = 1; r <= ledger::kMaxMemos; ++r)
    for (int c = 0; c < 7; ++c) StringGrid1->SetCells(c, r, QString());
  // Button4Click uses this count to tell memo rows from blank ones, so it has to change together
  // with the cells.
  listedCount_ = memos.UsedCount();
  for (int i = 0; i < listedCount_; ++i) {
    const int r = i + 1;
    StringGrid1->SetCells(0, r, QString::number(r));
    StringGrid1->SetCells(1, r, QString::number(memos.Year[i]));
    StringGrid1->SetCells(2, r, QString::number(memos.Month[i]));
    StringGrid1->SetCells(3, r, QString::number(memos.Day[i]));
    StringGrid1->SetCells(4, r, platform::FromCp932(memos.Memo1[i].View()));
    StringGrid1->SetCells(5, r, platform::FromCp932(memos.Memo2[i].View()));
    StringGrid1->SetCells(6, r, platform::FromCp932(memos.Memo3[i].View()));
  }
}

// Puts the selected day's memo into the edits for changing. Without one it returns false and keeps
// whatever the edits hold; a caller that wants them empty clears them first.
bool MemoSetupWindow::ShowLinesOfCalendarDate(const MemoTable& memos) {
  const int i = FindMemo(memos, CalendarDate());
  if (i < 0) return false;
  Edit1->SetText(platform::FromCp932(memos.Memo1[i].View()));
  Edit2->SetText(platform::FromCp932(memos.Memo2[i].View()));
  Edit3->SetText(platform::FromCp932(memos.Memo3[i].View()));
  return true;
}

// Stores the edits under the calendar's date. A memo already on that date is replaced as a whole,
// so a line left empty here becomes empty there too; at least one line must have text.
void MemoSetupWindow::Button1Click() {
  if (Edit1->Text().isEmpty() && Edit2->Text().isEmpty() && Edit3->Text().isEmpty()) {
    platform::MessageDlg(platform::DialogKind::Information, kMemoLinesMissingText, platform::DialogButtons::Ok);
    return;
  }
  // A line code page 932 cannot hold is refused before anything is written.
  const std::array<std::string, 3> lines = {platform::ToCp932OrThrow(Edit1->Text()),
                                            platform::ToCp932OrThrow(Edit2->Text()),
                                            platform::ToCp932OrThrow(Edit3->Text())};
  const ledger::Date date = CalendarDate();
  MemoTable memos;
  // The search and the count are taken from the table handed to the callback, not from the grid,
  // which may be older than the file. memos carries the written table out for the redraw.
  ledger::ModifyDataRecord<MemoTable>(ledger::files::Memos, 0, [&](MemoTable& stored) {
    const int count = stored.UsedCount();
    if (const int i = FindMemo(stored, date); i >= 0) {
      SetMemo(stored, i, date, lines);
    } else if (count < ledger::kMaxMemos) {
      // Memos are appended in the order they were entered, not sorted by date, which is why
      // EarliestMemo has to search. Index count is the first free slot, and Count follows it.
      SetMemo(stored, count, date, lines);
      stored.Count = count + 1;
    } else {
      // A full table gives way with its earliest memo, never a coming
      // appointment that was added last; the new memo goes first.
      for (int k = EarliestMemo(stored); k >= 1; --k) CopyMemo(stored, k - 1, k);
      // With the earliest memo at index 3, the loop above copies 2 to 3, 1 to 2 and 0 to 1. That
      // overwrites the earliest, leaves the memos behind it in place and frees index 0. Count
      // stays the same.
      SetMemo(stored, 0, date, lines);
    }
    stored.Count = stored.UsedCount();
    memos = stored;
    return true;
  });
  FillGrid(memos);
  ClearEdits();
}

void MemoSetupWindow::Button2Click() { Close(); }

void MemoSetupWindow::Button3Click() {
  // A year the box has not accepted leaves calendar, list and edits unchanged.
  if (!SpinEdit1->Accepted()) return;
  Calendar1->SetYear(SpinEdit1->Value());
  Calendar1->SetMonth(SpinEdit2->Value());
  const MemoTable memos = ReadMemos();
  FillGrid(memos);
  // Text already typed stays in the edits when the newly chosen date has no memo.
  ShowLinesOfCalendarDate(memos);
}

// Deletes the memo of the selected row. The row is compared with the file by date twice, before
// the question and again inside the write, because the file may change while the question is open.
void MemoSetupWindow::Button4Click() {
  const int r = StringGrid1->Row();
  // Rejects the heading row and the blank rows below the list. It also ensures that the date cells
  // converted to numbers further down are filled.
  if (r < 1 || r > listedCount_) {
    platform::ShowMessage(kMemoSelectRowText);
    return;
  }
  MemoTable memos = ReadMemos();
  const int count = memos.UsedCount();
  if (count == 0) {
    platform::ShowMessage(kMemoNothingToDeleteText);
    return;
  }
  // The row must still be the memo the file holds there, or another memo
  // than the one asked about would go.
  const ledger::Date listed = {platform::StrToInt(StringGrid1->Cells(1, r)),
                               platform::StrToInt(StringGrid1->Cells(2, r)),
                               platform::StrToInt(StringGrid1->Cells(3, r))};
  if (r > count || !(MemoDate(memos, r - 1) == listed)) {
    // The list is out of date, so it is redrawn first and the user chooses again from the current
    // rows.
    FillGrid(memos);
    platform::ShowMessage(kMemoSelectRowText);
    return;
  }
  const QString question = StringGrid1->Cells(1, r) + QStringLiteral("年") + StringGrid1->Cells(2, r) +
                           QStringLiteral("月") + StringGrid1->Cells(3, r) + QStringLiteral("日") +
                           kMemoDeleteQuestionTail;
  if (platform::MessageDlg(platform::DialogKind::Confirmation, question, platform::DialogButtons::OkCancel) !=
      platform::ModalResult::Ok)
    return;
  // Read again after the answer, under the lock: the memo goes only while
  // the table still holds it at that row.
  const bool removed = ledger::ModifyDataRecord<MemoTable>(ledger::files::Memos, 0, [&](MemoTable& stored) {
    // Copied before the check, so that a refused deletion still hands out the current table for
    // redrawing the list.
    memos = stored;
    const int n = stored.UsedCount();
    if (n == 0 || r > n || !(MemoDate(stored, r - 1) == listed)) return false;
    const int last = ledger::kMaxMemos - 1;
    // The last slot has no successor to move up, so it is blanked instead.
    if (r - 1 == last) {
      SetMemo(stored, last, {0, 0, 0}, {});
    } else {
      // Runs upward so that a slot is read before it is overwritten. Deleting row 2 starts at i =
      // 1, copying index 2 to 1, then 3 to 2, and so on; the later memos keep their order.
      for (int i = r - 1; i < last; ++i) CopyMemo(stored, i + 1, i);
    }
    stored.Count = n - 1;
    memos = stored;
    return true;
  });
  if (!removed) {
    FillGrid(memos);
    platform::ShowMessage(kMemoSelectRowText);
    return;
  }
  ClearEdits();
  FillGrid(memos);
  // Looks up the calendar's date, which need not be the deleted memo's, so the edits may fill
  // again with another memo.
  ShowLinesOfCalendarDate(memos);
}

// ---- memo display ----

MemoDisplayWindow::MemoDisplayWindow(QWidget* owner) : platform::Form(owner) {
  SetCaption(QStringLiteral("メモ表示"));
  SetBorderStyle(platform::BorderStyle::Single);
  SetPosition(platform::FormPosition::ScreenCenter);
  SetClientSize(340, 206);

  Panel1 = new platform::Panel(this);
  Panel1->SetBounds(0, 0, 340, 206);
  Panel2 = new platform::Panel(Panel1);
  Panel2->SetBounds(8, 8, 324, 30);
  Panel2->SetBold(true);
  Panel3 = new platform::Panel(Panel1);
  Panel4 = new platform::Panel(Panel1);
  Panel5 = new platform::Panel(Panel1);
  int top = 46;
  // The three line panels sit 34 apart, at tops 46, 80 and 114, so the last ends at 144, above the
  // button at 160.
  for (platform::Panel* p : {Panel3, Panel4, Panel5}) {
    p->SetBounds(8, top, 324, 30);
    p->SetAlignment(platform::Alignment::Left);
    p->SetBevelOuter(platform::Bevel::Lowered);
    top += 34;
  }
  Button1 = new platform::Button(Panel1);
  Button1->SetCaption(QStringLiteral("Ｏ　Ｋ"));
  Button1->SetBounds(120, 160, 100, 32);
  Button1->OnClick = [this] { Button1Click(); };
}

void MemoDisplayWindow::TakeSchemeColours() {
  const ColourScheme& s = Scheme();
  Panel1->SetColor(s.BaseClr);
  Panel2->SetColor(s.TopBClr);
  Panel2->SetFontColor(s.TopFClr);
}

void MemoDisplayWindow::FormCreate() {
  TakeSchemeColours();
  for (platform::Panel* p : {Panel2, Panel3, Panel4, Panel5}) p->SetCaption(QString());
}

void MemoDisplayWindow::FormShow() { ShowMemo(); }

// Reads the table at each showing. The captions are emptied before anything else is decided, so a
// day without a memo shows blank lines rather than those of the previous showing.
void MemoDisplayWindow::ShowMemo() {
  const MemoTable memos = ReadMemos();
  for (platform::Panel* p : {Panel3, Panel4, Panel5}) p->SetCaption(QString());
  if (memos.UsedCount() <= 0) {
    platform::MessageDlg(platform::DialogKind::Information, kNoMemosText, platform::DialogButtons::Ok);
    return;
  }
  const MainWindow* main = Windows().Main();
  ledger::Date date = MainCalendarDate();
  // Without a main window there is no display mode to ask, so today's memo is shown. The mode is
  // tested after the date is taken because tomorrow is counted from the calendar's selected day,
  // not from the clock.
  if (!main || !main->ShowsTomorrowsMemo()) {
    Panel2->SetCaption(kTodayMemoHeading);
  } else {
    Panel2->SetCaption(kTomorrowMemoHeading);
    date = ledger::NextDay(date);
  }
  if (const int i = FindMemo(memos, date); i >= 0) {
    Panel3->SetCaption(platform::FromCp932(memos.Memo1[i].View()));
    Panel4->SetCaption(platform::FromCp932(memos.Memo2[i].View()));
    Panel5->SetCaption(platform::FromCp932(memos.Memo3[i].View()));
  }
}

void MemoDisplayWindow::Button1Click() { Close(); }

}  // namespace hbmain
