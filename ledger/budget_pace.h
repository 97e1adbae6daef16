// The overspending warning's arithmetic: whether a category's spending runs
// ahead of its budget pace.  Exact in 64-bit integers, so a total equal to
// the pace never warns.
#pragma once

#include <cstdint>

#include "ledger/text.h"

namespace ledger {

// Days of the accounting month from its first day up to and including the
// working day.  closingDay 31: calendar months.  On or before the closing
// day the days after the closing day in the month before are added (none
// when that month is shorter than the closing day), so the result is >= 1.
int ElapsedDays(Date workingDate, int closingDay);

// total exceeds budget / daysInMonth * elapsedDays, compared as
// total * daysInMonth > budget * elapsedDays.
bool ExceedsPace(std::int64_t total, std::int32_t budget, int daysInMonth, int elapsedDays);

}  // namespace ledger
