// Window positions read from the settings store are brought onto the screen.
#pragma once

#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <vector>

class QWidget;

namespace platform {

// The top-left corner at which a window of frame size stays on the visible
// screens: kept when the window lies within one screen's available area,
// otherwise moved the least into the nearest screen (and to its top-left
// corner when the window is larger than that screen).  Any int position is
// taken, however far off.
QPoint BringOnScreen(QPoint topLeft, QSize frame, const std::vector<QRect>& screens);
// The same with the screens of the running system.
QPoint BringOnScreen(QPoint topLeft, QSize frame);

// The frame the window manager puts around a top-level window: the real one
// once the window is shown, before that the one of another shown window of
// the program, else the title bar and border the style draws.
QMargins FrameMargins(const QWidget& window);

// Moves a top-level window so that its frame's top-left corner is at
// topLeft brought onto the screen, frame included.  A window not shown yet
// is checked again once its real frame is known.
void PlaceOnScreen(QWidget& window, QPoint topLeft);

}  // namespace platform
