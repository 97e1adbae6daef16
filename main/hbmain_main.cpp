// The account book.
#include "main/startup.h"
#include "platform/app_icon.h"
#include "platform/application.h"
#include "reports/report_windows.h"

// Sets up the platform and icon, then installs the report windows before the book runs and gives
// the exit code.
int main(int argc, char** argv) {
  platform::InitApplication application(argc, argv);
  platform::SetProgramIcon(platform::AppIcon::AccountBook);
  hbmain::InstallReportWindows();
  return hbmain::RunAccountBook();
}
