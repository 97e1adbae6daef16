// Drawing on a window's client area: brush and pen colour, pen style and
// width, rectangles and lines at pixel positions.  The canvas lies under the
// window's controls and keeps what was drawn, so the picture survives being
// covered and repainted.  What was drawn can be read back (tests).
#pragma once

#include <QPoint>
#include <QWidget>
#include <vector>

#include "platform/colors.h"

namespace platform {

enum class PenStyle { Solid, Dot, Clear };

struct Pen {
  TColor color = clBlack;
  PenStyle style = PenStyle::Solid;
  int width = 1;
  friend bool operator==(const Pen&, const Pen&) = default;
};

// One drawing call as it was made.
struct CanvasCommand {
  enum class Kind { Rectangle, Line };
  Kind kind = Kind::Line;
  // Rectangle: left-top and right-bottom corners (right and bottom excluded);
  // Line: from (x1, y1) to (x2, y2).
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  TColor brush = clWhite;
  Pen pen;
  friend bool operator==(const CanvasCommand&, const CanvasCommand&) = default;
};

class Canvas : public QWidget {
 public:
  // Covers the client area of window, under its other controls.
  explicit Canvas(QWidget* window);

  void SetBrushColor(TColor colour) { brush_ = colour; }
  void SetPenColor(TColor colour) { pen_.color = colour; }
  void SetPenStyle(PenStyle style) { pen_.style = style; }
  void SetPenWidth(int width) { pen_.width = width; }
  TColor BrushColor() const { return brush_; }
  const Pen& CurrentPen() const { return pen_; }

  // Filled with the brush and outlined with the pen, from (x1, y1) to
  // (x2, y2); the corners may come in any order.
  void Rectangle(int x1, int y1, int x2, int y2);
  void MoveTo(int x, int y) { at_ = QPoint(x, y); }
  // A line from the pen position to (x, y), which becomes the pen position.
  void LineTo(int x, int y);
  void Line(int x1, int y1, int x2, int y2) {
    MoveTo(x1, y1);
    LineTo(x2, y2);
  }

  const std::vector<CanvasCommand>& Commands() const { return commands_; }
  void Clear();

 protected:
  void paintEvent(QPaintEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Add(const CanvasCommand& command);

  TColor brush_ = clWhite;
  Pen pen_;
  QPoint at_;
  std::vector<CanvasCommand> commands_;
};

}  // namespace platform
