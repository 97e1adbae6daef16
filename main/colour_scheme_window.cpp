/*
 * Lets the user change one scheme colour at a time or restore all the defaults, beside a miniature
 * of the main window painted in the current scheme. Each colour button hands ChooseColour a
 * pointer to the scheme field it stands for; a confirmed colour goes to the settings store, then
 * into the main window's scheme, and ApplyColourScheme spreads it. Button11Click takes the same
 * route with the defaults. The window holds no scheme of its own: the main window's copy is the
 * shared state, and PaintPreview reads it afresh on each call.
 */
#include "main/colour_scheme_window.h"

#include "main/app_windows.h"
#include "platform/dialogs.h"
#include "platform/make_controls.h"
#include "platform/settings_store.h"

namespace hbmain {

namespace {

constexpr int kPreviewFontSize = 8;

void Paint(platform::Panel* panel, TColor colour, TColor fontColour) {
  panel->SetColor(colour);
  panel->SetFontColor(fontColour);
}

// The scheme every window paints from; defaults before the main window exists.
const ColourScheme& CurrentScheme() {
  // Static because a reference to it is returned; an ordinary local would be gone by the time the
  // caller reads it.
  static const ColourScheme defaults;
  if (const MainWindow* main = Windows().Main()) return main->Colours();
  return defaults;
}

// Finds the settings name of a field by comparing member pointers with the table of stored
// colours. FGrFClr is not in that table and gives nullptr.
const char* ValueName(TColor ColourScheme::*field) {
  for (const SchemeValue& v : SchemeValues())
    if (v.field == field) return v.name;
  return nullptr;
}

}  // namespace

// Lays out the buttons on the left and the miniature on the right at fixed coordinates and
// connects the clicks. Scheme colours are not set here; they come from PaintPreview.
ColourSchemeWindow::ColourSchemeWindow(QWidget* owner) : platform::Form(owner) {
  SetCaption(QStringLiteral("表示色の変更"));
  SetBorderStyle(platform::BorderStyle::Single);
  SetPosition(platform::FormPosition::ScreenCenter);
  SetClientSize(540, 392);
  Panel1 = platform::MakePanel(this, QString(), 0, 0, 540, 392);
  Panel2 = platform::MakePanel(Panel1, QStringLiteral("表示色の変更"), 8, 8, 524, 30);
  Panel2->SetBold(true);

  Panel20 = platform::MakePanel(Panel1, QStringLiteral("背景色"), 8, 46, 120, 22);
  Panel21 = platform::MakePanel(Panel1, QStringLiteral("フォント"), 132, 46, 120, 22);
  // Rows are 30 apart and buttons 26 high, which leaves a gap of 4. The last one, row(8), starts
  // at 72 + 240 = 312 and ends at 338, clear of the two buttons at 352.
  auto row = [](int i) { return 72 + i * 30; };
  Button1 = platform::MakeButton(Panel1, QStringLiteral("背　景"), 8, row(0), 120, 26);
  Button2 = platform::MakeButton(Panel1, QStringLiteral("固定文字"), 132, row(0), 120, 26);
  Button3 = platform::MakeButton(Panel1, QStringLiteral("見出し"), 8, row(1), 120, 26);
  Button4 = platform::MakeButton(Panel1, QStringLiteral("見出し"), 132, row(1), 120, 26);
  Button5 = platform::MakeButton(Panel1, QStringLiteral("副見出し"), 8, row(2), 120, 26);
  Button6 = platform::MakeButton(Panel1, QStringLiteral("副見出し"), 132, row(2), 120, 26);
  Button7 = platform::MakeButton(Panel1, QStringLiteral("支出"), 8, row(3), 120, 26);
  Button8 = platform::MakeButton(Panel1, QStringLiteral("支出"), 132, row(3), 120, 26);
  Button9 = platform::MakeButton(Panel1, QStringLiteral("収入"), 8, row(4), 120, 26);
  Button10 = platform::MakeButton(Panel1, QStringLiteral("収入"), 132, row(4), 120, 26);
  Button12 = platform::MakeButton(Panel1, QStringLiteral("Calendar"), 8, row(5), 120, 26);
  Button14 = platform::MakeButton(Panel1, QStringLiteral("Calendar"), 132, row(5), 120, 26);
  Button15 = platform::MakeButton(Panel1, QStringLiteral("表"), 8, row(6), 120, 26);
  Button16 = platform::MakeButton(Panel1, QStringLiteral("表"), 132, row(6), 120, 26);
  Button17 = platform::MakeButton(Panel1, QStringLiteral("表見出し"), 8, row(7), 120, 26);
  Button18 = platform::MakeButton(Panel1, QStringLiteral("表見出し"), 132, row(7), 120, 26);
  // Stands for FGrFClr, which is never stored, so it stays disabled and gets no OnClick below; it
  // only completes the pair in its row.
  Button18->SetEnabled(false);
  Button19 = platform::MakeButton(Panel1, QStringLiteral("入力欄"), 8, row(8), 120, 26);
  Button20 = platform::MakeButton(Panel1, QStringLiteral("入力欄"), 132, row(8), 120, 26);
  Button11 = platform::MakeButton(Panel1, QStringLiteral("元に戻す"), 8, 352, 120, 26);
  Button13 = platform::MakeButton(Panel1, QStringLiteral("閉じる"), 132, 352, 120, 26);
  // Escape acts as a press of this button, so this window needs no shortcut of its own.
  Button13->SetCancel(true);

  // A small main window: title, command row, input area and calendar, the
  // day list, the totals grids and the total panels.
  Panel3 = platform::MakePanel(Panel1, QString(), 264, 46, 268, 334);
  Panel3->SetBevelOuter(platform::Bevel::Lowered);
  Panel4 = platform::MakePanel(Panel3, QStringLiteral("見  出  し"), 4, 4, 260, 22);
  // These two form the command row. PaintPreview leaves them out, so they keep the colours they
  // were made with.
  Panel16 = platform::MakePanel(Panel3, QString(), 4, 30, 128, 16);
  Panel17 = platform::MakePanel(Panel3, QString(), 136, 30, 128, 16);
  Panel5 = platform::MakePanel(Panel3, QStringLiteral("副見出し"), 4, 50, 156, 16);
  Panel9 = platform::MakePanel(Panel3, QStringLiteral("入力欄"), 4, 66, 156, 62);
  Panel6 = platform::MakePanel(Panel3, QStringLiteral("副見出し"), 164, 50, 100, 16);
  Panel15 = platform::MakePanel(Panel3, QStringLiteral("Calendar"), 164, 66, 100, 62);
  Panel8 = platform::MakePanel(Panel3, QStringLiteral("副見出し"), 4, 132, 260, 16);
  Panel22 = platform::MakePanel(Panel3, QString(), 4, 148, 260, 8);
  Panel7 = platform::MakePanel(Panel3, QStringLiteral("表"), 4, 156, 260, 44);
  Panel14 = platform::MakePanel(Panel3, QStringLiteral("副見出し"), 4, 204, 260, 16);
  Panel10 = platform::MakePanel(Panel3, QStringLiteral("支出"), 4, 222, 44, 38);
  Panel23 = platform::MakePanel(Panel3, QString(), 50, 222, 214, 8);
  Panel12 = platform::MakePanel(Panel3, QStringLiteral("表"), 50, 230, 214, 30);
  Panel11 = platform::MakePanel(Panel3, QStringLiteral("収入"), 4, 264, 44, 38);
  Panel24 = platform::MakePanel(Panel3, QString(), 50, 264, 214, 8);
  Panel13 = platform::MakePanel(Panel3, QStringLiteral("表"), 50, 272, 214, 30);
  Panel18 = platform::MakePanel(Panel3, QStringLiteral("支出"), 4, 306, 128, 24);
  Panel19 = platform::MakePanel(Panel3, QStringLiteral("収入"), 136, 306, 128, 24);
  // These are the captioned panels of the miniature; some are only 16 high, hence the small font.
  // A new captioned panel belongs in this list too.
  for (platform::Panel* p : {Panel4, Panel5, Panel6, Panel8, Panel14, Panel7, Panel12, Panel13, Panel9, Panel10,
                             Panel18, Panel11, Panel19, Panel15})
    p->SetFontSize(kPreviewFontSize);
  for (platform::Panel* p : {Panel7, Panel12, Panel13, Panel9, Panel15}) p->SetBevelOuter(platform::Bevel::Lowered);

  Button1->OnClick = [this] { Button1Click(); };
  Button2->OnClick = [this] { Button2Click(); };
  Button3->OnClick = [this] { Button3Click(); };
  Button4->OnClick = [this] { Button4Click(); };
  Button5->OnClick = [this] { Button5Click(); };
  Button6->OnClick = [this] { Button6Click(); };
  Button7->OnClick = [this] { Button7Click(); };
  Button8->OnClick = [this] { Button8Click(); };
  Button9->OnClick = [this] { Button9Click(); };
  Button10->OnClick = [this] { Button10Click(); };
  Button11->OnClick = [this] { Button11Click(); };
  Button12->OnClick = [this] { Button12Click(); };
  Button13->OnClick = [this] { Button13Click(); };
  Button14->OnClick = [this] { Button14Click(); };
  Button15->OnClick = [this] { Button15Click(); };
  Button16->OnClick = [this] { Button16Click(); };
  Button17->OnClick = [this] { Button17Click(); };
  Button19->OnClick = [this] { Button19Click(); };
  Button20->OnClick = [this] { Button20Click(); };
}

// When the main window does not exist yet, this first painting shows the defaults from
// CurrentScheme.
void ColourSchemeWindow::FormCreate() { PaintPreview(); }

// Maps the scheme fields to the panels that stand for them. FixFClr appears on none of these
// panels, so a change made through Button2 does not show in the preview.
void ColourSchemeWindow::PaintPreview() {
  const ColourScheme& s = CurrentScheme();
  Paint(Panel2, s.TopBClr, s.TopFClr);
  Panel3->SetColor(s.BaseClr);
  Paint(Panel4, s.TopBClr, s.TopFClr);
  for (platform::Panel* p : {Panel5, Panel6, Panel8, Panel14}) Paint(p, s.PnlBClr, s.PnlFClr);
  for (platform::Panel* p : {Panel7, Panel12, Panel13}) Paint(p, s.GrdBClr, s.GrdFClr);
  // The heading strips carry no caption, so only their background is set.
  for (platform::Panel* p : {Panel22, Panel23, Panel24}) p->SetColor(s.FGrBClr);
  Paint(Panel9, s.IptBClr, s.IptFClr);
  for (platform::Panel* p : {Panel10, Panel18}) Paint(p, s.PayBClr, s.PayFClr);
  for (platform::Panel* p : {Panel11, Panel19}) Paint(p, s.MnnBClr, s.MnnFClr);
  Paint(Panel15, s.CalBClr, s.CalFClr);
}

// Takes one field through dialog, store and main window. The field must be listed in SchemeValues,
// because ValueName supplies the name it is stored under; the callers below pass only such fields.
void ColourSchemeWindow::ChooseColour(TColor ColourScheme::*field) {
  MainWindow* main = Windows().Main();
  // Without a main window there is no scheme to edit, so no dialog opens and nothing is stored.
  if (main) {
    // System colours start the dialog at their palette colour.
    if (const auto chosen = platform::ExecuteColorDialog(main->Colours().*field)) {
      platform::RegIniFile store;
      store.WriteInteger(platform::kConfigSection, QString::fromLatin1(ValueName(field)), *chosen);
      // SetColours takes a whole scheme, so the change is made on a copy of the current one;
      // starting from a fresh ColourScheme would reset the other 17 fields to their defaults.
      ColourScheme scheme = main->Colours();
      scheme.*field = *chosen;
      main->SetColours(scheme);
    }
  }
  // Comes after SetColours because it works from the main window's scheme. It also runs after a
  // cancelled dialog, then with the colours unchanged.
  ApplyColourScheme();
}

// The handlers differ only in the field they pass. Button numbers do not run straight through the
// fields: 11 restores the defaults, 13 closes the window and 18 has no handler.
void ColourSchemeWindow::Button1Click() { ChooseColour(&ColourScheme::BaseClr); }
void ColourSchemeWindow::Button2Click() { ChooseColour(&ColourScheme::FixFClr); }
void ColourSchemeWindow::Button3Click() { ChooseColour(&ColourScheme::TopBClr); }
void ColourSchemeWindow::Button4Click() { ChooseColour(&ColourScheme::TopFClr); }
void ColourSchemeWindow::Button5Click() { ChooseColour(&ColourScheme::PnlBClr); }
void ColourSchemeWindow::Button6Click() { ChooseColour(&ColourScheme::PnlFClr); }
void ColourSchemeWindow::Button7Click() { ChooseColour(&ColourScheme::PayBClr); }
void ColourSchemeWindow::Button8Click() { ChooseColour(&ColourScheme::PayFClr); }
void ColourSchemeWindow::Button9Click() { ChooseColour(&ColourScheme::MnnBClr); }
void ColourSchemeWindow::Button10Click() { ChooseColour(&ColourScheme::MnnFClr); }
void ColourSchemeWindow::Button12Click() { ChooseColour(&ColourScheme::CalBClr); }
void ColourSchemeWindow::Button14Click() { ChooseColour(&ColourScheme::CalFClr); }
void ColourSchemeWindow::Button15Click() { ChooseColour(&ColourScheme::GrdBClr); }
void ColourSchemeWindow::Button16Click() { ChooseColour(&ColourScheme::GrdFClr); }
void ColourSchemeWindow::Button17Click() { ChooseColour(&ColourScheme::FGrBClr); }
void ColourSchemeWindow::Button19Click() { ChooseColour(&ColourScheme::IptBClr); }
void ColourSchemeWindow::Button20Click() { ChooseColour(&ColourScheme::IptFClr); }

// Resets all the stored colours in one step, without asking first. RestoreDefaultScheme writes the
// defaults to the store and fills the local scheme, which then replaces the main window's, so
// store and memory agree before the scheme is applied again. Without a main window the store is
// left untouched.
void ColourSchemeWindow::Button11Click() {
  if (MainWindow* main = Windows().Main()) {
    platform::RegIniFile store;
    ColourScheme scheme;
    RestoreDefaultScheme(store, scheme);
    main->SetColours(scheme);
  }
  ApplyColourScheme();
}

void ColourSchemeWindow::Button13Click() { Close(); }

}  // namespace hbmain
