/*
 * Holds the single AppWindows instance, built on the first call.
 */
#include "main/app_windows.h"

namespace hbmain {

AppWindows& Windows() {
  static AppWindows windows;
  return windows;
}

}  // namespace hbmain
