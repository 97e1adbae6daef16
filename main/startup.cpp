#include "main/startup.h"

#include "main/app_windows.h"
#include "main/report_launchers.h"
#include "platform/application.h"

namespace hbmain {

bool StartAccountBook() {
  platform::Application& app = platform::App();
  app.SetTitle(kApplicationTitle);
  app.SetHelpFile(kStartupHelpFile);

  // The main window loads everything it shows before anything is visible.
  MainWindow* main = nullptr;
  app.CreateForm(&main);
  Windows().mainWindow = main;
  Windows().passwordNotice = app.CreateForm<PasswordNoticeWindow>();
  SplashWindow* splash = app.CreateForm<SplashWindow>();  // asks the password
  Windows().splash = splash;
  splash->Show();
  splash->ProgressBar1->SetPosition(0);
  splash->repaint();

  if (splash->PasswordFailed != 0) {
    // A check that failed on a file has shown that file's error box; the
    // forgotten-password notice is only for a wrong or cancelled password.
    if (splash->PasswordCheckError == 0) Windows().passwordNotice->ShowModal();
    app.Terminate();
    return false;
  }

  // The windows that live for the whole run, one progress step each.  The
  // steps of windows still to come only count.
  for (int position = 1; position <= 10; ++position) {
    splash->ProgressBar1->SetPosition(position);
    splash->repaint();
    switch (position) {
      case 1: Launch(ReportWindows().CreateKeySearch); break;
      case 2: Windows().aboutBox = app.CreateForm<AboutBox>(); break;
      case 3: Windows().calculator = app.CreateForm<CalculatorWindow>(); break;
      case 4: Launch(ReportWindows().CreateHistory); break;
      case 5: Windows().autoDebitConfirm = app.CreateForm<AutoDebitConfirmWindow>(); break;
      case 6: Windows().memoSetup = app.CreateForm<MemoSetupWindow>(); break;
      case 7: Windows().memoDisplay = app.CreateForm<MemoDisplayWindow>(); break;
      case 8: Windows().colourScheme = app.CreateForm<ColourSchemeWindow>(); break;
      case 9: Launch(ReportWindows().CreateCardUsage); break;
      default: break;  // the bar is full
    }
  }
  return true;
}

int RunAccountBook() {
  if (!StartAccountBook()) return 0;
  return platform::App().Run();
}

}  // namespace hbmain
