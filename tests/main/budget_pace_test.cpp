#include <gtest/gtest.h>

#include "ledger/budget_pace.h"
#include "main/memo_lamps.h"

namespace {

using ledger::Date;

struct ElapsedCase {
  Date working;
  int closingDay;
  int expected;
};

TEST(BudgetPace, DaysElapsedFollowTheAccountingMonth) {
  const ElapsedCase cases[] = {
      {{2024, 6, 10}, 31, 10},  // calendar months
      {{2024, 6, 26}, 25, 1},   {{2024, 6, 31 - 1}, 25, 5}, {{2024, 7, 31}, 25, 6},
      {{2024, 7, 1}, 25, 6},    // June has 30 days: 26..30 and 1 July
      {{2024, 8, 1}, 25, 7},    // July has 31: 26..31 and 1 August
      {{2023, 3, 1}, 25, 4},    // February of a common year: 26..28 and 1 March
      {{2024, 3, 1}, 25, 5},    // leap February
      {{2024, 1, 1}, 25, 7},    // December of any year has 31 days
      {{2024, 3, 1}, 30, 1},    // closing day beyond a short February: no days before
      {{2023, 3, 2}, 29, 2},
      {{2024, 6, 25}, 25, 31},  // the closing day itself ends the month: 26..31 May and 1..25 June
  };
  for (const auto& c : cases)
    EXPECT_EQ(ledger::ElapsedDays(c.working, c.closingDay), c.expected)
        << c.working.year << "-" << c.working.month << "-" << c.working.day << " closing " << c.closingDay;
}

TEST(BudgetPace, ExactBoundaryNeverWarns) {
  // 30000 / 30 * 10 = 10000.
  EXPECT_FALSE(ledger::ExceedsPace(10000, 30000, 30, 10));
  EXPECT_TRUE(ledger::ExceedsPace(10001, 30000, 30, 10));
  // 10000 / 31 * 3 = 967.74...: 967 is below, 968 above.
  EXPECT_FALSE(ledger::ExceedsPace(967, 10000, 31, 3));
  EXPECT_TRUE(ledger::ExceedsPace(968, 10000, 31, 3));
  // Huge totals do not overflow.
  EXPECT_TRUE(ledger::ExceedsPace(std::int64_t{1} << 46, 2147483647, 31, 31));
  EXPECT_FALSE(ledger::ExceedsPace(-(std::int64_t{1} << 46), 1, 31, 1));
}

struct LampCase {
  Date selected;
  Date memo;
  bool today, tomorrow;
};

TEST(MemoLamps, TomorrowCrossesMonthAndYearEnds) {
  const LampCase cases[] = {
      {{2024, 6, 10}, {2024, 6, 10}, true, false},  {{2024, 6, 29}, {2024, 6, 30}, false, true},
      {{2024, 6, 30}, {2024, 7, 1}, false, true},   {{2024, 12, 31}, {2025, 1, 1}, false, true},
      {{2024, 2, 28}, {2024, 2, 29}, false, true},  {{2023, 2, 28}, {2023, 3, 1}, false, true},
      {{2024, 2, 28}, {2024, 3, 1}, false, false},  {{2024, 6, 10}, {2025, 6, 11}, false, false},
  };
  for (const auto& c : cases) {
    ledger::MemoTable memos;
    memos.Count = 1;
    memos.Year[0] = c.memo.year;
    memos.Month[0] = c.memo.month;
    memos.Day[0] = c.memo.day;
    const auto lamps = hbmain::LampsFor(memos, c.selected);
    EXPECT_EQ(lamps.today, c.today) << c.selected.month << "/" << c.selected.day;
    EXPECT_EQ(lamps.tomorrow, c.tomorrow) << c.selected.month << "/" << c.selected.day;
  }
}

TEST(MemoLamps, OnlyCountedMemosLight) {
  ledger::MemoTable memos;
  memos.Year[0] = 2024;
  memos.Month[0] = 6;
  memos.Day[0] = 10;
  memos.Count = 0;
  EXPECT_FALSE(hbmain::LampsFor(memos, {2024, 6, 10}).today);
  memos.Count = -5;  // a damaged count reads as none
  EXPECT_FALSE(hbmain::LampsFor(memos, {2024, 6, 10}).today);
  memos.Count = 99;  // clamped to 30
  EXPECT_TRUE(hbmain::LampsFor(memos, {2024, 6, 10}).today);
}

}  // namespace
