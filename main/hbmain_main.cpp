// The account book.
#include "main/startup.h"
#include "platform/application.h"
#include "reports/report_windows.h"

int main(int argc, char** argv) {
  platform::InitApplication application(argc, argv);
  hbmain::InstallReportWindows();
  return hbmain::RunAccountBook();
}
