/*
 * Turns dates into accounting months bounded by a closing day and adds up day records per major
 * category over such months. A month file is indexed from 0 by day, so with closing day c below 31
 * an accounting month is one file from record c on, then the first c records of the next.
 * ScanAccountingMonth and RecomputePeriodTotals both split their reading that way, through
 * ForRecords. Totals gather in local arrays and reach the caller only after the last read.
 */
#include "ledger/accounting.h"

#include "ledger/data_files.h"

namespace ledger {

YearMonth NextMonth(YearMonth ym) { return ym.month >= 12 ? YearMonth{ym.year + 1, 1} : YearMonth{ym.year, ym.month + 1}; }
YearMonth PreviousMonth(YearMonth ym) {
  return ym.month <= 1 ? YearMonth{ym.year - 1, 12} : YearMonth{ym.year, ym.month - 1};
}

// With closing day 20, 21 March belongs to March and 15 March to February. A closing day outside
// 1..31 counts as 31, so the date stays in its own month.
YearMonth FindAccountingMonth(Date date, int closingDay) {
  if (closingDay >= 31 || closingDay < 1 || date.day > closingDay) return {date.year, date.month};
  return PreviousMonth({date.year, date.month});
}

namespace {

// Turns an out-of-range day into 31, as FindAccountingMonth does, so the month lookup and the
// record ranges agree.
int ValidClosingDay(int c) { return c >= 1 && c <= 31 ? c : 31; }

// Records first .. first + count - 1 of an open month file, decoded.
template <class F>
void ForRecords(const RecordFile& file, int first, int count, F&& visit) {
  if (count <= 0) return;
  const auto bytes = file.ReadRange(first, count);
  // One record object is decoded over and over, so a visitor must copy whatever it keeps past its
  // call.
  DayRecord record;
  for (int r = 0; r < count; ++r) {
    record.Decode(std::span<const std::uint8_t, DayRecord::kSize>(
        bytes.data() + static_cast<std::size_t>(r) * DayRecord::kSize, DayRecord::kSize));
    visit(record);
  }
}

}  // namespace

void ScanAccountingMonth(YearMonth am, int closingDay, MonthKind kind,
                         const std::function<void(const DayRecord&)>& visit) {
  const int c = ValidClosingDay(closingDay);
  const YearMonth second = NextMonth(am);
  RecordFile first = OpenOrCreateMonthFile(am.year, am.month, kind, OpenMode::ReadOnly);
  // Both files are open before the first visit, so a failed open reaches the caller with no record
  // visited.
  RecordFile next = OpenOrCreateMonthFile(second.year, second.month, kind, OpenMode::ReadOnly);
  if (c == 31) {
    ForRecords(first, 0, kDaysPerMonthFile, visit);
  } else {
    // Day d is record d - 1: c = 20 reads records 20..30 (days 21..31), then records 0..19 (days
    // 1..20).
    ForRecords(first, c, kDaysPerMonthFile - c, visit);
    ForRecords(next, 0, c, visit);
  }
  first.Close();
  next.Close();
}

void SumByCategory(const DayRecord& record, const CategoryNameList& names, CategoryTotals& totals) {
  for (int i = 0; i < record.UsedCount(); ++i) {
    const std::string_view major = record.MajorName[i].View();
    // The search goes on after a match. An amount whose name matches no position is added nowhere,
    // so it is missing from the period sums too.
    for (int k = 0; k < kMaxCategories; ++k)
      if (names.Name[k].View() == major) totals[k] += record.Amount[i];
  }
}

void RecomputePeriodTotals(Date date, int closingDay, const CategoryNameList& expenseNames,
                           const CategoryNameList& incomeNames, bool withPrevious, PeriodTotals& totals) {
  const int c = ValidClosingDay(closingDay);
  const YearMonth current = FindAccountingMonth(date, c);
  const YearMonth currentSecond = NextMonth(current);
  const YearMonth previous = PreviousMonth(current);

  // Open every file first (creating the missing ones in the order current
  // first, current second, previous first), so a failure leaves totals as shown.
  struct Pair {
    RecordFile expense, income;
  };
  auto open = [](YearMonth ym) {
    Pair p;
    p.expense = OpenOrCreateMonthFile(ym.year, ym.month, MonthKind::Expense, OpenMode::ReadOnly);
    p.income = OpenOrCreateMonthFile(ym.year, ym.month, MonthKind::Income, OpenMode::ReadOnly);
    return p;
  };
  Pair cur = open(current);
  Pair curSecond = open(currentSecond);
  Pair prev;
  if (withPrevious) prev = open(previous);

  CategoryTotals curExp{}, curInc{}, prevExp{}, prevInc{};
  auto add = [](const RecordFile& f, int first, int count, const CategoryNameList& names, CategoryTotals& t) {
    ForRecords(f, first, count, [&](const DayRecord& r) { SumByCategory(r, names, t); });
  };
  auto sumMonth = [&](const Pair& first, const Pair& second, CategoryTotals& exp, CategoryTotals& inc) {
    if (c == 31) {
      add(first.expense, 0, kDaysPerMonthFile, expenseNames, exp);
      add(first.income, 0, kDaysPerMonthFile, incomeNames, inc);
    } else {
      add(first.expense, c, kDaysPerMonthFile - c, expenseNames, exp);
      add(first.income, c, kDaysPerMonthFile - c, incomeNames, inc);
      add(second.expense, 0, c, expenseNames, exp);
      add(second.income, 0, c, incomeNames, inc);
    }
  };
  sumMonth(cur, curSecond, curExp, curInc);
  // The previous accounting month's second month is the current first month.
  if (withPrevious) sumMonth(prev, cur, prevExp, prevInc);

  totals.currentExpense = curExp;
  totals.currentIncome = curInc;
  if (withPrevious) {
    totals.previousExpense = prevExp;
    totals.previousIncome = prevInc;
  }
  // The period sums cover the current accounting month only, whatever withPrevious says.
  totals.periodExpense = 0;
  totals.periodIncome = 0;
  for (int k = 0; k < kMaxCategories; ++k) {
    totals.periodExpense += curExp[k];
    totals.periodIncome += curInc[k];
  }
}

void RecomputePeriodTotals(Date date, bool withPrevious, PeriodTotals& totals) {
  // These three reads come before any month file is opened; each creates its file with defaults
  // when it is missing.
  const int c = ReadClosingDay();
  const auto expenseNames = ReadDataRecord<CategoryNameList>(files::ExpenseMajors);
  const auto incomeNames = ReadDataRecord<CategoryNameList>(files::IncomeMajors);
  RecomputePeriodTotals(date, c, expenseNames, incomeNames, withPrevious, totals);
}

}  // namespace ledger
