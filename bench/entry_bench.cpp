// An expense entry through the main window, from the click to the synced
// record and the redrawn totals, in a data folder on the disk.
#include <benchmark/benchmark.h>

#include <QDir>
#include <QTemporaryDir>
#include <QtGlobal>

#include "bench/bench_folder.h"
#include "ledger/cp932.h"
#include "ledger/data_files.h"
#include "ledger/month_files.h"
#include "main/app_windows.h"
#include "main/main_window.h"
#include "tests/support/main_window_access.h"
#include "platform/application.h"
#include "platform/clock.h"
#include "platform/settings_store.h"

namespace {

using testsupport::StateOf;
using testsupport::Ui;

// On the disk (the current folder), where a sync costs what it costs a household.
class DataFolder : BenchFolder {
 public:
  DataFolder() : BenchFolder(QDir::currentPath()) {
    ledger::CategoryNameList majors;
    majors.Name[0].Set(ledger::cp932::FromUtf8OrThrow("食費"));
    ledger::WriteDataRecord(ledger::files::ExpenseMajors, majors);
    ledger::WriteDataRecord(ledger::files::IncomeMajors, majors);
  }
};

void ExpenseEntry(benchmark::State& state) {
  DataFolder folder;
  platform::SetToday(QDate(2024, 6, 10));
  hbmain::MainWindow* main = nullptr;
  platform::App().CreateForm(&main);
  int entries = 0;
  for (auto _ : state) {
    if (entries == ledger::kMaxDayEntries) {
      state.PauseTiming();
      ledger::RecordFile file = ledger::OpenMonthFile(2024, 6, ledger::MonthKind::Expense);
      ledger::WriteDay(file, 10, ledger::DayRecord{});
      file.Close();
      entries = 0;
      state.ResumeTiming();
    }
    Ui(*main).ComboBox1->SetText(QStringLiteral("食費"));
    Ui(*main).Edit1->SetText(QStringLiteral("1200"));
    Ui(*main).Button1->Click();
    ++entries;
    benchmark::DoNotOptimize(StateOf(*main).Totals.periodExpense);
  }
  platform::App().Reset();
}
BENCHMARK(ExpenseEntry)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The record change alone: lock, read, append, write, sync.
void AppendAndSync(benchmark::State& state) {
  DataFolder folder;
  ledger::CreateIncomeMonthFile("2024 6.HbP");  // 31 empty days
  ledger::RecordFile file = ledger::OpenMonthFile(2024, 6, ledger::MonthKind::Expense);
  int entries = 0;
  for (auto _ : state) {
    ledger::WriteBatch batch;
    ledger::ModifyDay(batch, file, 10, [&](ledger::DayRecord& day) {
      if (entries++ % ledger::kMaxDayEntries == 0) day = {};
      return ledger::AppendDayEntry(day, "a", "b", "c", {}, 1);
    });
    batch.Commit();
  }
}
BENCHMARK(AppendAndSync)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  platform::InitApplication application(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
