// Tests reach the main window's controls and kept state through this one
// door; the program itself sees only its public members.
#pragma once

#include "main/main_window.h"

namespace hbmain {

class MainWindowTestAccess {
 public:
  static MainWindowControls& Controls(MainWindow& window) { return window; }
  static MainWindowState& State(MainWindow& window) { return window; }
};

}  // namespace hbmain

namespace testsupport {

inline hbmain::MainWindowControls& Ui(hbmain::MainWindow& window) {
  return hbmain::MainWindowTestAccess::Controls(window);
}
inline hbmain::MainWindowState& StateOf(hbmain::MainWindow& window) {
  return hbmain::MainWindowTestAccess::State(window);
}

}  // namespace testsupport
