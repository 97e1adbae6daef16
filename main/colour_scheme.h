// The user's colour scheme and the main window position, kept in the
// settings store under "Software\Tarvel", section "CONFIG".
#pragma once

#include <QString>
#include <array>
#include <cstdint>

#include "platform/colors.h"
#include "platform/settings_store.h"

namespace hbmain {

using platform::TColor;

// The scheme fields, in their stored order (FGrFClr belongs to a colour
// button that is always disabled: never read, never applied, stays 0).
struct ColourScheme {
  TColor BaseClr = 0x00BBFFFF;
  TColor TopBClr = 0x00A8A800;
  TColor TopFClr = 0x00FFFFFF;
  TColor PnlBClr = platform::clBtnFace;
  TColor PnlFClr = 0;
  TColor PayBClr = 0x00AEFFAE;
  TColor PayFClr = 0;
  TColor MnnBClr = 0x00A8A800;
  TColor MnnFClr = 0x00FFFFFF;
  TColor CalBClr = 0x00FFFFFF;
  TColor CalFClr = 0;
  TColor GrdBClr = platform::clWindow;
  TColor GrdFClr = 0;
  TColor FGrBClr = platform::cl3DLight;
  TColor FGrFClr = 0;
  TColor FixFClr = 0;
  TColor IptBClr = 0x00C0C0C0;
  TColor IptFClr = 0;
};

struct SchemeValue {
  const char* name;
  TColor defaultValue;
  TColor ColourScheme::*field;
};
// The 17 stored colours, BaseClr to IptFClr without FGrFClr.
const std::array<SchemeValue, 17>& SchemeValues();

inline constexpr std::int32_t kDefaultTop = 50;
inline constexpr std::int32_t kDefaultLeft = 50;
inline const QString kTopValue = QStringLiteral("Toppnt");
inline const QString kLeftValue = QStringLiteral("Lftpnt");

// A stored integer: its decimal text, "$" hex, or a text longer than two
// characters beginning with "0x"/"0X" read as hexadecimal; a missing value
// or any other text gives def.
std::int32_t ReadConfigInteger(const platform::RegIniFile& store, const QString& name, std::int32_t def);

// Reads the 17 colours into scheme, each with its default.
void ReadColourScheme(const platform::RegIniFile& store, ColourScheme& scheme);
// Writes the 17 defaults and stores them in scheme.
void RestoreDefaultScheme(platform::RegIniFile& store, ColourScheme& scheme);

// Re-applies the scheme of the main window to every window it reaches.
void ApplyColourScheme();

}  // namespace hbmain
