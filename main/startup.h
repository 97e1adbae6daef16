// The account book's start-up: windows created in a fixed order while the
// splash counts them, after the optional start-up password.
#pragma once

#include <QString>

namespace hbmain {

inline const QString kApplicationTitle = QStringLiteral("たるべるdozav　Ver ３．６");
inline const QString kStartupHelpFile = QStringLiteral("C:\\HbTest\\Hbmain.hlp");

// Everything before the event loop.  False when the start-up password was
// cancelled or wrong (the notice window has been shown and closed) or could
// not be checked for a file error (its error box has been shown): the
// program is to end without its event loop.
bool StartAccountBook();

// The program after platform::InitApplication: the start-up, then the event
// loop until the main window closes.
int RunAccountBook();

}  // namespace hbmain
