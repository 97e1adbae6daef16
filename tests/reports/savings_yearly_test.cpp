// The savings status (estimated and real remaining budget over the
// accounting month) and the yearly trend (months of a year per category).
#include <QApplication>
#include <filesystem>
#include <fstream>
#include <set>

#include "ledger/data_files.h"
#include "ledger/errors.h"
#include "main/report_launchers.h"
#include "platform/application.h"
#include "reports/savings_status_window.h"
#include "reports/yearly_trend_window.h"
#include "tests/reports/reports_fixture.h"

namespace reports_test {
namespace {

using hbmain::SavingsStatusWindow;
using hbmain::YearlyTrendWindow;
using ledger::MonthKind;

class SavingsStatusTest : public ReportsTest {
 protected:
  // The window reads the budgets and month files while it is created, so a test must write its
  // data before calling this. A later call gives a new window that sees later changes.
  SavingsStatusWindow& Open() { return *platform::App().CreateForm<SavingsStatusWindow>(); }
  static QStringList Labels(const platform::ChartControl& chart) {
    QStringList labels;
    for (int n = 0; n < chart.PointCount(); ++n) labels << chart.Label(n);
    return labels;
  }
};

// The line starts at the budget total and falls by the budget divided by 31, rounded to a whole
// yen. For 100000 the step is 3226, and after 29 steps 100000 - 93554 leaves 6446.
TEST_F(SavingsStatusTest, EstimatedLineStepsEvenlyAndEndsAtZero) {
  const struct {
    const char* budget;
    std::int64_t step, point29;
  } cases[] = {{"0", 0, 0}, {"62000", 2000, 4000}, {"100000", 3226, 6446}, {"-31000", -1000, -2000}};
  for (const auto& c : cases) {
    WriteBudget(1, c.budget);
    SavingsStatusWindow& w = Open();
    EXPECT_EQ(w.DailyStep, c.step) << c.budget;
    ASSERT_EQ(w.ChartFX1->SeriesCount(), 2);
    ASSERT_EQ(w.ChartFX1->PointCount(), 31);
    EXPECT_EQ(w.ChartFX1->Value(0, 0), static_cast<double>(w.BudgetTotal)) << c.budget;
    EXPECT_EQ(w.ChartFX1->Value(0, 29), static_cast<double>(c.point29)) << c.budget;
    // The last point is set to zero rather than reached by stepping: with 62000, thirty steps of
    // 2000 would still leave 2000. This absorbs the rounding of the step as well.
    EXPECT_EQ(w.ChartFX1->Value(0, 30), 0) << c.budget;
    EXPECT_EQ(w.Panel4->Caption(), Money(w.BudgetTotal) + " ");
  }
}

TEST_F(SavingsStatusTest, RealLineOverAnAccountingMonthAcrossFilesNeverBelowZero) {
  WriteClosingDay(25);
  WriteBudget(1, "10000");
  WriteBudget(16, "5000");  // a category without a name counts too
  SetToday(QDate(2024, 3, 10));  // 26 February .. 25 March
  AddExpense(2024, 2, 26, "食費", 1000);
  AddExpense(2024, 2, 26, "何でも", 500);    // any name counts
  AddExpense(2024, 2, 25, "食費", 99999);   // before the accounting month
  AddExpense(2024, 3, 1, "食費", 20000);    // beyond the budget: 0
  AddExpense(2024, 3, 2, "食費", -300);     // raised from 0, not from the deficit
  AddExpense(2024, 3, 2, "食費", 0, "VISA");  // a card purchase marker adds nothing

  SavingsStatusWindow& w = Open();
  EXPECT_EQ(w.Caption(), "節約状況表示");
  EXPECT_EQ(w.Panel2->Caption(), "節約状況表示");
  EXPECT_EQ(w.Panel3->Caption(), "予算総額");
  EXPECT_EQ(w.Label1->Caption(), "：予算推定残高");
  EXPECT_EQ(w.Label2->Caption(), "：予算実質残高");
  EXPECT_EQ(w.BudgetTotal, 15000);
  const platform::ChartControl& chart = *w.ChartFX1;
  // A month file has 31 day records whatever the calendar says, so February contributes 26 to 31
  // even though 2024 has no 30 February. That gives 6 + 25 = 31 points, and 1 March sits at index
  // 6.
  QStringList expected;
  for (int d = 26; d <= 31; ++d) expected << QString::number(d);
  for (int d = 1; d <= 25; ++d) expected << QString::number(d);
  EXPECT_EQ(Labels(chart), expected);
  // 15000 - 1000 - 500 = 13500. The 99999 of 25 February belongs to the previous accounting month;
  // had it counted, this point would be 0.
  EXPECT_EQ(chart.Value(1, 0), 13500);  // the 26th
  EXPECT_EQ(chart.Value(1, 5), 13500);  // records 29 .. 31 of February's file are read
  EXPECT_EQ(chart.Value(1, 6), 0);      // 1 March
  // The floor at zero is applied day by day, and the next day goes on from the floored value.
  // 13500 - 20000 becomes 0, then the entry of -300 gives 300. Carrying the deficit of -6500
  // forward would have left -6200, shown as 0.
  EXPECT_EQ(chart.Value(1, 7), 300);
  EXPECT_EQ(chart.Value(1, 30), 300);
  EXPECT_EQ(w.RealRemainder, 300);
  // The two panels carry the colours of the lines, series 0 in Panel5 and series 1 in Panel6, so a
  // colour changed on one side only breaks the match.
  EXPECT_EQ(platform::ToQColor(w.ChartFX1->ChartGetColor(0)), w.Panel5->palette().color(QPalette::Window));
  EXPECT_EQ(platform::ToQColor(w.ChartFX1->ChartGetColor(1)), w.Panel6->palette().color(QPalette::Window));
  EXPECT_EQ(chart.ValueTitle(), "The Rest Of Budget (Yen)");
  EXPECT_EQ(chart.PointTitle(), "Day");
}

TEST_F(SavingsStatusTest, YearEndAndMissingFilesMadeWithTheirCardDebits) {
  WriteClosingDay(25);
  // Both debit tables must be on disk before the window opens, because the month files take in
  // their debits at the moment they are created. Count tells how many slots are filled, from index
  // 0.
  ledger::MonthlyDebitTable monthly;
  monthly.Count = 1;
  monthly.Day[0] = 27;
  monthly.MajorName[0].Set(Cp("住居費"));
  monthly.Amount[0] = 800;
  ledger::WriteDataRecord(ledger::files::MonthlyDebits, monthly);
  ledger::CardDebitTable card;
  card.Count = 1;
  card.Day[0] = 28;
  card.MajorName[0].Set(Cp("通信費"));
  card.CardName[0].Set("VISA");
  card.Amount[0] = 50;
  ledger::WriteDataRecord(ledger::files::CardDebits, card);
  WriteBudget(1, "1000");
  // With closing day 25, 26 December is the first day of an accounting month that ends on 25
  // January, so the window needs a file from each of two years and has to create both.
  SetToday(QDate(2024, 12, 26));

  SavingsStatusWindow& w = Open();
  ASSERT_TRUE(Exists("202412.HbP"));
  ASSERT_TRUE(Exists("2025 1.HbP"));
  EXPECT_EQ(w.ChartFX1->Label(0), "26");
  EXPECT_EQ(w.ChartFX1->Label(6), "1");
  EXPECT_EQ(w.ChartFX1->Value(1, 0), 1000);
  // 1000 - 800 = 200, though the debit lies a day after today: the real line is not cut off at the
  // current date.
  EXPECT_EQ(w.ChartFX1->Value(1, 1), 200);  // the monthly debit on the 27th counts at once
  EXPECT_EQ(w.ChartFX1->Value(1, 2), 150);  // and the card debit on the 28th
  ledger::RecordFile december = ledger::OpenMonthFile(2024, 12, MonthKind::Expense);
  const ledger::DayRecord day28 = ledger::ReadDay(december, 28);
  ASSERT_EQ(day28.Count, 1);
  EXPECT_EQ(day28.CardName[0].View(), "VISA");
  EXPECT_EQ(day28.Amount[0], 50);
  // 28 January lies after the closing day and is not on this chart, yet its card debit is there: a
  // new file gets the debits of its whole calendar month.
  EXPECT_EQ(ledger::ReadDay(ledger::OpenMonthFile(2025, 1, MonthKind::Expense), 28).Count, 1);
}

// Two budgets of 2147483647 add up to 4294967294, which a 32-bit sum could not hold. Nothing is
// spent, so the real line keeps the full total up to its last point.
TEST_F(SavingsStatusTest, BudgetsSumBeyondThirtyTwoBitsAndABadBudgetStopsTheFilling) {
  WriteBudget(1, "2147483647");
  WriteBudget(2, "2147483647");
  SavingsStatusWindow& w = Open();
  EXPECT_EQ(w.BudgetTotal, 4294967294LL);
  EXPECT_EQ(w.ChartFX1->Value(0, 0), 4294967294.0);
  EXPECT_EQ(w.ChartFX1->Value(1, 30), 4294967294.0);

  // The text is not a plain number. The window is still created and returned, but after one error
  // box the total's caption stays empty and the chart gets no series, even though budgets 1 and 2
  // are readable.
  WriteBudget(3, "1万");
  SavingsStatusWindow& bad = Open();
  EXPECT_EQ(dialogs.Texts(platform::DialogKind::ErrorBox).size(), 1);
  EXPECT_EQ(bad.Panel4->Caption(), "");
  EXPECT_EQ(bad.ChartFX1->SeriesCount(), 0);
}

TEST_F(SavingsStatusTest, BreakdownButtonUsesItsLauncher) {
  int opened = 0;
  // The launcher is shared state outside the window, and the button looks it up at the time of the
  // click. The lambda holds a reference to the local counter, so it must be removed again before
  // the test returns.
  hbmain::ReportWindows().ShowExpenseBreakdown = [&] { ++opened; };
  SavingsStatusWindow& w = Open();
  w.Button2->Click();
  w.Button2->Click();
  EXPECT_EQ(opened, 2);
  hbmain::ReportWindows().ShowExpenseBreakdown = nullptr;
  // Taken after the savings window exists, so the count compared below changes only if the click
  // itself opens a window.
  const qsizetype windows = QApplication::topLevelWidgets().size();
  w.Button2->Click();  // nothing to open: nothing happens
  EXPECT_EQ(opened, 2);
  EXPECT_TRUE(dialogs.History().empty());
  EXPECT_EQ(QApplication::topLevelWidgets().size(), windows);
}

// ---- yearly trend ----

class YearlyTrendTest : public ReportsTest {
 protected:
  YearlyTrendWindow& Open() { return *platform::App().CreateForm<YearlyTrendWindow>(); }
  // Lists the current directory, where the month files of the test are made. A set makes two
  // snapshots comparable whatever order the directory is read in.
  static std::set<std::string> FolderNames() {
    std::set<std::string> names;
    for (const auto& item : std::filesystem::directory_iterator(".")) names.insert(item.path().filename().string());
    return names;
  }
  static QStringList Items(platform::ComboBox& box) {
    QStringList items;
    for (int i = 0; i < box.Items().Count(); ++i) items << box.Items()[i];
    return items;
  }
};

TEST_F(YearlyTrendTest, YearsFromTheFolderEarliestFirstWithCategoryOne) {
  WriteExpenseMajors({"食費", "住居費"});
  // January to March of 1996 get no file here, so the window has to make them. Day 31 is used in
  // 30-day months too, since each file has a record for it. December gets 12000.
  for (int m = 4; m <= 12; ++m) AddExpense(1996, m, 31, "食費", 1000 * m);
  AddExpense(1997, 1, 1, "食費", 5);
  AddExpense(1996, 5, 1, "住居費", 123456);
  YearlyTrendWindow& w = Open();
  EXPECT_EQ(w.Caption(), "年間の推移");
  EXPECT_EQ(w.Label1->Caption(), "表示年 ：");
  EXPECT_EQ(w.Label2->Caption(), "大項目の選択 ：");
  EXPECT_EQ(Items(*w.ComboBox1), QStringList({"1996", "1997"}));
  EXPECT_EQ(w.ComboBox1->Text(), "1996");
  EXPECT_EQ(Items(*w.ComboBox2), QStringList({"全大項目", "食費", "住居費"}));
  EXPECT_EQ(w.ComboBox2->Text(), "食費");
  EXPECT_TRUE(Exists("1996 1.HbP"));  // the missing months of the year shown
  // Only the year on display is completed; 1997 is merely listed until it is picked further down.
  EXPECT_FALSE(Exists("1997 2.HbP"));
  ASSERT_EQ(w.ChartFX1->SeriesCount(), 1);
  ASSERT_EQ(w.ChartFX1->PointCount(), 12);
  EXPECT_EQ(w.ChartFX1->Value(0, 0), 0);
  EXPECT_EQ(w.ChartFX1->Value(0, 11), 12000);
  // 60000 is the lowest axis maximum: the largest value here is just 12000. Larger values raise
  // it, as 123456 does to 130000 below.
  EXPECT_EQ(w.ChartFX1->AxisMaximum(), 60000);
  EXPECT_EQ(w.ChartFX1->AxisStep(), 5000);
  EXPECT_EQ(w.ChartFX1->ValueTitle(), "YEN");
  EXPECT_EQ(w.ChartFX1->PointTitle(), "MONTH");

  // Entry 0 of the box stands for all categories, so the index of any other entry equals its
  // category position. Chart points count months from 0, which puts May at index 4.
  w.ComboBox2->Pick(2);  // 住居費: one series, series 0
  ASSERT_EQ(w.ChartFX1->SeriesCount(), 1);
  EXPECT_EQ(w.ChartFX1->Value(0, 4), 123456);
  EXPECT_EQ(w.ChartFX1->AxisMaximum(), 130000);
  EXPECT_EQ(w.ChartFX1->AxisStep(), 5000);  // never widened
  EXPECT_FALSE(w.ChartFX1->LegendShown());  // one line needs no legend
  w.ComboBox2->Pick(0);  // all named categories
  ASSERT_EQ(w.ChartFX1->SeriesCount(), 2);
  EXPECT_EQ(w.ChartFX1->Value(0, 3), 4000);
  EXPECT_EQ(w.ChartFX1->Value(1, 4), 123456);
  // Each line named in the legend.
  EXPECT_TRUE(w.ChartFX1->LegendShown());
  EXPECT_EQ(w.ChartFX1->SeriesLegend(0), "食費");
  EXPECT_EQ(w.ChartFX1->SeriesLegend(1), "住居費");
  w.ComboBox1->Pick(1);  // 1997, still all
  EXPECT_EQ(w.ChartFX1->Value(0, 0), 5);
  EXPECT_TRUE(Exists("199712.HbP"));
}

TEST_F(YearlyTrendTest, CategoriesEndAtTheFirstEmptyName) {
  WriteExpenseMajors({"食費", "住居費", "", "交際費"});
  // 70000 would push the axis past 60000 if the category behind the gap were charted, so the axis
  // check below proves that it is left out.
  AddExpense(2000, 1, 1, "交際費", 70000);
  AddExpense(2000, 1, 1, "食費", 10);
  YearlyTrendWindow& w = Open();
  EXPECT_EQ(Items(*w.ComboBox2), QStringList({"全大項目", "食費", "住居費"}));
  w.ComboBox2->Pick(0);
  EXPECT_EQ(w.ChartFX1->SeriesCount(), 2);
  EXPECT_EQ(w.ChartFX1->AxisMaximum(), 60000);  // category 4 is never charted
  // Setting the text does not redraw; the pick in the year box does. The typed name matches none
  // of the categories before the gap and is treated like the entry for all of them.
  w.ComboBox2->SetText("交際費");  // a typed name past the gap charts all too
  w.ComboBox1->Pick(0);
  EXPECT_EQ(w.ChartFX1->SeriesCount(), 2);
}

TEST_F(YearlyTrendTest, NoNamesNoFilesAndABadYear) {
  {
    YearlyTrendWindow& w = Open();  // no month files: nothing listed or charted
    EXPECT_EQ(w.ComboBox1->Items().Count(), 0);
    EXPECT_EQ(w.ChartFX1->SeriesCount(), 0);
  }
  AddExpense(2001, 3, 1, "", 40);
  YearlyTrendWindow& w = Open();  // name 1 empty: category 1 charts the empty name
  // The entry was written with an empty category name, which equals the empty name at position 1,
  // so its 40 yen show up in March, index 2.
  EXPECT_EQ(w.ChartFX1->Value(0, 2), 40);
  w.ComboBox2->Pick(0);  // no named category: no series
  EXPECT_EQ(w.ChartFX1->SeriesCount(), 0);
  w.ComboBox1->SetText("二千");  // no number: refused as a year out of range is
  w.ComboBox2->Pick(0);
  // The list covers all dialogs since the test began. Its single message shows that opening
  // without month files is silent and that the bad year is reported once, on the pick.
  EXPECT_EQ(dialogs.Texts(), QStringList{QStringLiteral("表示年は1996年から2500年までの間で入力して下さい")});
  EXPECT_EQ(w.ChartFX1->SeriesCount(), 0);
}

TEST_F(YearlyTrendTest, OnlyExpenseMonthFileNamesOfUsableYearsAreListed) {
  // A year is listed once however many names carry it. The range includes 2500 but not 1995 or
  // 2501, and 2003 is absent because its only name has the extension of another kind of month
  // file.
  EXPECT_EQ(hbmain::CollectDataYears({"abcd.HbP", "backup.HbP", "1997 4.HbP", "199704.HbP", "   5 1.HbP",
                                      "2501 1.HbP", "1995 1.HbP", "2003 1.HbM", "2500 1.HbP", "1997 4.hbp"},
                                     100),
            (std::vector<std::int32_t>{1997, 2500}));
  // These strays are real files in the data folder. Opening must skip them without a dialog and
  // still find 2003.
  for (const char* stray : {"backup.HbP", "   5 1.HbP", "20a3 1.HbP"}) std::ofstream(stray) << "x";
  AddExpense(2003, 2, 1, "", 40);
  YearlyTrendWindow& w = Open();
  EXPECT_TRUE(dialogs.Texts().isEmpty()) << dialogs.Texts().join("\n").toStdString();
  EXPECT_EQ(Items(*w.ComboBox1), QStringList({"2003"}));
  EXPECT_EQ(w.ChartFX1->Value(0, 1), 40);
}

// A typo in the year makes no month files: a year outside 1996 .. 2500 is
// refused with a message and the chart stays as it was.
TEST_F(YearlyTrendTest, ATypedYearOutsideTheYearRangeIsRefusedAndMakesNoFile) {
  WriteExpenseMajors({"食費"});
  AddExpense(2003, 2, 1, "食費", 40);
  YearlyTrendWindow& w = Open();
  w.ComboBox1->SetText("2003");
  w.ComboBox2->Pick(1);
  ASSERT_EQ(w.ChartFX1->Value(0, 1), 40);
  // The snapshot has to come after the window has opened, because opening creates the missing
  // months of 2003.
  const std::set<std::string> before = FolderNames();
  for (const char* typed : {"202", "-5", "5", "1995", "2501", "99999"}) {
    SCOPED_TRACE(typed);
    // Cleared on each pass so that the comparison sees the one message of this year alone.
    dialogs.Clear();
    w.ComboBox1->SetText(typed);
    // Picking the same category again makes the window read the typed year. A refusal must come
    // before any month file is opened, since opening a missing one would create it.
    w.ComboBox2->Pick(1);
    EXPECT_EQ(dialogs.Texts(platform::DialogKind::Message),
              QStringList({QStringLiteral("表示年は1996年から2500年までの間で入力して下さい")}));
    EXPECT_TRUE(dialogs.Texts(platform::DialogKind::ErrorBox).isEmpty());
    EXPECT_EQ(FolderNames(), before);
    EXPECT_EQ(w.ChartFX1->Value(0, 1), 40);
  }
  // The bounds themselves are years of the range.
  for (const int year : {1996, 2500}) {
    w.ComboBox1->SetText(QString::number(year));
    w.ComboBox2->Pick(1);
    EXPECT_TRUE(Exists(ledger::MonthFileName(year, 12, MonthKind::Expense))) << year;
  }
  dialogs.Clear();
  // The accepted bounds left twelve files each, so a window opened now lists them beside 2003,
  // while the refused years left nothing to list.
  YearlyTrendWindow& again = Open();
  EXPECT_EQ(Items(*again.ComboBox1), QStringList({"1996", "2003", "2500"}));
}

TEST_F(YearlyTrendTest, MoreThanAHundredYearsFillsTheList) {
  // Years come back in the order in which they first appear among the names, here 1997 before
  // 1996, not sorted.
  EXPECT_EQ(hbmain::CollectDataYears({"1997 1.HbP", "1997 2.HbP", "1996 1.HbP"}, 100),
            (std::vector<std::int32_t>{1997, 1996}));
  // One January file for each year from 1996 to 2095 makes exactly 100 years, the limit.
  for (int y = 1996; y < 2096; ++y)
    testsupport::OpenOrCreateBlankMonthFile(ledger::MonthFileName(y, 1, MonthKind::Expense)).Close();
  {
    YearlyTrendWindow& w = Open();  // exactly 100 years fit
    EXPECT_EQ(w.Years.size(), 100u);
    EXPECT_EQ(w.Years.front(), 1996);
  }
  EXPECT_TRUE(dialogs.Texts().isEmpty());
  // This is the 101st year. Going over the limit does not shorten the list to 100: the window
  // shows the message and leaves both the year box and the chart empty.
  testsupport::OpenOrCreateBlankMonthFile(ledger::MonthFileName(2096, 1, MonthKind::Expense)).Close();
  YearlyTrendWindow& w = Open();
  EXPECT_EQ(dialogs.Texts(platform::DialogKind::Message), QStringList({"年数が満杯です"}));
  EXPECT_EQ(w.ComboBox1->Items().Count(), 0);
  EXPECT_EQ(w.ChartFX1->SeriesCount(), 0);
}

}  // namespace
}  // namespace reports_test
