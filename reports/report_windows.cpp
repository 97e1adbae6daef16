#include "reports/report_windows.h"

#include <QPointer>

#include "main/report_launchers.h"
#include "platform/application.h"

namespace hbmain {

namespace {

QPointer<KeySearchWindow>& KeySearchSlot() {
  static QPointer<KeySearchWindow> window;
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

void CreateKeySearch() {
  KeySearchWindow* window = nullptr;
  platform::App().CreateForm(&window);
  KeySearchSlot() = window;
}

void ShowKeySearch() {
  if (!KeySearchSlot()) CreateKeySearch();
  KeySearchSlot()->ShowModal();
}

void ShowMonthlyDetail() { ShowOnce<MonthlyDetailWindow>(); }
void ShowBudgetStatus() { ShowOnce<BudgetStatusWindow>(); }

void InstallReportWindows() {
  ReportLaunchers& launchers = ReportWindows();
  launchers.CreateKeySearch = CreateKeySearch;
  launchers.ShowKeySearch = ShowKeySearch;
  launchers.ShowMonthlyDetail = ShowMonthlyDetail;
  launchers.ShowBudgetStatus = ShowBudgetStatus;
  launchers.ApplyColourScheme = [] {
    if (KeySearchWindow* search = KeptKeySearch()) search->TakeSchemeColours();
  };
}

}  // namespace hbmain
