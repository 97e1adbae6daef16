// The account book's analysis windows and how the main window opens them.
#pragma once

#include "reports/budget_status_window.h"
#include "reports/key_search_window.h"
#include "reports/monthly_detail_window.h"

namespace hbmain {

// Fills the main window's report launchers (main/report_launchers.h).
void InstallReportWindows();

// The key search of the whole run, or nullptr before it is created.
KeySearchWindow* KeptKeySearch();

// What the launchers do.
void CreateKeySearch();
void ShowKeySearch();       // the kept window, modal (created when missing)
void ShowMonthlyDetail();   // a new window, modal, released
void ShowBudgetStatus();    // a new window, modal, released

}  // namespace hbmain
