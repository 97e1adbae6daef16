/*
 * Writes a missing month file as zero bytes, one record per day, in a single atomic step; an
 * existing file is opened with its contents untouched.
 */
#include "tests/support/blank_month_file.h"

#include <vector>

#include "ledger/month_files.h"

namespace testsupport {

ledger::RecordFile OpenOrCreateBlankMonthFile(const std::string& fileName) {
  if (!ledger::FileExists(fileName))
    ledger::CreateFileAtomically(fileName,
                                 std::vector<std::uint8_t>(ledger::DayRecord::kSize * ledger::kDaysPerMonthFile));
  return ledger::RecordFile::Open(fileName, ledger::DayRecord::kSize);
}

}  // namespace testsupport
