// Start-up of the account book against a bare Qt window: the time from
// starting a program to the X server mapping its main window, found by its
// title among the windows mapped on the root window.  The programs run
// interleaved, in a shuffled order each round, so that a loaded machine
// slows them alike; the account book is reported as the ratio of its time to
// the bare window's time of the same round.
//
// Usage: startup_timer [--rounds N] [--warmup N] [--work FOLDER] BARE HBMAIN...
// More than one HBMAIN (builds to compare, say before and after a change) run
// in the same rounds, each on the same two folders.
// DISPLAY must name a running X server without a window manager (the bench
// script starts one).  The data folders (1 and 30 years of month files up to
// this month) are made in FOLDER, a new temporary folder by default.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "ledger/cp932.h"
#include "ledger/data_files.h"
#include "ledger/month_files.h"
#include "ledger/records.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

[[noreturn]] void Fail(const std::string& message) {
  std::fprintf(stderr, "startup_timer: %s\n", message.c_str());
  std::exit(1);
}

std::string Sjis(const char* utf8) { return ledger::cp932::FromUtf8OrThrow(utf8); }

template <class R>
void WriteRecords(const fs::path& file, const std::vector<R>& records) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  for (const R& record : records) {
    const auto bytes = ledger::EncodeRecord(record);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  if (!out) Fail("cannot write " + file.string());
}

// A household's folder: categories, a monthly debit, and `years` years of
// month files ending with this month, most days holding a few entries.
void MakeHistoryFolder(const fs::path& folder, int years) {
  fs::create_directories(folder);
  const char* expense[] = {"食費", "日用品", "光熱費", "通信費", "交通費", "医療費", "娯楽費", "住居費"};
  const char* income[] = {"給与", "賞与", "利息", "雑収入"};
  const char* middles[] = {"主食", "副食", "外食", "菓子"};
  ledger::CategoryNameList expenseMajors, incomeMajors, foodMiddles;
  for (int k = 0; k < 8; ++k) expenseMajors.Name[k].Set(Sjis(expense[k]));
  for (int k = 0; k < 4; ++k) incomeMajors.Name[k].Set(Sjis(income[k]));
  for (int k = 0; k < 4; ++k) foodMiddles.Name[k].Set(Sjis(middles[k]));
  WriteRecords(folder / ledger::files::ExpenseMajors.name, std::vector{expenseMajors});
  WriteRecords(folder / ledger::files::IncomeMajors.name, std::vector{incomeMajors});
  std::vector<ledger::CategoryNameList> middleFile(16);
  middleFile[0] = foodMiddles;
  WriteRecords(folder / ledger::files::ExpenseMiddles.name, middleFile);
  ledger::MonthlyDebitTable debits;
  debits.Count = 1;
  debits.Day[0] = 27;
  debits.MajorName[0].Set(Sjis("住居費"));
  debits.Amount[0] = 85000;
  WriteRecords(folder / ledger::files::MonthlyDebits.name, std::vector{debits});

  ledger::DayRecord spending, earning, quiet;
  for (int i = 0; i < 6; ++i)
    ledger::AppendDayEntry(spending, expenseMajors.Name[i].View(), i == 0 ? foodMiddles.Name[1].View() : "", "",
                           "", 180 * (i + 1));
  ledger::AppendDayEntry(earning, incomeMajors.Name[0].View(), "", "", "", 254000);
  std::vector<ledger::DayRecord> expenseDays(ledger::kDaysPerMonthFile, spending);
  std::vector<ledger::DayRecord> incomeDays(ledger::kDaysPerMonthFile, quiet);
  incomeDays[24] = earning;
  std::vector<ledger::DayRecord> cardDays(ledger::kDaysPerMonthFile, quiet);

  const std::time_t now = std::time(nullptr);
  std::tm today{};
  localtime_r(&now, &today);
  int year = today.tm_year + 1900, month = today.tm_mon + 1;
  for (int k = 0; k < 12 * years; ++k) {
    WriteRecords(folder / ledger::MonthFileName(year, month, ledger::MonthKind::Expense), expenseDays);
    WriteRecords(folder / ledger::MonthFileName(year, month, ledger::MonthKind::Income), incomeDays);
    WriteRecords(folder / ledger::MonthFileName(year, month, ledger::MonthKind::Card), cardDays);
    if (--month == 0) month = 12, --year;
  }
}

struct Program {
  std::string label;
  std::string path;
  fs::path folder;     // its current folder
  std::string title;   // of the window whose mapping ends the run
  std::vector<double> milliseconds;
};

std::string WindowTitle(Display* display, Window window) {
  std::string title;
  XTextProperty property;
  if (XGetWMName(display, window, &property) && property.value) {
    title.assign(reinterpret_cast<const char*>(property.value), property.nitems);
    XFree(property.value);
  }
  return title;
}

bool xFailed = false;
int IgnoreXError(Display*, XErrorEvent*) {
  xFailed = true;  // a window that went away before we asked its title
  return 0;
}

// Starts the program in its folder and waits for its window to be mapped.
double TimeStart(Display* display, const Program& program) {
  const Window root = DefaultRootWindow(display);
  XSync(display, True);  // forget what earlier runs left behind

  const Clock::time_point start = Clock::now();
  const pid_t pid = fork();
  if (pid < 0) Fail("fork failed");
  if (pid == 0) {
    if (chdir(program.folder.c_str()) != 0) _exit(126);
    const int null = open("/dev/null", O_WRONLY);
    if (null >= 0) dup2(null, STDOUT_FILENO), dup2(null, STDERR_FILENO);
    execl(program.path.c_str(), program.path.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }

  double elapsed = -1;
  const Clock::time_point deadline = start + std::chrono::seconds(60);
  while (elapsed < 0) {
    while (XPending(display) > 0) {
      XEvent event;
      XNextEvent(display, &event);
      if (event.type != MapNotify || event.xmap.event != root) continue;
      const Clock::time_point mapped = Clock::now();
      if (WindowTitle(display, event.xmap.window) == program.title) {
        elapsed = std::chrono::duration<double, std::milli>(mapped - start).count();
        break;
      }
    }
    if (elapsed >= 0) break;
    int status = 0;
    if (waitpid(pid, &status, WNOHANG) == pid)
      Fail(program.label + " ended before its window was mapped (status " + std::to_string(status) + ")");
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0) {
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
      Fail(program.label + ": no window \"" + program.title + "\" within 60 s");
    }
    pollfd fd{ConnectionNumber(display), POLLIN, 0};
    poll(&fd, 1, static_cast<int>(std::min<long long>(left, 100)));
  }

  kill(pid, SIGTERM);
  waitpid(pid, nullptr, 0);
  return elapsed;
}

double Quantile(std::vector<double> values, double q) {
  std::sort(values.begin(), values.end());
  const double position = q * static_cast<double>(values.size() - 1);
  const std::size_t below = static_cast<std::size_t>(position);
  const std::size_t above = std::min(below + 1, values.size() - 1);
  return values[below] + (values[above] - values[below]) * (position - static_cast<double>(below));
}

}  // namespace

int main(int argc, char** argv) {
  int rounds = 15, warmup = 2;
  fs::path work;
  std::vector<std::string> programs;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--rounds" && i + 1 < argc) rounds = std::atoi(argv[++i]);
    else if (arg == "--warmup" && i + 1 < argc) warmup = std::atoi(argv[++i]);
    else if (arg == "--work" && i + 1 < argc) work = argv[++i];
    else programs.push_back(fs::absolute(arg).string());  // run from the data folders
  }
  if (programs.size() < 2 || rounds < 1 || warmup < 0)
    Fail("usage: startup_timer [--rounds N] [--warmup N] [--work FOLDER] BARE HBMAIN...");

  const bool madeWork = work.empty();
  if (madeWork) {
    std::string pattern = (fs::temp_directory_path() / "hb-startup-XXXXXX").string();
    if (!mkdtemp(pattern.data())) Fail("cannot make a temporary folder");
    work = pattern;
  }
  const fs::path bareFolder = work / "bare", oneYear = work / "1year", thirtyYears = work / "30years";
  fs::create_directories(bareFolder);
  MakeHistoryFolder(oneYear, 1);
  MakeHistoryFolder(thirtyYears, 30);

  std::vector<Program> list = {{"bare Qt window", programs[0], bareFolder, "bare", {}}};
  for (std::size_t k = 1; k < programs.size(); ++k) {
    const std::string name = programs.size() > 2 ? "Hbmain#" + std::to_string(k) : "Hbmain";
    list.push_back({name + ", 1 year", programs[k], oneYear, "dozav", {}});
    list.push_back({name + ", 30 years", programs[k], thirtyYears, "dozav", {}});
  }

  Display* display = XOpenDisplay(nullptr);
  if (!display) Fail("cannot open the X display (DISPLAY)");
  XSetErrorHandler(IgnoreXError);
  XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
  setenv("QT_QPA_PLATFORM", "xcb", 1);

  std::vector<std::size_t> order(list.size());
  for (std::size_t k = 0; k < order.size(); ++k) order[k] = k;
  std::mt19937 shuffle(8);
  for (int round = 0; round < warmup + rounds; ++round) {
    std::shuffle(order.begin(), order.end(), shuffle);
    for (std::size_t k : order) {
      const double ms = TimeStart(display, list[k]);
      if (round >= warmup) list[k].milliseconds.push_back(ms);
    }
  }
  XCloseDisplay(display);

  std::printf("Start to main window mapped, %d interleaved rounds (after %d warm-up rounds)\n", rounds, warmup);
  if (programs.size() > 2)
    for (std::size_t k = 1; k < programs.size(); ++k) std::printf("  Hbmain#%zu: %s\n", k, programs[k].c_str());
  std::printf("  %-18s %10s %21s\n", "", "median ms", "min - max ms");
  for (const Program& p : list)
    std::printf("  %-18s %10.1f %10.1f - %8.1f\n", p.label.c_str(), Quantile(p.milliseconds, 0.5),
                Quantile(p.milliseconds, 0), Quantile(p.milliseconds, 1));
  std::printf("Ratio to the bare window of the same round\n");
  std::printf("  %-18s %8s %17s %17s\n", "", "median", "quartiles", "min - max");
  for (std::size_t k = 1; k < list.size(); ++k) {
    std::vector<double> ratios;
    for (int r = 0; r < rounds; ++r) ratios.push_back(list[k].milliseconds[r] / list[0].milliseconds[r]);
    std::printf("  %-18s %7.2fx %8.2f - %5.2fx %8.2f - %5.2fx\n", list[k].label.c_str(), Quantile(ratios, 0.5),
                Quantile(ratios, 0.25), Quantile(ratios, 0.75), Quantile(ratios, 0), Quantile(ratios, 1));
  }
  std::error_code ignored;
  if (madeWork) fs::remove_all(work, ignored);
  return 0;
}
