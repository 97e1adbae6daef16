// The account book's analysis windows and how the main window opens them.
#pragma once

#include "reports/budget_status_window.h"
#include "reports/expense_breakdown_window.h"
#include "reports/history_windows.h"
#include "reports/key_search_window.h"
#include "reports/monthly_detail_window.h"
#include "reports/savings_status_window.h"
#include "reports/yearly_trend_window.h"

namespace hbmain {

// Fills the main window's report launchers (main/report_launchers.h).
void InstallReportWindows();

// The key search of the whole run, or nullptr before it is created.
KeySearchWindow* KeptKeySearch();
// The history and card usage charts of the whole run, or nullptr.
HistoryWindow* KeptHistory();
CardUsageWindow* KeptCardUsage();

// What the launchers do.
void CreateKeySearch();
void ShowKeySearch();       // the kept window, modal (created when missing)
void ShowMonthlyDetail();   // a new window, modal, released
void ShowBudgetStatus();    // a new window, modal, released
void ShowExpenseBreakdown();  // a new window, modal, released
void CreateHistory();
void CreateCardUsage();
void ShowHistory();         // the kept window, modal (created when missing)
void ShowCardUsage();       // the kept window, modal (created when missing)
void ShowSavingsStatus();   // a new window, modal, released
void ShowYearlyTrend();     // a new window, modal, released

}  // namespace hbmain
