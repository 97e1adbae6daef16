/*
 * Scans the used memo rows for an exact date match, once for the given day and once for the day
 * after it.
 */
#include "main/memo_lamps.h"

namespace hbmain {

bool HasMemoOn(const ledger::MemoTable& memos, ledger::Date date) {
  for (int i = 0; i < memos.UsedCount(); ++i)
    if (memos.Year[i] == date.year && memos.Month[i] == date.month && memos.Day[i] == date.day) return true;
  return false;
}

MemoLamps LampsFor(const ledger::MemoTable& memos, ledger::Date date) {
  if (memos.UsedCount() == 0) return {};
  return {HasMemoOn(memos, date), HasMemoOn(memos, ledger::NextDay(date))};
}

}  // namespace hbmain
