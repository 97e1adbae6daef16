#include "platform/placement.h"

#include <QGuiApplication>
#include <QScreen>
#include <algorithm>
#include <climits>

namespace platform {

QPoint BringOnScreen(QPoint topLeft, QSize frame, const std::vector<QRect>& screens) {
  if (screens.empty()) return topLeft;
  const QRect window(topLeft, frame);
  for (const QRect& s : screens)
    if (s.contains(window)) return topLeft;
  // The screen nearest to the window's centre.
  const QPoint centre = window.center();
  const QRect* nearest = &screens.front();
  long long best = LLONG_MAX;
  for (const QRect& s : screens) {
    const long long dx = std::max({0, s.left() - centre.x(), centre.x() - s.right()});
    const long long dy = std::max({0, s.top() - centre.y(), centre.y() - s.bottom()});
    if (dx * dx + dy * dy < best) {
      best = dx * dx + dy * dy;
      nearest = &s;
    }
  }
  const QRect& s = *nearest;
  const int x = std::clamp(topLeft.x(), s.left(), std::max(s.left(), s.right() + 1 - frame.width()));
  const int y = std::clamp(topLeft.y(), s.top(), std::max(s.top(), s.bottom() + 1 - frame.height()));
  return {x, y};
}

QPoint BringOnScreen(QPoint topLeft, QSize frame) {
  std::vector<QRect> screens;
  for (QScreen* screen : QGuiApplication::screens()) screens.push_back(screen->availableGeometry());
  return BringOnScreen(topLeft, frame, screens);
}

}  // namespace platform
