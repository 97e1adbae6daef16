// Hbsetup: the initial-settings program of the account book.
#include "platform/app_icon.h"
#include "platform/application.h"
#include "settings/program.h"

int main(int argc, char** argv) {
  platform::InitApplication init(argc, argv);
  platform::SetProgramIcon(platform::AppIcon::Settings);
  return hbsetup::RunSettingsProgram();
}
