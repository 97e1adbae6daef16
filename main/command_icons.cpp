/*
 * Gives each command an icon, either the desktop theme's or one painted with QPainter.
 * MakeCommandIcon asks ThemeIconName for a name and uses it only if the current theme has that
 * icon; otherwise DrawnCommandIcon runs the same drawing at five sizes. The drawings share one 16
 * x 16 coordinate grid and leave the scaling to the painter. Nothing is cached, and the pixmaps
 * need a running GUI application.
 */
#include "main/command_icons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <cmath>
#include <numbers>

namespace hbmain {

namespace {

// Drawn on a 16 x 16 grid, scaled to the pixmap.
void Draw(QPainter& p, CommandIcon icon) {
  const QColor ink(0x30, 0x30, 0x30);
  // Widths are in grid units and grow with the icon: 1.2 is 1.2 pixels at size 16 and 3.6 at size
  // 48. Pen and brush stay set until replaced, so the order of the calls within a case matters.
  p.setPen(QPen(ink, 1.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  switch (icon) {
    case CommandIcon::Settings: {  // a gear
      p.setBrush(QColor(0x90, 0x90, 0x98));
      QPainterPath gear;
      for (int i = 0; i < 16; ++i) {
        // Sixteen points, 22.5 degrees apart, alternate between radius 7.2 and 5.4 and so form
        // eight teeth. Point 0 lies at (15.2, 8) and point 4 at (8, 15.2), since y grows
        // downwards.
        const double a = i * std::numbers::pi / 8;
        const double r = (i % 2 == 0) ? 7.2 : 5.4;
        const QPointF pt(8 + r * std::cos(a), 8 + r * std::sin(a));
        if (i == 0) gear.moveTo(pt); else gear.lineTo(pt);
      }
      gear.closeSubpath();
      // A path fills by the odd-even rule unless told otherwise, so this inner circle becomes a
      // hole that shows the background.
      gear.addEllipse(QPointF(8, 8), 2.2, 2.2);
      p.drawPath(gear);
      break;
    }
    case CommandIcon::Details: {  // a sheet of rows and columns
      p.setBrush(Qt::white);
      p.drawRect(QRectF(1.5, 2.5, 13, 11));
      // The band ends at y 5.5, where the column lines below begin, so they do not cut through the
      // heading.
      p.fillRect(QRectF(2, 3, 12, 2.5), QColor(0x4A, 0x86, 0xC8));
      p.setPen(QPen(ink, 0.8));
      for (double y : {8.0, 10.5}) p.drawLine(QPointF(1.5, y), QPointF(14.5, y));
      p.drawLine(QPointF(6, 5.5), QPointF(6, 13.5));
      p.drawLine(QPointF(10.5, 5.5), QPointF(10.5, 13.5));
      break;
    }
    case CommandIcon::Search: {  // a magnifying glass
      p.setBrush(QColor(0xD8, 0xEC, 0xFF));
      p.drawEllipse(QPointF(6.5, 6.5), 4.5, 4.5);
      p.setPen(QPen(QColor(0x70, 0x48, 0x20), 2.4, Qt::SolidLine, Qt::RoundCap));
      // The rim at 45 degrees is at 6.5 + 4.5 x 0.707, about 9.7, so a handle starting at 10
      // touches the lens.
      p.drawLine(QPointF(10, 10), QPointF(14.5, 14.5));
      break;
    }
    case CommandIcon::Budget: {  // a pie: the part of the budget spent
      p.setBrush(QColor(0xAE, 0xFF, 0xAE));
      p.drawEllipse(QRectF(1.5, 1.5, 13, 13));
      p.setBrush(QColor(0xE0, 0x50, 0x40));
      // Qt counts pie angles in sixteenths of a degree, anticlockwise from three o'clock: this
      // slice starts at twelve and sweeps 130 degrees to the left.
      p.drawPie(QRectF(1.5, 1.5, 13, 13), 90 * 16, 130 * 16);
      break;
    }
    case CommandIcon::History: {  // three months side by side
      p.setPen(QPen(ink, 0.8));
      const QColor bars[] = {QColor(0x1F, 0x77, 0xB4), QColor(0xD6, 0x27, 0x28), QColor(0x2C, 0xA0, 0x2C)};
      const double heights[] = {7, 11, 9};
      for (int i = 0; i < 3; ++i) {
        p.setBrush(bars[i]);
        // A rectangle is placed by its top edge, so the height is taken from the base line at
        // 14.5. The second bar has x 2 + 4.3 = 6.3 and top 14.5 - 11 = 3.5.
        p.drawRect(QRectF(2 + i * 4.3, 14.5 - heights[i], 3.3, heights[i]));
      }
      p.setPen(QPen(ink, 1.2));
      p.drawLine(QPointF(1, 14.5), QPointF(15, 14.5));
      break;
    }
    case CommandIcon::Savings: {  // a coin beside a remaining budget going down
      p.setPen(QPen(QColor(0x20, 0x80, 0x30), 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
      p.drawPolyline(QPolygonF({QPointF(1.5, 2.5), QPointF(4.5, 5), QPointF(7, 5.5), QPointF(9.5, 9)}));
      p.setPen(QPen(QColor(0x8A, 0x60, 0x00), 1));
      p.setBrush(QColor(0xFF, 0xC8, 0x30));
      // Painted after the line, whose end at (9.5, 9) disappears behind the coin.
      p.drawEllipse(QPointF(10.5, 10.5), 4.5, 4.5);
      QFont f = p.font();
      // The painter's scale applies to the font too, so 7 is in grid units and becomes 21 pixels
      // on the 48 pixmap.
      f.setPixelSize(7);
      f.setBold(true);
      p.setFont(f);
      p.setPen(QColor(0x70, 0x48, 0x00));
      // U+00A5 is the yen sign; the rectangle is the coin's bounding box, 10.5 - 4.5 = 6 to 15,
      // which centres it.
      p.drawText(QRectF(6, 6, 9, 9), Qt::AlignCenter, QString(QChar(0xA5)));
      break;
    }
    case CommandIcon::Card: {  // a credit card
      p.setBrush(QColor(0x3A, 0x6E, 0xC0));
      p.drawRoundedRect(QRectF(1, 3.5, 14, 9.5), 1.5, 1.5);
      p.fillRect(QRectF(1.6, 5.5, 12.8, 2), QColor(0x20, 0x20, 0x20));
      p.fillRect(QRectF(3, 9.5, 3.5, 2), QColor(0xF0, 0xD0, 0x60));
      break;
    }
    case CommandIcon::YearlyTrend: {  // a line over the months of a year
      p.setBrush(Qt::white);
      p.drawRect(QRectF(1.5, 1.5, 13, 13));
      p.fillRect(QRectF(2, 2, 12, 3), QColor(0xD6, 0x27, 0x28));
      p.setPen(QPen(QColor(0x1F, 0x77, 0xB4), 1.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
      // Smaller y is higher up, so going from 12.5 to 6.5 reads as a rise.
      p.drawPolyline(QPolygonF({QPointF(3, 12.5), QPointF(6, 9), QPointF(9, 10.5), QPointF(13, 6.5)}));
      break;
    }
    case CommandIcon::Memo: {  // a note and a pencil
      p.setBrush(QColor(0xFF, 0xF4, 0x9C));
      p.drawRect(QRectF(2, 1.5, 10, 13));
      p.setPen(QPen(ink, 0.8));
      for (double y : {5.0, 7.5, 10.0}) p.drawLine(QPointF(3.5, y), QPointF(10.5, y));
      p.setPen(QPen(QColor(0xC0, 0x70, 0x10), 2.2, Qt::SolidLine, Qt::FlatCap));
      p.drawLine(QPointF(14.5, 5), QPointF(9, 13));
      break;
    }
    case CommandIcon::Colours: {  // a painter's palette
      p.setBrush(QColor(0xE8, 0xD0, 0xA8));
      p.drawEllipse(QRectF(1, 2, 14, 12));
      const QColor dabs[] = {QColor(0xE0, 0x30, 0x30), QColor(0x30, 0x90, 0xE0), QColor(0x40, 0xB0, 0x40),
                             QColor(0xF0, 0xC0, 0x20)};
      const QPointF at[] = {QPointF(5, 6), QPointF(8.5, 4.8), QPointF(11.5, 7), QPointF(10.5, 10.5)};
      p.setPen(Qt::NoPen);
      for (int i = 0; i < 4; ++i) {
        p.setBrush(dabs[i]);
        p.drawEllipse(at[i], 1.6, 1.6);
      }
      p.setBrush(Qt::white);
      // Painted white, not cut out like the gear's hole, so it stays white on any background.
      p.drawEllipse(QPointF(5.5, 10.5), 1.5, 1.5);
      break;
    }
    case CommandIcon::Help: {  // a question mark in a blue circle
      p.setPen(Qt::NoPen);
      p.setBrush(QColor(0x2A, 0x6E, 0xD0));
      p.drawEllipse(QRectF(1, 1, 14, 14));
      QFont f = p.font();
      f.setPixelSize(12);
      f.setBold(true);
      p.setFont(f);
      // Text is drawn with the pen, which was switched off for the disc and has to be set again.
      p.setPen(Qt::white);
      p.drawText(QRectF(1, 1, 14, 14), Qt::AlignCenter, QStringLiteral("?"));
      break;
    }
    case CommandIcon::Close: {  // a door with an arrow leaving it
      p.setBrush(QColor(0xB0, 0x80, 0x50));
      p.drawRect(QRectF(2, 1.5, 7, 13));
      p.setPen(QPen(QColor(0x20, 0x80, 0x30), 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
      p.drawLine(QPointF(8, 8), QPointF(14.5, 8));
      p.drawPolyline(QPolygonF({QPointF(12, 5.5), QPointF(14.5, 8), QPointF(12, 10.5)}));
      break;
    }
  }
}

}  // namespace

// These are standard freedesktop icon names. An empty result sends MakeCommandIcon straight to the
// drawing.
QString ThemeIconName(CommandIcon icon) {
  switch (icon) {
    case CommandIcon::Settings: return QStringLiteral("preferences-system");
    case CommandIcon::Details: return QStringLiteral("x-office-spreadsheet");
    case CommandIcon::Search: return QStringLiteral("edit-find");
    case CommandIcon::YearlyTrend: return QStringLiteral("x-office-calendar");
    case CommandIcon::Memo: return QStringLiteral("accessories-text-editor");
    case CommandIcon::Colours: return QStringLiteral("preferences-desktop-theme");
    case CommandIcon::Help: return QStringLiteral("help-browser");
    case CommandIcon::Close: return QStringLiteral("application-exit");
    // Themes name no budget, monthly comparison, savings or card.
    case CommandIcon::Budget:
    case CommandIcon::History:
    case CommandIcon::Savings:
    case CommandIcon::Card: break;
  }
  return {};
}

QIcon DrawnCommandIcon(CommandIcon icon) {
  QIcon drawn;
  for (int size : {16, 20, 24, 32, 48}) {
    QPixmap pixmap(size, size);
    // A new pixmap has undefined contents, so it is cleared before painting.
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    // One grid unit is now size / 16 pixels: at 24 it is 1.5, and the centre (8, 8) falls on pixel
    // (12, 12).
    p.scale(size / 16.0, size / 16.0);
    Draw(p, icon);
    // Painting must be finished before the pixmap is handed to the icon.
    p.end();
    drawn.addPixmap(pixmap);
  }
  return drawn;
}

QIcon MakeCommandIcon(CommandIcon icon) {
  const QString name = ThemeIconName(icon);
  if (!name.isEmpty() && QIcon::hasThemeIcon(name)) return QIcon::fromTheme(name);
  return DrawnCommandIcon(icon);
}

}  // namespace hbmain
