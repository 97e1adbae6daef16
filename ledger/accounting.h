// Accounting months and the period totals per major category.
#pragma once

#include <array>
#include <cstdint>
#include <functional>

#include "ledger/month_files.h"
#include "ledger/records.h"
#include "ledger/text.h"

namespace ledger {

struct YearMonth {
  std::int32_t year = 0;
  std::int32_t month = 0;
  friend bool operator==(const YearMonth&, const YearMonth&) = default;
};
YearMonth NextMonth(YearMonth ym);
YearMonth PreviousMonth(YearMonth ym);

// The accounting month (named by the month it begins in) that holds the date:
// its own month when the closing day is 31 or the day is after it, else the
// month before.
YearMonth FindAccountingMonth(Date date, int closingDay);

// Totals are 64-bit: no sum of 32-bit amounts can overflow.
using CategoryTotals = std::array<std::int64_t, kMaxCategories>;

// Visits the day records of an accounting month in order: days c + 1 .. 31 of
// its first month, then days 1 .. c of the next (all 31 when c is 31).  Both
// months' files are opened, and created with the kind's usual creator when
// missing, also when c is 31.
void ScanAccountingMonth(YearMonth accountingMonth, int closingDay, MonthKind kind,
                         const std::function<void(const DayRecord&)>& visit);

// Adds each entry's amount to every position whose name equals its major name.
void SumByCategory(const DayRecord& record, const CategoryNameList& names, CategoryTotals& totals);

struct PeriodTotals {
  CategoryTotals currentExpense{};
  CategoryTotals previousExpense{};
  CategoryTotals currentIncome{};
  CategoryTotals previousIncome{};
  std::int64_t periodExpense = 0;
  std::int64_t periodIncome = 0;
  std::int64_t Balance() const { return periodIncome - periodExpense; }
};

// Recomputes the totals of the accounting month holding `date` and, when
// withPrevious, of the one before (otherwise the previous arrays are left as
// they are).  The names are the expense and income majors.
void RecomputePeriodTotals(Date date, int closingDay, const CategoryNameList& expenseNames,
                           const CategoryNameList& incomeNames, bool withPrevious, PeriodTotals& totals);
// The same, reading the closing day and the two major lists from their files.
void RecomputePeriodTotals(Date date, bool withPrevious, PeriodTotals& totals);

}  // namespace ledger
