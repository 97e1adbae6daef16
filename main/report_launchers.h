// The analysis windows (reports/) read the main window's state, so they sit
// above it; the main window reaches them only through these launchers, which
// the program fills at its start (hbmain::InstallReportWindows).  A launcher
// left empty does nothing.
#pragma once

#include <functional>

namespace hbmain {

struct ReportLaunchers {
  std::function<void()> CreateKeySearch;     // start-up, position 1
  std::function<void()> ShowKeySearch;       // "検索"
  std::function<void()> ShowMonthlyDetail;   // "詳細"
  std::function<void()> ShowBudgetStatus;    // "予算" and the Sunday reminder
  std::function<void()> ApplyColourScheme;   // the report windows it re-colours
};

inline ReportLaunchers& ReportWindows() {
  static ReportLaunchers launchers;
  return launchers;
}

inline void Launch(const std::function<void()>& launcher) {
  if (launcher) launcher();
}

}  // namespace hbmain
