// regsetup: registers the chart control library of the account book.
#include "platform/app_icon.h"
#include "platform/application.h"
#include "regtool/register_chart_window.h"

int main(int argc, char** argv) {
  platform::InitApplication init(argc, argv);
  platform::SetProgramIcon(platform::AppIcon::Settings);
  return regsetup::RunRegisterProgram();
}
