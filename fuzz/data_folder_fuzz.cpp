// Arbitrary bytes as a small data folder in memory: the debit tables,
// "Kconst.Dat", the major lists and month files of any length, then the
// month creators, day reads, the accounting-month scan and the period totals
// with any closing day and date.  Input/output and date errors are expected
// answers; a crash, a sanitizer report or a broken promise is a finding.
//
// Input: 8 header bytes (closing day, year offset, month, day, creator,
// flags, two spare), then files: [file id][length, 2 bytes little-endian]
// [n][n bytes], the n bytes repeated to fill the length, so a few bytes make
// a whole month file.
#include <dirent.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "fuzz/folder.h"
#include "ledger/accounting.h"
#include "ledger/data_files.h"
#include "ledger/errors.h"
#include "ledger/month_files.h"
#include "ledger/record_file.h"

namespace {

using namespace ledger;

void Require(bool ok) {
  if (!ok) __builtin_trap();
}

constexpr std::int32_t kYear = 2024;

// The names a file id picks.  The month files are those of the months the
// header's date and its neighbours use.
const char* const kDataFiles[] = {"AutoM.Dat", "AutoY.Dat", "CardM.Dat", "Kconst.Dat", "BITMP.Dat", "BITMM.Dat"};

std::string FileFor(std::uint8_t id, std::int32_t year, std::int32_t month) {
  constexpr std::size_t data = sizeof kDataFiles / sizeof kDataFiles[0];
  if (id % 16 < data) return kDataFiles[id % 16];
  const MonthKind kinds[] = {MonthKind::Expense, MonthKind::Income, MonthKind::Card};
  YearMonth ym{year, month};
  for (int step = 0; step < (id >> 4) % 3; ++step) ym = PreviousMonth(ym);
  return MonthFileName(ym.year, ym.month, kinds[id % 3]);
}


void WriteWhole(const std::string& name, const std::vector<std::uint8_t>& bytes) {
  ::unlink(name.c_str());
  if (!CreateFileAtomically(name, bytes)) std::abort();
}

template <class F>
void Expecting(F&& run) {
  try {
    run();
  } catch (const IoError&) {
  } catch (const DateError&) {
  }
}

}  // namespace

std::string& Folder() {
  static std::string folder;
  return folder;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // One folder for the whole run, in memory where the system has one.  The
  // run works inside it, so corpus paths must be absolute (fuzz/run.sh).
  std::string pattern = (::access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp") + std::string("/hb_fuzz.XXXXXX");
  if (!::mkdtemp(pattern.data()) || ::chdir(pattern.c_str()) != 0) std::abort();
  Folder() = pattern;
  std::atexit([] {
    fuzz_folder::Clear();
    if (::chdir("/") == 0) ::rmdir(Folder().c_str());
  });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 8) return 0;
  fuzz_folder::Clear();
  const auto closingDay = static_cast<std::int8_t>(data[0]);  // any value, out of range included
  const std::int32_t year = kYear + static_cast<std::int8_t>(data[1]) % 4;
  const std::int32_t month = static_cast<std::int8_t>(data[2]);
  const std::int32_t day = static_cast<std::int8_t>(data[3]);
  const MonthKind creator = static_cast<MonthKind>(data[4] % 3);
  const std::uint8_t flags = data[5];
  const std::int32_t fileMonth = month >= 1 && month <= 12 ? month : 1 + (month & 0x7f) % 12;

  std::size_t at = 8;
  while (at + 4 <= size) {
    const std::string name = FileFor(data[at], year, fileMonth);
    const std::size_t length = data[at + 1] | static_cast<std::size_t>(data[at + 2]) << 8;
    const std::size_t n = std::min<std::size_t>(data[at + 3], size - at - 4);
    const std::uint8_t* pattern = data + at + 4;
    at += 4 + n;
    std::vector<std::uint8_t> bytes(length, 0);
    if (n > 0 && length > 0) {
      // Tiled by doubling copies: a byte loop over 64 KiB would cost more
      // than the code under test.
      std::size_t filled = std::min(n, length);
      std::memcpy(bytes.data(), pattern, filled);
      while (filled < length) {
        const std::size_t more = std::min(filled, length - filled);
        std::memcpy(bytes.data() + filled, bytes.data(), more);
        filled += more;
      }
    }
    WriteWhole(name, bytes);
  }

  // The creators: whatever the tables hold, a new file is whole or absent.
  for (const MonthKind kind : {MonthKind::Expense, MonthKind::Card}) {
    const std::string name = MonthFileName(year + 1, fileMonth, kind);
    Expecting([&] {
      const MonthKind c = kind == MonthKind::Card ? MonthKind::Card : creator;
      const auto days = SeedMonth(c, month);
      for (const DayRecord& d : days) Require(d.UsedCount() >= 0 && d.UsedCount() <= kMaxDayEntries);
      if (c == MonthKind::Expense) CreateExpenseMonthFile(name, month);
      else if (c == MonthKind::Card) CreateCardMonthFile(name);
      else CreateIncomeMonthFile(name);
    });
    if (FileExists(name)) {
      const RecordFile file = RecordFile::Open(name, DayRecord::kSize, OpenMode::ReadOnly);
      Require(file.ReadRange(0, kDaysPerMonthFile).size() == DayRecord::kSize * kDaysPerMonthFile);
    }
  }

  // Day reads: only 1..31 reach the file.
  Expecting([&] {
    const RecordFile file = OpenMonthFile(year, fileMonth, MonthKind::Expense, OpenMode::ReadOnly);
    // Every record decodes and encodes back to the same bytes.
    std::array<std::uint8_t, DayRecord::kSize> raw;
    file.ReadBytes(0, raw);
    Require(EncodeRecord(DecodeRecord<DayRecord>(raw)) == raw);
    bool dateError = false;
    try {
      const DayRecord record = ReadDay(file, day);
      Require(record.UsedCount() >= 0 && record.UsedCount() <= kMaxDayEntries);
      for (int i = 1; i <= record.UsedCount(); ++i) record.IsCardPurchaseMarker(i);
    } catch (const DateError&) {
      dateError = true;
    }
    Require(dateError == (day < 1 || day > kDaysPerMonthFile));
  });

  // The accounting month: 31 days whatever the closing day.
  const MonthKind kind = static_cast<MonthKind>(flags % 3);
  Expecting([&] {
    int visited = 0;
    ScanAccountingMonth({year, fileMonth}, closingDay, kind, [&](const DayRecord& record) {
      Require(record.UsedCount() >= 0 && record.UsedCount() <= kMaxDayEntries);
      ++visited;
    });
    Require(visited == kDaysPerMonthFile);
  });

  // The period totals, from the files and with any closing day.
  const Date date{year, fileMonth, day >= 1 && day <= 31 ? day : 1 + (day & 0x7f) % 31};
  Expecting([&] {
    PeriodTotals totals;
    RecomputePeriodTotals(date, (flags & 8) != 0, totals);
    std::int64_t sum = 0;
    for (const std::int64_t t : totals.currentExpense) sum += t;
    Require(sum == totals.periodExpense);
  });
  Expecting([&] {
    PeriodTotals totals;
    CategoryNameList names;
    names.Name[0].Set(std::string_view("a"));
    RecomputePeriodTotals(date, closingDay, names, names, (flags & 16) != 0, totals);
  });
  return 0;
}
