// Hot paths of the data-file model: the period totals the main window
// recomputes on every load and entry, and the making of a new, seeded
// expense month file.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "ledger/accounting.h"
#include "ledger/data_files.h"
#include "ledger/month_files.h"

namespace {

using namespace ledger;

// A temporary data folder, removed at exit.
class DataFolder {
 public:
  DataFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "ledger_bench.XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
  }
  ~DataFolder() {
    std::error_code ignored;
    std::filesystem::current_path(std::filesystem::temp_directory_path(), ignored);
    std::filesystem::remove_all(path_, ignored);
  }
  void Enter() const { std::filesystem::current_path(path_); }

 private:
  std::filesystem::path path_;
};

void WriteBytes(const std::string& name, const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(name, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

CategoryNameList Majors(const char* prefix) {
  CategoryNameList names;
  for (int k = 0; k < kMaxCategories; ++k) names.Name[k].Set(prefix + std::to_string(k + 1));
  return names;
}

// 30 years of expense and income files, 1995 to 2024, five entries a day.
const DataFolder& ThirtyYears() {
  static const DataFolder folder = [] {
    DataFolder f;
    f.Enter();
    WriteDataRecord(files::ExpenseMajors, Majors("E"));
    WriteDataRecord(files::IncomeMajors, Majors("I"));
    for (MonthKind kind : {MonthKind::Expense, MonthKind::Income}) {
      const char* prefix = kind == MonthKind::Expense ? "E" : "I";
      std::vector<std::uint8_t> month;
      for (int d = 1; d <= kDaysPerMonthFile; ++d) {
        DayRecord day;
        for (int i = 0; i < 5; ++i)
          AppendDayEntry(day, prefix + std::to_string((d + i) % 17 + 1), "MIDDLE", "MINOR", "", 1000 * d + i);
        const auto bytes = EncodeRecord(day);
        month.insert(month.end(), bytes.begin(), bytes.end());
      }
      for (int year = 1995; year <= 2024; ++year)
        for (int m = 1; m <= 12; ++m) WriteBytes(MonthFileName(year, m, kind), month);
    }
    return f;
  }();
  return folder;
}

void SetClosingDay(int closingDay) {
  SettingsRecord settings;
  settings.ClosingDay = closingDay;
  WriteDataRecord(files::Settings, settings);
}

// The main window's whole recomputation for one date: closing day, both
// major lists, and the current and previous accounting months.
void BM_RecomputePeriodTotals(benchmark::State& state) {
  ThirtyYears().Enter();
  SetClosingDay(static_cast<int>(state.range(0)));
  PeriodTotals totals;
  for (auto _ : state) {
    RecomputePeriodTotals({2010, 6, 15}, true, totals);
    benchmark::DoNotOptimize(totals);
  }
}
BENCHMARK(BM_RecomputePeriodTotals)->ArgName("closing_day")->Arg(31)->Arg(25)->Unit(benchmark::kMicrosecond);

// Full debit tables: 20 yearly debits of April, 20 monthly, 20 card debits.
const DataFolder& FullDebitTables() {
  static const DataFolder folder = [] {
    DataFolder f;
    f.Enter();
    MonthlyDebitTable monthly;
    YearlyDebitTable yearly;
    CardDebitTable cards;
    monthly.Count = yearly.Count = cards.Count = kMaxDebits;
    for (int l = 0; l < kMaxDebits; ++l) {
      monthly.Day[l] = l + 1;
      monthly.MajorName[l].Set("MONTHLY");
      monthly.Amount[l] = 1000 + l;
      yearly.Month[l] = 4;
      yearly.Day[l] = 31 - l;
      yearly.MajorName[l].Set("YEARLY");
      yearly.Amount[l] = 2000 + l;
      cards.Day[l] = l % 10 + 1;
      cards.MajorName[l].Set("CARD");
      cards.CardName[l].Set("VISA");
      cards.Amount[l] = 3000 + l;
    }
    WriteDataRecord(files::MonthlyDebits, monthly);
    WriteDataRecord(files::YearlyDebits, yearly);
    WriteDataRecord(files::CardDebits, cards);
    return f;
  }();
  return folder;
}

// Creating one new expense month file, written whole and synced to disk.
void BM_CreateExpenseMonthFile(benchmark::State& state) {
  FullDebitTables().Enter();
  const std::string name = MonthFileName(2020, 4, MonthKind::Expense);
  for (auto _ : state) {
    if (!CreateExpenseMonthFile(name, 4)) state.SkipWithError("the month file existed");
    state.PauseTiming();
    std::filesystem::remove(name);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_CreateExpenseMonthFile)->Unit(benchmark::kMicrosecond);

// The seeding alone: reading the three tables and filling 31 days in memory.
void BM_SeedExpenseMonth(benchmark::State& state) {
  FullDebitTables().Enter();
  for (auto _ : state) benchmark::DoNotOptimize(SeedMonth(MonthKind::Expense, 4));
}
BENCHMARK(BM_SeedExpenseMonth)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
