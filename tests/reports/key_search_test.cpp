// The key search: key level, the accounting month scanned, the result list
// and its total, the category cascade and the default period.
#include <cstdio>

#include "ledger/data_files.h"
#include "platform/application.h"
#include "reports/key_search_window.h"
#include "tests/reports/reports_fixture.h"

namespace reports_test {
namespace {

using hbmain::KeySearchWindow;
using ledger::MonthKind;

// Runs the key search window over month files written by each test and compares the listed rows,
// the total and the category lists. The usual path is to write entries, open the window, put texts
// into the three boxes with Keys and let Search set the period and click Button2. The list and
// Panel4 change with that click, while the period and the lists are first filled at creation.
// Category and closing-day files therefore have to be written before Open. A window keeps its
// boxes and its result between searches, and several tests build on that.
class KeySearchTest : public ReportsTest {
 protected:
  KeySearchWindow& Open() { return *platform::App().CreateForm<KeySearchWindow>(); }
  // Sets all three boxes, so an empty text also clears what an earlier search left. The texts need
  // not occur in the category files, because the search compares them with the entries.
  static void Keys(KeySearchWindow& w, const QString& major, const QString& middle, const QString& minor) {
    w.ComboBox1->SetText(major);
    w.ComboBox2->SetText(middle);
    w.ComboBox3->SetText(minor);
  }
  // The period is set before the click, which runs the search with the values then in the boxes.
  static void Search(KeySearchWindow& w, int year, int month) {
    w.SpinEdit1->SetValue(year);
    w.SpinEdit2->SetValue(month);
    w.Button2->Click();
  }
  // "month/day amount" of the listed rows.
  static QStringList Listed(const KeySearchWindow& w) {
    QStringList rows;
    // Row 0 is the heading. The loop ends at the first row without a running number or after the
    // last possible row, so a full list does not read beyond the grid.
    for (int r = 1; r <= KeySearchWindow::MaxKeySearchRows && !w.StringGrid1->Cells(0, r).isEmpty(); ++r)
      rows << w.StringGrid1->Cells(1, r).trimmed() + "/" + w.StringGrid1->Cells(2, r).trimmed() + " " +
                  w.StringGrid1->Cells(6, r).trimmed();
    return rows;
  }
};

TEST_F(KeySearchTest, MajorKeyListsTheAccountingMonthInDayAndEntryOrder) {
  WriteExpenseMajors({"食費", "日用品"});
  // Day 3 is written before day 1, so the expected order shows that rows are sorted by day, and
  // within a day by entry.
  Add(2024, 6, 3, MonthKind::Expense, {"食費", "外食", "昼食", 1200});
  Add(2024, 6, 3, MonthKind::Expense, {"日用品", "", "", 300});
  Add(2024, 6, 3, MonthKind::Expense, {"食費", "", "", 0, "ＶＩＳＡ"});  // card purchase marker
  Add(2024, 6, 1, MonthKind::Expense, {"食費", "", "", 50});
  Add(2024, 6, 31, MonthKind::Expense, {"食費", "", "", 7});  // day 31 of a 30-day month
  Add(2024, 7, 1, MonthKind::Expense, {"食費", "", "", 999});  // outside with closing day 31
  Add(2024, 6, 4, MonthKind::Income, {"食費", "", "", 5});     // income is not searched
  KeySearchWindow& w = Open();
  Keys(w, "食費", "", "");
  Search(w, 2024, 6);
  EXPECT_EQ(w.KeyLevel, 1);
  EXPECT_EQ(RowText(*w.StringGrid1, 0), "件数|  月|  日|  大項目名称|  中項目名称|  小項目名称|    金　額");
  EXPECT_EQ(RowText(*w.StringGrid1, 1), "     1|    6|    1|食費|||" + Money(50));
  EXPECT_EQ(RowText(*w.StringGrid1, 2), "     2|    6|    3|食費|外食|昼食|" + Money(1200));
  // An entry of zero is listed and numbered like the others.
  EXPECT_EQ(RowText(*w.StringGrid1, 3), "     3|    6|    3|食費|||" + Money(0));
  EXPECT_EQ(RowText(*w.StringGrid1, 4), "     4|    6|   31|食費|||" + Money(7));
  EXPECT_EQ(RowText(*w.StringGrid1, 5), "||||||");
  // 50 + 1200 + 0 + 7; the entries of 日用品, of July and of the income file are left out.
  EXPECT_EQ(w.Panel4->Caption(), Yen(1257));
  // The next month's file is made even though closing day 31 does not read it.
  EXPECT_TRUE(Exists("2024 7.HbP"));
}

// One row of the level table. Level 0 means no key, 1 the major, 2 the middle and 3 the minor; the
// expected rows have the form that Listed returns.
struct KeyCase {
  const char *major, *middle, *minor;
  int level;
  QStringList listed;
};

TEST_F(KeySearchTest, TheLastBoxWithATextDecidesTheLevelAndOnlyItsNameCounts) {
  // Each entry has its own day and amount, so a listed row names exactly one of them.
  Add(2024, 6, 2, MonthKind::Expense, {"食費", "外食", "昼食", 100});
  Add(2024, 6, 5, MonthKind::Expense, {"交際費", "外食", "夕食", 200});
  Add(2024, 6, 6, MonthKind::Expense, {"日用品", "雑貨", "昼食", 400});
  // With 食費 and 昼食 given, the level is 3 and the major is ignored, so the entry of 日用品 on day 6 is
  // found as well. Names have to match completely.
  const KeyCase cases[] = {
      {"", "外食", "", 2, {"6/2 ¥100", "6/5 ¥200"}},  // every major with that middle name
      {"食費", "", "昼食", 3, {"6/2 ¥100", "6/6 ¥400"}},
      {"食費", "雑貨", "", 2, {"6/6 ¥400"}},           // the major text plays no part
      {"外食", "", "", 1, {}},
      {"食", "", "", 1, {}},                           // a part of a name
      {"食費 ", "", "", 1, {}},                        // differs in length
      {"食糧", "", "", 1, {}},                         // differs by a character
      {"", "", "", 0, {}},
  };
  // One window serves all the cases, so a case that expects no rows also shows that the rows of
  // the case before were cleared.
  KeySearchWindow& w = Open();
  for (const KeyCase& c : cases) {
    Keys(w, c.major, c.middle, c.minor);
    Search(w, 2024, 6);
    EXPECT_EQ(w.KeyLevel, c.level) << c.major << "," << c.middle << "," << c.minor;
    EXPECT_EQ(Listed(w), c.listed) << c.major << "," << c.middle << "," << c.minor;
  }
}

TEST_F(KeySearchTest, NoKeyEmptiesTheListShowsZeroAndStillMakesBothFiles) {
  // The debits have to exist before the search, because a month file receives them when it is
  // made.
  WriteDebitsOfEveryKind();
  AddExpense(2024, 6, 2, "食費", 100);
  KeySearchWindow& w = Open();
  Keys(w, "食費", "", "");
  Search(w, 2024, 6);
  // There has to be a row in the list first, or emptying it would prove nothing.
  ASSERT_EQ(Listed(w).size(), 1);
  Keys(w, "", "", "");
  // Neither March nor April 2025 has a file yet, so both found below were made by this search
  // without a key.
  Search(w, 2025, 3);
  EXPECT_EQ(w.KeyLevel, 0);
  EXPECT_TRUE(Listed(w).isEmpty());
  EXPECT_EQ(w.Panel4->Caption(), Yen(0));
  EXPECT_TRUE(MadeByItsCreator(2025, 3, MonthKind::Expense));
  EXPECT_TRUE(MadeByItsCreator(2025, 4, MonthKind::Expense));
}

TEST_F(KeySearchTest, ClosingDayTwentyRunsIntoTheNextYearsJanuary) {
  WriteClosingDay(20);
  // The period is 21 December 1997 to 20 January 1998. Entries lie on its first and last day and
  // directly outside them, and the total of 10 + 20 + 30 + 40 = 100 shows that 1 and 2 were left
  // out.
  AddExpense(1997, 12, 20, "食費", 1);   // the month before
  AddExpense(1997, 12, 21, "食費", 10);
  AddExpense(1997, 12, 31, "食費", 20);
  AddExpense(1998, 1, 1, "食費", 30);
  AddExpense(1998, 1, 20, "食費", 40);
  AddExpense(1998, 1, 21, "食費", 2);    // the month after
  KeySearchWindow& w = Open();
  Keys(w, "食費", "", "");
  Search(w, 1997, 12);
  EXPECT_EQ(Listed(w), (QStringList{"12/21 ¥10", "12/31 ¥20", "1/1 ¥30", "1/20 ¥40"}));
  EXPECT_EQ(w.Panel4->Caption(), Yen(100));
}

TEST_F(KeySearchTest, HundredMatchesFillTheListAndTheNextIsNeitherListedNorAdded) {
  // Three days of 30 entries and a fourth of 11 make 101 matches, one more than the list can hold.
  for (int day = 1; day <= 4; ++day)
    for (int i = 0; i < (day == 4 ? 11 : 30); ++i) AddExpense(2024, 6, day, "食費", 10);
  AddExpense(2024, 6, 5, "食費", 5000);  // the 102nd
  KeySearchWindow& w = Open();
  Keys(w, "食費", "", "");
  Search(w, 2024, 6);
  // The heading and a hundred rows.
  EXPECT_EQ(w.StringGrid1->RowCount(), 101);
  EXPECT_EQ(RowText(*w.StringGrid1, 100), "   100|    6|    4|食費|||" + Money(10));
  // A hundred rows of 10 each. The 101st would add 10 and the 102nd 5000, so the total stops
  // together with the list.
  EXPECT_EQ(w.Panel4->Caption(), Yen(1000));
}

TEST_F(KeySearchTest, TotalOfLargeAmountsIsExact) {
  // Each amount fits a signed 32-bit integer but their sum of 4000000000 does not, so the total
  // has to be kept in a wider type.
  AddExpense(2024, 6, 1, "住居費", 2000000000);
  AddExpense(2024, 6, 2, "住居費", 2000000000);
  KeySearchWindow& w = Open();
  Keys(w, "住居費", "", "");
  Search(w, 2024, 6);
  EXPECT_EQ(w.Panel4->Caption(), Yen(4000000000));
}

TEST_F(KeySearchTest, KeyThatCodePage932CannotHoldIsRefusedAndTheLastResultStays) {
  AddExpense(2024, 6, 2, "食費", 100);
  KeySearchWindow& w = Open();
  Keys(w, "食費", "", "");
  Search(w, 2024, 6);
  // The emoji has no code in code page 932, so this key cannot be compared with the stored names.
  // It has to be refused before the list is touched, since the rows of the first search are
  // expected to remain.
  Keys(w, "", QStringLiteral("😀"), "");
  Search(w, 2024, 6);
  EXPECT_EQ(dialogs.Texts(platform::DialogKind::ErrorBox).size(), 1);
  EXPECT_EQ(Listed(w), QStringList{"6/2 ¥100"});
  EXPECT_EQ(w.Panel4->Caption(), Yen(100));
}

TEST_F(KeySearchTest, CreationFillsTheListsAndTheCascadeRefillsThem) {
  WriteExpenseMajors({"食費", "日用品", "交際費"});
  WriteExpenseMiddles(1, {"外食", "自炊"});
  WriteExpenseMiddles(3, {"飲み会", "贈答", "会費", "冠婚葬祭"});
  WriteExpenseMinors(1, 1, {"昼食", "夕食", "喫茶"});
  WriteExpenseMinors(1, 2, {"米"});
  WriteExpenseMinors(3, 2, {"誕生日", "お中元"});
  KeySearchWindow& w = Open();
  EXPECT_EQ(w.Caption(), "キー検索");
  EXPECT_EQ(w.Panel3->Caption(), "家計簿 指定キー検索");
  // The list has sixteen items whatever the number of names; unused ones are empty, and the
  // drop-down count of 3 hides them.
  EXPECT_EQ(w.ComboBox1->Items().Count(), 16);
  EXPECT_EQ(w.ComboBox1->Items()[2], "交際費");
  EXPECT_EQ(w.ComboBox1->DropDownCount(), 3);
  EXPECT_EQ(w.ComboBox2->Items()[1], "自炊");
  // At creation the middle and minor lists open at their full length of 16. The count follows the
  // names only once a choice has refilled the list.
  EXPECT_EQ(w.ComboBox2->DropDownCount(), 16);
  EXPECT_EQ(w.ComboBox3->Items()[2], "喫茶");
  EXPECT_EQ(w.ComboBox3->DropDownCount(), 16);
  EXPECT_EQ(w.Panel4->Caption(), "");

  // A middle chosen before any major: the minors of that middle of major 1.
  w.ComboBox2->Pick(1);
  // Pick counts from zero and the index from one, so the second item gives 2.
  EXPECT_EQ(w.SearchMiddleIndex, 2);
  EXPECT_EQ(w.ComboBox3->Items()[0], "米");
  EXPECT_EQ(w.ComboBox3->DropDownCount(), 1);

  // Choosing a major refills the middle list only. The minor list still belongs to the earlier
  // choice until a middle is picked.
  w.ComboBox1->Pick(2);
  EXPECT_EQ(w.SearchMajorIndex, 3);
  EXPECT_EQ(w.ComboBox2->Items()[3], "冠婚葬祭");
  EXPECT_EQ(w.ComboBox2->DropDownCount(), 4);
  EXPECT_EQ(w.ComboBox2->Text(), "自炊");  // texts and the minor list stay
  EXPECT_EQ(w.ComboBox3->Items()[0], "米");
  // Now the minors come from middle 2 of major 3, which has two names.
  w.ComboBox2->Pick(1);
  EXPECT_EQ(w.ComboBox3->Items()[1], "お中元");
  EXPECT_EQ(w.ComboBox3->DropDownCount(), 2);

  // A major whose middles are all empty, and a typed text no major has.
  w.ComboBox1->Pick(1);
  EXPECT_EQ(w.ComboBox2->Items()[0], "");
  // The count does not drop below 1, even when no middle has a name.
  EXPECT_EQ(w.ComboBox2->DropDownCount(), 1);
  w.ComboBox1->SetText("旅行");
  // The text is set without a choice from the list, so the handler is called directly. The pick
  // before had moved the index to 2; the 1 below shows that an unknown text falls back to the
  // first major.
  w.ComboBox1->OnClick();
  EXPECT_EQ(w.SearchMajorIndex, 1);
}

TEST_F(KeySearchTest, OldMiddleAndMinorTextsKeepTheSearchAtMinorLevel) {
  WriteExpenseMajors({"食費", "交際費"});
  WriteExpenseMinors(1, 1, {"昼食"});
  Add(2024, 6, 2, MonthKind::Expense, {"食費", "", "昼食", 100});
  Add(2024, 6, 3, MonthKind::Expense, {"交際費", "", "", 200});
  KeySearchWindow& w = Open();
  // Puts 昼食 into the minor box, which sets the search to level 3.
  w.ComboBox3->Pick(0);
  Search(w, 2024, 6);
  ASSERT_EQ(w.KeyLevel, 3);
  w.ComboBox1->Pick(1);  // 交際費
  Search(w, 2024, 6);
  EXPECT_EQ(w.KeyLevel, 3);
  // The minor text from the earlier choice still decides: the entry of 食費 is found and the one of
  // 交際費, the major just picked, is not.
  EXPECT_EQ(Listed(w), QStringList{"6/2 ¥100"});
}

TEST_F(KeySearchTest, CategoryFileRemovedAfterCreationEndsTheChoiceWithTheErrorBox) {
  WriteExpenseMajors({"食費"});
  WriteExpenseMiddles(1, {"外食"});
  KeySearchWindow& w = Open();
  // The choice below can only fail on a missing file if this removal succeeds, hence the
  // assertion.
  ASSERT_EQ(std::remove("MITMP.Dat"), 0);
  w.ComboBox1->Pick(0);
  EXPECT_EQ(dialogs.Texts(platform::DialogKind::ErrorBox).size(), 1);
  // The list is replaced only after a successful read, so the old names are still there.
  EXPECT_EQ(w.ComboBox2->Items()[0], "外食");
}

TEST_F(KeySearchTest, DefaultPeriodIsTheAccountingMonthOfTheWorkingDateAtCreation) {
  WriteClosingDay(15);
  hbmain::MainWindow& m = CreateMain(QDate(2024, 1, 10));
  // In the main window SpinEdit2 is the year and SpinEdit1 the month, the reverse of the search
  // window.
  Ui(m).SpinEdit2->SetText("2024");
  Ui(m).SpinEdit1->SetText("3");
  Ui(m).Calendar1->DoubleClickDay(20);  // the working date moves to 20 March
  KeySearchWindow& w = Open();
  EXPECT_EQ(w.SpinEdit1->Value(), 2024);
  EXPECT_EQ(w.SpinEdit2->Value(), 3);
  // With closing day 15, 5 March belongs to February, so a window that followed the working date
  // would now show 2.
  Ui(m).Calendar1->DoubleClickDay(5);  // later loads do not move it
  EXPECT_EQ(w.SpinEdit2->Value(), 3);
  Ui(m).SpinEdit1->SetText("1");
  // 10 January lies before the closing day, so a window created now starts with December of the
  // year before.
  Ui(m).Calendar1->DoubleClickDay(10);
  KeySearchWindow& january = Open();
  EXPECT_EQ(january.SpinEdit1->Value(), 2023);
  EXPECT_EQ(january.SpinEdit2->Value(), 12);
  // Years run to 2500, so every working date is reachable.
  EXPECT_EQ(w.SpinEdit1->MaxValue(), 2500);
  EXPECT_EQ(w.SpinEdit1->MinValue(), 1996);
}

}  // namespace
}  // namespace reports_test
