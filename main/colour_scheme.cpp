/*
 * Binds the stored name, the default and the ColourScheme field of each colour in one table, and
 * reads or resets a whole scheme by walking it. Reading fills the scheme from the settings store;
 * restoring writes the defaults to the store and then to the scheme. Neither repaints anything, so
 * ApplyColourScheme has to follow once the fields hold their new values.
 */
#include "main/colour_scheme.h"

#include "main/app_windows.h"
#include "main/main_window.h"
#include "main/report_launchers.h"
#include "platform/text.h"

namespace hbmain {

const std::array<SchemeValue, 17>& SchemeValues() {
  // The defaults are taken from ColourScheme's own member initialisers, so a default is changed
  // there and the table follows.
  static const ColourScheme d;
  static const std::array<SchemeValue, 17> values{{
      {"BaseClr", d.BaseClr, &ColourScheme::BaseClr},
      {"TopBClr", d.TopBClr, &ColourScheme::TopBClr},
      {"TopFClr", d.TopFClr, &ColourScheme::TopFClr},
      {"PnlBClr", d.PnlBClr, &ColourScheme::PnlBClr},
      {"PnlFClr", d.PnlFClr, &ColourScheme::PnlFClr},
      {"PayBClr", d.PayBClr, &ColourScheme::PayBClr},
      {"PayFClr", d.PayFClr, &ColourScheme::PayFClr},
      {"MnnBClr", d.MnnBClr, &ColourScheme::MnnBClr},
      {"MnnFClr", d.MnnFClr, &ColourScheme::MnnFClr},
      {"CalBClr", d.CalBClr, &ColourScheme::CalBClr},
      {"CalFClr", d.CalFClr, &ColourScheme::CalFClr},
      {"GrdBClr", d.GrdBClr, &ColourScheme::GrdBClr},
      {"GrdFClr", d.GrdFClr, &ColourScheme::GrdFClr},
      {"FGrBClr", d.FGrBClr, &ColourScheme::FGrBClr},
      {"FixFClr", d.FixFClr, &ColourScheme::FixFClr},
      {"IptBClr", d.IptBClr, &ColourScheme::IptBClr},
      {"IptFClr", d.IptFClr, &ColourScheme::IptFClr},
  }};
  return values;
}

std::int32_t ReadConfigInteger(const platform::RegIniFile& store, const QString& name, std::int32_t def) {
  return store.ReadInteger(platform::kConfigSection, name, def);
}

void ReadColourScheme(const platform::RegIniFile& store, ColourScheme& scheme) {
  // FGrFClr has no row in the table, so it keeps whatever the scheme held before.
  for (const SchemeValue& v : SchemeValues())
    scheme.*v.field = ReadConfigInteger(store, QString::fromLatin1(v.name), v.defaultValue);
}

void RestoreDefaultScheme(platform::RegIniFile& store, ColourScheme& scheme) {
  // The defaults are written out, not deleted from the store, so a later change to the built-in
  // defaults does not reach a user who has restored them.
  for (const SchemeValue& v : SchemeValues())
    store.WriteInteger(platform::kConfigSection, QString::fromLatin1(v.name), v.defaultValue);
  for (const SchemeValue& v : SchemeValues()) scheme.*v.field = v.defaultValue;
}

void ApplyColourScheme() {
  const AppWindows& w = Windows();
  // A window that does not exist gives a null pointer and is skipped.
  if (ColourSchemeWindow* colours = w.colourScheme.data()) colours->PaintPreview();
  if (MainWindow* main = w.Main()) main->TakeSchemeColours();
  // The key search and the history chart's title.  The card usage chart and
  // the history chart's grid keep the colours they took at start-up.
  Launch(ReportWindows().ApplyColourScheme);
  if (AutoDebitConfirmWindow* debits = w.autoDebitConfirm.data()) debits->TakeSchemeColours();
  // The memo set-up's calendar takes the scheme at its next showing.
  if (MemoSetupWindow* memos = w.memoSetup.data()) memos->TakeSchemeColours();
  if (MemoDisplayWindow* memo = w.memoDisplay.data()) memo->TakeSchemeColours();
}

}  // namespace hbmain
