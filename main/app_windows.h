// The account book's windows that live for the whole run, as the start-up
// sequence created them.  A released window reads as nullptr.
#pragma once

#include <QPointer>

#include "main/about_box.h"
#include "main/main_window.h"
#include "main/password_notice_window.h"
#include "main/splash_window.h"

namespace hbmain {

struct AppWindows {
  QPointer<MainWindow> mainWindow;
  QPointer<PasswordNoticeWindow> passwordNotice;
  QPointer<SplashWindow> splash;
  QPointer<AboutBox> aboutBox;  // the version box last created

  MainWindow* Main() const { return mainWindow.data(); }
};

AppWindows& Windows();

}  // namespace hbmain
