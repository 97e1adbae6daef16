// The style's standard icons, read when they are first drawn.
#pragma once

namespace platform {

// Wraps the application's style so that its standard icons (button glyphs,
// the calendar's arrows, message box symbols) are looked up in the icon theme
// and decoded from their image files only when first drawn or measured.  A
// window made at start-up and shown later, or never, does not wait for them.
// Call once, after the Qt application exists.
void InstallLazyStandardIcons();

}  // namespace platform
