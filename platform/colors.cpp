/*
 * Converts between stored colour numbers and QColor. The sign of the number picks the path:
 * non-negative values are split into bytes, negative ones are looked up in the application palette
 * at the time of the call. A converted system colour therefore does not follow a later palette
 * change, and converting it back gives a plain RGB number, not its system number.
 */
#include "platform/colors.h"

#include <QApplication>
#include <QPalette>

namespace platform {

bool IsSystemColor(TColor colour) { return colour < 0; }

QColor ToQColor(TColor colour) {
  if (!IsSystemColor(colour)) {
    // Red is the low byte: $000080FF gives red 255, green 128, blue 0. Bits above the third byte
    // are ignored.
    const auto v = static_cast<std::uint32_t>(colour);
    return QColor(static_cast<int>(v & 0xFF), static_cast<int>((v >> 8) & 0xFF),
                  static_cast<int>((v >> 16) & 0xFF));
  }
  const QPalette p = QApplication::palette();
  // Clearing the top bit leaves the system colour's number: $8000000F becomes 15, the button face.
  switch (static_cast<std::uint32_t>(colour) & 0x7FFFFFFFu) {
    case 0: return p.color(QPalette::Button);            // scroll bar
    case 1: return p.color(QPalette::Window);            // desktop
    case 2: return p.color(QPalette::Active, QPalette::Highlight);
    case 3: return p.color(QPalette::Inactive, QPalette::Highlight);
    case 4: return p.color(QPalette::Window);            // menu
    case 5: return p.color(QPalette::Base);              // window
    case 6: return p.color(QPalette::Shadow);            // window frame
    case 7: return p.color(QPalette::WindowText);        // menu text
    case 8: return p.color(QPalette::Text);              // window text
    case 9: return p.color(QPalette::HighlightedText);   // caption text
    case 10:
    case 11: return p.color(QPalette::Window);           // borders
    case 12: return p.color(QPalette::Dark);             // app workspace
    case 13: return p.color(QPalette::Highlight);
    case 14: return p.color(QPalette::HighlightedText);
    case 15: return p.color(QPalette::Button);           // button face
    case 16: return p.color(QPalette::Mid);              // button shadow
    case 17: return p.color(QPalette::Disabled, QPalette::Text);
    case 18: return p.color(QPalette::ButtonText);
    case 19: return p.color(QPalette::Inactive, QPalette::HighlightedText);
    case 20: return p.color(QPalette::Light);            // button highlight
    case 21: return p.color(QPalette::Shadow);           // 3-D dark shadow
    case 22: return p.color(QPalette::Midlight);         // 3-D light
    case 23: return p.color(QPalette::ToolTipText);
    case 24: return p.color(QPalette::ToolTipBase);
    default: return QColor(0, 0, 0);
  }
}

TColor FromQColor(const QColor& colour) {
  // The result lies between 0 and $00FFFFFF, so IsSystemColor is false for it.
  const QColor rgb = colour.toRgb();
  return static_cast<TColor>(static_cast<std::uint32_t>(rgb.red()) |
                             (static_cast<std::uint32_t>(rgb.green()) << 8) |
                             (static_cast<std::uint32_t>(rgb.blue()) << 16));
}

}  // namespace platform
