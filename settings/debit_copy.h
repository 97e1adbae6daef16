// The settings program's names for the debit copying of ledger/.
#pragma once

#include "ledger/debit_copy.h"

namespace hbsetup {

using ledger::DebitEntry;
using ledger::FindExpenseMonthFiles;
using ledger::kDayFullMessage;
using ledger::MoneyCellText;
using ledger::MonthlyAverage;
using ledger::MonthlyAverageTotal;
using ledger::ReflectAnswer;
using ledger::ReflectHooks;
using ledger::ReflectIntoMonthFiles;
using ledger::ReflectionQuestion;
using ledger::ReflectResult;
using ledger::RoundHalfEven;

}  // namespace hbsetup
