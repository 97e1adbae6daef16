// The budget consumption status: the accounting month of the working date,
// spent and remaining budgets, the daily limit and the totals.
#include "ledger/data_files.h"
#include "platform/application.h"
#include "reports/budget_status_window.h"
#include "tests/reports/reports_fixture.h"

namespace reports_test {
namespace {

using hbmain::BudgetStatusWindow;
using ledger::MonthKind;

class BudgetStatusTest : public ReportsTest {
 protected:
  // Builds a new window on each call, so a test can change the files and open a second window that
  // shows the change.
  BudgetStatusWindow& Open() { return *platform::App().CreateForm<BudgetStatusWindow>(); }
};

// One working date with the accounting month expected for it. The year and month are those in
// which the period begins, and remainingDays counts the working date itself.
struct PeriodCase {
  int closingDay;
  ledger::Date working;
  int year, month, remainingDays;
};

TEST_F(BudgetStatusTest, AccountingMonthAndRemainingDays) {
  const PeriodCase cases[] = {
      {31, {2024, 6, 30}, 2024, 6, 1},    // last day of the month
      {31, {2024, 6, 1}, 2024, 6, 30},    // 1st of a 30-day month
      {25, {2024, 6, 25}, 2024, 5, 1},    // the closing day itself
      {25, {2024, 7, 26}, 2024, 7, 31},   // 26th of a 31-day month: 6 + 25
      {25, {2024, 6, 26}, 2024, 6, 30},   // 26th of a 30-day month
      {25, {2024, 6, 10}, 2024, 5, 16},
      {25, {1998, 1, 10}, 1997, 12, 16},  // January: December of the year before
      {0, {2024, 6, 10}, 2024, 6, 21},    // a stored closing day outside 1..31 counts as 31
  };
  for (const PeriodCase& c : cases) {
    // With closing day 25, 10 June falls in the period from 26 May to 25 June. That is month 5,
    // with the 10th to the 25th left, 16 days.
    const hbmain::BudgetPeriod p = hbmain::FindBudgetPeriod(c.working, c.closingDay);
    EXPECT_EQ(p.year, c.year) << c.closingDay << " " << c.working.month << "/" << c.working.day;
    EXPECT_EQ(p.month, c.month) << c.closingDay << " " << c.working.month << "/" << c.working.day;
    EXPECT_EQ(p.remainingDays, c.remainingDays) << c.closingDay << " " << c.working.month << "/" << c.working.day;
  }
}

TEST_F(BudgetStatusTest, ShowsBudgetSpentRemainingAndDailyLimitPerCategory) {
  // 10 June 2024, closing day 20: the accounting month is 21 May .. 20 June,
  // 11 days left.
  WriteClosingDay(20);
  // A category's place in this list is also its grid row and its budget number. The empty name
  // keeps place 2, which is why 住居費 takes budget 3.
  WriteExpenseMajors({"食費", "", "住居費", "交際費"});
  WriteBudget(1, "30000");
  WriteBudget(3, "80000");
  WriteBudget(4, "1000");
  AddExpense(2024, 5, 21, "食費", 1000);
  AddExpense(2024, 5, 31, "食費", 2000);
  AddExpense(2024, 6, 20, "食費", 4000);
  AddExpense(2024, 5, 20, "食費", 100000);  // the month before
  AddExpense(2024, 6, 21, "食費", 100000);  // the month after
  AddExpense(2024, 6, 10, "食費 ", 5);      // differs by length
  AddExpense(2024, 6, 10, "食糧", 5);       // differs by a character
  AddExpense(2024, 6, 11, "住居費", 80000);
  AddExpense(2024, 6, 12, "交際費", 3500);
  AddExpense(2024, 6, 12, "", 777);  // counted at the empty position, shown nowhere

  BudgetStatusWindow& w = Open();
  EXPECT_EQ(w.Caption(), "予算消費状況");
  EXPECT_EQ(w.RemainingDays, 11);
  EXPECT_EQ(RowText(*w.StringGrid1, 0), "  大項目名称|  設定予算額|  消費済み額|   予算残高| 日割り限度額");
  // Spent is 1000 + 2000 + 4000 = 7000, leaving 23000. Over 11 days that is 2090.9, shown as 2091.
  EXPECT_EQ(RowText(*w.StringGrid1, 1),
            "食費|" + Money(30000) + "|" + Money(7000) + "|" + Money(23000) + "|" + Money(2091));
  EXPECT_EQ(RowText(*w.StringGrid1, 2), "||||");
  // The daily limit stays blank when nothing remains, here at exactly 0 and in the next row below
  // 0.
  EXPECT_EQ(RowText(*w.StringGrid1, 3), "住居費|" + Money(80000) + "|" + Money(80000) + "|" + Money(0) + "|");
  EXPECT_EQ(RowText(*w.StringGrid1, 4), "交際費|" + Money(1000) + "|" + Money(3500) + "|" + Money(-2500) + "|");
  // Spent counts from 0 while the grid's categories start at row 1, so index 1 is the unnamed
  // second category.
  EXPECT_EQ(w.Spent[1], 777);
  EXPECT_EQ(w.Panel3->Caption(), "Ｔｏｔａｌ");
  EXPECT_EQ(w.Panel4->Caption(), Money(111000) + " ");
  // The total is 7000 + 80000 + 3500. The 777 of the unnamed category is left out.
  EXPECT_EQ(w.Panel5->Caption(), Money(90500) + " ");
  EXPECT_EQ(w.Panel6->Caption(), Money(20500) + " ");
  EXPECT_EQ(w.Panel7->Caption(), Money(2091) + " ");
  EXPECT_EQ(w.Panel6->palette().color(QPalette::WindowText), QColor(Qt::black));
  // Both month files of the accounting month exist.
  EXPECT_TRUE(Exists("2024 5.HbP"));
  EXPECT_TRUE(Exists("2024 6.HbP"));
}

// One rounding case: the date sets the days left, and with no expenses written the whole budget
// remains to be divided.
struct LimitCase {
  QDate today;
  const char* budget;
  std::int64_t limit;
};

TEST_F(BudgetStatusTest, DailyLimitRoundsToNearestTiesToEven) {
  const LimitCase cases[] = {
      {QDate(2024, 6, 28), "1000", 333},  // 3 days left
      {QDate(2024, 6, 29), "5", 2},       // 2.5
      {QDate(2024, 6, 29), "7", 4},       // 3.5
  };
  WriteExpenseMajors({"食費"});
  for (const LimitCase& c : cases) {
    SetToday(c.today);
    WriteBudget(1, c.budget);
    BudgetStatusWindow& w = Open();
    // 1000 / 3 is rounded down to 333. The two halves go to the even neighbour, 2.5 to 2 and 3.5
    // to 4, where rounding halves upwards would give 3 for the first.
    EXPECT_EQ(w.StringGrid1->Cells(4, 1), Money(c.limit)) << c.budget;
    w.Release();
  }
}

TEST_F(BudgetStatusTest, NegativeRemainingTotalTurnsItsPanelRed) {
  WriteExpenseMajors({"食費", "日用品"});
  WriteBudget(1, "1000");
  WriteBudget(2, "1000");
  AddExpense(2024, 6, 1, "食費", 1500);
  AddExpense(2024, 6, 31, "日用品", 500);  // day 31 of a 30-day month counts
  BudgetStatusWindow& black = Open();
  // 2000 less 1500 and 500 is exactly 0, which still counts as not negative. The single unit added
  // below tips the total to -1 and turns the colour.
  EXPECT_EQ(black.Panel6->Caption(), Money(0) + " ");
  EXPECT_EQ(black.Panel6->palette().color(QPalette::WindowText), QColor(Qt::black));

  AddExpense(2024, 6, 2, "日用品", 1);
  BudgetStatusWindow& red = Open();
  EXPECT_EQ(red.Panel6->Caption(), Money(-1) + " ");
  EXPECT_EQ(red.Panel6->palette().color(QPalette::WindowText), QColor(255, 0, 0));
  EXPECT_EQ(red.StringGrid1->Cells(3, 1), Money(-500));
  EXPECT_EQ(red.StringGrid1->Cells(4, 1), "");
  // 1000 - 501 = 499, and 499 / 21 is 23.8, rounded to 24. The overspent 食費 adds nothing to this
  // total and takes nothing from it.
  EXPECT_EQ(red.Panel7->Caption(), Money(24) + " ");  // only 日用品's 499 over 21 days
}

// Each budget is the largest signed 32-bit number, so their sum, the 4000000000 spent and the
// remainders all need a wider type in every step of the sum.
TEST_F(BudgetStatusTest, TotalsBeyondThirtyTwoBitsStayExact) {
  WriteExpenseMajors({"住居費", "教育費"});
  WriteBudget(1, "2147483647");
  WriteBudget(2, "2147483647");
  AddExpense(2024, 6, 1, "住居費", 2000000000);
  AddExpense(2024, 6, 2, "住居費", 2000000000);
  AddExpense(2024, 6, 3, "教育費", -2000000000);
  BudgetStatusWindow& w = Open();
  EXPECT_EQ(w.StringGrid1->Cells(2, 1), Money(4000000000));
  EXPECT_EQ(w.StringGrid1->Cells(3, 1), Money(2147483647LL - 4000000000LL));
  // A negative expense raises what remains: 2147483647 + 2000000000.
  EXPECT_EQ(w.StringGrid1->Cells(3, 2), Money(4147483647LL));
  EXPECT_EQ(w.Panel4->Caption(), Money(4294967294LL) + " ");
  EXPECT_EQ(w.Panel5->Caption(), Money(2000000000) + " ");
}

// Rows are filled from the top, and a row's name is written before its budget is converted. Row 2
// therefore shows its name without an amount, row 3 stays empty and the totals are not reached,
// yet the window still opens.
TEST_F(BudgetStatusTest, BudgetThatIsNoNumberStopsTheFillingWithTheErrorBox) {
  WriteExpenseMajors({"食費", "日用品", "住居費"});
  WriteBudget(1, "3000");
  WriteBudget(2, "abc");
  BudgetStatusWindow& w = Open();
  EXPECT_EQ(dialogs.Texts(platform::DialogKind::ErrorBox), QStringList{"'abc' は整数ではありません"});
  EXPECT_EQ(w.StringGrid1->Cells(1, 1), Money(3000));
  EXPECT_EQ(w.StringGrid1->Cells(0, 2), "日用品");
  EXPECT_EQ(w.StringGrid1->Cells(1, 2), "");
  EXPECT_EQ(w.StringGrid1->Cells(0, 3), "");
  EXPECT_EQ(w.Panel4->Caption(), "");
}

TEST_F(BudgetStatusTest, MissingFilesAreCreatedWithTheirDefaults) {
  SetToday(QDate(1998, 1, 10));
  WriteClosingDay(25);
  WriteDebitsOfEveryKind();
  BudgetStatusWindow& w = Open();
  EXPECT_TRUE(dialogs.History().empty());
  for (const char* name : {"BITMP.Dat", "YosanP.Dat"}) EXPECT_TRUE(Exists(name)) << name;
  // With closing day 25, 10 January lies in the period from 26 December to 25 January, so the
  // month files of both years are needed.
  EXPECT_TRUE(MadeByItsCreator(1997, 12, MonthKind::Expense));
  EXPECT_TRUE(MadeByItsCreator(1998, 1, MonthKind::Expense));
  EXPECT_EQ(w.Panel4->Caption(), Money(0) + " ");
  EXPECT_EQ(w.RemainingDays, 16);
}

TEST_F(BudgetStatusTest, CloseButtonEndsTheSundayReminderAndRowClickSelectsTheCategory) {
  hbmain::MainWindow& m = CreateMain(QDate(2024, 6, 9));  // a Sunday
  WriteExpenseMajors({"食費", "", "住居費"});
  Ui(m).Timer1->SetEnabled(true);
  BudgetStatusWindow& w = Open();
  // The handler is set before the click because a modal window blocks until it is closed. The
  // unnamed row opens nothing, so the handler is still waiting when row 3 is clicked.
  WhenModal([](platform::Form& f) { f.Close(); });  // the middle history a row click opens
  w.StringGrid1->ClickCell(2, 2);  // a row without a name
  EXPECT_EQ(w.SelectedRow, 2);
  w.StringGrid1->ClickCell(0, 3);
  EXPECT_EQ(w.SelectedRow, 3);
  // A heading cell opens no history.
  int opened = 0;
  WhenModal([&](platform::Form& f) {
    ++opened;
    f.Close();
  });
  // ClickCell takes the column first, so this goes along the heading row. The selection must stay
  // on row 3.
  for (int col = 0; col < 5; ++col) w.StringGrid1->ClickCell(col, 0);
  EXPECT_EQ(opened, 0);
  EXPECT_EQ(w.SelectedRow, 3);
  // A named row does open the history, which proves that the counting handler was in place during
  // the heading clicks.
  w.StringGrid1->ClickCell(1, 1);
  EXPECT_EQ(opened, 1);
  EXPECT_TRUE(Ui(m).Timer1->Enabled());
  WhenModal([](platform::Form& f) { f.Close(); });  // the title bar's close leaves the reminder on
  w.ShowModal();
  EXPECT_TRUE(Ui(m).Timer1->Enabled());
  // Closing through the button ends the modal loop with Cancel and switches the timer off, unlike
  // the close just above.
  WhenModal([](platform::Form& f) { static_cast<BudgetStatusWindow&>(f).Button1->Click(); });
  EXPECT_EQ(w.ShowModal(), platform::ModalResult::Cancel);
  EXPECT_FALSE(Ui(m).Timer1->Enabled());
}

}  // namespace
}  // namespace reports_test
