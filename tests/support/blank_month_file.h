// Month files as a test sets them up by hand: 31 empty records, whatever the
// debit tables hold.  No window makes a file this way.
#pragma once

#include <string>

#include "ledger/record_file.h"

namespace testsupport {

// Opens the month file, made with 31 empty records when missing.
ledger::RecordFile OpenOrCreateBlankMonthFile(const std::string& fileName);

}  // namespace testsupport
