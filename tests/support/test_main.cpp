// main() of window test programs: the Qt application runs offscreen with the
// programs' own locale and font set-up.
#include <gtest/gtest.h>

#include <QtGlobal>

#include "platform/application.h"

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  platform::InitApplication init(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
