#include "settings/program.h"

#include "platform/application.h"
#include "settings/budget_windows.h"
#include "settings/card_windows.h"
#include "settings/category_windows.h"
#include "settings/menu_window.h"

namespace hbsetup {

Windows& Forms() {
  static Windows windows;
  return windows;
}

void CreateStartupWindows() {
  platform::Application& app = platform::App();
  app.SetTitle(kApplicationTitle);
  Windows& w = Forms();
  w = Windows{};
  // Each tree's major editor creates the files its middle editor opens, and
  // the middle editor those of the minor editor: the order is fixed.
  w.Form1 = app.CreateForm<SettingsMenuWindow>();
  w.Form2 = app.CreateForm<ExpenseMajorWindow>();
  w.Form3 = app.CreateForm<ExpenseMiddleWindow>();
  w.Form4 = app.CreateForm<ExpenseMinorWindow>();
  w.Form5 = app.CreateForm<IncomeMajorWindow>();
  w.Form6 = app.CreateForm<IncomeMiddleWindow>();
  w.Form7 = app.CreateForm<IncomeMinorWindow>();
  w.Form8 = app.CreateForm<ClosingDayWindow>();
  w.Form11 = app.CreateForm<GuidanceWindow>();
  w.Form12 = app.CreateForm<CardSetupWindow>();
}

int RunSettingsProgram() {
  CreateStartupWindows();
  return platform::App().Run();
}

}  // namespace hbsetup
