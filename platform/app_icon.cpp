/*
 * Draws the two program icons from one list of vector shapes. Drawing builds that list on a 64 by
 * 64 canvas, and both DrawAppIcon, which paints it at a requested size, and AppIconSvg, which
 * writes it as SVG text, walk it in the same order. A new shape kind therefore needs a case in
 * both switches, or the two outputs will differ. SetProgramIcon gives the painted sizes and the
 * icon's name to Qt.
 */
#include "platform/app_icon.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QTextStream>

#include <cmath>
#include <numbers>
#include <vector>

namespace platform {

namespace {

// Shapes on a 64 × 64 canvas, drawn in order.
struct Shape {
  enum Kind { RoundRect, Rect, Lines, Polygon, Circle } kind;
  std::vector<QPointF> points;  // RoundRect/Rect: two corners; Circle: centre and (radius, 0)
  QColor fill;                  // invalid: none
  QColor stroke;                // invalid: none
  double width = 0;
  // Corner radius of a RoundRect. A Circle keeps its radius in the second point instead.
  double radius = 0;
};

// Four points make one tooth: two on the outer radius, then two on the inner one. With 8 teeth
// that is 32 points, 11.25 degrees apart.
QPolygonF Gear(QPointF centre, double outer, double inner, int teeth) {
  QPolygonF points;
  const int steps = teeth * 4;
  for (int i = 0; i < steps; ++i) {
    const double angle = 2 * std::numbers::pi * i / steps;
    const double r = (i % 4 < 2) ? outer : inner;
    points << QPointF(centre.x() + r * std::cos(angle), centre.y() + r * std::sin(angle));
  }
  return points;
}

std::vector<Shape> Drawing(AppIcon icon) {
  const bool book = icon == AppIcon::AccountBook;
  const QColor cover = book ? QColor(0x2e, 0x7d, 0x5b) : QColor(0x3b, 0x5b, 0x9a);
  const QColor spine = cover.darker(140);
  const QColor rule(0xc9, 0xc2, 0xa8);
  // Later shapes cover earlier ones: the page starts at x 15, so of the spine, 8 to 20 wide, a
  // strip from 8 to 15 stays visible beside it.
  std::vector<Shape> shapes = {
      {Shape::RoundRect, {{8, 5}, {57, 59}}, cover, {}, 0, 5},
      {Shape::RoundRect, {{8, 5}, {20, 59}}, spine, {}, 0, 5},
      {Shape::Rect, {{15, 9}, {53, 55}}, QColor(0xfd, 0xfb, 0xf3), {}, 0, 0},
  };
  for (double y : {19.0, 27.0, 35.0, 43.0, 51.0})
    shapes.push_back({Shape::Lines, {{19, y}, {49, y}}, {}, rule, 1.5, 0});
  if (book) {
    const QColor yen(0xc0, 0x39, 0x2b);
    // The yen sign is four strokes: the V-shaped arms, the stem from their meeting point, and two
    // slightly thinner crossbars.
    shapes.push_back({Shape::Lines, {{24, 15}, {34, 29}, {44, 15}}, {}, yen, 4.5, 0});
    shapes.push_back({Shape::Lines, {{34, 29}, {34, 50}}, {}, yen, 4.5, 0});
    shapes.push_back({Shape::Lines, {{25, 33}, {43, 33}}, {}, yen, 3.5, 0});
    shapes.push_back({Shape::Lines, {{25, 41}, {43, 41}}, {}, yen, 3.5, 0});
  } else {
    // Centred at x 42 with an outer radius of 15, the gear reaches x 57, the right edge of the
    // cover.
    const QPolygonF gear = Gear({42, 43}, 15, 11, 8);
    shapes.push_back({Shape::Polygon, std::vector<QPointF>(gear.begin(), gear.end()), QColor(0x55, 0x5d, 0x6b),
                      QColor(0x33, 0x38, 0x40), 1.5, 0});
    // The hub is not a real hole but a disc in the page colour, so it has to change together with
    // the page.
    shapes.push_back({Shape::Circle, {{42, 43}, {5, 0}}, QColor(0xfd, 0xfb, 0xf3), {}, 0, 0});
  }
  return shapes;
}

// An invalid colour becomes "none", the SVG word for no paint, matching the NoBrush and NoPen of
// the painter.
QString Colour(const QColor& c) { return c.isValid() ? c.name() : QStringLiteral("none"); }

}  // namespace

QString AppIconName(AppIcon icon) {
  return icon == AppIcon::AccountBook ? QStringLiteral("dozav-hbmain") : QStringLiteral("dozav-hbsetup");
}

QImage DrawAppIcon(AppIcon icon, int size) {
  QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
  // A new QImage holds undefined pixels, and the area outside the cover is never painted, so it
  // must be cleared first.
  image.fill(Qt::transparent);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  // Shapes keep their canvas coordinates and the pen widths scale too: at size 16 the factor is
  // 0.25, and a 4.5 stroke becomes 1.125 pixels.
  painter.scale(size / 64.0, size / 64.0);
  for (const Shape& s : Drawing(icon)) {
    painter.setBrush(s.fill.isValid() ? QBrush(s.fill) : Qt::NoBrush);
    if (s.stroke.isValid()) {
      QPen pen(s.stroke, s.width);
      pen.setCapStyle(Qt::RoundCap);
      pen.setJoinStyle(Qt::RoundJoin);
      painter.setPen(pen);
    } else {
      // The pen carries over from shape to shape, so without this a filled shape would get the
      // outline of the one before.
      painter.setPen(Qt::NoPen);
    }
    switch (s.kind) {
      case Shape::RoundRect:
        painter.drawRoundedRect(QRectF(s.points[0], s.points[1]), s.radius, s.radius);
        break;
      case Shape::Rect:
        painter.drawRect(QRectF(s.points[0], s.points[1]));
        break;
      case Shape::Lines:
        painter.drawPolyline(s.points.data(), static_cast<int>(s.points.size()));
        break;
      case Shape::Polygon:
        painter.drawPolygon(s.points.data(), static_cast<int>(s.points.size()));
        break;
      case Shape::Circle:
        painter.drawEllipse(s.points[0], s.points[1].x(), s.points[1].x());
        break;
    }
  }
  return image;
}

QString AppIconSvg(AppIcon icon) {
  QString svg;
  QTextStream out(&svg);
  out << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"64\" height=\"64\" viewBox=\"0 0 64 64\">\n";
  for (const Shape& s : Drawing(icon)) {
    const QString paint = QStringLiteral(" fill=\"%1\" stroke=\"%2\" stroke-width=\"%3\"")
                              .arg(Colour(s.fill), Colour(s.stroke))
                              .arg(s.width);
    // Builds the SVG point list, for example "24,15 34,29 44,15" for the arms of the yen sign.
    QString points;
    for (const QPointF& p : s.points) points += QStringLiteral("%1,%2 ").arg(p.x()).arg(p.y());
    points = points.trimmed();
    switch (s.kind) {
      case Shape::RoundRect:
      // Plain rectangles can share this branch because their radius is 0, which gives square
      // corners.
      case Shape::Rect: {
        const QRectF r(s.points[0], s.points[1]);
        out << "  <rect x=\"" << r.x() << "\" y=\"" << r.y() << "\" width=\"" << r.width() << "\" height=\""
            << r.height() << "\" rx=\"" << s.radius << "\"" << paint << "/>\n";
        break;
      }
      case Shape::Lines:
        out << "  <polyline points=\"" << points << "\"" << paint
            << " stroke-linecap=\"round\" stroke-linejoin=\"round\"/>\n";
        break;
      case Shape::Polygon:
        out << "  <polygon points=\"" << points << "\"" << paint << " stroke-linejoin=\"round\"/>\n";
        break;
      case Shape::Circle:
        out << "  <circle cx=\"" << s.points[0].x() << "\" cy=\"" << s.points[0].y() << "\" r=\""
            << s.points[1].x() << "\"" << paint << "/>\n";
        break;
    }
  }
  out << "</svg>\n";
  return svg;
}

QIcon MakeAppIcon(AppIcon icon) {
  QIcon result;
  // Every size is painted afresh from the shapes rather than shrunk from one bitmap, which keeps
  // the edges sharper.
  for (int size : {16, 24, 32, 48, 64}) result.addPixmap(QPixmap::fromImage(DrawAppIcon(icon, size)));
  return result;
}

// Needs a running QGuiApplication, since MakeAppIcon creates pixmaps. The desktop file name lets a
// Linux desktop match the windows to an installed entry, so it must equal that entry's name
// without the suffix.
void SetProgramIcon(AppIcon icon) {
  QGuiApplication::setWindowIcon(MakeAppIcon(icon));
  QGuiApplication::setDesktopFileName(AppIconName(icon));
}

}  // namespace platform
