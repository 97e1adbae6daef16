// Stored colour values ($00BBGGRR, system colours $80000000 + n) and QColor.
#pragma once

#include <QColor>

#include "platform/types.h"

namespace platform {

// Colour constants under their usual names.
constexpr TColor clBlack = 0x000000, clMaroon = 0x000080, clGreen = 0x008000, clOlive = 0x008080,
                 clNavy = 0x800000, clPurple = 0x800080, clTeal = 0x808000, clGray = 0x808080,
                 clSilver = 0xC0C0C0, clRed = 0x0000FF, clLime = 0x00FF00, clYellow = 0x00FFFF,
                 clBlue = 0xFF0000, clFuchsia = 0xFF00FF, clAqua = 0xFFFF00, clWhite = 0xFFFFFF;

// System colour n is stored as $80000000 + n, a negative 32-bit number.
constexpr TColor SystemColor(int n) {
  return static_cast<TColor>(static_cast<std::uint32_t>(0x80000000u) | static_cast<std::uint32_t>(n));
}
constexpr TColor clScrollBar = SystemColor(0), clBackground = SystemColor(1),
                 clActiveCaption = SystemColor(2), clInactiveCaption = SystemColor(3),
                 clMenu = SystemColor(4), clWindow = SystemColor(5), clWindowFrame = SystemColor(6),
                 clMenuText = SystemColor(7), clWindowText = SystemColor(8),
                 clCaptionText = SystemColor(9), clHighlight = SystemColor(13),
                 clHighlightText = SystemColor(14), clBtnFace = SystemColor(15),
                 clBtnShadow = SystemColor(16), clGrayText = SystemColor(17),
                 clBtnText = SystemColor(18), clBtnHighlight = SystemColor(20),
                 cl3DDkShadow = SystemColor(21), cl3DLight = SystemColor(22),
                 clInfoText = SystemColor(23), clInfoBk = SystemColor(24);

bool IsSystemColor(TColor colour);
// System colours come from the application's palette; an unknown system
// colour number gives black.
QColor ToQColor(TColor colour);
// $00BBGGRR of an RGB colour (alpha ignored).
TColor FromQColor(const QColor& colour);

}  // namespace platform
