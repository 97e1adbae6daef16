// Month files: one file per calendar month and kind, 31 day records, record
// d - 1 for day d whatever the month's length.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "ledger/errors.h"
#include "ledger/record_file.h"
#include "ledger/records.h"

namespace ledger {

enum class MonthKind { Expense, Income, Card };

// ".HbP", ".HbM", ".CrP".
const char* MonthExtension(MonthKind kind);

// The year right-aligned in 4 characters, the month right-aligned in 2 with a
// blank, then the extension: "1997 4.HbP", "199810.CrP".
std::string MonthFileName(std::int32_t year, std::int32_t month, MonthKind kind);

struct MonthFileId {
  std::int32_t year = 0;
  std::int32_t month = 0;
  MonthKind kind = MonthKind::Expense;
  friend bool operator==(const MonthFileId&, const MonthFileId&) = default;
};
// The inverse: only a name that MonthFileName gives back exactly.
std::optional<MonthFileId> ParseMonthFileName(std::string_view name);

// Every missing month file is made by the full creator of its kind, whoever
// meets it first: expense files with the month's yearly, monthly and card
// debits, card files with the card debits, income files empty.  Whoever
// makes a month file decides its debits for good, so there is no other way
// to make one.
//
// The creators write the whole new file atomically; an existing file is
// never touched (false is returned).  `month` selects the yearly debits.
bool CreateExpenseMonthFile(const std::string& fileName, std::int32_t month);
bool CreateIncomeMonthFile(const std::string& fileName);
bool CreateCardMonthFile(const std::string& fileName);
// The creator of `kind` for the month file of (year, month).
bool CreateMonthFile(std::int32_t year, std::int32_t month, MonthKind kind);
// The same as part of a batch: when the batch is undone the new file is
// removed again, so a failed press never leaves a month file it made.
bool CreateMonthFile(WriteBatch& batch, std::int32_t year, std::int32_t month, MonthKind kind);

// The 31 records the creator of `kind` writes for `month` (the debit tables
// are read, and created when missing, as the creator needs them).
std::array<DayRecord, kDaysPerMonthFile> SeedMonth(MonthKind kind, std::int32_t month);

// Opens the month file; when it does not exist, makes it with the creator of its kind.
RecordFile OpenOrCreateMonthFile(std::int32_t year, std::int32_t month, MonthKind kind,
                                 OpenMode mode = OpenMode::ReadWrite);
// Opens an existing month file without creating it.
RecordFile OpenMonthFile(std::int32_t year, std::int32_t month, MonthKind kind, OpenMode mode = OpenMode::ReadWrite);

// Reads the record of day 1..31; any other day is a DateError (never an
// index outside the file).
DayRecord ReadDay(const RecordFile& file, std::int32_t day);
void WriteDay(const RecordFile& file, std::int32_t day, const DayRecord& record);

// A day record whose Count is outside 0..30: the file is damaged there, and
// which entries are real cannot be told, so nothing may be written into it.
class DamagedDayError : public Error {
 public:
  DamagedDayError(const std::string& fileName, std::int32_t day, std::int32_t count);
};
// Reads the record of a day about to be changed; a record whose Count cannot
// be trusted is refused with DamagedDayError before anything is written.
DayRecord ReadDayToChange(const RecordFile& file, std::int32_t day);
// The same check on a record already read.
void CheckDayToChange(const RecordFile& file, std::int32_t day, const DayRecord& record);

// A DateError unless 1 <= day <= 31.
void CheckDay(std::int32_t day);

// Changes the record of day 1..31 in the batch, under its lock: change(DayRecord&)
// sees the record as it is now and returns whether to write it back.  A
// record whose Count cannot be trusted is refused with DamagedDayError.
template <class F>
bool ModifyDay(WriteBatch& batch, const RecordFile& file, std::int32_t day, F&& change) {
  CheckDay(day);
  return batch.Modify<DayRecord>(file, day - 1, [&](DayRecord& record) {
    CheckDayToChange(file, day, record);
    return change(record);
  });
}

}  // namespace ledger
