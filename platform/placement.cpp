/*
 * Keeps windows within the screens' available areas. PlaceOnScreen adds the expected frame to the
 * window's size, lets BringOnScreen pick the corner and moves the window there. While the window
 * is hidden the frame may be only an estimate, so a FrameCheck child waits for the first expose
 * and corrects the place once with the real frame.
 */
#include "platform/placement.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QStyle>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <climits>
#include <cstdint>

namespace platform {
namespace {

// Window and screen edges in 64 bits: a stored position may be any int.
struct Box {
  std::int64_t left, top, right, bottom;  // right and bottom exclusive
};

// QRect::right() is x + width - 1, so the width is added here instead: a screen at 0 with width
// 1920 gets right = 1920.
Box BoxOf(const QRect& r) { return {r.x(), r.y(), std::int64_t{r.x()} + r.width(), std::int64_t{r.y()} + r.height()}; }

int ToInt(std::int64_t v) { return static_cast<int>(std::clamp<std::int64_t>(v, INT_MIN, INT_MAX)); }

// Checks a window's place again when it is first exposed, when the real
// frame is known.
class FrameCheck : public QObject {
 public:
  explicit FrameCheck(QWidget& window) : QObject(&window), window_(&window) {
    setObjectName(Name());
    window.installEventFilter(this);
  }
  static QString Name() { return QStringLiteral("platform-frame-check"); }

  bool eventFilter(QObject* watched, QEvent* event) override {
    // Expose events go to the QWindow, which may not exist until the widget is shown, so the
    // filter is attached to it at Show.
    if (watched == window_ && event->type() == QEvent::Show && window_->windowHandle()) {
      window_->windowHandle()->installEventFilter(this);
    } else if (window_ && watched == window_->windowHandle() && event->type() == QEvent::Expose) {
      QWidget* window = window_;
      const QRect frame = window->frameGeometry();
      const QPoint at = BringOnScreen(frame.topLeft(), frame.size());
      if (at != frame.topLeft()) window->move(at);
      // Uses deleteLater() because this object's own eventFilter is still running; removing both
      // filters keeps a second expose from repeating the check.
      deleteLater();
      window->removeEventFilter(this);
      window->windowHandle()->removeEventFilter(this);
    }
    return false;
  }

 private:
  QPointer<QWidget> window_;
};

}  // namespace

QPoint BringOnScreen(QPoint topLeft, QSize frame, const std::vector<QRect>& screens) {
  if (screens.empty()) return topLeft;
  const std::int64_t w = std::max(0, frame.width()), h = std::max(0, frame.height());
  const Box window{topLeft.x(), topLeft.y(), std::int64_t{topLeft.x()} + w, std::int64_t{topLeft.y()} + h};
  for (const QRect& r : screens) {
    const Box s = BoxOf(r);
    if (window.left >= s.left && window.top >= s.top && window.right <= s.right && window.bottom <= s.bottom)
      return topLeft;
  }
  // The screen nearest to the window's centre.
  const std::int64_t cx = window.left + w / 2, cy = window.top + h / 2;
  const QRect* nearest = &screens.front();
  std::int64_t best = INT64_MAX;
  for (const QRect& r : screens) {
    const Box s = BoxOf(r);
    // Distance from the centre to the screen, 0 when inside: with a centre at 2000 and a screen
    // from 0 to 1920, dx = 2000 - 1919 = 81. On a tie the earlier screen stays.
    const std::int64_t dx = std::max({std::int64_t{0}, s.left - cx, cx - (s.right - 1)});
    const std::int64_t dy = std::max({std::int64_t{0}, s.top - cy, cy - (s.bottom - 1)});
    // Distances stay below 2^33, so their squares fit.
    if (dx * dx + dy * dy < best) {
      best = dx * dx + dy * dy;
      nearest = &r;
    }
  }
  const Box s = BoxOf(*nearest);
  // A frame 400 wide at 1800 on a screen from 0 to 1920 moves to 1920 - 400 = 1520. For a frame
  // wider than the screen, the inner max keeps the limits in the order std::clamp needs, and x
  // becomes s.left.
  const std::int64_t x = std::clamp(window.left, s.left, std::max(s.left, s.right - w));
  const std::int64_t y = std::clamp(window.top, s.top, std::max(s.top, s.bottom - h));
  return {ToInt(x), ToInt(y)};
}

QPoint BringOnScreen(QPoint topLeft, QSize frame) {
  std::vector<QRect> screens;
  for (QScreen* screen : QGuiApplication::screens()) screens.push_back(screen->availableGeometry());
  return BringOnScreen(topLeft, frame, screens);
}

QMargins FrameMargins(const QWidget& window) {
  if (window.isVisible() && window.windowHandle()) return window.windowHandle()->frameMargins();
  if (window.windowFlags().testFlag(Qt::FramelessWindowHint)) return {};
  for (QWidget* other : QApplication::topLevelWidgets()) {
    if (other == &window || !other->isVisible() || !other->windowHandle()) continue;
    if (other->windowFlags().testFlag(Qt::FramelessWindowHint)) continue;
    const QMargins m = other->windowHandle()->frameMargins();
    if (!m.isNull()) return m;
  }
  const QStyle* style = window.style();
  const int border = std::max(1, style->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, &window));
  const int title = style->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &window);
  return {border, title + border, border, border};
}

void PlaceOnScreen(QWidget& window, QPoint topLeft) {
  const QSize frame = window.size().grownBy(FrameMargins(window));
  window.move(BringOnScreen(topLeft, frame));
  // The object name finds a check already waiting, so placing a hidden window twice does not leave
  // two of them.
  if (!window.isVisible() && !window.findChild<QObject*>(FrameCheck::Name(), Qt::FindDirectChildrenOnly))
    new FrameCheck(window);
}

}  // namespace platform
