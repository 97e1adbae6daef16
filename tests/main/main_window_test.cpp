// The main window's loading: day list, totals, category cascade, lamps,
// double click on the calendar, the budget message of the totals grid.
#include <QAbstractItemView>
#include <QDir>
#include <QTest>
#include <set>
#include <QApplication>
#include <QIcon>
#include <QImage>
#include <QStyle>
#include <filesystem>
#include <fstream>

#include "ledger/cp932.h"
#include "ledger/data_files.h"
#include "ledger/text.h"
#include "main/command_icons.h"
#include "main/lamp_bitmaps.h"
#include "platform/application.h"
#include "tests/main/main_fixture.h"

namespace hbmain_test {
namespace {

using ledger::MonthKind;
using platform::DialogKind;

QString Money(std::int64_t amount) { return QString::fromStdString(ledger::cp932::ToUtf8(ledger::MoneyCell(amount))); }

class MainWindowTest : public MainTest {};

// Key events go to the focused widget of the active window, so the window is shown and activated
// and ComboBox1 gets the focus before the first Tab.
TEST_F(MainWindowTest, TabReachesEveryCommandButton) {
  hbmain::MainWindow& w = CreateMain();
  w.Show();
  w.activateWindow();
  Ui(w).ComboBox1->setFocus();
  ProcessEvents();
  std::set<QWidget*> reached;
  // The focus is asked for anew at each step, as it has just moved. 80 presses are far more than
  // the 12 buttons, which leaves room for the inputs between them; the set ignores widgets reached
  // twice.
  for (int i = 0; i < 80; ++i) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    reached.insert(QApplication::focusWidget());
  }
  for (QWidget* button : std::initializer_list<QWidget*>{Ui(w).BitBtn1, Ui(w).BitBtn2, Ui(w).BitBtn3, Ui(w).BitBtn4, Ui(w).BitBtn7,
                                                        Ui(w).BitBtn9, Ui(w).BitBtn6, Ui(w).BitBtn14, Ui(w).BitBtn15, Ui(w).BitBtn16,
                                                        Ui(w).BitBtn17, Ui(w).BitBtn18})
    EXPECT_TRUE(reached.count(button)) << static_cast<platform::Button*>(button)->Caption().toStdString();
}

TEST_F(MainWindowTest, TypingStartsInTheExpenseCategoryNotOnACommandButton) {
  hbmain::MainWindow& w = CreateMain();
  w.Show();
  w.activateWindow();
  ProcessEvents();
  // The test sets no focus itself: the window has to choose it on showing.
  QWidget* focus = QApplication::focusWidget();
  ASSERT_TRUE(focus);
  // The focus may sit on the combo box or on a widget inside it, such as its line edit.
  EXPECT_TRUE(focus == Ui(w).ComboBox1 || Ui(w).ComboBox1->isAncestorOf(focus));
  // A space typed at once goes into the category, and no program is started.
  QTest::keyClick(focus, Qt::Key_Space);
  // Space presses a focused button in Qt, so a focus on the Close button could show here as a
  // hidden window or a terminated application.
  EXPECT_TRUE(w.isVisible());
  EXPECT_FALSE(platform::App().Terminated());
}

TEST_F(MainWindowTest, EnterInTheCalendarLoadsNothingAndEscapeLeavesTheMainWindowOpen) {
  AddEntry(2024, 6, 3, ledger::MonthKind::Expense, "食費", 700);
  hbmain::MainWindow& w = CreateMain();
  w.Show();
  w.activateWindow();
  Ui(w).SpinEdit1->SetText("5");  // a double click would load May
  auto* days = Ui(w).Calendar1->findChild<QAbstractItemView*>();
  ASSERT_TRUE(days);
  days->setFocus();
  ProcessEvents();
  QTest::keyClick(days, Qt::Key_Return);
  EXPECT_EQ(Ui(w).Calendar1->Month(), 6);
  // Row 1 is the first row below the headings. The entry of 3 June must not appear while 10 June,
  // a day without entries, is shown.
  EXPECT_EQ(Ui(w).StringGrid2->Cells(0, 1), "");
  QTest::keyClick(days, Qt::Key_Escape);
  EXPECT_TRUE(w.isVisible());
  EXPECT_FALSE(platform::App().Terminated());
}

TEST_F(MainWindowTest, ShowsTheDayAndBothAccountingMonthsWithDebits) {
  WriteExpenseMajors({"食費", "日用品", "住居費"});
  WriteIncomeMajors({"給与"});
  // A monthly debit seeded into June's new expense file on the 10th.
  ledger::MonthlyDebitTable debits;
  debits.Count = 1;
  debits.Day[0] = 10;
  debits.MajorName[0].Set(Cp("住居費"));
  debits.Amount[0] = 80000;
  ledger::WriteDataRecord(ledger::files::MonthlyDebits, debits);
  // Writing into May leaves June's expense file unmade. AddEntry on June would create it blank,
  // and the debit would have no new file to go into.
  AddEntry(2024, 5, 20, MonthKind::Expense, "食費", 1500);  // previous month
  AddEntry(2024, 5, 25, MonthKind::Income, "給与", 250000);

  hbmain::MainWindow& w = CreateMain();
  EXPECT_EQ(Ui(w).StringGrid1->Cells(0, 0), "食費");
  EXPECT_EQ(Ui(w).StringGrid2->Cells(0, 0), "支出大項目");
  EXPECT_EQ(Ui(w).StringGrid2->Cells(7, 0), "収入金額");
  // Today is 10 June, the debit's day, so the debit is the first entry of the day list.
  EXPECT_EQ(Ui(w).StringGrid2->Cells(0, 1), "住居費");
  EXPECT_EQ(Ui(w).StringGrid2->Cells(3, 1), Money(80000));
  // The totals grid has a column per major, with the current accounting month in row 1 and the
  // previous one in row 2. 住居費 is position 3, so column 2; May's 1,500 for 食費 stands in column 0.
  EXPECT_EQ(Ui(w).StringGrid1->Cells(2, 1), Money(80000));
  EXPECT_EQ(Ui(w).StringGrid1->Cells(0, 2), Money(1500));
  EXPECT_EQ(Ui(w).StringGrid3->Cells(0, 2), Money(250000));
  EXPECT_EQ(Ui(w).Panel16->Caption(), QStringLiteral("¥80,000"));
  EXPECT_EQ(Ui(w).Panel10->Caption(), QStringLiteral("¥80,000"));
  // Income less expenses of June alone: 0 - 80,000. May's income of 250,000 does not enter.
  EXPECT_EQ(Ui(w).Panel14->Caption(), QStringLiteral("¥-80,000"));
  EXPECT_EQ(Ui(w).ComboBox1->DropDownCount(), 3);
  EXPECT_EQ(Ui(w).ComboBox2->DropDownCount(), 8);
  EXPECT_EQ(w.WorkingDate(), (ledger::Date{2024, 6, 10}));
}

// First loads 10 June with 20 entries, then 12 June with three, so that rows and a scroll position
// left by the longer day would be seen.
TEST_F(MainWindowTest, DayListRowsMarkersAndTheDoubleClick) {
  WriteExpenseMajors({"食費"});
  for (int i = 0; i < 20; ++i) AddEntry(2024, 6, 10, MonthKind::Expense, "食費", 100);
  AddEntry(2024, 6, 12, MonthKind::Expense, "食費", 0, "ＶＩＳＡ");  // card purchase marker
  AddEntry(2024, 6, 12, MonthKind::Expense, "食費", 0);              // cash of 0 yen
  AddEntry(2024, 6, 12, MonthKind::Expense, "食費", 300);
  AddEntry(2024, 6, 12, MonthKind::Income, "給与", 0, "ＶＩＳＡ");   // no card rule for income
  hbmain::MainWindow& w = CreateMain();
  EXPECT_EQ(Ui(w).StringGrid2->Cells(0, 20), "食費");
  EXPECT_EQ(Ui(w).Panel16->Caption(), QStringLiteral("¥2,000"));
  // Scrolls away from the top; the load below has to bring back row 1, the first below the
  // headings.
  Ui(w).StringGrid2->SetTopRow(15);

  Ui(w).Calendar1->DoubleClickDay(12);
  // An expense of 0 with a card name shows the name in the amount column; 0 without a card shows
  // as money.
  EXPECT_EQ(Ui(w).StringGrid2->Cells(3, 1), QStringLiteral("ＶＩＳＡ"));
  EXPECT_EQ(Ui(w).StringGrid2->Cells(3, 2), Money(0));
  EXPECT_EQ(Ui(w).StringGrid2->Cells(3, 3), Money(300));
  // Income of 0 shows as money although the entry carries a card name.
  EXPECT_EQ(Ui(w).StringGrid2->Cells(7, 1), Money(0));
  for (int r = 4; r <= 30; ++r) EXPECT_EQ(Ui(w).StringGrid2->Cells(0, r), "") << r;
  EXPECT_EQ(Ui(w).Panel16->Caption(), QStringLiteral("¥300"));
  EXPECT_EQ(StateOf(w).WorkDay, 12);
  EXPECT_EQ(Ui(w).StringGrid2->TopRow(), 1);
  EXPECT_EQ(Ui(w).StringGrid2->LeftCol(), 0);
}

TEST_F(MainWindowTest, DoubleClickLoadsTheSpinEditMonth) {
  hbmain::MainWindow& w = CreateMain();
  Ui(w).SpinEdit2->SetText("2025");
  Ui(w).SpinEdit1->SetText("1");
  Ui(w).Calendar1->DoubleClickDay(15);
  EXPECT_EQ(w.WorkingDate(), (ledger::Date{2025, 1, 15}));
  // The load itself made the month file. A one-digit month is padded with a blank, so 2025 and 1
  // give "2025 1".
  EXPECT_TRUE(Exists("2025 1.HbP"));
  // Today's years are reachable.
  EXPECT_EQ(Ui(w).SpinEdit2->MinValue(), 1996);
  EXPECT_EQ(Ui(w).SpinEdit2->MaxValue(), 2500);
  EXPECT_TRUE(Exists("202412.HbP"));  // previous accounting month
  EXPECT_FALSE(Exists("2025 1.CrP"));  // only the creation makes the card file
  // A month outside 1..12 leaves the month as it was.
  Ui(w).SpinEdit1->SetText("13");
  Ui(w).Calendar1->DoubleClickDay(16);
  EXPECT_EQ(w.WorkingDate(), (ledger::Date{2025, 1, 16}));
}

TEST_F(MainWindowTest, DoubleClickOnADateThatDoesNotExistChangesNothing) {
  // Set before the window is created, which takes its starting date from today. The 31st exists in
  // May but not in June.
  SetToday(QDate(2024, 5, 31));
  hbmain::MainWindow& w = CreateMain();
  Ui(w).SpinEdit1->SetText("6");
  Ui(w).SpinEdit2->SetText("2025");
  Ui(w).Calendar1->DoubleClickDay(31);  // 31 June
  ASSERT_EQ(dialogs.Texts(DialogKind::ErrorBox).size(), 1);
  // The year was typed as 2025, so a date changed in part would show as 2025 here.
  EXPECT_EQ(w.CalendarDate(), (ledger::Date{2024, 5, 31}));
  EXPECT_EQ(w.WorkingDate(), (ledger::Date{2024, 5, 31}));

  dialogs.Clear();
  Ui(w).SpinEdit1->SetText("x");
  Ui(w).Calendar1->DoubleClickDay(30);
  EXPECT_EQ(dialogs.Texts(DialogKind::ErrorBox), QStringList{QStringLiteral("'x' は整数ではありません")});
  EXPECT_EQ(w.WorkingDate(), (ledger::Date{2024, 5, 31}));
}

TEST_F(MainWindowTest, TheWorkingDateIsOnlyEverADateThatWasLoaded) {
  std::ofstream("MITMM.Dat", std::ios::binary) << "bad";  // the first load fails
  hbmain::MainWindow& w = CreateMain();
  ASSERT_EQ(dialogs.Texts(DialogKind::ErrorBox).size(), 1);
  // Year 0 marks that no load has succeeded. WorkingDate then answers with the calendar's date,
  // which is why the single click below moves it.
  EXPECT_EQ(StateOf(w).WorkYear, 0);
  EXPECT_EQ(w.WorkingDate(), (ledger::Date{2024, 6, 10}));  // the calendar's, never 0/0
  Ui(w).Calendar1->ClickDay(11);
  EXPECT_EQ(w.WorkingDate(), (ledger::Date{2024, 6, 11}));

  std::filesystem::remove("MITMM.Dat");
  Ui(w).Calendar1->DoubleClickDay(12);
  EXPECT_EQ(w.WorkingDate(), (ledger::Date{2024, 6, 12}));

  // A load that fails on a damaged debit table keeps the date last loaded.
  dialogs.Clear();
  std::ofstream("AutoY.Dat", std::ios::binary) << "bad";
  Ui(w).SpinEdit2->SetText("2025");
  Ui(w).SpinEdit1->SetText("3");
  Ui(w).Calendar1->DoubleClickDay(15);
  EXPECT_EQ(dialogs.Texts(DialogKind::ErrorBox).size(), 1);
  EXPECT_EQ(w.WorkingDate(), (ledger::Date{2024, 6, 12}));
  // March 2025 had no file, so the load needed the debits for a new one; the failure must leave no
  // file behind.
  EXPECT_FALSE(Exists("2025 3.HbP"));
}

// Pick takes a list index from 0, while the stored indexes and the Write helpers count positions
// from 1, so Pick(1) is position 2. Major 3 is empty.
TEST_F(MainWindowTest, CategoryCascade) {
  WriteExpenseMajors({"食費", "日用品", "", "趣味"});
  WriteExpenseMiddles(1, {"主食", "外食"});
  WriteExpenseMiddles(2, {"洗剤", "紙", "", "電池"});
  WriteExpenseMinors(2, 4, {"単三", "単四"});
  WriteExpenseMinors(1, 2, {"昼食"});
  hbmain::MainWindow& w = CreateMain();
  EXPECT_EQ(Ui(w).ComboBox2->Items()[1], "外食");  // middles of major 1 after a load

  // A middle before any major: among the middles of major 1.
  Ui(w).ComboBox2->Pick(1);
  EXPECT_EQ(StateOf(w).ExpenseMiddleIndex, 2);
  EXPECT_EQ(Ui(w).ComboBox3->Items()[0], "昼食");

  Ui(w).ComboBox1->Pick(1);
  EXPECT_EQ(StateOf(w).ExpenseMajorIndex, 2);
  EXPECT_EQ(Ui(w).ComboBox2->Items()[3], "電池");
  // The count runs to the last name, blanks included: three names, the last of them at position 4,
  // give 4.
  EXPECT_EQ(Ui(w).ComboBox2->DropDownCount(), 4);
  EXPECT_EQ(Ui(w).ComboBox2->Text(), "外食");  // the texts stay
  Ui(w).ComboBox2->Pick(3);
  EXPECT_EQ(Ui(w).ComboBox3->Items()[1], "単四");
  EXPECT_EQ(Ui(w).ComboBox3->DropDownCount(), 2);

  // An empty item: the first empty major, whose middles are all empty.
  Ui(w).ComboBox1->Pick(2);
  EXPECT_EQ(StateOf(w).ExpenseMajorIndex, 3);
  EXPECT_EQ(Ui(w).ComboBox2->Items().Count(), 16);
  EXPECT_EQ(Ui(w).ComboBox2->Items()[0], "");
  EXPECT_EQ(Ui(w).ComboBox2->DropDownCount(), 4);  // kept

  // A typed text that is no name counts as position 1.
  Ui(w).ComboBox1->SetText("なし");
  w.ComboBox1Click();
  EXPECT_EQ(StateOf(w).ExpenseMajorIndex, 1);

  // A category file removed while running: the error box, nothing changes.
  std::remove("MITMP.Dat");
  Ui(w).ComboBox1->Pick(1);
  EXPECT_EQ(dialogs.Texts(DialogKind::ErrorBox).size(), 1);
  // Major 1's middles were listed by the step before; had the pick gone through, 洗剤 would stand
  // here.
  EXPECT_EQ(Ui(w).ComboBox2->Items()[0], "主食");
}

TEST_F(MainWindowTest, MemoLampsFollowTheCalendarDate) {
  ledger::MemoTable memos;
  memos.Count = 2;
  memos.Year = {2024, 2025};
  memos.Month = {6, 1};
  memos.Day = {11, 1};
  ledger::WriteDataRecord(ledger::files::Memos, memos);
  hbmain::MainWindow& w = CreateMain();
  // SpeedButton1 is the lamp for a memo on the calendar's date, SpeedButton2 for one on the day
  // after; Timer2 goes with the first and Timer3 with the second. On 10 June the memo of the 11th
  // lights the second.
  EXPECT_FALSE(Ui(w).SpeedButton1->Enabled());
  EXPECT_TRUE(Ui(w).SpeedButton2->Enabled());
  EXPECT_TRUE(Ui(w).Timer3->Enabled());
  EXPECT_FALSE(Ui(w).Timer2->Enabled());

  // A single click moves the CalendarDate; the lamps follow at the next update.
  Ui(w).Calendar1->ClickDay(11);
  w.UpdateMemoLamps();
  // On the 11th the same memo counts as today's, and the 12th has none, so the lamps change
  // places.
  EXPECT_TRUE(Ui(w).SpeedButton1->Enabled());
  EXPECT_FALSE(Ui(w).SpeedButton2->Enabled());
  // Blinking: each tick swaps the lamp.
  w.Timer2Timer();
  EXPECT_EQ(StateOf(w).TodayLampLit, 1);
  w.Timer2Timer();
  EXPECT_EQ(StateOf(w).TodayLampLit, 0);

  Ui(w).SpinEdit2->SetText("2024");
  Ui(w).SpinEdit1->SetText("12");
  Ui(w).Calendar1->DoubleClickDay(30);
  EXPECT_FALSE(Ui(w).SpeedButton2->Enabled());
  Ui(w).Calendar1->ClickDay(31);
  w.UpdateMemoLamps();
  EXPECT_FALSE(Ui(w).SpeedButton1->Enabled());
  EXPECT_TRUE(Ui(w).SpeedButton2->Enabled());  // 1 January of the next year
  Ui(w).SpeedButton2->Click();
  EXPECT_EQ(StateOf(w).MemoDisplayMode, 2);
}

TEST_F(MainWindowTest, LampBitmapsFromTheCurrentFolderFirstElseDrawn) {
  QImage lit(16, 16, QImage::Format_RGB32);
  lit.fill(QColor(0, 0, 255));
  ASSERT_TRUE(lit.save(hbmain::kLampOnFile, "BMP"));
  EXPECT_EQ(hbmain::FindLampFile(hbmain::kLampOnFile), QDir::current().absoluteFilePath(hbmain::kLampOnFile));
  EXPECT_EQ(hbmain::LampGlyph(true).size(), QSize(16, 16));
  // Another image format under the bitmap's name still loads.
  QImage other(12, 12, QImage::Format_RGB32);
  other.fill(QColor(0, 255, 0));
  ASSERT_TRUE(other.save(hbmain::kLampOnFile, "PNG"));
  // The PNG is 12 pixels wide against the bitmap's 16, so the size proves that the new file was
  // read, by its content and not by its extension.
  EXPECT_EQ(hbmain::LampGlyph(true).size(), QSize(12, 12));
  // Damaged bitmaps in the current folder: a drawn lamp stands in, never an error.
  for (const QString& name : {hbmain::kLampOnFile, hbmain::kLampOffFile})
    std::ofstream(name.toStdString(), std::ios::binary) << "BM damaged";
  for (bool on : {true, false}) EXPECT_FALSE(hbmain::LampGlyph(on).isNull());
  hbmain::MainWindow& w = CreateMain();
  w.UpdateMemoLamps();
  // Creating the window and updating its lamps both meet the damaged files without opening a
  // dialog.
  EXPECT_TRUE(dialogs.History().empty());
}

TEST_F(MainWindowTest, TotalsGridClickShowsTheCategoryBudget) {
  hbmain::MainWindow& w = CreateMain();
  const QString zero = QStringLiteral("今月の予算は ¥0 です。");
  // Column 3 belongs to budget position 4. A click in row 0, the headings, answers like one in the
  // month rows.
  for (int row : {0, 1, 2}) {
    dialogs.Clear();
    Ui(w).StringGrid1->ClickCell(3, row);
    EXPECT_EQ(dialogs.Texts(DialogKind::Message), QStringList{zero}) << row;
  }
  // Written after the window was created, so the click has to read the budget file afresh.
  WriteBudget(4, "1234567");
  dialogs.Clear();
  Ui(w).StringGrid1->ClickCell(3, 1);
  EXPECT_EQ(dialogs.Texts(DialogKind::Message), QStringList{QStringLiteral("今月の予算は ¥1,234,567 です。")});
  WriteBudget(4, "abc");
  dialogs.Clear();
  Ui(w).StringGrid1->ClickCell(3, 2);
  // A budget that is no number gives the error box in place of the message, not both.
  EXPECT_TRUE(dialogs.Texts(DialogKind::Message).isEmpty());
  EXPECT_EQ(dialogs.Texts(DialogKind::ErrorBox), QStringList{QStringLiteral("'abc' は整数ではありません")});
}

// Each command shows its own picture: the theme's, or ours where the
// desktop has none; never the style's floppy disks or the red X of old.
TEST_F(MainWindowTest, CommandRowIconsAreTheirOwnForEachCommand) {
  hbmain::MainWindow& w = CreateMain();
  using hbmain::CommandIcon;
  const std::pair<platform::BitBtn*, CommandIcon> row[] = {
      {Ui(w).BitBtn1, CommandIcon::Settings}, {Ui(w).BitBtn2, CommandIcon::Details},      {Ui(w).BitBtn3, CommandIcon::Search},
      {Ui(w).BitBtn4, CommandIcon::Budget},   {Ui(w).BitBtn7, CommandIcon::History},      {Ui(w).BitBtn9, CommandIcon::Savings},
      {Ui(w).BitBtn6, CommandIcon::Card},     {Ui(w).BitBtn14, CommandIcon::YearlyTrend}, {Ui(w).BitBtn15, CommandIcon::Memo},
      {Ui(w).BitBtn16, CommandIcon::Colours}, {Ui(w).BitBtn17, CommandIcon::Help},        {Ui(w).BitBtn18, CommandIcon::Close}};
  // Draws the icon at one size and in one pixel format, so that comparing two images compares
  // pictures and not formats.
  const auto image = [](const QIcon& icon) {
    return icon.pixmap(16, 16).toImage().convertToFormat(QImage::Format_ARGB32);
  };
  QStyle& style = *QApplication::style();
  const QImage styleOnes[] = {image(style.standardIcon(QStyle::SP_DialogSaveButton)),
                              image(style.standardIcon(QStyle::SP_DriveFDIcon)),
                              image(style.standardIcon(QStyle::SP_DialogHelpButton))};
  std::vector<QImage> seen;
  for (const auto& [button, kind] : row) {
    const std::string name = button->text().toStdString();
    ASSERT_FALSE(button->icon().isNull()) << name;
    const QImage shown = image(button->icon());
    const QString theme = hbmain::ThemeIconName(kind);
    // The exact picture is known only where the program draws it itself; a theme's icon is checked
    // just for being filled and different from the others.
    if (theme.isEmpty() || !QIcon::hasThemeIcon(theme)) {
      EXPECT_EQ(shown, image(hbmain::DrawnCommandIcon(kind))) << name;
    }
    for (const QImage& old : styleOnes) EXPECT_NE(shown, old) << name;
    for (const QImage& other : seen) EXPECT_NE(shown, other) << name;
    seen.push_back(shown);
    // Something is drawn, not an empty square.
    int opaque = 0;
    // Counts pixels more than half opaque; each comparison adds 0 or 1. An icon of 16 by 16 has
    // 256 pixels, of which over 40 must be covered.
    for (int y = 0; y < shown.height(); ++y)
      for (int x = 0; x < shown.width(); ++x) opaque += qAlpha(shown.pixel(x, y)) > 128;
    EXPECT_GT(opaque, 40) << name;
  }
}

}  // namespace
}  // namespace hbmain_test
