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

struct DataFileLayout {
  const char* name;
  std::size_t recordSize;
  int records;                      // records written when the file is created
  std::vector<std::uint8_t> (*defaultRecord)();  // one default record
  unsigned permissions = 0666;      // of a new file (the umask applies)
};

namespace files {
extern const DataFileLayout ExpenseMajors;   // "BITMP.Dat"
extern const DataFileLayout ExpenseMiddles;  // "MITMP.Dat", 16 records
extern const DataFileLayout ExpenseMinors;   // "SITMP.Dat", 16 records
extern const DataFileLayout IncomeMajors;    // "BITMM.Dat"
extern const DataFileLayout IncomeMiddles;   // "MITMM.Dat", 16 records
extern const DataFileLayout IncomeMinors;    // "SITMM.Dat", 16 records
extern const DataFileLayout Settings;        // "Kconst.Dat"
extern const DataFileLayout Budgets;         // "YosanP.Dat"
extern const DataFileLayout Guidance;        // "KGuide.Dat"
extern const DataFileLayout Cards;           // "CrCard.Dat"
extern const DataFileLayout MonthlyDebits;   // "AutoM.Dat"
extern const DataFileLayout YearlyDebits;    // "AutoY.Dat"
extern const DataFileLayout CardDebits;      // "CardM.Dat"
extern const DataFileLayout Memos;           // "HbSch.Dat"
extern const DataFileLayout Password;        // "MyHbId.Dat"

const DataFileLayout& Majors(Tree tree);
const DataFileLayout& Middles(Tree tree);
const DataFileLayout& Minors(Tree tree);

// Every data file above, in a fixed order.
const std::vector<const DataFileLayout*>& All();
}  // namespace files

// The whole default contents of a data file.
std::vector<std::uint8_t> DefaultContents(const DataFileLayout& dataFile);

// Opens the data file; creates it with its defaults when it does not exist.
// An owner-only file left readable by others is tightened when opened.
RecordFile OpenOrCreateDataFile(const DataFileLayout& dataFile, OpenMode mode = OpenMode::ReadWrite);
// The same as part of a batch: a missing file is made by the batch, so a
// press that fails afterwards takes it away again with the rest.
RecordFile OpenOrCreateDataFile(WriteBatch& batch, const DataFileLayout& dataFile,
                                OpenMode mode = OpenMode::ReadWrite);
// Opens the data file without creating it: a missing file is an IoError.
RecordFile OpenDataFile(const DataFileLayout& dataFile, OpenMode mode = OpenMode::ReadWrite);

// Reads record k of a data file, opening it read-only, with or without its
// defaults.
template <class R>
R ReadDataRecord(const DataFileLayout& dataFile, std::int64_t k = 0, bool create = true) {
  RecordFile file =
      create ? OpenOrCreateDataFile(dataFile, OpenMode::ReadOnly) : OpenDataFile(dataFile, OpenMode::ReadOnly);
  R record = file.Read<R>(k);
  file.Close();
  return record;
}

// Replaces record k whole, under its lock, and syncs it.
template <class R>
void WriteDataRecord(const DataFileLayout& dataFile, const R& record, std::int64_t k = 0, bool create = true) {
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
bool ModifyDataRecord(const DataFileLayout& dataFile, std::int64_t k, F&& change, bool create = true) {
  RecordFile file = create ? OpenOrCreateDataFile(dataFile) : OpenDataFile(dataFile);
  const bool changed = ModifyRecord<R>(file, k, std::forward<F>(change));
  file.Close();
  return changed;
}

// The closing day of "Kconst.Dat" (created when missing), 1..31.
int ReadClosingDay();
// The same, a missing file made as part of the batch.
int ReadClosingDay(WriteBatch& batch);

}  // namespace ledger
