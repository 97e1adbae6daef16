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
  std::function<void()> ShowExpenseBreakdown;  // savings status's "支出内訳表示"
  std::function<void()> CreateHistory;       // start-up, position 4
  std::function<void()> CreateCardUsage;     // start-up, position 9
  std::function<void()> ShowHistory;         // "履歴"
  std::function<void()> ShowCardUsage;       // "ｶｰﾄﾞ"
  std::function<void()> ShowSavingsStatus;   // "節約"
  std::function<void()> ShowYearlyTrend;     // "年間"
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
