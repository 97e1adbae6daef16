// Creating the main window and loading its date over a data folder with
// years of month files: the cost must not grow with the history.
#include <benchmark/benchmark.h>

#include <QDir>
#include <QTemporaryDir>
#include <QtGlobal>
#include <memory>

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

// A data folder with categories, a debit and `years` years of month files
// ending in June 2024, each day holding a few entries.
class HistoryFolder : BenchFolder {
 public:
  explicit HistoryFolder(int years) {
    ledger::CategoryNameList majors;
    const char* names[] = {"食費", "日用品", "光熱費", "通信費", "交通費", "医療費", "娯楽費", "住居費"};
    for (int k = 0; k < 8; ++k) majors.Name[k].Set(ledger::cp932::FromUtf8OrThrow(names[k]));
    ledger::WriteDataRecord(ledger::files::ExpenseMajors, majors);
    ledger::WriteDataRecord(ledger::files::IncomeMajors, majors);
    ledger::DayRecord day;
    for (int i = 0; i < 6; ++i) ledger::AppendDayEntry(day, majors.Name[i].View(), "", "", "", 100 * (i + 1));
    for (int y = 2024 - years + 1; y <= 2024; ++y) {
      for (int m = 1; m <= 12 && (y < 2024 || m <= 7); ++m) {
        for (auto kind : {ledger::MonthKind::Expense, ledger::MonthKind::Income, ledger::MonthKind::Card}) {
          auto file = ledger::OpenOrCreateMonthFile(y, m, kind);
          for (int d = 1; d <= 31; ++d) ledger::WriteDay(file, d, day);
        }
      }
    }
  }
};

void CreateAndLoad(benchmark::State& state) {
  HistoryFolder folder(static_cast<int>(state.range(0)));
  platform::SetToday(QDate(2024, 6, 10));
  for (auto _ : state) {
    hbmain::MainWindow* main = nullptr;
    platform::App().CreateForm(&main);
    benchmark::DoNotOptimize(StateOf(*main).Totals.periodExpense);
    state.PauseTiming();
    platform::App().Reset();
    state.ResumeTiming();
  }
}
BENCHMARK(CreateAndLoad)->Arg(1)->Arg(30)->Unit(benchmark::kMillisecond);

// A double click on the calendar: the same loading without the creation.
void LoadDate(benchmark::State& state) {
  HistoryFolder folder(static_cast<int>(state.range(0)));
  platform::SetToday(QDate(2024, 6, 10));
  hbmain::MainWindow* main = nullptr;
  platform::App().CreateForm(&main);
  for (auto _ : state) {
    Ui(*main).Calendar1->DoubleClickDay(11);
    benchmark::DoNotOptimize(StateOf(*main).Totals.periodExpense);
  }
  platform::App().Reset();
}
BENCHMARK(LoadDate)->Arg(1)->Arg(30)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  platform::InitApplication application(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
