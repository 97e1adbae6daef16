/*
 * Describes each data file as a constant layout (name, record size, record count, default record,
 * permissions) and opens files through those layouts. An opener tries the existing file first and
 * turns to the defaults only when the system reports it missing. Every opened file then passes
 * through Tightened, which applies the layout's permissions. With a WriteBatch, the missing file
 * is created by the batch and then opened like an existing one.
 */
#include "ledger/data_files.h"

#include <cerrno>

#include "ledger/errors.h"

namespace ledger {
namespace {

// Copies the fixed-size encoding into a vector, so that builders for records of different sizes
// share the one function pointer type a layout stores.
template <class R>
std::vector<std::uint8_t> Bytes(const R& record) {
  const auto a = EncodeRecord(record);
  return {a.begin(), a.end()};
}

std::vector<std::uint8_t> EmptyNames() { return Bytes(CategoryNameList{}); }
std::vector<std::uint8_t> EmptyMinors() { return Bytes(MinorCategoryBlock{}); }
// Closing day 31 makes accounting months equal calendar months until another day is stored.
std::vector<std::uint8_t> DefaultSettings() {
  SettingsRecord r;
  r.ClosingDay = 31;
  return Bytes(r);
}
// Each budget is given the text 0 explicitly, so a new file doesn't depend on the field's initial
// contents.
std::vector<std::uint8_t> DefaultBudgets() {
  BudgetTable r;
  for (auto& b : r.Budget) b.Set("0");
  return Bytes(r);
}
std::vector<std::uint8_t> DefaultGuidance() { return Bytes(GuidanceFlags{}); }
std::vector<std::uint8_t> DefaultCards() { return Bytes(CardTable{}); }
std::vector<std::uint8_t> DefaultMonthly() { return Bytes(MonthlyDebitTable{}); }
std::vector<std::uint8_t> DefaultYearly() { return Bytes(YearlyDebitTable{}); }
std::vector<std::uint8_t> DefaultCardDebits() { return Bytes(CardDebitTable{}); }
std::vector<std::uint8_t> DefaultMemos() { return Bytes(MemoTable{}); }
std::vector<std::uint8_t> DefaultPassword() { return Bytes(PasswordRecord{}); }

}  // namespace

namespace files {
// The number after the size is how many copies of the default record a new file receives: 1 for a
// single table, 16 for the middle and minor lists. It plays no part in opening an existing file.
const DataFileLayout ExpenseMajors{"BITMP.Dat", CategoryNameList::kSize, 1, EmptyNames};
const DataFileLayout ExpenseMiddles{"MITMP.Dat", CategoryNameList::kSize, 16, EmptyNames};
const DataFileLayout ExpenseMinors{"SITMP.Dat", MinorCategoryBlock::kSize, 16, EmptyMinors};
const DataFileLayout IncomeMajors{"BITMM.Dat", CategoryNameList::kSize, 1, EmptyNames};
const DataFileLayout IncomeMiddles{"MITMM.Dat", CategoryNameList::kSize, 16, EmptyNames};
const DataFileLayout IncomeMinors{"SITMM.Dat", MinorCategoryBlock::kSize, 16, EmptyMinors};
const DataFileLayout Settings{"Kconst.Dat", SettingsRecord::kSize, 1, DefaultSettings};
const DataFileLayout Budgets{"YosanP.Dat", BudgetTable::kSize, 1, DefaultBudgets};
const DataFileLayout Guidance{"KGuide.Dat", GuidanceFlags::kSize, 1, DefaultGuidance};
const DataFileLayout Cards{"CrCard.Dat", CardTable::kSize, 1, DefaultCards};
const DataFileLayout MonthlyDebits{"AutoM.Dat", MonthlyDebitTable::kSize, 1, DefaultMonthly};
const DataFileLayout YearlyDebits{"AutoY.Dat", YearlyDebitTable::kSize, 1, DefaultYearly};
const DataFileLayout CardDebits{"CardM.Dat", CardDebitTable::kSize, 1, DefaultCardDebits};
const DataFileLayout Memos{"HbSch.Dat", MemoTable::kSize, 1, DefaultMemos};
// The password file holds a hash that must not be read by other users.
const DataFileLayout Password{"MyHbId.Dat", PasswordRecord::kSize, 1, DefaultPassword, 0600};

const DataFileLayout& Majors(Tree tree) { return tree == Tree::Expense ? ExpenseMajors : IncomeMajors; }
const DataFileLayout& Middles(Tree tree) { return tree == Tree::Expense ? ExpenseMiddles : IncomeMiddles; }
const DataFileLayout& Minors(Tree tree) { return tree == Tree::Expense ? ExpenseMinors : IncomeMinors; }

// Holds pointers to the layout constants themselves, not copies, so an entry can be matched by
// address. The list is written by hand: a layout added above must be added here too.
const std::vector<const DataFileLayout*>& All() {
  static const std::vector<const DataFileLayout*> all{
      &ExpenseMajors, &ExpenseMiddles, &ExpenseMinors, &IncomeMajors, &IncomeMiddles,
      &IncomeMinors,  &Settings,       &Budgets,       &Guidance,     &Cards,
      &MonthlyDebits, &YearlyDebits,   &CardDebits,    &Memos,        &Password};
  return all;
}
}  // namespace files

// Builds the default record once and repeats it, so a layout with 16 records yields 16 identical
// blocks laid end to end.
std::vector<std::uint8_t> DefaultContents(const DataFileLayout& dataFile) {
  const std::vector<std::uint8_t> one = dataFile.defaultRecord();
  std::vector<std::uint8_t> all;
  all.reserve(one.size() * static_cast<std::size_t>(dataFile.records));
  for (int i = 0; i < dataFile.records; ++i) all.insert(all.end(), one.begin(), one.end());
  return all;
}

namespace {

// Takes the file by value and hands it back, so it can wrap any opening expression. 0666 stands
// for no restriction and is skipped; 0600 is applied at each opening, which also covers a file
// that already existed.
RecordFile Tightened(RecordFile file, const DataFileLayout& dataFile) {
  if (dataFile.permissions != 0666) file.TightenPermissions(dataFile.permissions);
  return file;
}

}  // namespace

RecordFile OpenOrCreateDataFile(const DataFileLayout& dataFile, OpenMode mode) {
  // Defaults are built only when the file turns out to be missing.
  try {
    return Tightened(RecordFile::Open(dataFile.name, dataFile.recordSize, mode), dataFile);
  } catch (const IoError& e) {
    // Only ENOENT may lead to creation. Any other failure, such as denied access, goes to the
    // caller instead of being answered with default contents.
    if (e.ErrorNumber() != ENOENT) throw;
  }
  return Tightened(
      OpenOrCreate(dataFile.name, dataFile.recordSize, DefaultContents(dataFile), mode, dataFile.permissions),
      dataFile);
}

// CreateFile has to come before the second open, because OpenDataFile never creates. If that open
// fails as well, its error leaves this function uncaught.
RecordFile OpenOrCreateDataFile(WriteBatch& batch, const DataFileLayout& dataFile, OpenMode mode) {
  try {
    return OpenDataFile(dataFile, mode);
  } catch (const IoError& e) {
    if (e.ErrorNumber() != ENOENT) throw;
  }
  batch.CreateFile(dataFile.name, DefaultContents(dataFile), dataFile.permissions);
  return OpenDataFile(dataFile, mode);
}

RecordFile OpenDataFile(const DataFileLayout& dataFile, OpenMode mode) {
  return Tightened(RecordFile::Open(dataFile.name, dataFile.recordSize, mode), dataFile);
}

// Asking for the closing day can create the settings file, since ReadDataRecord creates by
// default. The effective day is returned rather than the raw field, which keeps the result within
// 1..31.
int ReadClosingDay() { return ReadDataRecord<SettingsRecord>(files::Settings).EffectiveClosingDay(); }

int ReadClosingDay(WriteBatch& batch) {
  RecordFile file = OpenOrCreateDataFile(batch, files::Settings, OpenMode::ReadOnly);
  const int day = file.Read<SettingsRecord>(0).EffectiveClosingDay();
  file.Close();
  return day;
}

}  // namespace ledger
