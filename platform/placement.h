// Window positions read from the settings store are brought onto the screen.
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <vector>

namespace platform {

// The top-left corner at which a window of frame size stays on the visible
// screens: kept when the window lies within one screen's available area,
// otherwise moved the least into the nearest screen (and to its top-left
// corner when the window is larger than that screen).
QPoint BringOnScreen(QPoint topLeft, QSize frame, const std::vector<QRect>& screens);
// The same with the screens of the running system.
QPoint BringOnScreen(QPoint topLeft, QSize frame);

}  // namespace platform
