// The memo lamp glyphs "LmOn.BMP" and "LmOf.BMP": looked for in the current
// folder first, then beside the program; a drawn lamp stands in when neither
// has the file, so a missing bitmap never stops the window.
#pragma once

#include <QPixmap>
#include <QString>

namespace hbmain {

inline const QString kLampOnFile = QStringLiteral("LmOn.BMP");
inline const QString kLampOffFile = QStringLiteral("LmOf.BMP");

// The path the lamp is loaded from, or empty when it is drawn.
QString FindLampFile(const QString& fileName);
// The glyph, its corner colour transparent.
QPixmap LampGlyph(bool lit);

}  // namespace hbmain
