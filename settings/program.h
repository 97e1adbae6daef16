// The settings program as a whole: its title, its long-lived windows (the
// ones other windows reach while the program runs) and its start.
#pragma once

#include <QPointer>
#include <QString>

#include "settings/budget_windows.h"
#include "settings/card_windows.h"
#include "settings/category_windows.h"
#include "settings/menu_window.h"

namespace hbsetup {

inline const QString kApplicationTitle = QStringLiteral("たるべるdozav　初期設定　Ver3.5");

// The windows created at start; a window re-created by the category
// navigation replaces its entry.  Entries go null when their window is destroyed.
struct Windows {
  QPointer<SettingsMenuWindow> Form1;
  QPointer<ExpenseMajorWindow> Form2;
  QPointer<ExpenseMiddleWindow> Form3;
  QPointer<ExpenseMinorWindow> Form4;
  QPointer<IncomeMajorWindow> Form5;
  QPointer<IncomeMiddleWindow> Form6;
  QPointer<IncomeMinorWindow> Form7;
  QPointer<ClosingDayWindow> Form8;
  QPointer<GuidanceWindow> Form11;
  QPointer<CardSetupWindow> Form12;
};
Windows& Forms();

// Sets the application title and creates the ten start-up windows in their
// fixed order (each window's FormCreate runs to its end before the next one
// is created; a failing one still exists with what it filled).
void CreateStartupWindows();

// The program after the Qt application exists: start-up, then the event loop.
int RunSettingsProgram();

}  // namespace hbsetup
