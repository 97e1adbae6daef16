// Which memo lamps light for a selected day.
#pragma once

#include "ledger/records.h"
#include "ledger/text.h"

namespace hbmain {

struct MemoLamps {
  bool today = false;
  bool tomorrow = false;
};

// Whether some memo 1 .. Count is dated date.
bool HasMemoOn(const ledger::MemoTable& memos, ledger::Date date);
// Today's lamp for a memo on the date, tomorrow's for one on the next day
// (1 January after 31 December).
MemoLamps LampsFor(const ledger::MemoTable& memos, ledger::Date date);

}  // namespace hbmain
