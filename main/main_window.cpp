/*
 * Lays out the ledger's main window in code, loads one calendar day with its totals, and turns
 * presses into calls on the ledger functions. A load runs from the calendar through the category
 * and month files into the window's fields, and ShowHeadings, ShowDayList and ShowTotals then draw
 * from those fields without reading a file. A new entry is checked and written by the ledger
 * first; the result then replaces the fields and the same methods draw again. Two copies of the
 * category names are kept: Categories belongs to the totals on show, while ChoiceNames fills the
 * combo boxes and may be newer. The calendar can be moved without loading, so its date, the date
 * last loaded and ListedDate may differ.
 */
#include "main/main_window.h"

#include <QEvent>
#include <QTimer>
#include <cerrno>
#include <string>
#include <utility>

#include "ledger/data_files.h"
#include "ledger/errors.h"
#include "ledger/month_files.h"
#include "main/about_box.h"
#include "main/app_windows.h"
#include "main/card_chooser_window.h"
#include "main/choices.h"
#include "main/command_icons.h"
#include "platform/lazy_icons.h"
#include "main/lamp_bitmaps.h"
#include "main/memo_lamps.h"
#include "main/report_launchers.h"
#include "platform/application.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/launcher.h"
#include "platform/make_controls.h"
#include "platform/placement.h"
#include "platform/text.h"

namespace hbmain {

using platform::FromCp932;
using platform::ShowMessage;

namespace {

// The bounds in BuildControls are absolute pixels within this client area, so a change here moves
// almost nothing by itself: the controls have to be placed again by hand.
constexpr int kClientWidth = 1000;
constexpr int kClientHeight = 736;
// Columns 0 to 3 are the expense side and 4 to 7 the income side. ShowDayList, ScrollDayListTo and
// the delete and correct handlers all count on this split.
constexpr int kDayListColumns = 8;
constexpr int kDayListRowHeight = 22;
constexpr int kTotalsColumnWidth = 100;

const char* const kDayListHeadings[kDayListColumns] = {"支出大項目", "支出中項目", "支出小項目", "支出金額",
                                                       "収入大項目", "収入中項目", "収入小項目", "収入金額"};

// The ledger formats its texts in CP932, so both helpers convert before a control gets them. Money
// makes the cells of the totals grids, Yen the captions of the total panels.
QString Money(std::int64_t amount) { return FromCp932(ledger::MoneyCell(amount)); }
QString Yen(std::int64_t amount) { return FromCp932(ledger::FormatYen(amount)); }

// The style's pictures say nothing of these commands: the desktop theme's
// icon where it has one, else our own, looked up or drawn when first painted.
platform::BitBtn* MakeCommand(QWidget* parent, const QString& caption, const QString& hint, int index,
                              CommandIcon icon) {
  auto* button = new platform::BitBtn(parent);
  button->SetCaption(caption);
  button->SetHint(hint);
  // The icon is captured by value because the lambda runs at the first painting, long after this
  // function has returned.
  button->SetGlyph(platform::LazyIcon([icon] { return MakeCommandIcon(icon); }));
  // Buttons stand 82 pixels apart and are 78 wide, which leaves a gap of 4. The last one, index
  // 11, starts at 8 + 902 = 910 and ends at 988, still inside the 1000 of the window.
  button->SetBounds(8 + index * 82, 38, 78, 30);
  return button;
}

// Row 0 holds the category names, row 1 the current totals and row 2 the previous ones. Both
// totals grids are made here, so category k stands in column k of either, and ShowTotals can fill
// them in one loop.
platform::StringGrid* MakeTotalsGrid(QWidget* parent, int x, int y) {
  auto* grid = new platform::StringGrid(parent);
  grid->SetColCount(ledger::kMaxCategories);
  grid->SetRowCount(3);
  grid->SetFixedRows(1);
  grid->SetFixedCols(0);
  grid->SetDefaultRowHeight(kDayListRowHeight);
  for (int c = 0; c < ledger::kMaxCategories; ++c) grid->SetColWidths(c, kTotalsColumnWidth);
  grid->SetScrollBars(platform::ScrollStyle::Horizontal);
  // The width runs to 8 pixels before the window's right edge: x = 62 gives 930. The height is 3 *
  // 23 + 24 = 93, three rows with their lines and room for the horizontal scroll bar.
  grid->SetBounds(x, y, kClientWidth - 8 - x, 3 * (kDayListRowHeight + 1) + 24);
  return grid;
}

}  // namespace

// The index i counts entries from 1, as the rows of the day list do, and not from 0 as the
// record's arrays do.
QString DayListAmountCell(const ledger::DayRecord& record, int i, bool expenseSide) {
  return FromCp932(ledger::DayListAmountText(record, i, expenseSide ? ledger::Side::Expense : ledger::Side::Income));
}

// Only builds the controls. No record or setting is read before FormCreate, so the data fields
// mean nothing until that has run.
MainWindow::MainWindow(QWidget* owner) : platform::Form(owner) {
  SetCaption(QStringLiteral("dozav"));
  SetBorderStyle(platform::BorderStyle::Single);
  SetClientSize(kClientWidth, kClientHeight);
  BuildControls();
}

// Every control is created and set up before the first handler is attached at the end. Attached
// earlier, a handler could be called by a setting made here and reach for controls that do not
// exist yet.
void MainWindow::BuildControls() {
  // Title and command row.
  Panel21 =
      platform::MakePanel(this, QStringLiteral(" たるべる節約　家計簿   Ver ３．６"), 0, 0, kClientWidth, 32, true);
  Panel21->SetAlignment(platform::Alignment::Left);
  Panel21->SetFontSize(14);
  BitBtn1 = MakeCommand(this, QStringLiteral("設定"), QStringLiteral("初期値の設定"), 0, CommandIcon::Settings);
  BitBtn2 = MakeCommand(this, QStringLiteral("詳細"), QStringLiteral("家計の詳細状況"), 1, CommandIcon::Details);
  BitBtn3 = MakeCommand(this, QStringLiteral("検索"), QStringLiteral("キーワード検索"), 2, CommandIcon::Search);
  BitBtn4 = MakeCommand(this, QStringLiteral("予算"), QStringLiteral("予算消費状況"), 3, CommandIcon::Budget);
  BitBtn7 = MakeCommand(this, QStringLiteral("履歴"), QStringLiteral("過去３ヶ月を比較"), 4, CommandIcon::History);
  BitBtn9 = MakeCommand(this, QStringLiteral("節約"), QStringLiteral("月予算の節約状況"), 5, CommandIcon::Savings);
  BitBtn6 = MakeCommand(this, QStringLiteral("ｶｰﾄﾞ"), QStringLiteral("クレジットカードの利用状況"), 6, CommandIcon::Card);
  BitBtn14 = MakeCommand(this, QStringLiteral("年間"), QStringLiteral("大項目毎の支出推移"), 7, CommandIcon::YearlyTrend);
  BitBtn15 = MakeCommand(this, QStringLiteral("メモ"), QStringLiteral("簡易メモ"), 8, CommandIcon::Memo);
  BitBtn16 = MakeCommand(this, QStringLiteral("色替"), QStringLiteral("表示色の変更"), 9, CommandIcon::Colours);
  BitBtn17 = MakeCommand(this, QStringLiteral("ﾍﾙﾌﾟ"), QStringLiteral("ヘルプ"), 10, CommandIcon::Help);
  BitBtn18 = MakeCommand(this, QStringLiteral("閉じる"), QString(), 11, CommandIcon::Close);

  // Input area.
  Panel4 = platform::MakePanel(this, QStringLiteral("入　　力　　欄"), 8, 76, 548, 24, true);
  Panel17 = platform::MakePanel(this, QString(), 8, 100, 548, 168);
  Label1 = platform::MakeLabel(Panel17, QStringLiteral("支出大項目"), 10, 6);
  Label2 = platform::MakeLabel(Panel17, QStringLiteral("支出中項目"), 148, 6);
  Label3 = platform::MakeLabel(Panel17, QStringLiteral("支出小項目"), 286, 6);
  ComboBox1 = platform::MakeCombo(Panel17, 8, 24, 132, 26);
  ComboBox2 = platform::MakeCombo(Panel17, 146, 24, 132, 26);
  ComboBox3 = platform::MakeCombo(Panel17, 284, 24, 132, 26);
  Label7 = platform::MakeLabel(Panel17, QStringLiteral("￥"), 424, 29);
  Edit1 = new platform::Edit(Panel17);
  Edit1->SetBounds(442, 24, 98, 26);
  Edit1->SetNumberField(true);
  Edit1->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  BitBtn8 = new platform::BitBtn(Panel17);
  BitBtn8->SetCaption(QStringLiteral("電卓"));
  BitBtn8->SetHint(QStringLiteral("キーボード入力可簡易電卓"));
  BitBtn8->SetBounds(284, 56, 80, 28);
  BitBtn5 = new platform::BitBtn(Panel17);
  BitBtn5->SetCaption(QStringLiteral("ｸﾚｼﾞｯﾄ"));
  BitBtn5->SetHint(QStringLiteral("クレジットカード払い"));
  BitBtn5->SetBounds(370, 56, 80, 28);
  Button1 = new platform::Button(Panel17);
  Button1->SetCaption(QStringLiteral("現金支出"));
  Button1->SetHint(QStringLiteral("現金払い"));
  Button1->SetBounds(456, 56, 84, 28);

  Label4 = platform::MakeLabel(Panel17, QStringLiteral("収入大項目"), 10, 90);
  Label5 = platform::MakeLabel(Panel17, QStringLiteral("収入中項目"), 148, 90);
  Label6 = platform::MakeLabel(Panel17, QStringLiteral("収入小項目"), 286, 90);
  ComboBox4 = platform::MakeCombo(Panel17, 8, 108, 132, 26);
  ComboBox5 = platform::MakeCombo(Panel17, 146, 108, 132, 26);
  ComboBox6 = platform::MakeCombo(Panel17, 284, 108, 132, 26);
  Label8 = platform::MakeLabel(Panel17, QStringLiteral("￥"), 424, 113);
  Edit2 = new platform::Edit(Panel17);
  Edit2->SetBounds(442, 108, 98, 26);
  Edit2->SetNumberField(true);
  Edit2->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  Button2 = new platform::Button(Panel17);
  Button2->SetCaption(QStringLiteral("収　入"));
  Button2->SetBounds(456, 138, 84, 26);

  // Calendar, year and month, lamps.
  Panel2 = platform::MakePanel(this, QStringLiteral("対　象　月　日"), 564, 76, 428, 24, true);
  Calendar1 = new platform::Calendar(this);
  Calendar1->SetBounds(564, 102, 292, 196);
  Calendar1->SetHint(QStringLiteral("ダブルクリックで日付変更"));
  SpinEdit2 = new platform::SpinEdit(this);
  platform::MakeYearBox(*SpinEdit2);
  SpinEdit2->SetBounds(864, 104, 84, 28);
  Panel6 = platform::MakePanel(this, QStringLiteral("年"), 952, 104, 40, 28);
  SpinEdit1 = new platform::SpinEdit(this);
  SpinEdit1->SetRange(1, 12);
  SpinEdit1->SetBounds(864, 138, 84, 28);
  Panel3 = platform::MakePanel(this, QStringLiteral("月"), 952, 138, 40, 28);
  Button6 = new platform::Button(this);
  Button6->SetCaption(QStringLiteral("自動引落確認"));
  Button6->SetHint(QStringLiteral("当月度自動引き落とし明細"));
  Button6->SetBounds(864, 174, 128, 30);
  Panel19 = platform::MakePanel(this, QStringLiteral("今日の予定"), 864, 214, 92, 30);
  SpeedButton1 = new platform::SpeedButton(this);
  SpeedButton1->SetBounds(960, 214, 32, 30);
  Panel20 = platform::MakePanel(this, QStringLiteral("明日の予定"), 864, 250, 92, 30);
  SpeedButton2 = new platform::SpeedButton(this);
  SpeedButton2->SetBounds(960, 250, 32, 30);
  for (platform::SpeedButton* lamp : {SpeedButton1, SpeedButton2}) {
    lamp->SetHint(QStringLiteral("ランプ点灯で予定有り"));
    // Both lamps stay disabled until UpdateMemoLamps finds a memo for their day.
    lamp->SetEnabled(false);
  }

  // Day list.
  Panel5 = platform::MakePanel(this, QStringLiteral("本 日 入 出 費 詳 細"), 8, 306, 720, 26, true);
  Button3 = new platform::Button(this);
  Button3->SetCaption(QStringLiteral("該当項目削除"));
  Button3->SetHint(QStringLiteral("クリック指定後、項目を削除"));
  Button3->SetBounds(736, 304, 124, 30);
  Button5 = new platform::Button(this);
  Button5->SetCaption(QStringLiteral("金額修正"));
  Button5->SetHint(QStringLiteral("項目をクリック後、金額修正が可能"));
  Button5->SetBounds(868, 304, 124, 30);
  StringGrid2 = new platform::StringGrid(this);
  StringGrid2->SetColCount(kDayListColumns);
  // One row more than a day can have entries, since row 0 is the heading. Entry i therefore stands
  // in row i, and the delete and correct handlers pass the clicked row on as the entry's number.
  StringGrid2->SetRowCount(ledger::kMaxDayEntries + 1);
  StringGrid2->SetFixedRows(1);
  StringGrid2->SetFixedCols(0);
  StringGrid2->SetDefaultRowHeight(kDayListRowHeight);
  for (int c = 0; c < kDayListColumns; ++c) StringGrid2->SetColWidths(c, 120);
  StringGrid2->SetScrollBars(platform::ScrollStyle::Vertical);
  // 6 * 23 + 4 = 142 pixels show the heading and five entries. ScrollDayListTo has that five built
  // into its numbers, so the two must change together.
  StringGrid2->SetBounds(8, 334, 984, 6 * (kDayListRowHeight + 1) + 4);
  StringGrid2->SetTabStop(false);
  StringGrid2->SetHint(QStringLiteral("項目クリックして削除／修正が可能"));

  // Totals.
  Panel1 =
      platform::MakePanel(this, QStringLiteral("合   計   欄  （上段：当月度、下段：先月度）"), 8, 482, 984, 24, true);
  Panel7 = platform::MakePanel(this, QStringLiteral("支出"), 8, 508, 52, 3 * (kDayListRowHeight + 1) + 24);
  StringGrid1 = MakeTotalsGrid(this, 62, 508);
  StringGrid1->SetHint(QStringLiteral("項目クリックで当月予算を表示"));
  Panel8 = platform::MakePanel(this, QStringLiteral("収入"), 8, 603, 52, 3 * (kDayListRowHeight + 1) + 24);
  StringGrid3 = MakeTotalsGrid(this, 62, 603);

  // The four total panels.
  const int py = 702;
  // The bottom row ends at 702 + 28 = 730, six pixels above the lower edge of the 736 high client
  // area; the income totals end above it at 603 + 93 = 696.
  const int ph = 28;
  Panel15 = platform::MakePanel(this, QStringLiteral("本日支出合計"), 8, py, 112, ph);
  Panel16 = platform::MakePanel(this, QString(), 120, py, 128, ph);
  Panel9 = platform::MakePanel(this, QStringLiteral("当月度支出合計"), 254, py, 112, ph);
  Panel10 = platform::MakePanel(this, QString(), 366, py, 128, ph);
  Panel11 = platform::MakePanel(this, QStringLiteral("当月度収入合計"), 500, py, 112, ph);
  Panel12 = platform::MakePanel(this, QString(), 612, py, 128, ph);
  Panel13 = platform::MakePanel(this, QStringLiteral("当月度残高"), 746, py, 112, ph);
  Panel14 = platform::MakePanel(this, QString(), 858, py, 134, ph);
  // These are the panels that carry amounts; ShowTotals fills their captions. The panels beside
  // them keep the fixed titles given above.
  for (platform::Panel* value : {Panel16, Panel10, Panel12, Panel14}) {
    value->SetAlignment(platform::Alignment::Right);
    value->SetBevelOuter(platform::Bevel::Lowered);
    value->SetBold(true);
  }

  // Timer1 brings up the budget status two seconds after the first show on a Sunday. Timer2 and
  // Timer3 flash the lamps for today and tomorrow, changing them once a second.
  Timer1 = new platform::Timer(this);
  Timer1->SetInterval(2000);
  Timer2 = new platform::Timer(this);
  Timer2->SetInterval(1000);
  Timer3 = new platform::Timer(this);
  Timer3->SetInterval(1000);

  // Handlers.
  Calendar1->OnDblClick = [this] { Calendar1DblClick(); };
  ComboBox1->OnClick = [this] { ComboBox1Click(); };
  ComboBox2->OnClick = [this] { ComboBox2Click(); };
  ComboBox4->OnClick = [this] { ComboBox4Click(); };
  ComboBox5->OnClick = [this] { ComboBox5Click(); };
  Timer1->OnTimer = [this] { Timer1Timer(); };
  Timer2->OnTimer = [this] { Timer2Timer(); };
  Timer3->OnTimer = [this] { Timer3Timer(); };
  Button1->OnClick = [this] { Button1Click(); };
  Button1->OnKeyDown = [this](int& key, platform::ShiftState shift) { Button1KeyDown(key, shift); };
  Edit1->OnKeyDown = [this](int& key, platform::ShiftState shift) { Edit1KeyDown(key, shift); };
  Button2->OnClick = [this] { Button2Click(); };
  Edit2->OnKeyDown = [this](int& key, platform::ShiftState shift) { Edit2KeyDown(key, shift); };
  StringGrid1->OnClick = [this] { StringGrid1Click(); };
  BitBtn1->OnClick = [this] { BitBtn1Click(); };
  BitBtn2->OnClick = [this] { BitBtn2Click(); };
  BitBtn3->OnClick = [this] { BitBtn3Click(); };
  BitBtn4->OnClick = [this] { BitBtn4Click(); };
  BitBtn7->OnClick = [this] { BitBtn7Click(); };
  BitBtn9->OnClick = [this] { BitBtn9Click(); };
  BitBtn6->OnClick = [this] { BitBtn6Click(); };
  BitBtn14->OnClick = [this] { BitBtn14Click(); };
  BitBtn15->OnClick = [this] { BitBtn15Click(); };
  BitBtn16->OnClick = [this] { BitBtn16Click(); };
  BitBtn5->OnClick = [this] { BitBtn5Click(); };
  Button3->OnClick = [this] { Button3Click(); };
  Button5->OnClick = [this] { Button5Click(); };
  BitBtn17->OnClick = [this] { BitBtn17Click(); };
  BitBtn18->OnClick = [this] { BitBtn18Click(); };
  SpeedButton1->OnClick = [this] { SpeedButton1Click(); };
  SpeedButton2->OnClick = [this] { SpeedButton2Click(); };
  BitBtn8->OnClick = [this] { BitBtn8Click(); };
  Button6->OnClick = [this] { Button6Click(); };
}

// The date the calendar stands on now. It can already be another day than the one in WorkYear,
// WorkMonth and WorkDay, which change only when LoadDate has read its files.
ledger::Date MainWindow::CalendarDate() const {
  return {Calendar1->Year(), Calendar1->Month(), Calendar1->Day()};
}

// ---- creation, colours and position ----

void MainWindow::FormCreate() {
  // FormShow looks at this to do its first-time work once, then clears it. Position and colours
  // are applied before LoadDate, so the window already has them if reading the data fails.
  FirstShow = 1;
  LoadPositionAndColours();
  TodayLampLit = 0;
  TomorrowLampLit = 0;
  LoadDate(true);
}

// ReadColourScheme is handed the window itself, and TakeSchemeColours paints from the window's
// colour fields, so the reading has to come first.
void MainWindow::LoadPositionAndColours() {
  const platform::RegIniFile store;
  ReadColourScheme(store, *this);
  TakeSchemeColours();
  Toppnt = ReadConfigInteger(store, kTopValue, kDefaultTop);
  Lftpnt = ReadConfigInteger(store, kLeftValue, kDefaultLeft);
  // A position saved on a larger screen is brought onto this one, title bar included.
  platform::PlaceOnScreen(*this, QPoint(Lftpnt, Toppnt));
}

// Paints from the colour fields alone and reads no settings, so it can be called again whenever
// those fields have changed. The balance panels, Panel13 and Panel14, share the colours of the
// income side.
void MainWindow::TakeSchemeColours() {
  SetColor(BaseClr);
  Panel21->SetColor(TopBClr);
  Panel21->SetFontColor(TopFClr);
  for (platform::Panel* p : {Panel4, Panel5, Panel2, Panel1}) {
    p->SetColor(PnlBClr);
    p->SetFontColor(PnlFClr);
  }
  for (platform::Panel* p : {Panel7, Panel15, Panel16, Panel9, Panel10}) {
    p->SetColor(PayBClr);
    p->SetFontColor(PayFClr);
  }
  for (platform::Panel* p : {Panel8, Panel11, Panel12, Panel13, Panel14}) {
    p->SetColor(MnnBClr);
    p->SetFontColor(MnnFClr);
  }
  Calendar1->SetColor(CalBClr);
  Calendar1->SetFontColor(CalFClr);
  for (platform::StringGrid* g : {StringGrid1, StringGrid2, StringGrid3}) {
    g->SetColor(GrdBClr);
    g->SetFontColor(GrdFClr);
    g->SetFixedColor(FGrBClr);
  }
  // Only the area and its labels: the edits, lists and buttons keep their own colours.
  QPalette p = Panel17->palette();
  p.setColor(QPalette::Window, platform::ToQColor(IptBClr));
  p.setColor(QPalette::WindowText, platform::ToQColor(IptFClr));
  Panel17->setPalette(p);
  // Qt does not paint a plain child widget's own background unless this is set, so without it the
  // Window colour chosen above would not show.
  Panel17->setAutoFillBackground(true);
}

// Writes under the same value names that LoadPositionAndColours reads, so a renamed value must be
// changed in both places.
void MainWindow::SavePosition() {
  platform::RegIniFile store;
  store.WriteInteger(platform::kConfigSection, kTopValue, Top());
  store.WriteInteger(platform::kConfigSection, kLeftValue, Left());
}

// Does not hold the window back: the query serves as the moment to save the position while the
// window still has one. BitBtn18Click saves by itself before it closes.
bool MainWindow::FormCloseQuery() {
  SavePosition();
  return true;
}

void MainWindow::BitBtn18Click() {
  SavePosition();
  Close();
}

// ---- loading a date ----

void MainWindow::LoadDate(bool creating) {
  using namespace ledger;
  // L3's spin edits first: a first load that fails leaves them on the
  // calendar's month, so that a double click never loads a junk date.
  if (creating) {
    SpinEdit1->SetText(QString::number(Calendar1->Month()));
    SpinEdit2->SetText(QString::number(Calendar1->Year()));
  }

  // L1, L2
  CategoryFiles categories = ReadCategoryFiles(true);
  const int closingDay = ReadClosingDay();

  // L3: the working date changes only with the files of the date read: a load
  // that fails leaves the date last loaded for the other windows.
  const Date loading = CalendarDate();

  // L4, L5
  RecordFile expenseFile = OpenOrCreateMonthFile(loading.year, loading.month, MonthKind::Expense, OpenMode::ReadOnly);
  const DayRecord expenseDay = ReadDay(expenseFile, loading.day);
  RecordFile incomeFile = OpenOrCreateMonthFile(loading.year, loading.month, MonthKind::Income, OpenMode::ReadOnly);
  const DayRecord incomeDay = ReadDay(incomeFile, loading.day);
  // Opened and closed at once with nothing read, so the call matters only for making sure that the
  // month's card file exists. Later loads by double click leave this out.
  if (creating) OpenOrCreateMonthFile(loading.year, loading.month, MonthKind::Card, OpenMode::ReadOnly).Close();

  // The names, the closing day and both day records are in locals by now. An exception further up
  // therefore leaves the fields below as the last good load set them, and not half from one date
  // and half from another.
  WorkYear = loading.year;
  WorkMonth = loading.month;
  WorkDay = loading.day;

  Categories = categories;
  // The move has to follow the copy on the line before. With the two swapped, Categories would be
  // copied from an object already emptied.
  ChoiceNames = std::move(categories);
  ClosingDay = closingDay;
  ExpenseDay = expenseDay;
  IncomeDay = incomeDay;
  // The delete and correct handlers compare this with the calendar's date before they touch an
  // entry, so it must change together with the records the list is drawn from.
  ListedDate = WorkingDate();

  // L6
  ExpenseMajorIndex = ExpenseMiddleIndex = IncomeMajorIndex = IncomeMiddleIndex = 1;
  // The four positions are back at 1, so the middle and minor lists offered are those of the first
  // major category, whatever was picked before.
  ReloadChoices(creating);
  for (platform::ComboBox* box : {ComboBox1, ComboBox2, ComboBox3, ComboBox4, ComboBox5, ComboBox6})
    box->SetText(QString());
  Edit1->SetText(QString());
  Edit2->SetText(QString());

  // L7
  ShowHeadings();
  // L8, L9
  ShowDayList();
  expenseFile.Close();
  incomeFile.Close();
  // L10, L11: the CalendarDate is the WorkingDate here.
  ledger::RecomputePeriodTotals(CalendarDate(), ClosingDay, Categories.expenseMajors, Categories.incomeMajors, true,
                                Totals);
  // Must come after ShowDayList, which adds up the TodayExpenseTotal that the panel shows here,
  // and after the totals have been computed anew. Another date can change both rows of the totals,
  // so both are drawn.
  ShowTotals(true, true);
  // L13
  UpdateMemoLamps();
}

// Year and month come from the two boxes and only the day from the calendar. With 2020 and 4 in
// the boxes and the calendar on the 15th, the press loads 15 April 2020.
void MainWindow::Calendar1DblClick() {
  // A typed year outside the month files' years loads nothing.
  const std::optional<int> y = SpinEdit2->Accepted();
  if (!y) return;
  const int month = platform::StrToInt(SpinEdit1->Text());
  // The text can be a number outside the months, such as 13 or 0. The calendar's own month is then
  // used, and the load goes on.
  const int m = month >= 1 && month <= 12 ? month : Calendar1->Month();
  // All three at once: a date that does not exist leaves the calendar as it was.
  Calendar1->SetDate(*y, m, Calendar1->Day());
  LoadDate(false);
  // The new day is shown from its first expense column and first entry. The top row is 1 and not 0
  // because row 0 is the fixed heading.
  StringGrid2->SetLeftCol(0);
  StringGrid2->SetTopRow(1);
}

// Draws ExpenseDay and IncomeDay as they stand, so callers assign both first. It also adds up
// TodayExpenseTotal anew, which makes it a needed step before any caption that shows that sum.
void MainWindow::ShowDayList() {
  for (int c = 0; c < kDayListColumns; ++c) StringGrid2->SetCells(c, 0, QString::fromUtf8(kDayListHeadings[c]));
  // All rows are emptied first. Otherwise a day with two entries drawn after one with five would
  // keep the old rows 3 to 5.
  for (int r = 1; r <= ledger::kMaxDayEntries; ++r)
    for (int c = 0; c < kDayListColumns; ++c) StringGrid2->SetCells(c, r, QString());
  TodayExpenseTotal = 0;
  // The index is the grid row and the entry's number, both counted from 1, while the record's
  // arrays start at 0. That is why the names take i - 1 and the amount cell takes i.
  for (int i = 1; i <= ExpenseDay.UsedCount(); ++i) {
    StringGrid2->SetCells(0, i, FromCp932(ExpenseDay.MajorName[i - 1].View()));
    StringGrid2->SetCells(1, i, FromCp932(ExpenseDay.MiddleName[i - 1].View()));
    StringGrid2->SetCells(2, i, FromCp932(ExpenseDay.MinorName[i - 1].View()));
    StringGrid2->SetCells(3, i, DayListAmountCell(ExpenseDay, i, true));
    // A card purchase marker has its row in the list but does not count as spent on the day.
    // Entries of 500 and 200 with a marker of 3000 between them give a total of 700.
    if (!ExpenseDay.IsCardPurchaseMarker(i)) TodayExpenseTotal += ExpenseDay.Amount[i - 1];
  }
  for (int i = 1; i <= IncomeDay.UsedCount(); ++i) {
    StringGrid2->SetCells(4, i, FromCp932(IncomeDay.MajorName[i - 1].View()));
    StringGrid2->SetCells(5, i, FromCp932(IncomeDay.MiddleName[i - 1].View()));
    StringGrid2->SetCells(6, i, FromCp932(IncomeDay.MinorName[i - 1].View()));
    StringGrid2->SetCells(7, i, DayListAmountCell(IncomeDay, i, false));
  }
}

// Takes the names from Categories and not from ChoiceNames, which FollowCategoryFiles may already
// have replaced with names the totals on show were not computed from.
void MainWindow::ShowHeadings() {
  for (int k = 0; k < ledger::kMaxCategories; ++k) {
    StringGrid1->SetCells(k, 0, FromCp932(Categories.expenseMajors.Name[k].View()));
    StringGrid3->SetCells(k, 0, FromCp932(Categories.incomeMajors.Name[k].View()));
  }
}

void MainWindow::ReloadChoices(bool creating) {
  // Only the load that creates the window sets ComboBox1's drop-down count;
  // the middle and minor lists are those of the positions last picked.
  const ledger::CategoryFiles& c = ChoiceNames;
  FillMajorChoices(*ComboBox1, c.expenseMajors, creating);
  // Positions count from 1 and the arrays from 0, hence the - 1. ExpenseMiddleIndex goes to
  // LoadMinorChoices as it is, counted from 1.
  LoadMiddleChoices(*ComboBox2, c.expenseMiddles[ExpenseMajorIndex - 1], false);
  LoadMinorChoices(*ComboBox3, c.expenseMinors[ExpenseMajorIndex - 1], ExpenseMiddleIndex, false);
  FillMajorChoices(*ComboBox4, c.incomeMajors, false);
  LoadMiddleChoices(*ComboBox5, c.incomeMiddles[IncomeMajorIndex - 1], false);
  LoadMinorChoices(*ComboBox6, c.incomeMinors[IncomeMajorIndex - 1], IncomeMiddleIndex, false);
}

void MainWindow::FollowCategoryFiles() {
  // The settings program may have saved other names while this window was
  // in the background: a deleted category is no longer offered.  A file
  // that cannot be read now is left to the next press, which reports it.
  try {
    ledger::CategoryFiles fresh = ledger::ReadCategoryFiles(false);
    // With the names unchanged the lists are left alone, so merely coming back to the window does
    // not rebuild them.
    if (ChoiceNames.SameNames(fresh)) return;
    // Categories is deliberately not touched here: it must keep matching the totals on show.
    // TakePress brings it up to date together with the next totals.
    ChoiceNames = std::move(fresh);
    ReloadChoices(false);
  } catch (const ledger::Error&) {
  }
}

void MainWindow::changeEvent(QEvent* event) {
  platform::Form::changeEvent(event);
  // Qt sends this event both when the window gains and when it loses the activation, and
  // isActiveWindow picks out the gain. WorkYear is set by LoadDate, so while it is 0 there are no
  // loaded lists to refresh.
  if (event->type() == QEvent::ActivationChange && isActiveWindow() && WorkYear != 0) FollowCategoryFiles();
}

// Takes over what a written press brought back, apart from the day records. The caller must
// already have stored those and called ShowDayList, since with withTodayPanel set the panel shows
// the sum made there.
void MainWindow::TakePress(const ledger::EntryResult& result, bool withTodayPanel) {
  ClosingDay = result.closingDay;
  // Checked against ChoiceNames, separately from the headings below, because the boxes may already
  // hold the new names while the headings still show the old ones.
  if (!ChoiceNames.SameNames(result.categories)) {
    ChoiceNames = result.categories;
    ReloadChoices(false);
  }
  // The headings always name what the totals below were computed from.
  const bool newHeadings = !Categories.SameMajors(result.categories);
  // The comparison above has to stand before this assignment. After it the two would be equal and
  // changed headings would never be drawn.
  Categories = result.categories;
  if (newHeadings) ShowHeadings();
  Totals.currentExpense = result.totals.currentExpense;
  Totals.currentIncome = result.totals.currentIncome;
  Totals.periodExpense = result.totals.periodExpense;
  Totals.periodIncome = result.totals.periodIncome;
  // A result without previous totals leaves the earlier ones in place. The same flag goes to
  // ShowTotals, so the lower row then keeps its cells too.
  if (result.previousTotals) {
    Totals.previousExpense = result.totals.previousExpense;
    Totals.previousIncome = result.totals.previousIncome;
  }
  ShowTotals(result.previousTotals, withTodayPanel);
}

// The flags say which parts may be stale: without withPrevious row 2 is left as drawn, and without
// withTodayPanel so is Panel16. The period sums and the balance are written at each call.
void MainWindow::ShowTotals(bool withPrevious, bool withTodayPanel) {
  for (int k = 0; k < ledger::kMaxCategories; ++k) {
    StringGrid1->SetCells(k, 1, Money(Totals.currentExpense[k]));
    StringGrid3->SetCells(k, 1, Money(Totals.currentIncome[k]));
    if (withPrevious) {
      StringGrid1->SetCells(k, 2, Money(Totals.previousExpense[k]));
      StringGrid3->SetCells(k, 2, Money(Totals.previousIncome[k]));
    }
  }
  if (withTodayPanel) Panel16->SetCaption(Yen(TodayExpenseTotal));
  Panel10->SetCaption(Yen(Totals.periodExpense));
  Panel12->SetCaption(Yen(Totals.periodIncome));
  Panel14->SetCaption(Yen(Totals.Balance()));
}

// Brings the entry just added into view. With 8 entries the top row becomes 4, so rows 4 to 8 fill
// the five visible places and the new one is the last. Up to 5 entries fit, and the top row is
// then not touched.
void MainWindow::ScrollDayListTo(int firstCol, int count) {
  StringGrid2->SetLeftCol(firstCol);
  if (count > 5) StringGrid2->SetTopRow(count - 4);
}

// ---- the category cascade ----

void MainWindow::CascadeMajor(ledger::Tree tree, const platform::ComboBox& major, platform::ComboBox& middles,
                              int& majorIndex) {
  using namespace ledger;
  // Read from the file at the click and not taken from ChoiceNames, so that the position found
  // belongs to the same files as the middle names read next.
  const auto majors = ReadDataRecord<CategoryNameList>(files::Majors(tree), 0, false);
  // Written through the reference into the window's field, where CascadeMiddle and ReloadChoices
  // find it. The position counts from 1 and the file's records from 0: position 3 reads record 2.
  majorIndex = CascadeIndex(major.Text(), majors.Name);
  const auto names = ReadDataRecord<CategoryNameList>(files::Middles(tree), majorIndex - 1, false);
  LoadMiddleChoices(middles, names, tree == Tree::Expense);
}

void MainWindow::CascadeMiddle(ledger::Tree tree, const platform::ComboBox& middle, platform::ComboBox& minors,
                               int majorIndex, int& middleIndex) {
  using namespace ledger;
  // Relies on the major position being current: either 1, as LoadDate leaves it, or the one
  // CascadeMajor stored at the last pick of a major category.
  const auto names = ReadDataRecord<CategoryNameList>(files::Middles(tree), majorIndex - 1, false);
  middleIndex = CascadeIndex(middle.Text(), names.Name);
  // One block holds the minor names of a whole major category. The record is therefore chosen by
  // the major position, and the middle position picks the names inside it.
  const auto block = ReadDataRecord<MinorCategoryBlock>(files::Minors(tree), majorIndex - 1, false);
  LoadMinorChoices(minors, block, middleIndex, tree == Tree::Expense);
}

void MainWindow::ComboBox1Click() { CascadeMajor(ledger::Tree::Expense, *ComboBox1, *ComboBox2, ExpenseMajorIndex); }
void MainWindow::ComboBox2Click() {
  CascadeMiddle(ledger::Tree::Expense, *ComboBox2, *ComboBox3, ExpenseMajorIndex, ExpenseMiddleIndex);
}
void MainWindow::ComboBox4Click() { CascadeMajor(ledger::Tree::Income, *ComboBox4, *ComboBox5, IncomeMajorIndex); }
void MainWindow::ComboBox5Click() {
  CascadeMiddle(ledger::Tree::Income, *ComboBox5, *ComboBox6, IncomeMajorIndex, IncomeMiddleIndex);
}

// ---- entries ----

void MainWindow::Button1Click() { AddEntry(ledger::Side::Expense); }
void MainWindow::Button2Click() { AddEntry(ledger::Side::Income); }

void MainWindow::Edit1KeyDown(int& key, platform::ShiftState) {
  if (key != platform::vk::Return) return;
  // The key comes by reference, and clearing it hands it back as used, so that the Enter which
  // makes the entry is not also taken as a keystroke.
  key = 0;
  AddEntry(ledger::Side::Expense);
}

// Enter on the focused button is its click (the platform presses it once
// and keeps the key from here), so this only ever sees other keys.
void MainWindow::Button1KeyDown(int& key, platform::ShiftState) {
  if (key != platform::vk::Return) return;
  key = 0;
  AddEntry(ledger::Side::Expense);
}

void MainWindow::Edit2KeyDown(int& key, platform::ShiftState) {
  if (key != platform::vk::Return) return;
  key = 0;
  AddEntry(ledger::Side::Income);
}

namespace {

// The controls of one side, borrowed from the window and not owned. It lets cash, card and income
// presses share the same reading and clearing; the braces that fill it depend on this order of
// members.
struct EntryInputs {
  platform::ComboBox *major, *middle, *minor;
  platform::Edit* amount;
};

// The typed entry; nullopt (after the message) when the first two checks
// refuse it, so that their messages come before any about the texts.
std::optional<ledger::TypedEntry> ReadTypedEntry(const EntryInputs& in) {
  ledger::TypedEntry typed;
  // Text that is not a number gives an empty optional. It is passed to CheckTypedEntry in that
  // state, which decides whether and how to refuse.
  typed.amount = platform::TryStrToInt(in.amount->Text());
  if (const ledger::Refusal refusal = ledger::CheckTypedEntry(!in.major->Text().isEmpty(), typed.amount);
      refusal != ledger::Refusal::None) {
    ShowMessage(QString::fromUtf8(ledger::RefusalText(refusal)));
    return std::nullopt;
  }
  // The ledger takes these texts in CP932. One that cannot be converted throws here, before
  // anything is written, and the boxes keep what was typed.
  typed.major = platform::ToCp932OrThrow(in.major->Text());
  typed.middle = platform::ToCp932OrThrow(in.middle->Text());
  typed.minor = platform::ToCp932OrThrow(in.minor->Text());
  return typed;
}

// Shows a refusal's message (none when the chooser was closed).
void ShowRefusal(ledger::Refusal refusal) {
  const std::string_view text = ledger::RefusalText(refusal);
  if (!text.empty()) ShowMessage(QString::fromUtf8(text));
}

}  // namespace

// Carries both dates, as the calendar may have moved since the last load. The pointer refers to
// the window's own Categories, which TakePress overwrites, so a context is made afresh for each
// call and not stored.
ledger::PressContext MainWindow::Context() const { return {CalendarDate(), WorkingDate(), &Categories}; }

// The common path of both sides. Nothing on the window changes before Written() holds, so after a
// refusal the typed texts are still there to be put right.
void MainWindow::AddEntry(ledger::Side side) {
  const bool expense = side == ledger::Side::Expense;
  const EntryInputs inputs = expense ? EntryInputs{ComboBox1, ComboBox2, ComboBox3, Edit1}
                                     : EntryInputs{ComboBox4, ComboBox5, ComboBox6, Edit2};
  const auto typed = ReadTypedEntry(inputs);
  if (!typed) return;
  const ledger::EntryResult result = ledger::AddEntry(side, Context(), *typed);
  if (!result.Written()) {
    ShowRefusal(result.refusal);
    return;
  }
  // ShowDayList sums today's expenses again; after an income the panel
  // keeps what it showed.
  ExpenseDay = result.expenseDay;
  // Both sides are taken over even though one was added to, because the list draws them together
  // and must show a single day.
  IncomeDay = result.incomeDay;
  // The calendar may have been moved without a double click. The list now shows the calendar's
  // day, and Button3Click and Button5Click depend on this field saying so.
  ListedDate = CalendarDate();
  ShowDayList();
  TakePress(result, expense);
  ScrollDayListTo(expense ? 0 : 4, (expense ? ExpenseDay : IncomeDay).UsedCount());
  for (platform::ComboBox* box : {inputs.major, inputs.middle, inputs.minor}) box->SetText(QString());
  inputs.amount->SetText(QString());
  if (expense) ShowPaceResult(result);
}

void MainWindow::ShowPaceResult(const ledger::EntryResult& result) {
  // Last of all, after the entry is saved and shown; it never undoes it.
  if (!result.budgetError.empty()) throw ledger::Error(result.budgetError);
  // An error text has ended the method by an exception before this point, so the overspending
  // message comes only from a budget check that went through.
  if (result.overspent) ShowMessage(kOverspendText);
}

void MainWindow::BitBtn5Click() {
  // The card first, before the category and the amount are looked at.
  std::int32_t k = 0;
  {
    CardChooserWindow* chooser = platform::App().CreateForm<CardChooserWindow>();
    chooser->ShowModal();
    // Read before Release, after which the chooser must not be used. The variable lives outside
    // the block for that reason.
    k = chooser->SelectedCard;
    chooser->Release();
  }
  // A number outside 1 to kMaxCards means that no card was chosen. The press then ends without a
  // message and the typed entry stays.
  if (k < 1 || k > ledger::kMaxCards) return;
  const EntryInputs inputs{ComboBox1, ComboBox2, ComboBox3, Edit1};
  const auto typed = ReadTypedEntry(inputs);
  if (!typed) return;
  const ledger::EntryResult result = ledger::PurchaseWithCard(k, Context(), *typed);
  if (!result.Written()) {
    ShowRefusal(result.refusal);
    return;
  }
  // The same order as in AddEntry for an expense, since each step uses the one before: the list
  // sums the day, TakePress shows that sum, and the scrolling counts the new entries.
  ExpenseDay = result.expenseDay;
  IncomeDay = result.incomeDay;
  ListedDate = CalendarDate();
  ShowDayList();
  TakePress(result, true);
  ScrollDayListTo(0, ExpenseDay.UsedCount());
  for (platform::ComboBox* box : {inputs.major, inputs.middle, inputs.minor}) box->SetText(QString());
  inputs.amount->SetText(QString());
  ShowPaceResult(result);
}

// ---- what the other windows ask for ----

void MainWindow::PutExpenseAmount(const QString& text) { Edit1->SetText(text); }
void MainWindow::FocusCashExpense() { Button1->SetFocus(); }
void MainWindow::StopSundayReminder() { Timer1->SetEnabled(false); }

// ---- memo lamps ----

void MainWindow::SetLampGlyph(platform::SpeedButton& button, bool lit) { button.SetGlyph(LampGlyph(lit)); }

// Starts both lamps dark with their states at 0, so the first tick of a timer lights its lamp. The
// days are counted from the calendar's date, not the system's.
void MainWindow::UpdateMemoLamps() {
  SetLampGlyph(*SpeedButton1, false);
  SetLampGlyph(*SpeedButton2, false);
  TodayLampLit = 0;
  TomorrowLampLit = 0;
  const auto memos = ledger::ReadDataRecord<ledger::MemoTable>(ledger::files::Memos);
  const MemoLamps lamps = LampsFor(memos, CalendarDate());
  // One flag drives both the timer and the button, so a lamp without a memo neither flashes nor
  // can be clicked.
  Timer2->SetEnabled(lamps.today);
  SpeedButton1->SetEnabled(lamps.today);
  Timer3->SetEnabled(lamps.tomorrow);
  SpeedButton2->SetEnabled(lamps.tomorrow);
}

// The state turns from 0 to 1 and back at each tick, which gives a flash of one second lit and one
// second dark. LampGlyph looks for the bitmap file again each time.
void MainWindow::Timer2Timer() {
  TodayLampLit = TodayLampLit == 1 ? 0 : 1;
  SetLampGlyph(*SpeedButton1, TodayLampLit == 1);
}

void MainWindow::Timer3Timer() {
  TomorrowLampLit = TomorrowLampLit == 1 ? 0 : 1;
  SetLampGlyph(*SpeedButton2, TomorrowLampLit == 1);
}

// The memo, calculator and debit windows are created at start-up and kept;
// one the start-up did not make is made at its first use.

void MainWindow::SpeedButton1Click() {
  // Set before the window is made or refreshed, because it tells today's lamp, 1, from tomorrow's,
  // 2.
  MemoDisplayMode = 1;
  if (!Windows().memoDisplay) Windows().memoDisplay = platform::App().CreateForm<MemoDisplayWindow>();
  // An open display changes to the lamp's day; Show only brings it to the front.
  if (Windows().memoDisplay->isVisible()) Windows().memoDisplay->ShowMemo();
  Windows().memoDisplay->Show();
}

void MainWindow::SpeedButton2Click() {
  MemoDisplayMode = 2;
  if (!Windows().memoDisplay) Windows().memoDisplay = platform::App().CreateForm<MemoDisplayWindow>();
  // An open display changes to the lamp's day; Show only brings it to the front.
  if (Windows().memoDisplay->isVisible()) Windows().memoDisplay->ShowMemo();
  Windows().memoDisplay->Show();
}

void MainWindow::BitBtn15Click() {
  if (!Windows().memoSetup) Windows().memoSetup = platform::App().CreateForm<MemoSetupWindow>();
  // Returns only when the memo window has been closed, so the lamps below are worked out from the
  // memos as they were left.
  Windows().memoSetup->ShowModal();
  // Memos added or deleted there light or darken the lamps at once.
  UpdateMemoLamps();
}

void MainWindow::BitBtn8Click() {
  if (!Windows().calculator) Windows().calculator = platform::App().CreateForm<CalculatorWindow>();
  // Shown without being modal, so the main window can still be used while the calculator is open.
  Windows().calculator->Show();
}

void MainWindow::Button6Click() {
  if (!Windows().autoDebitConfirm)
    Windows().autoDebitConfirm = platform::App().CreateForm<AutoDebitConfirmWindow>();
  Windows().autoDebitConfirm->ShowModal();
}

// ---- commands ----

void MainWindow::FormShow() {
  if (platform::Form* splash = Windows().splash) {
    splash->Hide();
    // Cleared at once although the release comes later, so that nothing reaches the splash through
    // Windows() any more and a second show finds none.
    Windows().splash = nullptr;
    // Released from inside the running event loop: a deferred delete posted
    // before the loop starts would never be handled.
    QTimer::singleShot(0, splash, [splash] { splash->Release(); });
  }
  if (FirstShow == 1) {
    FirstShow = 0;
    // Typing starts in the expense category, not on a command button that a
    // stray space or Enter would press.
    ComboBox1->setFocus(Qt::OtherFocusReason);
    // The system date, not the calendar's.
    if (platform::Today().dayOfWeek() == Qt::Sunday) Timer1->SetEnabled(true);
  }
}

void MainWindow::Timer1Timer() {
  // Stopped before the launch, so the reminder comes once and no second tick can start it again.
  Timer1->SetEnabled(false);
  Launch(ReportWindows().ShowBudgetStatus);
}

// This and the next handlers hand Launch a function held in ReportWindows(), so the main window
// needs no report window's class.
void MainWindow::BitBtn2Click() { Launch(ReportWindows().ShowMonthlyDetail); }
void MainWindow::BitBtn3Click() { Launch(ReportWindows().ShowKeySearch); }
void MainWindow::BitBtn4Click() { Launch(ReportWindows().ShowBudgetStatus); }
void MainWindow::BitBtn7Click() { Launch(ReportWindows().ShowHistory); }
void MainWindow::BitBtn9Click() { Launch(ReportWindows().ShowSavingsStatus); }
void MainWindow::BitBtn6Click() { Launch(ReportWindows().ShowCardUsage); }
void MainWindow::BitBtn14Click() { Launch(ReportWindows().ShowYearlyTrend); }

void MainWindow::StringGrid1Click() {
  const auto budgets = ledger::ReadDataRecord<ledger::BudgetTable>(ledger::files::Budgets);
  // The column counts from 0 and the category from 1: column 2 is category 3 and reads Budget[2].
  // The check below also catches a column of -1. The budgets are read at each click, so a newly
  // saved one is shown.
  const int k = StringGrid1->Col() + 1;
  if (k < 1 || k > ledger::kMaxCategories) return;
  const QString yen = FromCp932(ledger::FormatYenText(budgets.Budget[k - 1].View()));
  ShowMessage(QStringLiteral("今月の予算は ") + yen + QStringLiteral(" です。"));
}

void MainWindow::BitBtn1Click() {
  // The window closes only once the settings program has been started. When that fails, the
  // message is shown and the ledger stays open.
  if (!platform::StartProgram(QStringLiteral("Hbsetup"))) {
    ShowMessage(kSetupStartFailedText);
    return;
  }
  Close();
}

void MainWindow::BitBtn16Click() {
  // Created at start-up and kept; made here when the start-up did not.
  if (!Windows().colourScheme) Windows().colourScheme = platform::App().CreateForm<ColourSchemeWindow>();
  Windows().colourScheme->ShowModal();
}

void MainWindow::BitBtn17Click() {
  AboutBox* box = platform::App().CreateForm<AboutBox>();
  Windows().aboutBox = box;
  box->ShowModal();
  box->Release();
}

}  // namespace hbmain
