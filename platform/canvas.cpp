/*
 * Records drawing calls and replays them on each repaint. Rectangle and LineTo store a command
 * with copies of the current brush and pen, so later colour changes leave earlier shapes alone.
 * paintEvent draws the list in order, later shapes over earlier ones, until Clear empties it.
 */
#include "platform/canvas.h"

#include <QEvent>
#include <QPainter>
#include <algorithm>

namespace platform {

namespace {

// Far outside any window, and safe for Qt's integer geometry.
constexpr int kCoordinateLimit = 1 << 20;
int Limit(int v) { return std::clamp(v, -kCoordinateLimit, kCoordinateLimit); }

QPen ToQPen(const Pen& pen) {
  if (pen.style == PenStyle::Clear) return QPen(Qt::NoPen);
  QPen q(ToQColor(pen.color));
  // Qt draws width 0 as a one-pixel line and does not accept negative widths.
  q.setWidth(std::max(pen.width, 0));
  q.setStyle(pen.style == PenStyle::Dot ? Qt::DotLine : Qt::SolidLine);
  q.setCapStyle(Qt::FlatCap);
  return q;
}

}  // namespace

Canvas::Canvas(QWidget* window) : QWidget(window) {
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setGeometry(window->rect());
  lower();
  // A child widget does not follow its parent's size, so the canvas watches the window for
  // resizes.
  window->installEventFilter(this);
}

bool Canvas::eventFilter(QObject* watched, QEvent* event) {
  if (watched == parentWidget() && event->type() == QEvent::Resize) setGeometry(parentWidget()->rect());
  return QWidget::eventFilter(watched, event);
}

void Canvas::Rectangle(int x1, int y1, int x2, int y2) {
  Add({CanvasCommand::Kind::Rectangle, x1, y1, x2, y2, brush_, pen_});
}

void Canvas::LineTo(int x, int y) {
  Add({CanvasCommand::Kind::Line, at_.x(), at_.y(), x, y, brush_, pen_});
  at_ = QPoint(x, y);
}

void Canvas::Clear() {
  commands_.clear();
  update();
}

void Canvas::Add(const CanvasCommand& command) {
  commands_.push_back(command);
  update();
}

void Canvas::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  for (const CanvasCommand& c : commands_) {
    painter.setPen(ToQPen(c.pen));
    if (c.kind == CanvasCommand::Kind::Line) {
      painter.drawLine(Limit(c.x1), Limit(c.y1), Limit(c.x2), Limit(c.y2));
      continue;
    }
    // The corners span the pixels from the left-top one up to, not
    // including, the right-bottom one.
    const int left = Limit(std::min(c.x1, c.x2)), right = Limit(std::max(c.x1, c.x2));
    const int top = Limit(std::min(c.y1, c.y2)), bottom = Limit(std::max(c.y1, c.y2));
    // Corners (5, 4) and (2, 2) give left 2, top 2 and a fill 3 pixels wide and 2 high; equal x or
    // y values draw nothing.
    if (right - left < 1 || bottom - top < 1) continue;
    painter.fillRect(QRect(left, top, right - left, bottom - top), ToQColor(c.brush));
    if (c.pen.style == PenStyle::Clear || c.pen.width < 1) continue;
    // A 1-pixel pen outlines the outermost pixels of the rectangle.
    painter.setBrush(Qt::NoBrush);
    // A one-pixel outline covers one pixel more than the QRect's width and height, hence the minus
    // 1.
    painter.drawRect(QRect(left, top, right - left - 1, bottom - top - 1));
  }
}

}  // namespace platform
