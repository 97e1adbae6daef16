// The programs' icons: one drawing, given as an SVG for the icon theme, as
// PNGs of any size, and as the window icon of the running program.
#pragma once

#include <QIcon>
#include <QImage>
#include <QString>

namespace platform {

enum class AppIcon { AccountBook, Settings };

// The name in the icon theme ("dozav-hbmain", "dozav-hbsetup").
QString AppIconName(AppIcon icon);
QImage DrawAppIcon(AppIcon icon, int size);
QString AppIconSvg(AppIcon icon);
QIcon MakeAppIcon(AppIcon icon);
// Sets the icon of every window of the program, and the name of its desktop entry.
void SetProgramIcon(AppIcon icon);

}  // namespace platform
