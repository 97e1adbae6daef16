// Hbsetup: the initial-settings program of the account book.
#include "platform/application.h"
#include "settings/program.h"

int main(int argc, char** argv) {
  platform::InitApplication init(argc, argv);
  return hbsetup::RunSettingsProgram();
}
