// The style's standard icons, read when they are first drawn.
#pragma once

#include <QIcon>
#include <functional>

namespace platform {

// An icon made by `make` when it is first drawn or measured.
QIcon LazyIcon(std::function<QIcon()> make);

// Wraps the application's style so that its standard icons (button glyphs,
// the calendar's arrows, message box symbols) are looked up in the icon theme
// and decoded from their image files only when first drawn or measured.  A
// window made at start-up and shown later, or never, does not wait for them.
// Call once, after the Qt application exists.
void InstallLazyStandardIcons();

}  // namespace platform
