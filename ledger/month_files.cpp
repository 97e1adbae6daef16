/*
 * Names month files, fills new ones with the debits due, and reads and writes their day records. A
 * new file's content runs from the debit tables through SeedMonth and SeedBytes to an atomic
 * create, either directly or inside a WriteBatch that can take it back. Access to an existing file
 * goes by day number, which CheckDay must accept before it becomes a record index. Code that
 * changes a day also checks the stored Count first.
 */
#include "ledger/month_files.h"

#include <cerrno>
#include <cstdio>
#include <vector>

#include "ledger/data_files.h"
#include "ledger/errors.h"

namespace ledger {

const char* MonthExtension(MonthKind kind) {
  switch (kind) {
    case MonthKind::Expense: return ".HbP";
    case MonthKind::Income: return ".HbM";
    case MonthKind::Card: return ".CrP";
  }
  // Reached only by a value that is none of the enumerators.
  return ".HbP";
}

std::string MonthFileName(std::int32_t year, std::int32_t month, MonthKind kind) {
  char buffer[32];
  // The widths are minimums: year 12345 gives an 11-character name, which ParseMonthFileName
  // refuses.
  std::snprintf(buffer, sizeof buffer, "%4d%2d%s", static_cast<int>(year), static_cast<int>(month),
                MonthExtension(kind));
  return buffer;
}

std::optional<MonthFileId> ParseMonthFileName(std::string_view name) {
  // Four for the year, two for the month and four for the extension; the substr offsets below rely
  // on this length.
  if (name.size() != 10) return std::nullopt;
  MonthFileId id;
  const std::string_view ext = name.substr(6);
  if (ext == ".HbP")
    id.kind = MonthKind::Expense;
  else if (ext == ".HbM")
    id.kind = MonthKind::Income;
  else if (ext == ".CrP")
    id.kind = MonthKind::Card;
  else
    return std::nullopt;
  // Blanks, then digits, in each field; the rebuilt name must match exactly.
  auto field = [](std::string_view f) -> std::optional<std::int32_t> {
    std::size_t i = 0;
    while (i < f.size() && f[i] == ' ') ++i;
    // A field of blanks only holds no number.
    if (i == f.size()) return std::nullopt;
    std::int32_t v = 0;
    for (; i < f.size(); ++i) {
      if (f[i] < '0' || f[i] > '9') return std::nullopt;
      // Cannot overflow, as a field has at most four characters.
      v = v * 10 + (f[i] - '0');
    }
    return v;
  };
  const auto year = field(name.substr(0, 4));
  const auto month = field(name.substr(4, 2));
  if (!year || !month || *year < 1 || *month < 1 || *month > 12) return std::nullopt;
  id.year = *year;
  id.month = *month;
  // Refuses other spellings of the same month: "199704.HbP" parses as 1997 and 4, but the rebuilt
  // name is "1997 4.HbP".
  if (MonthFileName(id.year, id.month, id.kind) != name) return std::nullopt;
  return id;
}

std::array<DayRecord, kDaysPerMonthFile> SeedMonth(MonthKind kind, std::int32_t month) {
  std::array<DayRecord, kDaysPerMonthFile> days{};
  const bool bank = kind == MonthKind::Expense;
  const bool cards = kind == MonthKind::Expense || kind == MonthKind::Card;
  // Income files are seeded with empty records, and no debit table is read for them.
  if (!bank && !cards) return days;
  MonthlyDebitTable monthly;
  YearlyDebitTable yearly;
  CardDebitTable cardDebits;
  if (bank) {
    monthly = ReadDataRecord<MonthlyDebitTable>(files::MonthlyDebits);
    yearly = ReadDataRecord<YearlyDebitTable>(files::YearlyDebits);
  }
  if (cards) cardDebits = ReadDataRecord<CardDebitTable>(files::CardDebits);
  // Per day: yearly debits, then monthly, then card debits, each in table
  // order.  A day that is full takes no more.
  for (int d = 1; d <= kDaysPerMonthFile; ++d) {
    // All 31 records are visited whatever the month's length, so a debit for day 31 goes into
    // record 30 even in a 30-day month. A debit whose Day is outside 1..31 matches no pass and is
    // left out.
    DayRecord& day = days[static_cast<std::size_t>(d - 1)];
    if (bank) {
      // Only this table depends on the month; the monthly and card debits recur in every file they
      // apply to.
      for (int l = 0; l < yearly.UsedCount(); ++l)
        if (yearly.Month[l] == month && yearly.Day[l] == d)
          AppendDayEntry(day, yearly.MajorName[l].View(), yearly.MiddleName[l].View(), yearly.MinorName[l].View(), {},
                         yearly.Amount[l]);
      for (int l = 0; l < monthly.UsedCount(); ++l)
        if (monthly.Day[l] == d)
          AppendDayEntry(day, monthly.MajorName[l].View(), monthly.MiddleName[l].View(), monthly.MinorName[l].View(),
                         {}, monthly.Amount[l]);
    }
    if (cards) {
      for (int l = 0; l < cardDebits.UsedCount(); ++l)
        if (cardDebits.Day[l] == d)
          AppendDayEntry(day, cardDebits.MajorName[l].View(), cardDebits.MiddleName[l].View(),
                         cardDebits.MinorName[l].View(), cardDebits.CardName[l].View(), cardDebits.Amount[l]);
    }
  }
  return days;
}

namespace {

// Lays the records end to end, day 1 at offset 0, so the offsets match those RecordFile computes
// from index and record size.
std::vector<std::uint8_t> SeedBytes(MonthKind kind, std::int32_t month) {
  const auto days = SeedMonth(kind, month);
  std::vector<std::uint8_t> bytes(DayRecord::kSize * kDaysPerMonthFile);
  for (std::size_t d = 0; d < days.size(); ++d)
    days[d].Encode(std::span<std::uint8_t, DayRecord::kSize>(bytes.data() + d * DayRecord::kSize, DayRecord::kSize));
  return bytes;
}

bool CreateWithSeed(const std::string& fileName, MonthKind kind, std::int32_t month) {
  // Spares reading the debit tables when there is nothing to make. It does not decide a race: if
  // the name appears after this check, CreateFileAtomically leaves that file alone and returns
  // false.
  if (FileExists(fileName)) return false;
  return CreateFileAtomically(fileName, SeedBytes(kind, month));
}

}  // namespace

bool CreateExpenseMonthFile(const std::string& fileName, std::int32_t month) {
  return CreateWithSeed(fileName, MonthKind::Expense, month);
}
// Month 0 has no effect here, because the month is compared only with the yearly debits, which
// only expense files take.
bool CreateIncomeMonthFile(const std::string& fileName) { return CreateWithSeed(fileName, MonthKind::Income, 0); }
bool CreateCardMonthFile(const std::string& fileName) { return CreateWithSeed(fileName, MonthKind::Card, 0); }

bool CreateMonthFile(std::int32_t year, std::int32_t month, MonthKind kind) {
  return CreateWithSeed(MonthFileName(year, month, kind), kind, month);
}

bool CreateMonthFile(WriteBatch& batch, std::int32_t year, std::int32_t month, MonthKind kind) {
  const std::string fileName = MonthFileName(year, month, kind);
  if (FileExists(fileName)) return false;
  // The debit tables the seed reads, when missing, are made in the batch too.
  if (kind == MonthKind::Expense) {
    // This must come before SeedBytes, whose own table reads would otherwise create a missing
    // table outside the batch, where an undo could not remove it. The handles are closed at once,
    // since only the tables' existence matters here.
    OpenOrCreateDataFile(batch, files::MonthlyDebits, OpenMode::ReadOnly).Close();
    OpenOrCreateDataFile(batch, files::YearlyDebits, OpenMode::ReadOnly).Close();
  }
  // The same kinds for which SeedMonth reads the card debits.
  if (kind != MonthKind::Income) OpenOrCreateDataFile(batch, files::CardDebits, OpenMode::ReadOnly).Close();
  return batch.CreateFile(fileName, SeedBytes(kind, month));
}

RecordFile OpenOrCreateMonthFile(std::int32_t year, std::int32_t month, MonthKind kind, OpenMode mode) {
  const std::string fileName = MonthFileName(year, month, kind);
  try {
    return RecordFile::Open(fileName, DayRecord::kSize, mode);
  } catch (const IoError& e) {
    // Only a missing file leads to a create; a refused access or a failing disk is passed on to
    // the caller.
    if (e.ErrorNumber() != ENOENT) throw;
  }
  // The result is ignored on purpose: false means the file was made by someone else meanwhile, and
  // the open below takes that one.
  CreateWithSeed(fileName, kind, month);
  return RecordFile::Open(fileName, DayRecord::kSize, mode);
}

RecordFile OpenMonthFile(std::int32_t year, std::int32_t month, MonthKind kind, OpenMode mode) {
  return RecordFile::Open(MonthFileName(year, month, kind), DayRecord::kSize, mode);
}

void CheckDay(std::int32_t day) {
  // Only the day is known here, so year and month are given as 0.
  if (day < 1 || day > kDaysPerMonthFile) throw DateError(0, 0, day);
}

// Does not look at Count, so a damaged day can still be read; code that will change the day uses
// ReadDayToChange.
DayRecord ReadDay(const RecordFile& file, std::int32_t day) {
  CheckDay(day);
  return file.Read<DayRecord>(day - 1);
}

// Takes no lock and does not check Count; ModifyDay does both and can be undone with its batch.
void WriteDay(const RecordFile& file, std::int32_t day, const DayRecord& record) {
  CheckDay(day);
  file.Write(day - 1, record);
}

DamagedDayError::DamagedDayError(const std::string& fileName, std::int32_t day, std::int32_t count)
    : Error("ファイルが壊れているため、" + std::to_string(day) + "日の記録は変更できません（項目数 " +
            std::to_string(count) + "）: " + fileName) {}

void CheckDayToChange(const RecordFile& file, std::int32_t day, const DayRecord& record) {
  // A Count equal to kMaxDayEntries passes, as a full day may still be edited.
  if (record.Count < 0 || record.Count > kMaxDayEntries) throw DamagedDayError(file.FileName(), day, record.Count);
}

DayRecord ReadDayToChange(const RecordFile& file, std::int32_t day) {
  // ReadDay rejects a bad day number first, so a DamagedDayError from the next step names a real
  // day of the file.
  DayRecord record = ReadDay(file, day);
  CheckDayToChange(file, day, record);
  return record;
}

}  // namespace ledger
