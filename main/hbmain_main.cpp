// The account book.
#include "main/startup.h"
#include "platform/application.h"

int main(int argc, char** argv) {
  platform::InitApplication application(argc, argv);
  return hbmain::RunAccountBook();
}
