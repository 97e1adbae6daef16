// The account book's windows that live for the whole run, as the start-up
// sequence created them.  A released window reads as nullptr.
#pragma once

#include <QPointer>

#include "main/about_box.h"
#include "main/auto_debit_list_window.h"
#include "main/calculator_window.h"
#include "main/colour_scheme_window.h"
#include "main/main_window.h"
#include "main/memo_windows.h"
#include "main/password_notice_window.h"
#include "main/splash_window.h"

namespace hbmain {

struct AppWindows {
  QPointer<MainWindow> mainWindow;
  QPointer<PasswordNoticeWindow> passwordNotice;
  QPointer<SplashWindow> splash;
  QPointer<AboutBox> aboutBox;  // the version box last created
  // The windows of the whole run, in their creation order.  Those still to
  // be built take their slot here, and ApplyColourScheme reaches the ones it
  // re-colours through it: keySearch (KeySearchWindow), calculator,
  // history (HistoryWindow), autoDebitConfirm (AutoDebitConfirmWindow),
  // memoSetup (MemoSetupWindow), memoDisplay (MemoDisplayWindow),
  // colourScheme, cardUsage.
  QPointer<ColourSchemeWindow> colourScheme;
  QPointer<CalculatorWindow> calculator;
  QPointer<AutoDebitConfirmWindow> autoDebitConfirm;
  QPointer<MemoSetupWindow> memoSetup;
  QPointer<MemoDisplayWindow> memoDisplay;

  MainWindow* Main() const { return mainWindow.data(); }
};

AppWindows& Windows();

}  // namespace hbmain
