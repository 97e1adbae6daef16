// The memo windows: setting, replacing and deleting memos in "HbSch.Dat",
// moving the set-up calendar, the display of today's and tomorrow's memo,
// and the main window's lamps after the set-up closes.
#include <QFontMetrics>
#include <QTest>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "ledger/data_files.h"
#include "main/app_windows.h"
#include "main/memo_windows.h"
#include "platform/application.h"
#include "tests/main/main_fixture.h"

namespace hbmain_test {
namespace {

using hbmain::MemoDisplayWindow;
using hbmain::MemoSetupWindow;
using ledger::MemoTable;
using platform::DialogKind;
using platform::ModalResult;

struct Memo {
  int year, month, day;
  std::string line1, line2 = {}, line3 = {};  // code page 932
};

class MemoTest : public MainTest {
 protected:
  // Writes the whole table, so memos of an earlier call are gone. count overrides the stored
  // Count, which lets a test make it disagree with the rows; memos must fit the table's 30 rows.
  void WriteMemos(const std::vector<Memo>& memos, std::optional<std::int32_t> count = {}) {
    MemoTable t;
    for (std::size_t i = 0; i < memos.size(); ++i) {
      t.Year[i] = memos[i].year;
      t.Month[i] = memos[i].month;
      t.Day[i] = memos[i].day;
      t.Memo1[i].Set(memos[i].line1);
      t.Memo2[i].Set(memos[i].line2);
      t.Memo3[i].Set(memos[i].line3);
    }
    t.Count = count.value_or(static_cast<std::int32_t>(memos.size()));
    ledger::WriteDataRecord(ledger::files::Memos, t);
  }
  static MemoTable ReadMemos() { return ledger::ReadDataRecord<MemoTable>(ledger::files::Memos); }
  // Memos dated day 1 .. n of June 2024, line 1 "memo<day>".
  static std::vector<Memo> JuneMemos(int n) {
    std::vector<Memo> memos;
    for (int d = 1; d <= n; ++d) memos.push_back({2024, 6, d, "memo" + std::to_string(d)});
    return memos;
  }
  // The set-up takes its date from the main window, so that one is created first if the test has
  // not done so. The set-up also lists the file on creation, so memos meant for the first listing
  // have to be written before. Registering it lets the main window's BitBtn15 open it.
  MemoSetupWindow& CreateSetup() {
    if (!main) CreateMain();
    setup = platform::App().CreateForm<MemoSetupWindow>();
    hbmain::Windows().memoSetup = setup;
    return *setup;
  }
  MemoDisplayWindow& CreateDisplay() {
    if (!main) CreateMain();
    display = platform::App().CreateForm<MemoDisplayWindow>();
    hbmain::Windows().memoDisplay = display;
    return *display;
  }
  // Row 0 holds the headings, so row r shows the memo at index r - 1. Needs CreateSetup first.
  QStringList GridRow(int r) const {
    QStringList cells;
    for (int c = 0; c < 7; ++c) cells << setup->StringGrid1->Cells(c, r);
    return cells;
  }
  // Lines left out are emptied, so text from an earlier step does not slip into the next memo.
  void TypeLines(const QString& a, const QString& b = {}, const QString& c = {}) {
    setup->Edit1->SetText(a);
    setup->Edit2->SetText(b);
    setup->Edit3->SetText(c);
  }

  MemoSetupWindow* setup = nullptr;
  MemoDisplayWindow* display = nullptr;
};

TEST_F(MemoTest, SetupListsTheFileAndTakesTheMainWindowsDate) {
  WriteMemos({{2024, 6, 3, Cp("歯医者"), "10:00", Cp("保険証")}, {2024, 6, 10, Cp("ゴミ出し")}});
  CreateMain();
  // Set before CreateSetup, which copies the date and shows the memo found there.
  Ui(*main).Calendar1->SetDay(3);
  MemoSetupWindow& s = CreateSetup();
  EXPECT_EQ(s.Caption(), QStringLiteral("メモ設定"));
  EXPECT_EQ(s.Panel1->Caption(), QStringLiteral("メ　モ　設　定"));
  EXPECT_EQ(GridRow(0), (QStringList{QStringLiteral("件"), QStringLiteral("  年"), QStringLiteral("月"),
                                     QStringLiteral("日"), QStringLiteral("  メ  モ   １"),
                                     QStringLiteral("  メ  モ   ２"), QStringLiteral("  メ  モ   ３")}));
  EXPECT_EQ(GridRow(1), (QStringList{"1", "2024", "6", "3", QStringLiteral("歯医者"), "10:00", QStringLiteral("保険証")}));
  EXPECT_EQ(GridRow(2)[4], QStringLiteral("ゴミ出し"));
  EXPECT_EQ(GridRow(3), QStringList(7, QString()));
  EXPECT_EQ(s.SpinEdit1->Value(), 2024);
  EXPECT_EQ(s.SpinEdit2->Value(), 6);
  EXPECT_EQ(s.Calendar1->Day(), 3);
  EXPECT_EQ(s.Edit1->Text(), QStringLiteral("歯医者"));  // the memo of the calendar's date
  EXPECT_EQ(s.Edit3->Text(), QStringLiteral("保険証"));

  // Each showing refreshes from the main window's date and the file.
  Ui(*main).Calendar1->SetDay(10);
  WhenModal([](platform::Form&) {});
  s.ShowModal();
  EXPECT_EQ(s.Calendar1->Day(), 10);
  EXPECT_EQ(s.Edit1->Text(), QStringLiteral("ゴミ出し"));
  // The memo of the 10th has one line; the 10:00 shown for the 3rd must be gone.
  EXPECT_EQ(s.Edit2->Text(), QString());
}

TEST_F(MemoTest, NumberColumnsOfTheListHoldTheirWidestTexts) {
  WriteMemos({{2024, 12, 31, "大晦日"}, {2024, 11, 30, "x"}});
  MemoSetupWindow& s = CreateSetup();
  const QFontMetrics metrics(s.StringGrid1->font());
  for (int row : {1, 2})
    for (int col = 0; col < 4; ++col) {
      const QString text = s.StringGrid1->Cells(col, row);
      ASSERT_FALSE(text.isEmpty());
      // The grid draws text 2 pixels in from the left and 3 from the right.
      EXPECT_GE(s.StringGrid1->ColWidths(col), metrics.horizontalAdvance(text) + 5) << text.toStdString();
    }
  int total = 0;
  for (int col = 0; col < 7; ++col) total += s.StringGrid1->ColWidths(col) + 1;
  EXPECT_LE(total, s.StringGrid1->width());  // the memo columns make the room
}

TEST_F(MemoTest, SettingAddsReplacesInPlaceAndCutsLinesTo30Bytes) {
  WriteMemos(JuneMemos(3));
  MemoSetupWindow& s = CreateSetup();
  s.Calendar1->SetDate(2024, 6, 20);
  TypeLines(QStringLiteral("新しい予定"), QString(), QStringLiteral("3行目"));
  s.Button1->Click();
  MemoTable t = ReadMemos();
  ASSERT_EQ(t.Count, 4);
  EXPECT_EQ(t.Day[3], 20);
  EXPECT_EQ(t.Memo1[3].Text(), Cp("新しい予定"));
  EXPECT_EQ(t.Memo3[3].Text(), Cp("3行目"));
  EXPECT_EQ(GridRow(4)[4], QStringLiteral("新しい予定"));
  EXPECT_EQ(s.Edit1->Text(), QString());  // emptied after setting
  EXPECT_EQ(s.Edit3->Text(), QString());

  // A date that has a memo keeps its row; one line is enough.
  s.Calendar1->SetDay(2);
  const QString longLine = QStringLiteral("あいうえおかきくけこさしすせそた");  // 32 bytes
  TypeLines(QString(), QStringLiteral("abcdefghijklmnopqrstuvwxyz012345"), longLine);
  s.Button1->Click();
  t = ReadMemos();
  EXPECT_EQ(t.Count, 4);
  EXPECT_EQ(t.Day[1], 2);
  // The old line memo2 gives way to the empty one: the three lines replace the former memo and are
  // not merged with it.
  EXPECT_EQ(t.Memo1[1].Text(), "");
  // 32 one-byte characters are cut to 30, which drops the final 4 and 5. The kana take two bytes
  // each, so 16 of them are 32 bytes and 15 remain.
  EXPECT_EQ(t.Memo2[1].Text(), "abcdefghijklmnopqrstuvwxyz0123");
  EXPECT_EQ(t.Memo3[1].Text(), Cp("あいうえおかきくけこさしすせそ"));
  EXPECT_EQ(GridRow(2)[0], QStringLiteral("2"));
  EXPECT_EQ(GridRow(2)[6], QStringLiteral("あいうえおかきくけこさしすせそ"));
}

TEST_F(MemoTest, SettingWithoutAnyLineOrWithAnUnencodableLineWritesNothing) {
  WriteMemos(JuneMemos(2));
  MemoSetupWindow& s = CreateSetup();
  const std::string before = FileBytes("HbSch.Dat");
  TypeLines(QString());
  s.Button1->Click();
  EXPECT_EQ(dialogs.Texts(DialogKind::Information), QStringList{hbmain::kMemoLinesMissingText});
  // The first line could be stored, but the emoji has no code page 932 form, and one such line
  // refuses the whole memo.
  TypeLines(QStringLiteral("ok"), QStringLiteral("\U0001F600"));
  s.Button1->Click();
  EXPECT_EQ(dialogs.Texts(DialogKind::ErrorBox).size(), 1);
  EXPECT_BYTES(FileBytes("HbSch.Dat"), before);
}

TEST_F(MemoTest, AFullTableTakesTheNewMemoFirstAndDropsTheEarliest) {
  // In the order added: July's memos, one of June in the middle, and last a
  // coming appointment.
  std::vector<Memo> memos;
  // Makes 29 July memos, puts 1 June in place of 10 July at index 9 and adds one for December: 30
  // in all, a full table. The earliest date is thus neither in the first row nor in the last.
  for (int d = 1; d <= 29; ++d) memos.push_back({2024, 7, d, "m" + std::to_string(d)});
  memos[9] = {2024, 6, 1, "june"};
  memos.push_back({2024, 12, 24, "appointment"});
  WriteMemos(memos);
  MemoSetupWindow& s = CreateSetup();
  s.Calendar1->SetDate(2024, 8, 1);
  TypeLines(QStringLiteral("一"), QStringLiteral("二"), QStringLiteral("三"));
  s.Button1->Click();
  const MemoTable t = ReadMemos();
  EXPECT_EQ(t.Count, 30);
  EXPECT_EQ(GridRow(1), (QStringList{"1", "2024", "8", "1", QStringLiteral("一"), QStringLiteral("二"),
                                     QStringLiteral("三")}));
  // The new memo takes row 1. m1 to m9, which stood above june, move down one row into rows 2 to
  // 10 and fill its gap; the rows below, from m11 in row 11, stay where they were.
  EXPECT_EQ(GridRow(2)[4], QStringLiteral("m1"));
  EXPECT_EQ(GridRow(10)[4], QStringLiteral("m9"));
  EXPECT_EQ(GridRow(11)[4], QStringLiteral("m11"));  // june gave way
  EXPECT_EQ(GridRow(30)[4], QStringLiteral("appointment"));
  EXPECT_EQ(t.Memo1[29].Text(), "appointment");
  for (int i = 0; i < 30; ++i) EXPECT_NE(t.Memo1[i].Text(), "june") << i;

  // Full again: now 1 July is the earliest.
  s.Calendar1->SetDate(2024, 8, 2);
  TypeLines(QStringLiteral("四"));
  s.Button1->Click();
  EXPECT_EQ(GridRow(1)[4], QStringLiteral("四"));
  EXPECT_EQ(GridRow(2)[4], QStringLiteral("一"));
  // m1, which stood in row 2, is dropped; 一 moves down from row 1 into its place, so m2 stays in
  // row 3.
  EXPECT_EQ(GridRow(3)[4], QStringLiteral("m2"));
  EXPECT_EQ(GridRow(30)[4], QStringLiteral("appointment"));
}

TEST_F(MemoTest, ACountOutsideTheTableIsReadWithinIt) {
  WriteMemos(JuneMemos(30), 99);
  MemoSetupWindow& s = CreateSetup();
  // A Count of 99 is taken as 30, so the list runs to the table's last row.
  EXPECT_EQ(GridRow(30)[4], QStringLiteral("memo30"));
  s.Calendar1->SetDate(2024, 9, 9);
  TypeLines(QStringLiteral("x"));
  s.Button1->Click();
  EXPECT_EQ(ReadMemos().Count, 30);

  WriteMemos(JuneMemos(2), -7);
  s.Button1->Click();  // Edit1 was emptied: nothing to set
  TypeLines(QStringLiteral("y"));
  s.Button1->Click();
  const MemoTable t = ReadMemos();
  // A Count of -7 is taken as 0: the two June rows no longer count, and y goes to index 0.
  EXPECT_EQ(t.Count, 1);
  EXPECT_EQ(t.Memo1[0].Text(), "y");
}

TEST_F(MemoTest, DeletingAsksAndMovesTheRowsBelowUp) {
  WriteMemos(JuneMemos(5));
  MemoSetupWindow& s = CreateSetup();
  s.StringGrid1->ClickCell(4, 3);
  // The answer is queued before the click, since the question is asked while Click runs.
  dialogs.AnswerButton(ModalResult::Cancel);
  s.Button4->Click();
  ASSERT_EQ(dialogs.Texts(DialogKind::Confirmation),
            QStringList{QStringLiteral("2024年6月3日のメモを削除します。よろしいですか。")});
  EXPECT_EQ(ReadMemos().Count, 5);

  dialogs.AnswerButton(ModalResult::Ok);
  s.Button4->Click();
  const MemoTable t = ReadMemos();
  EXPECT_EQ(t.Count, 4);
  // Row 3 was deleted, so memo4 moves from index 3 to 2 and memo5 from 4 to 3; the numbers in
  // column 0 are given anew.
  EXPECT_EQ(t.Memo1[2].Text(), "memo4");
  EXPECT_EQ(t.Memo1[3].Text(), "memo5");
  EXPECT_EQ(GridRow(3)[4], QStringLiteral("memo4"));
  EXPECT_EQ(GridRow(4)[0], QStringLiteral("4"));
  EXPECT_EQ(GridRow(5), QStringList(7, QString()));
  // The edits show the memo of the calendar's date (10 June: memo10 is not there).
  EXPECT_EQ(s.Edit1->Text(), QString());
}

TEST_F(MemoTest, DeletingRow30OfAFullTableEmptiesIt) {
  WriteMemos(JuneMemos(30));
  MemoSetupWindow& s = CreateSetup();
  s.StringGrid1->ClickCell(0, 30);
  dialogs.AnswerButton(ModalResult::Ok);
  s.Button4->Click();
  const MemoTable t = ReadMemos();
  EXPECT_EQ(t.Count, 29);
  // No row follows the 30th to be moved into its place, so the row itself has to be blanked;
  // otherwise the old memo would remain in the file beyond the Count.
  EXPECT_EQ(t.Year[29], 0);
  EXPECT_EQ(t.Memo1[29].Text(), "");
  EXPECT_EQ(t.Memo1[28].Text(), "memo29");
  EXPECT_EQ(GridRow(30), QStringList(7, QString()));
  EXPECT_EQ(s.Edit1->Text(), QStringLiteral("memo10"));  // the calendar's date still has its memo
}

TEST_F(MemoTest, DeletingWithoutAListedRowOrFromAnEmptiedFileChangesNothing) {
  WriteMemos(JuneMemos(2));
  MemoSetupWindow& s = CreateSetup();
  s.StringGrid1->ClickCell(0, 5);  // below the last memo
  s.Button4->Click();
  EXPECT_EQ(dialogs.Texts(), QStringList{hbmain::kMemoSelectRowText});
  EXPECT_EQ(ReadMemos().Count, 2);

  // The file lost its memos after the grid listed them.
  dialogs.Clear();
  s.StringGrid1->ClickCell(0, 1);
  WriteMemos({});
  // The grid still shows two memos; the delete reads the file again and finds none.
  s.Button4->Click();
  EXPECT_EQ(dialogs.Texts(), QStringList{hbmain::kMemoNothingToDeleteText});

  // The file holds other memos than the grid lists: the list is refreshed
  // and no memo is deleted.
  dialogs.Clear();
  s.Button3->Click();  // lists the (empty) file ...
  WriteMemos(JuneMemos(2));
  s.Button3->Click();  // ... then two memos
  WriteMemos({{2025, 1, 1, "other"}, {2025, 1, 2, "other2"}});
  s.StringGrid1->ClickCell(0, 2);
  // Row 2 shows 2 June 2024, but the file now has 2 January 2025 there. Deleting by row number
  // alone would remove a memo that the grid did not show.
  s.Button4->Click();
  EXPECT_EQ(dialogs.Texts(), QStringList{hbmain::kMemoSelectRowText});
  EXPECT_EQ(ReadMemos().Count, 2);
  EXPECT_EQ(GridRow(2)[4], QStringLiteral("other2"));
}

TEST_F(MemoTest, ChangeMovesTheCalendarAndShowsThatDatesMemo) {
  WriteMemos({{2025, 3, 10, "march"}});
  MemoSetupWindow& s = CreateSetup();
  s.Edit1->SetText(QStringLiteral("typed"));
  s.SpinEdit1->SetValue(2025);
  s.SpinEdit2->SetValue(2);
  s.Button3->Click();
  // Button3 takes year and month from the spin edits and keeps the calendar's day, here the 10th
  // of the main window's date.
  EXPECT_EQ(s.Calendar1->Date(), QDate(2025, 2, 10));
  EXPECT_EQ(s.Edit1->Text(), QStringLiteral("typed"));  // no memo there: kept
  s.SpinEdit2->SetValue(3);
  s.Button3->Click();
  EXPECT_EQ(s.Edit1->Text(), QStringLiteral("march"));

  // A month without the calendar's day is a date error; the year set first stays.
  s.Calendar1->SetDate(2024, 1, 31);
  s.SpinEdit1->SetValue(2026);
  s.SpinEdit2->SetValue(4);
  // The year is applied first: 31 January 2026 exists and is kept. 31 April does not, so the month
  // step fails and January remains.
  s.Button3->Click();
  ASSERT_EQ(dialogs.Texts(DialogKind::ErrorBox).size(), 1);
  EXPECT_EQ(s.Calendar1->Date(), QDate(2026, 1, 31));
}

TEST_F(MemoTest, DisplayShowsTodaysOrTomorrowsMemo) {
  // Each case gives the calendar date, the mode (1 for that day, 2 for the next) and the texts
  // expected. The next day crosses a month's end, a year's end and the end of February 2023; in
  // the leap year 2024 it is 29 February.
  const struct {
    QDate calendar;
    int mode;
    const char* heading;
    const char* line;  // "" when none matches
  } cases[] = {
      {QDate(2024, 6, 10), 1, "今日の予定", "today"},
      {QDate(2024, 6, 10), 2, "明日の予定", "tomorrow"},
      {QDate(2024, 12, 31), 2, "明日の予定", "new year"},
      {QDate(2023, 2, 28), 2, "明日の予定", "march first"},
      {QDate(2024, 2, 28), 2, "明日の予定", "leap day"},
      {QDate(2024, 6, 12), 1, "今日の予定", ""},
  };
  // The memo of 1 March 2024 is the one that would be found if the leap day were skipped.
  WriteMemos({{2024, 6, 10, "today", "2", "3"},
              {2024, 6, 11, "tomorrow"},
              {2025, 1, 1, "new year"},
              {2023, 3, 1, "march first"},
              {2024, 2, 29, "leap day"},
              {2024, 3, 1, "not leap"}});
  MemoDisplayWindow& d = CreateDisplay();
  EXPECT_EQ(d.Caption(), QStringLiteral("メモ表示"));
  EXPECT_EQ(d.Panel2->Caption(), QString());
  for (const auto& k : cases) {
    SCOPED_TRACE(k.calendar.toString().toStdString() + " mode " + std::to_string(k.mode));
    Ui(*main).Calendar1->SetDate(k.calendar.year(), k.calendar.month(), k.calendar.day());
    // The display takes date and mode when it is shown, so both are set before Show. One window
    // serves the cases in turn, so a text left from the case before would be seen, above all in
    // the last, which expects none.
    StateOf(*main).MemoDisplayMode = k.mode;
    d.Show();
    EXPECT_EQ(d.Panel2->Caption(), QString::fromUtf8(k.heading));
    EXPECT_EQ(d.Panel3->Caption(), QString::fromUtf8(k.line));
    d.Close();
  }
  Ui(*main).Calendar1->SetDate(2024, 6, 10);
  StateOf(*main).MemoDisplayMode = 1;
  d.Show();
  EXPECT_EQ(d.Panel4->Caption(), QStringLiteral("2"));
  EXPECT_EQ(d.Panel5->Caption(), QStringLiteral("3"));
  d.Button1->Click();
  EXPECT_FALSE(d.isVisible());
  // A day without a memo leaves the line empty and opens no message, unlike a file without memos.
  EXPECT_EQ(dialogs.Texts(), QStringList());
}

TEST_F(MemoTest, DisplayWithoutMemosSaysSoAndKeepsTheHeading) {
  WriteMemos({{2024, 6, 10, "today"}});
  MemoDisplayWindow& d = CreateDisplay();
  d.Show();
  d.Close();
  // The row is still in the table; Count 0 alone makes it a file without memos. The first showing
  // left "today" in Panel3, which now has to be emptied.
  WriteMemos({{2024, 6, 10, "today"}}, 0);
  d.Show();
  EXPECT_EQ(dialogs.Texts(DialogKind::Information), QStringList{hbmain::kNoMemosText});
  EXPECT_EQ(d.Panel2->Caption(), hbmain::kTodayMemoHeading);
  EXPECT_EQ(d.Panel3->Caption(), QString());
}

TEST_F(MemoTest, MemoButtonLightsTheLampWhenTheSetupCloses) {
  CreateMain();
  CreateSetup();
  EXPECT_FALSE(Ui(*main).SpeedButton1->Enabled());
  // Set before the click, because Click on BitBtn15 returns only when the set-up has closed. The
  // ASSERT inside leaves just the handler.
  WhenModal([this](platform::Form& form) {
    ASSERT_EQ(&form, setup);
    setup->Edit1->SetText(QStringLiteral("買い物"));
    setup->Button1->Click();  // the calendar shows the main window's date
    setup->Button2->Click();
  });
  Ui(*main).BitBtn15->Click();
  EXPECT_TRUE(Ui(*main).SpeedButton1->Enabled());
  EXPECT_FALSE(Ui(*main).SpeedButton2->Enabled());
  EXPECT_EQ(ReadMemos().Memo1[0].Text(), Cp("買い物"));
}

TEST_F(MemoTest, AMemoTypedWithAWaveDashIsStoredAndEscapeClosesTheSetup) {
  CreateMain();
  CreateSetup();
  bool closedByEscape = false;
  WhenModal([&](platform::Form& form) {
    setup->Edit1->SetText(QStringLiteral("10時〜12時 会議"));
    setup->Button1->Click();
    form.activateWindow();
    setup->Edit1->setFocus();
    ProcessEvents();
    QTest::keyClick(setup->Edit1, Qt::Key_Escape);
    // Noted while the form is still modal, since once Click on BitBtn15 has returned it is closed
    // either way.
    closedByEscape = !form.isVisible();
  });
  Ui(*main).BitBtn15->Click();
  EXPECT_TRUE(closedByEscape);
  EXPECT_TRUE(dialogs.Texts(DialogKind::ErrorBox).isEmpty());
  // The wave dash is stored as bytes 81 60. The literal is split after \x60 because a hex escape
  // takes in the hex digits that follow, so the 12 would become part of it.
  EXPECT_EQ(ReadMemos().Memo1[0].Text(), "10\x8E\x9E\x81\x60" "12\x8E\x9E \x89\xEF\x8B\x63");
  EXPECT_TRUE(Ui(*main).SpeedButton1->Enabled());
}

TEST_F(MemoTest, LampButtonsShowTheDisplayWithoutBlocking) {
  WriteMemos({{2024, 6, 10, "today"}, {2024, 6, 11, "tomorrow"}});
  CreateMain();
  MemoDisplayWindow& d = CreateDisplay();
  // No WhenModal is needed: the display is not modal, so Click returns with the window still open.
  Ui(*main).SpeedButton2->Click();
  EXPECT_TRUE(d.isVisible());
  EXPECT_FALSE(d.Modal());
  EXPECT_EQ(d.Panel3->Caption(), QStringLiteral("tomorrow"));
  EXPECT_EQ(d.Panel2->Caption(), hbmain::kTomorrowMemoHeading);
  // A lamp pressed while it is open shows that lamp's day under its heading.
  Ui(*main).SpeedButton1->Click();
  EXPECT_EQ(StateOf(*main).MemoDisplayMode, 1);
  EXPECT_TRUE(d.isVisible());
  EXPECT_EQ(d.Panel2->Caption(), hbmain::kTodayMemoHeading);
  EXPECT_EQ(d.Panel3->Caption(), QStringLiteral("today"));
  Ui(*main).SpeedButton2->Click();
  EXPECT_EQ(d.Panel2->Caption(), hbmain::kTomorrowMemoHeading);
  EXPECT_EQ(d.Panel3->Caption(), QStringLiteral("tomorrow"));
  d.Close();
  Ui(*main).SpeedButton1->Click();
  EXPECT_EQ(d.Panel3->Caption(), QStringLiteral("today"));
  EXPECT_TRUE(dialogs.History().empty());
}

}  // namespace
}  // namespace hbmain_test
