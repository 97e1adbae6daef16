// The expense breakdown: segment widths from the shares, the bars and red
// lines drawn once by the timer, the accounting month's spending per
// category, and the legend.
#include <QElapsedTimer>
#include <QPointer>

#include "ledger/data_files.h"
#include "main/report_launchers.h"
#include "platform/application.h"
#include "platform/colors.h"
#include "reports/expense_breakdown_window.h"
#include "tests/reports/reports_fixture.h"

namespace reports_test {
namespace {

using hbmain::CategoryValues;
using hbmain::ExpenseBreakdownWindow;
using ledger::MonthKind;
using platform::CanvasCommand;

// Checks the expense breakdown at two levels: the width calculation as a plain function, and the
// window that draws with it. The window tests write their ledger files first and then create the
// window. They let its timer fire or call the timer handler directly, and afterwards read the
// recorded canvas commands and the public totals. The order matters, because the legend is filled
// by creation while the bars and the spending appear only once the timer handler has run.
CategoryValues Values(std::initializer_list<std::int64_t> first) {
  CategoryValues v{};
  int k = 0;
  for (std::int64_t x : first) v[k++] = x;
  return v;
}

// A width is the category's share of the total times 400, rounded half to even, and the 16th is
// 400 minus the other fifteen. With 30000 and 20000 the widths are 240 and 160. With three equal
// shares, 133.33 becomes 133 each, which leaves 1 for the 16th.
TEST(SegmentWidthsTest, SharesRoundToEvenAndTheLastSegmentTakesTheRest) {
  struct Case {
    CategoryValues values;
    CategoryValues widths;
  };
  CategoryValues ones{};
  CategoryValues twentySevens{};
  // One fifteenth of 400 is 26.67 and rounds up to 27. Fifteen of those make 405, so the remainder
  // is negative and must not be clamped to zero.
  for (int k = 0; k < 15; ++k) ones[k] = 1, twentySevens[k] = 27;
  twentySevens[15] = -5;  // the 15 end at 453: the 16th runs back to 448
  CategoryValues rest{};
  rest[15] = 400;
  const Case cases[] = {
      {Values({30000, 20000}), Values({240, 160})},
      {Values({1, 1, 1}), [] { auto w = Values({133, 133, 133}); w[15] = 1; return w; }()},
      {Values({1, 159}), Values({2, 398})},  // 2.5 and 397.5 round to even
      {ones, twentySevens},
      {CategoryValues{}, rest},  // nothing: the 16th fills the bar
      {Values({-100, 200}), Values({-400, 800})},
      // Opposite shares far beyond the bar compute without overflow.
      {Values({2147483647, -2147483647, 1}), Values({858993458800, -858993458800, 400})},
  };
  for (const Case& c : cases) EXPECT_EQ(hbmain::SegmentWidths(c.values), c.widths) << c.values[0] << " " << c.values[1];
}

class ExpenseBreakdownTest : public ReportsTest {
 protected:
  ExpenseBreakdownWindow& Open() { return *platform::App().CreateForm<ExpenseBreakdownWindow>(); }
  // Lets the window's timer fire.
  static void WaitForDrawing(ExpenseBreakdownWindow& w) {
    // The limit of 3000 ms is ten timer intervals. A timer that never switches itself off
    // therefore ends in a failed expectation instead of an endless loop.
    QElapsedTimer clock;
    clock.start();
    while (w.Timer1->Enabled() && clock.elapsed() < 3000) ProcessEvents();
  }
  // Leaves out kind, brush and pen, for checks where only the geometry matters.
  static std::vector<int> At(const CanvasCommand& c) { return {c.x1, c.y1, c.x2, c.y2}; }
};

TEST_F(ExpenseBreakdownTest, TimerDrawsBothBarsAndTheRedLinesOnce) {
  WriteExpenseMajors({"食費", "住居"});
  WriteBudget(1, "30000");
  WriteBudget(2, "20000");
  AddExpense(2024, 6, 1, "食費", 3000);
  // June has 30 days, yet an entry stored under day 31 still belongs to the month and must be
  // counted.
  AddExpense(2024, 6, 31, "住居", 1000);
  AddExpense(2024, 7, 1, "住居", 99999);  // the next accounting month
  ExpenseBreakdownWindow& w = Open();
  EXPECT_EQ(w.Caption(), "支出内訳表示");
  EXPECT_EQ(w.Panel2->Caption(), "支出内訳表示");
  EXPECT_EQ(w.Label1->Caption(), "予算");
  EXPECT_EQ(w.Label2->Caption(), "支出");
  EXPECT_EQ(w.Button1->Caption(), "閉じる");
  EXPECT_EQ(w.Timer1->Interval(), 300);
  EXPECT_TRUE(w.Timer1->Enabled());
  // Creation alone draws nothing; all the drawing is left to the timer.
  EXPECT_TRUE(w.Canvas->Commands().empty());
  WaitForDrawing(w);
  EXPECT_FALSE(w.Timer1->Enabled());

  EXPECT_EQ(w.BudgetTotal, 50000);
  EXPECT_EQ(w.CategorySpending, Values({3000, 1000}));
  EXPECT_EQ(w.SpendingTotal, 4000);
  const auto& c = w.Canvas->Commands();
  // Each bar is one grey frame plus 16 segments, so the two bars take commands 0 to 33. The 17 red
  // lines follow as 34 to 50. The indices below rely on this order.
  ASSERT_EQ(c.size(), 51u);
  const platform::Pen black{platform::clBlack, platform::PenStyle::Solid, 1};
  EXPECT_EQ(c[0], (CanvasCommand{CanvasCommand::Kind::Rectangle, 48, 72, 448, 102, platform::clGray, black}));
  // The first budget share is 30000 of 50000, so the segment ends at 48 + 240 = 288.
  EXPECT_EQ(c[1], (CanvasCommand{CanvasCommand::Kind::Rectangle, 48, 72, 288, 102, platform::clAqua, black}));
  EXPECT_EQ(c[2], (CanvasCommand{CanvasCommand::Kind::Rectangle, 288, 72, 448, 102, platform::clYellow, black}));
  // Categories without a budget still produce a segment, here of zero width at the right edge.
  EXPECT_EQ(c[16], (CanvasCommand{CanvasCommand::Kind::Rectangle, 448, 72, 448, 102, platform::clTeal, black}));
  EXPECT_EQ(c[17], (CanvasCommand{CanvasCommand::Kind::Rectangle, 48, 132, 448, 162, platform::clGray, black}));
  // The spending share is 3000 of 4000, which is 300 wide and ends at 348.
  EXPECT_EQ(At(c[18]), (std::vector<int>{48, 132, 348, 162}));
  EXPECT_EQ(At(c[19]), (std::vector<int>{348, 132, 448, 162}));
  EXPECT_EQ(c[19].brush, platform::clYellow);
  const platform::Pen red{platform::clRed, platform::PenStyle::Solid, 1};
  // The brush is compared with itself because it has no bearing on a line; the pen is what counts.
  EXPECT_EQ(c[34], (CanvasCommand{CanvasCommand::Kind::Line, 48, 102, 48, 132, c[34].brush, red}));
  // Joins the end of the first budget segment, 288, to the end of the first spending segment, 348.
  EXPECT_EQ(At(c[35]), (std::vector<int>{288, 102, 348, 132}));
  // From the second segment on, both bars have reached 448, so the remaining 15 lines are vertical
  // and lie on top of each other.
  for (std::size_t i = 36; i < 51; ++i) EXPECT_EQ(At(c[i]), (std::vector<int>{448, 102, 448, 132})) << i;
  EXPECT_EQ(c[50].pen, red);

  ProcessEvents();
  EXPECT_EQ(w.Canvas->Commands().size(), 51u);  // not again
}

TEST_F(ExpenseBreakdownTest, LegendShowsTheNamesInTheSegmentColours) {
  WriteExpenseMajors({"食費", "", "教育費"});
  ExpenseBreakdownWindow& w = Open();
  EXPECT_EQ(w.Legend[0]->Caption(), "食費");
  EXPECT_EQ(w.Legend[1]->Caption(), "");
  EXPECT_EQ(w.Legend[2]->Caption(), "教育費");
  EXPECT_EQ(platform::FromQColor(w.Legend[2]->palette().color(QPalette::Window)), platform::clBlue);
  EXPECT_EQ(platform::FromQColor(w.Legend[2]->palette().color(QPalette::WindowText)), platform::clWhite);
  EXPECT_EQ(platform::FromQColor(w.Legend[15]->palette().color(QPalette::Window)), platform::clTeal);
  // Column by column: category 5 heads the second column.
  EXPECT_EQ(w.Legend[4]->y(), w.Legend[0]->y());
  // The legend is filled downwards, four names to a column: index 3 is below index 0, and index 4
  // starts again at the top further right.
  EXPECT_GT(w.Legend[4]->x(), w.Legend[3]->x());
  EXPECT_GT(w.Legend[3]->y(), w.Legend[0]->y());
}

// With closing day 25, an accounting month runs from the 26th to the 25th of the next month. The
// amounts are powers of ten, so a wrong sum shows which entry slipped in or out.
TEST_F(ExpenseBreakdownTest, SpendingComesFromTheAccountingMonthOfTheCalendarDate) {
  WriteClosingDay(25);
  WriteExpenseMajors({"食費", "住居"});
  AddExpense(2024, 2, 25, "食費", 1);
  AddExpense(2024, 2, 26, "食費", 10);
  AddExpense(2024, 3, 25, "食費", 100);
  AddExpense(2024, 3, 26, "食費", 1000);
  // A missing month file gets its monthly debits and its card debits.
  ledger::MonthlyDebitTable monthly;
  monthly.Count = 1;
  monthly.Day[0] = 4;
  monthly.MajorName[0].Set(Cp("住居"));
  monthly.Amount[0] = 500;
  ledger::WriteDataRecord(ledger::files::MonthlyDebits, monthly);
  ledger::CardDebitTable card;
  card.Count = 1;
  card.Day[0] = 3;
  card.MajorName[0].Set(Cp("食費"));
  card.CardName[0].Set(Cp("ＶＩＳＡ"));
  card.Amount[0] = 7777;
  ledger::WriteDataRecord(ledger::files::CardDebits, card);

  SetToday(QDate(2024, 3, 25));  // the closing day itself
  ExpenseBreakdownWindow& closing = Open();
  // Calling the handler directly gives the result at once, without waiting for the interval.
  closing.Timer1Timer();
  // Covers 26 February to 25 March, so 10 + 100 count while 1 and 1000 fall outside. The debits
  // written above do not appear, because both month files already existed.
  EXPECT_EQ(closing.CategorySpending, Values({110}));

  SetToday(QDate(2024, 3, 26));
  // The period now reaches to 25 April, so the absent April file has to be made before it can be
  // read.
  ASSERT_FALSE(Exists(ledger::MonthFileName(2024, 4, MonthKind::Expense)));
  ExpenseBreakdownWindow& after = Open();
  after.Timer1Timer();
  EXPECT_EQ(after.CategorySpending, Values({1000 + 7777, 500}));
  // The new file must hold the debits as real entries on their own days, the card debit with its
  // card name, and not just add them to the total.
  ledger::RecordFile april = ledger::OpenMonthFile(2024, 4, MonthKind::Expense);
  const ledger::DayRecord day3 = ledger::ReadDay(april, 3);
  ASSERT_EQ(day3.Count, 1);
  EXPECT_EQ(day3.CardName[0].View(), Cp("ＶＩＳＡ"));
  EXPECT_EQ(ledger::ReadDay(april, 4).Count, 1);
}

TEST_F(ExpenseBreakdownTest, EqualNamesCountTwiceAndEmptyMajorsCountForEmptyPositions) {
  WriteExpenseMajors({"食費", "食費", "住居"});
  AddExpense(2024, 6, 2, "食費", 100);
  AddExpense(2024, 6, 2, "", 50);
  AddExpense(2024, 6, 3, "不明", 9999);
  ExpenseBreakdownWindow& w = Open();
  w.Timer1Timer();
  CategoryValues expected{};
  expected[0] = expected[1] = 100;
  // The entry without a major matches each of the 13 unnamed positions. The total is therefore 2 ×
  // 100 + 13 × 50 = 850, more than was really spent, and the unknown major adds nothing.
  for (int k = 3; k < 16; ++k) expected[k] = 50;
  EXPECT_EQ(w.CategorySpending, expected);
  EXPECT_EQ(w.SpendingTotal, 850);
}

TEST_F(ExpenseBreakdownTest, ABudgetThatIsNoNumberStopsAfterTheFrameForGood) {
  WriteBudget(3, "abc");
  ExpenseBreakdownWindow& w = Open();
  WaitForDrawing(w);
  EXPECT_EQ(dialogs.Texts(platform::DialogKind::ErrorBox), QStringList{"'abc' は整数ではありません"});
  // The frame of the budget bar is drawn before the budgets are converted, so it is all that
  // remains on the canvas.
  ASSERT_EQ(w.Canvas->Commands().size(), 1u);
  EXPECT_EQ(At(w.Canvas->Commands()[0]), (std::vector<int>{48, 72, 448, 102}));
  // The timer must be off even though the handler failed, or the error box would come back at
  // every interval.
  EXPECT_FALSE(w.Timer1->Enabled());
}

TEST_F(ExpenseBreakdownTest, LauncherOpensAFreshWindowModallyAndReleasesIt) {
  // A QPointer becomes null when its form is destroyed, which is how the release is observed
  // below.
  std::vector<QPointer<platform::Form>> shown;
  WhenModal([&](platform::Form& f) {
    shown.push_back(&f);
    // Clicking the close button ends the modal run, so the launch can return to the test.
    static_cast<ExpenseBreakdownWindow&>(f).Button1->Click();
  });
  hbmain::Launch(hbmain::ReportWindows().ShowExpenseBreakdown);
  hbmain::Launch(hbmain::ReportWindows().ShowExpenseBreakdown);
  ASSERT_EQ(shown.size(), 2u);
  // The forms must still exist here for the cast; their deletion waits for the event processing
  // below.
  EXPECT_TRUE(dynamic_cast<ExpenseBreakdownWindow*>(shown[0].data()));
  EXPECT_NE(shown[0], shown[1]);
  ProcessEvents();
  EXPECT_FALSE(shown[0]);
  EXPECT_FALSE(shown[1]);
}

}  // namespace
}  // namespace reports_test
