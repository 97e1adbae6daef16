// The data files of both programs: their names, their default contents and
// the one way a handler opens them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "ledger/record_file.h"
#include "ledger/records.h"

namespace ledger {

// The expense tree's files end in P, the income tree's in M.
enum class Tree { Expense, Income };

struct DataFileSpec {
  const char* name;
  std::size_t recordSize;
  int records;                      // records written when the file is created
  std::vector<std::uint8_t> (*defaultRecord)();  // one default record
  unsigned permissions = 0666;      // of a new file (the umask applies)
};

namespace files {
extern const DataFileSpec ExpenseMajors;   // "BITMP.Dat"
extern const DataFileSpec ExpenseMiddles;  // "MITMP.Dat", 16 records
extern const DataFileSpec ExpenseMinors;   // "SITMP.Dat", 16 records
extern const DataFileSpec IncomeMajors;    // "BITMM.Dat"
extern const DataFileSpec IncomeMiddles;   // "MITMM.Dat", 16 records
extern const DataFileSpec IncomeMinors;    // "SITMM.Dat", 16 records
extern const DataFileSpec Settings;        // "Kconst.Dat"
extern const DataFileSpec Budgets;         // "YosanP.Dat"
extern const DataFileSpec Guidance;        // "KGuide.Dat"
extern const DataFileSpec Cards;           // "CrCard.Dat"
extern const DataFileSpec MonthlyDebits;   // "AutoM.Dat"
extern const DataFileSpec YearlyDebits;    // "AutoY.Dat"
extern const DataFileSpec CardDebits;      // "CardM.Dat"
extern const DataFileSpec Memos;           // "HbSch.Dat"
extern const DataFileSpec Password;        // "MyHbId.Dat"

const DataFileSpec& Majors(Tree tree);
const DataFileSpec& Middles(Tree tree);
const DataFileSpec& Minors(Tree tree);

// Every data file above, in a fixed order.
const std::vector<const DataFileSpec*>& All();
}  // namespace files

// The whole default contents of a data file.
std::vector<std::uint8_t> DefaultContents(const DataFileSpec& dataFile);

// Opens the data file; creates it with its defaults when it does not exist.
// An owner-only file left readable by others is tightened when opened.
RecordFile OpenOrCreateDataFile(const DataFileSpec& dataFile, OpenMode mode = OpenMode::ReadWrite);
// Opens the data file without creating it: a missing file is an IoError.
RecordFile OpenDataFile(const DataFileSpec& dataFile, OpenMode mode = OpenMode::ReadWrite);

// Reads record k of a data file, opening it read-only, with or without its
// defaults.
template <class R>
R ReadDataRecord(const DataFileSpec& dataFile, std::int64_t k = 0, bool create = true) {
  RecordFile file =
      create ? OpenOrCreateDataFile(dataFile, OpenMode::ReadOnly) : OpenDataFile(dataFile, OpenMode::ReadOnly);
  R record = file.Read<R>(k);
  file.Close();
  return record;
}

// Replaces record k whole, under its lock, and syncs it.
template <class R>
void WriteDataRecord(const DataFileSpec& dataFile, const R& record, std::int64_t k = 0, bool create = true) {
  RecordFile file = create ? OpenOrCreateDataFile(dataFile) : OpenDataFile(dataFile);
  ModifyRecord<R>(file, k, [&](R& stored) {
    stored = record;
    return true;
  });
  file.Close();
}

// Reads record k, lets change(R&) edit it and writes it back when it returns
// true, all under the record's lock, then syncs.  Returns what change() did.
template <class R, class F>
bool ModifyDataRecord(const DataFileSpec& dataFile, std::int64_t k, F&& change, bool create = true) {
  RecordFile file = create ? OpenOrCreateDataFile(dataFile) : OpenDataFile(dataFile);
  const bool changed = ModifyRecord<R>(file, k, std::forward<F>(change));
  file.Close();
  return changed;
}

// The closing day of "Kconst.Dat" (created when missing), 1..31.
int ReadClosingDay();

}  // namespace ledger
