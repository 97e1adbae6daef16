#include "ledger/budget_pace.h"

#include <algorithm>

namespace ledger {

int ElapsedDays(Date workingDate, int closingDay) {
  if (closingDay >= 31 || closingDay < 1) return workingDate.day;
  if (workingDate.day > closingDay) return workingDate.day - closingDay;
  // The month before keeps the working year: December has 31 days in any year.
  const int previousMonth = workingDate.month == 1 ? 12 : workingDate.month - 1;
  const int previousLength = DaysInMonth(workingDate.year, previousMonth);
  return workingDate.day + std::max(0, previousLength - closingDay);
}

bool ExceedsPace(std::int64_t total, std::int32_t budget, int daysInMonth, int elapsedDays) {
  // |total| < 2^47 and the day counts are below 64, so neither product overflows.
  return total * daysInMonth > static_cast<std::int64_t>(budget) * elapsedDays;
}

}  // namespace ledger
