// The colour window: one button per scheme colour, a preview of the main
// window in the current scheme, and the restore of the defaults.  Created
// once at start-up and shown modally by the main window's "色替".
#pragma once

#include "main/colour_scheme.h"
#include "platform/controls.h"
#include "platform/form.h"

namespace hbmain {

class ColourSchemeWindow : public platform::Form {
 public:
  explicit ColourSchemeWindow(QWidget* owner = nullptr);

  platform::Panel* Panel1;   // client panel
  platform::Panel* Panel2;   // title
  platform::Panel* Panel20;  // "背景色"
  platform::Panel* Panel21;  // "フォント"
  // Left column background colours, right column font colours.
  platform::Button *Button1, *Button2;    // BaseClr; FixFClr
  platform::Button *Button3, *Button4;    // TopBClr; TopFClr
  platform::Button *Button5, *Button6;    // PnlBClr; PnlFClr
  platform::Button *Button7, *Button8;    // PayBClr; PayFClr
  platform::Button *Button9, *Button10;   // MnnBClr; MnnFClr
  platform::Button *Button12, *Button14;  // CalBClr; CalFClr
  platform::Button *Button15, *Button16;  // GrdBClr; GrdFClr
  platform::Button *Button17, *Button18;  // FGrBClr; FGrFClr (always disabled)
  platform::Button *Button19, *Button20;  // IptBClr; IptFClr
  platform::Button* Button11;  // "元に戻す"
  platform::Button* Button13;  // "閉じる"
  // The preview.
  platform::Panel* Panel3;  // frame, BaseClr
  platform::Panel* Panel4;  // "見  出  し"
  platform::Panel *Panel5, *Panel6, *Panel8, *Panel14;  // "副見出し"
  platform::Panel *Panel7, *Panel12, *Panel13;          // "表"
  platform::Panel *Panel22, *Panel23, *Panel24;         // heading strips of the three "表"
  platform::Panel* Panel9;                              // "入力欄"
  platform::Panel *Panel10, *Panel18;                   // "支出"
  platform::Panel *Panel11, *Panel19;                   // "収入"
  platform::Panel* Panel15;                             // "Calendar"
  platform::Panel *Panel16, *Panel17;                   // design colours

  // Paints the title and the preview from the main window's scheme.
  void PaintPreview();

  void Button1Click();
  void Button2Click();
  void Button3Click();
  void Button4Click();
  void Button5Click();
  void Button6Click();
  void Button7Click();
  void Button8Click();
  void Button9Click();
  void Button10Click();
  void Button11Click();  // restore the defaults
  void Button12Click();
  void Button13Click();  // close
  void Button14Click();
  void Button15Click();
  void Button16Click();
  void Button17Click();
  void Button19Click();
  void Button20Click();

 protected:
  void FormCreate() override;

 private:
  // The colour dialog on one scheme value; stored and taken only when confirmed.
  void ChooseColour(TColor ColourScheme::*field);
};

using TForm15 = ColourSchemeWindow;

}  // namespace hbmain
