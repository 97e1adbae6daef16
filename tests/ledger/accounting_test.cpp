// Accounting months and the period totals over small fixture folders.
#include <gtest/gtest.h>

#include <climits>

#include "ledger/accounting.h"
#include "ledger/data_files.h"
#include "ledger/errors.h"
#include "test_folder.h"

namespace ledger_test {
namespace {

using namespace ledger;

// A date up to and including the closing day still belongs to the period that began a month
// earlier. With closing day 25, January 25 counts for December 1997 and January 26 opens January
// 1998.
TEST(AccountingMonth, DateBelongsToTheMonthItsPeriodBeganIn) {
  struct Case {
    Date date;
    int closingDay;
    YearMonth month;
  };
  // Closing day 30 is the awkward one around February. January's period starts on January 31 and
  // takes in all of February, so February 15 gives January. February's own period can only start
  // on March 1, which therefore gives February.
  const Case cases[] = {
      {{1998, 3, 10}, 31, {1998, 3}},  {{1998, 3, 31}, 31, {1998, 3}},  {{1998, 1, 10}, 25, {1997, 12}},
      {{1998, 1, 25}, 25, {1997, 12}}, {{1998, 1, 26}, 25, {1998, 1}},  {{1998, 1, 31}, 30, {1998, 1}},
      {{1998, 2, 15}, 30, {1998, 1}},  {{1998, 3, 1}, 30, {1998, 2}},   {{1998, 1, 1}, 1, {1997, 12}},
      {{1998, 1, 2}, 1, {1998, 1}},    {{1998, 12, 20}, 20, {1998, 11}}, {{1998, 12, 21}, 20, {1998, 12}},
      // A closing day outside 1..31 reads as calendar months.
      {{1998, 1, 10}, 0, {1998, 1}},   {{1998, 1, 10}, 32, {1998, 1}},  {{1998, 1, 10}, -5, {1998, 1}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FindAccountingMonth(c.date, c.closingDay), c.month)
        << c.date.year << '/' << c.date.month << '/' << c.date.day << " c=" << c.closingDay;
  }
  EXPECT_EQ(NextMonth({1997, 12}), (YearMonth{1998, 1}));
  EXPECT_EQ(PreviousMonth({1998, 1}), (YearMonth{1997, 12}));
}

class Accounting : public TempFolderTest {
 protected:
  // times repeats the same entry within its day, which lets a test fill a day up to its 30
  // entries.
  struct Entry {
    int day;
    std::string major;
    std::int32_t amount;
    int times = 1;
  };
  // Writes a month file holding just these entries.
  static void WriteMonth(YearMonth ym, MonthKind kind, const std::vector<Entry>& entries) {
    // A month file has 31 records whatever the month's length, and day d is record d - 1. Tests
    // can therefore put entries on February 30 or 31.
    std::vector<DayRecord> days(31);
    // A failed ASSERT_TRUE in this loop leaves only WriteMonth, before the file is written; the
    // calling test carries on.
    for (const auto& e : entries)
      for (int t = 0; t < e.times; ++t)
        ASSERT_TRUE(AppendDayEntry(days[static_cast<std::size_t>(e.day - 1)], e.major, "", "", "", e.amount));
    Bytes bytes;
    for (const auto& d : days) {
      const auto b = EncodeRecord(d);
      bytes.insert(bytes.end(), b.begin(), b.end());
    }
    WriteFile(MonthFileName(ym.year, ym.month, kind), bytes);
  }
  static CategoryNameList Names(const std::vector<std::string>& names) {
    CategoryNameList list;
    for (std::size_t k = 0; k < names.size(); ++k) list.Name[k].Set(names[k]);
    return list;
  }
  // Fills all 16 positions so that none has an empty name. An entry without a major name would
  // otherwise count at each empty position, as EntriesCountAtEveryPositionWithTheirName shows.
  static CategoryNameList Numbered(const std::string& prefix) {
    std::vector<std::string> names;
    for (int k = 1; k <= 16; ++k) names.push_back(prefix + std::to_string(k));
    return Names(names);
  }
  // Totals with the given values at positions 1.., the rest 0.
  static CategoryTotals At(std::initializer_list<std::pair<int, std::int64_t>> values) {
    // Starting from zeros makes a comparison cover the other positions too: an amount that lands
    // in the wrong category fails the test. Positions count from 1, so {5, 4322} is stored at
    // index 4.
    CategoryTotals t{};
    for (auto [k, v] : values) t[static_cast<std::size_t>(k - 1)] = v;
    return t;
  }
};

// The callback collects amounts in the order of the visit, so one vector comparison catches
// skipped days, repeated days and a wrong order.
TEST_F(Accounting, ScanVisitsThePeriodsDaysInOrder) {
  // Every record of 1997/11 .. 1998/3 is tagged month * 100 + day.
  for (YearMonth ym = {1997, 11}; !(ym == YearMonth{1998, 4}); ym = NextMonth(ym)) {
    std::vector<Entry> entries;
    for (int d = 1; d <= 31; ++d) entries.push_back({d, "T", ym.month * 100 + d});
    WriteMonth(ym, MonthKind::Expense, entries);
  }
  auto range = [](int month, int from, int to) {
    std::vector<std::int32_t> tags;
    for (int d = from; d <= to; ++d) tags.push_back(month * 100 + d);
    return tags;
  };
  auto join = [](std::vector<std::int32_t> a, const std::vector<std::int32_t>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
  };
  struct Case {
    YearMonth month;
    int closingDay;
    std::vector<std::int32_t> tags;
  };
  // Closing day 25 gives December the tags 1226 to 1231 and then 101 to 125. Closing day 30 gives
  // January only 131 from its own file, then 201 to 230, including the February records 29 and 30
  // that have no calendar day. Closing day 0 is out of range and reads the whole of November.
  const Case cases[] = {
      {{1998, 3}, 31, range(3, 1, 31)},
      {{1998, 2}, 31, range(2, 1, 31)},  // records of days February lacks count too
      {{1997, 12}, 25, join(range(12, 26, 31), range(1, 1, 25))},
      {{1998, 1}, 30, join(range(1, 31, 31), range(2, 1, 30))},
      {{1998, 1}, 1, join(range(1, 2, 31), range(2, 1, 1))},
      {{1997, 11}, 0, range(11, 1, 31)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.month.month * 100 + c.closingDay);
    std::vector<std::int32_t> seen;
    ScanAccountingMonth(c.month, c.closingDay, MonthKind::Expense, [&](const DayRecord& r) {
      for (int i = 0; i < r.UsedCount(); ++i) seen.push_back(r.Amount[i]);
    });
    EXPECT_EQ(seen, c.tags);
  }
  // The second month's file is made even when it is not read.
  EXPECT_TRUE(Exists("1998 4.HbP"));
}

TEST_F(Accounting, CalendarMonthsWithClosingDay31) {
  // The January and April amounts lie outside both periods. They are large and distinct, so a
  // neighbouring month leaking into a total would show at once.
  WriteMonth({1998, 1}, MonthKind::Expense, {{31, "E1", 99999}});
  WriteMonth({1998, 2}, MonthKind::Expense, {{1, "E1", 100}, {29, "E1", 1000}, {31, "E2", 5}});
  WriteMonth({1998, 3}, MonthKind::Expense, {{1, "E1", 1}, {31, "E2", 20000}});
  WriteMonth({1998, 4}, MonthKind::Expense, {{1, "E1", 777777}});
  WriteMonth({1998, 2}, MonthKind::Income, {{30, "I1", 7}});
  WriteMonth({1998, 3}, MonthKind::Income, {{15, "I3", 300000}});
  PeriodTotals t;
  // March is the current month and February the previous one. The previous E1 total is 100 + 1000
  // = 1100, where the 1000 sits on February 29 of a year that has no such day.
  RecomputePeriodTotals({1998, 3, 10}, 31, Numbered("E"), Numbered("I"), true, t);
  EXPECT_EQ(t.currentExpense, At({{1, 1}, {2, 20000}}));
  EXPECT_EQ(t.previousExpense, At({{1, 1100}, {2, 5}}));
  EXPECT_EQ(t.currentIncome, At({{3, 300000}}));
  EXPECT_EQ(t.previousIncome, At({{1, 7}}));
  EXPECT_EQ(t.periodExpense, 20001);
  EXPECT_EQ(t.periodIncome, 300000);
  // The balance is income minus expense: 300000 - 20001 = 279999.
  EXPECT_EQ(t.Balance(), 279999);
  // The following month's income file is made too, though not read.
  EXPECT_TRUE(Exists("1998 4.HbM"));
  // January is neither one of the two periods nor the month after one, so nothing opens its income
  // file.
  EXPECT_FALSE(Exists("1998 1.HbM"));
}

TEST_F(Accounting, ClosingDay25AcrossTheYearEnd) {
  // Most amounts are separate powers of ten, so a total tells which days went into it. 1111000 is
  // December 26 (1000) and 31 (10000) plus January 1 (100000) and 25 (1000000).
  WriteMonth({1997, 11}, MonthKind::Expense, {{25, "E1", 1}, {26, "E1", 10}});
  WriteMonth({1997, 12}, MonthKind::Expense, {{25, "E1", 100}, {26, "E1", 1000}, {31, "E1", 10000}});
  WriteMonth({1998, 1}, MonthKind::Expense, {{1, "E1", 100000}, {25, "E1", 1000000}, {26, "E1", 10000000}});
  WriteMonth({1998, 2}, MonthKind::Expense, {{25, "E1", 2}, {26, "E1", 4}});
  WriteMonth({1997, 12}, MonthKind::Income, {{26, "I2", 50}});
  WriteMonth({1998, 1}, MonthKind::Income, {{25, "I2", 60}, {26, "I2", 70}});
  struct Case {
    Date date;
    std::int64_t current, previous, currentIncome, previousIncome;
  };
  // Crossing from January 25 to 26 moves the whole window on: the old current total 1111000
  // becomes the previous one, and the new current total is 10000000 from January 26 plus 2 from
  // February 25.
  const Case cases[] = {
      {{1998, 1, 10}, 1111000, 110, 110, 0},
      {{1998, 1, 25}, 1111000, 110, 110, 0},  // the closing day itself
      {{1998, 1, 26}, 10000002, 1111000, 70, 110},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.date.day);
    PeriodTotals t;
    RecomputePeriodTotals(c.date, 25, Numbered("E"), Numbered("I"), true, t);
    EXPECT_EQ(t.currentExpense, At({{1, c.current}}));
    EXPECT_EQ(t.previousExpense, At({{1, c.previous}}));
    EXPECT_EQ(t.currentIncome, At({{2, c.currentIncome}}));
    EXPECT_EQ(t.previousIncome, At({{2, c.previousIncome}}));
  }
}

TEST_F(Accounting, ClosingDay30CountsADebitSeededOnDay30OfFebruary) {
  // A month file that does not exist yet is made with the monthly debits already entered. The two
  // debits fall on either side of closing day 30, so each total shows which period took them.
  MonthlyDebitTable monthly;
  monthly.Count = 2;
  monthly.Day = {30, 31};
  monthly.MajorName[0].Set("E5");
  monthly.MajorName[1].Set("E5");
  monthly.Amount = {4321, 50000};
  WriteDataRecord(files::MonthlyDebits, monthly);
  WriteMonth({1998, 1}, MonthKind::Expense, {{31, "E5", 1}});  // exists, so not seeded
  PeriodTotals t;
  RecomputePeriodTotals({1998, 2, 15}, 30, Numbered("E"), Numbered("I"), true, t);
  // Current: January 31 and February 1..30 (the new February file holds the
  // day-30 debit in record 29); previous: December 31 (new, seeded) and
  // January 1..30.
  EXPECT_EQ(t.currentExpense, At({{5, 4322}}));
  // Only the day-31 debit counts here. December's day-30 debit of 4321 falls on the closing day
  // and so belongs to the period before.
  EXPECT_EQ(t.previousExpense, At({{5, 50000}}));
  EXPECT_EQ(t.periodExpense, 4322);
}

TEST_F(Accounting, EntriesCountAtEveryPositionWithTheirName) {
  struct Case {
    const char* what;
    std::vector<std::string> names;
    std::vector<Entry> entries;
    CategoryTotals totals;
    std::int64_t period;
  };
  // Leaves 14 of the 16 names empty. An entry of 10 without a major name matches each of them, and
  // the period total adds up the positions, not the entries: 14 * 10 = 140.
  std::vector<std::string> emptyExceptTwo(16);
  emptyExceptTwo[0] = "E1";
  emptyExceptTwo[4] = "E5";
  // "A" stands at positions 1 and 3, so its 3 is counted twice and the period comes to 3 + 4 + 3 =
  // 10. "A " and "a" match nothing, because length and case both matter.
  std::vector<std::string> twice = {"A", "B", "A"};
  for (int k = 4; k <= 16; ++k) twice.push_back("X" + std::to_string(k));
  const Case cases[] = {
      {"empty major name", emptyExceptTwo, {{1, "", 10}},
       [] {
         CategoryTotals t{};
         t.fill(10);
         t[0] = t[4] = 0;
         return t;
       }(),
       140},
      {"no matching name", emptyExceptTwo, {{1, "NOPE", 99}, {2, "E5", 1}}, At({{5, 1}}), 1},
      {"name at two positions", twice, {{3, "A", 3}, {4, "B", 4}}, At({{1, 3}, {2, 4}, {3, 3}}), 10},
      {"whole counted names", twice, {{3, "A ", 3}, {4, "a", 4}}, At({}), 0},
  };
  // Each case gets a year of its own, so month files left by one case cannot reach the totals of
  // the next.
  int year = 2000;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ++year;
    WriteMonth({year, 5}, MonthKind::Expense, c.entries);
    PeriodTotals t;
    RecomputePeriodTotals({year, 5, 1}, 31, Names(c.names), Numbered("I"), false, t);
    EXPECT_EQ(t.currentExpense, c.totals);
    EXPECT_EQ(t.periodExpense, c.period);
  }
}

TEST_F(Accounting, TotalsDoNotOverflow32Bits) {
  // 31 full days of the largest and of the smallest amounts.
  std::vector<Entry> high, low;
  // 31 days of 30 entries make 930 entries, about 2.0 * 10^12 in total and far beyond 32 bits. The
  // LL in the expected values keeps those products in 64 bits as well.
  for (int d = 1; d <= 31; ++d) {
    high.push_back({d, "E1", INT32_MAX, 30});
    low.push_back({d, "I1", INT32_MIN, 30});
  }
  WriteMonth({2010, 1}, MonthKind::Expense, high);
  WriteMonth({2010, 1}, MonthKind::Income, low);
  PeriodTotals t;
  RecomputePeriodTotals({2010, 1, 5}, 31, Numbered("E"), Numbered("I"), false, t);
  EXPECT_EQ(t.currentExpense[0], 930LL * INT32_MAX);
  EXPECT_EQ(t.currentIncome[0], 930LL * INT32_MIN);
  EXPECT_EQ(t.Balance(), 930LL * INT32_MIN - 930LL * INT32_MAX);
}

TEST_F(Accounting, DamagedCountsAreClamped) {
  WriteMonth({2011, 3}, MonthKind::Expense, {{1, "E1", 5}});
  // A day record takes 2076 bytes and starts with its count, so offset 2076 is the count of day 2.
  // The amounts end the record: 1956 + 29 * 4 = 2072 is the last of the 30.
  Bytes file = ReadFile("2011 3.HbP");
  Put32(file, 0, 1000);         // day 1: count far beyond 30 entries
  Put32(file, 2076, -1);        // day 2: negative
  Put32(file, 1956 + 29 * 4, 7);  // day 1, entry 30
  WriteFile("2011 3.HbP", file);
  PeriodTotals t;
  RecomputePeriodTotals({2011, 3, 1}, 31, Numbered("E"), Numbered("I"), false, t);
  // With the count clamped to 30, entry 30 and its amount of 7 are visited, but its empty name
  // matches none of E1 to E16.
  EXPECT_EQ(t.currentExpense[0], 5);  // entries 2..30 have other (empty) names
  // Clamping happens in memory only; reading does not repair the file.
  EXPECT_EQ(ReadFile("2011 3.HbP"), file);
}

TEST_F(Accounting, CurrentMonthAloneLeavesThePreviousTotals) {
  WriteMonth({2012, 6}, MonthKind::Expense, {{2, "E1", 8}});
  PeriodTotals t;
  // 42 and 43 are markers. With the flag false the previous totals must be left alone, not reset
  // to zero, and May's file must not even be created.
  t.previousExpense.fill(42);
  t.previousIncome.fill(43);
  RecomputePeriodTotals({2012, 6, 20}, 31, Numbered("E"), Numbered("I"), false, t);
  EXPECT_EQ(t.currentExpense, At({{1, 8}}));
  CategoryTotals forty2, forty3;
  forty2.fill(42);
  forty3.fill(43);
  EXPECT_EQ(t.previousExpense, forty2);
  EXPECT_EQ(t.previousIncome, forty3);
  EXPECT_FALSE(Exists("2012 5.HbP"));
}

TEST_F(Accounting, ReadsClosingDayAndNamesFromTheirFiles) {
  // An empty folder: every file the totals need is made on the way.
  PeriodTotals t;
  // This overload takes the closing day and the category names from their files. The default
  // closing day 31 makes March current and February previous, and April is made as the month
  // after.
  RecomputePeriodTotals({1998, 3, 10}, true, t);
  EXPECT_EQ(t.periodExpense, 0);
  EXPECT_EQ(Listing(), (std::vector<std::string>{"1998 2.HbM", "1998 2.HbP", "1998 3.HbM", "1998 3.HbP",
                                                 "1998 4.HbM", "1998 4.HbP", "AutoM.Dat", "AutoY.Dat",
                                                 "BITMM.Dat", "BITMP.Dat", "CardM.Dat", "Kconst.Dat"}));

  // The closing day is now 25, so February 10 falls in the period from January 26 to February 25:
  // 30 + 12 = 42. The 1000 of February 26 stays out.
  WriteFile("Kconst.Dat", {25, 0, 0, 0, 0, 0, 0, 0});
  WriteDataRecord(files::ExpenseMajors, Names({"FOOD"}));
  WriteDataRecord(files::IncomeMajors, Names({"PAY"}));
  WriteMonth({1998, 1}, MonthKind::Expense, {{26, "FOOD", 30}});
  WriteMonth({1998, 2}, MonthKind::Expense, {{25, "FOOD", 12}, {26, "FOOD", 1000}});
  WriteMonth({1998, 2}, MonthKind::Income, {{1, "PAY", 250000}});
  RecomputePeriodTotals({1998, 2, 10}, true, t);
  EXPECT_EQ(t.currentExpense[0], 42);
  EXPECT_EQ(t.currentIncome[0], 250000);
  EXPECT_EQ(t.Balance(), 249958);

  WriteFile("Kconst.Dat", {0, 0, 0, 0, 0, 0, 0, 0});  // out of range: calendar months
  // Reading February as a calendar month drops January's 30 and takes in February 26: 12 + 1000 =
  // 1012.
  RecomputePeriodTotals({1998, 2, 10}, true, t);
  EXPECT_EQ(t.currentExpense[0], 1012);
}

TEST_F(Accounting, UnreadableMonthFileLeavesTheTotalsAsShown) {
  // 3000 bytes hold one whole day record of 2076 and part of a second. Closing day 25 makes the
  // period of March 26 run into April, so the scan needs records this file lacks.
  const Bytes shortFile = Noise(3000, 9);
  WriteMonth({1998, 3}, MonthKind::Expense, {{1, "E1", 5}});
  WriteFile("1998 4.HbP", shortFile);
  PeriodTotals t;
  // The old values, 16 * 7 = 112, must survive the failed call: the caller's totals may change
  // only once the reading has succeeded.
  t.currentExpense.fill(7);
  t.periodExpense = 112;
  EXPECT_THROW(RecomputePeriodTotals({1998, 3, 26}, 25, Numbered("E"), Numbered("I"), true, t), IoError);
  CategoryTotals seven;
  seven.fill(7);
  EXPECT_EQ(t.currentExpense, seven);
  EXPECT_EQ(t.periodExpense, 112);
  EXPECT_EQ(ReadFile("1998 4.HbP"), shortFile);
}

}  // namespace
}  // namespace ledger_test
