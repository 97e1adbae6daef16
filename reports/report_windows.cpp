/*
 * Opens the report windows and enters their functions in the launcher table through which they are
 * called. Key search, history and card usage are kept between showings in one slot each, so they
 * hold their state; the others are created for one showing and released. InstallReportWindows must
 * run before the table is used.
 */
#include "reports/report_windows.h"

#include <QPointer>

#include "main/report_launchers.h"
#include "platform/application.h"

namespace hbmain {

namespace {

QPointer<KeySearchWindow>& KeySearchSlot() {
  // A QPointer becomes null when its window is destroyed, so the slot never refers to a deleted
  // window and the next showing creates a new one.
  static QPointer<KeySearchWindow> window;
  return window;
}

QPointer<HistoryWindow>& HistorySlot() {
  static QPointer<HistoryWindow> window;
  return window;
}

QPointer<CardUsageWindow>& CardUsageSlot() {
  static QPointer<CardUsageWindow> window;
  return window;
}

// Created for one modal showing, then released.
template <typename W>
void ShowOnce() {
  W* window = platform::App().CreateForm<W>();
  window->ShowModal();
  window->Release();
}

}  // namespace

KeySearchWindow* KeptKeySearch() { return KeySearchSlot().data(); }
HistoryWindow* KeptHistory() { return HistorySlot().data(); }
CardUsageWindow* KeptCardUsage() { return CardUsageSlot().data(); }

void CreateKeySearch() {
  KeySearchWindow* window = nullptr;
  // CreateForm fills a plain pointer, so the window goes through a local variable into the slot.
  platform::App().CreateForm(&window);
  KeySearchSlot() = window;
}

void ShowKeySearch() {
  // Covers a showing without an earlier CreateKeySearch, or after the window was destroyed.
  if (!KeySearchSlot()) CreateKeySearch();
  KeySearchSlot()->ShowModal();
}

void ShowMonthlyDetail() { ShowOnce<MonthlyDetailWindow>(); }
void ShowBudgetStatus() { ShowOnce<BudgetStatusWindow>(); }
void ShowExpenseBreakdown() { ShowOnce<ExpenseBreakdownWindow>(); }
void ShowSavingsStatus() { ShowOnce<SavingsStatusWindow>(); }
void ShowYearlyTrend() { ShowOnce<YearlyTrendWindow>(); }

void CreateHistory() {
  HistoryWindow* window = nullptr;
  platform::App().CreateForm(&window);
  HistorySlot() = window;
}

void CreateCardUsage() {
  CardUsageWindow* window = nullptr;
  platform::App().CreateForm(&window);
  CardUsageSlot() = window;
}

void ShowHistory() {
  if (!HistorySlot()) CreateHistory();
  HistorySlot()->ShowModal();
}

void ShowCardUsage() {
  if (!CardUsageSlot()) CreateCardUsage();
  CardUsageSlot()->ShowModal();
}

void InstallReportWindows() {
  ReportLaunchers& launchers = ReportWindows();
  launchers.CreateKeySearch = CreateKeySearch;
  launchers.ShowKeySearch = ShowKeySearch;
  launchers.ShowMonthlyDetail = ShowMonthlyDetail;
  launchers.ShowBudgetStatus = ShowBudgetStatus;
  launchers.ShowExpenseBreakdown = ShowExpenseBreakdown;
  launchers.CreateHistory = CreateHistory;
  launchers.CreateCardUsage = CreateCardUsage;
  launchers.ShowHistory = ShowHistory;
  launchers.ShowCardUsage = ShowCardUsage;
  launchers.ShowSavingsStatus = ShowSavingsStatus;
  launchers.ShowYearlyTrend = ShowYearlyTrend;
  launchers.ApplyColourScheme = [] {
    // A window that does not exist yet is skipped.
    if (KeySearchWindow* search = KeptKeySearch()) search->TakeSchemeColours();
    if (HistoryWindow* history = KeptHistory()) history->TakeTitleColours();
  };
}

}  // namespace hbmain
