/*
 * Turns the stored card table into a list of radio buttons and a click on one of them into a slot
 * number. FormCreate fills the list, RadioGroup1Click records the slot and closes, and
 * FormCloseQuery settles the value when nothing was picked. SelectedCard carries the result out.
 */
#include "main/card_chooser_window.h"

#include <QShortcut>

#include "ledger/data_files.h"
#include "main/app_windows.h"
#include "platform/dialogs.h"
#include "platform/text.h"

namespace hbmain {

namespace {
constexpr platform::TColor kRadioGroupColour = 0x00BBFFFF;
}

CardChooserWindow::CardChooserWindow(QWidget* owner) : platform::Form(owner) {
  SetCaption(QStringLiteral("ｸﾚｼﾞｯﾄｶｰﾄﾞの選択"));
  SetBorderStyle(platform::BorderStyle::Single);
  SetPosition(platform::FormPosition::ScreenCenter);
  SetClientSize(300, 250);
  Panel1 = new platform::Panel(this);
  Panel1->SetBounds(0, 0, 300, 250);
  Panel2 = new platform::Panel(Panel1);
  Panel2->SetCaption(QStringLiteral("ｸﾚｼﾞｯﾄｶｰﾄﾞの選択"));
  Panel2->SetBounds(8, 8, 284, 30);
  Panel2->SetBold(true);
  RadioGroup1 = new platform::RadioGroup(Panel1);
  RadioGroup1->SetCaption(QStringLiteral("カード選択"));
  RadioGroup1->SetBounds(24, 50, 252, 186);
  RadioGroup1->SetColumns(1);
  RadioGroup1->SetColor(kRadioGroupColour);
  RadioGroup1->OnClick = [this] { RadioGroup1Click(); };
  // Without a button of the Cancel kind Escape closes it all the same, also
  // when no card is registered and the radio group is empty.
  auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
  escape->setContext(Qt::WindowShortcut);
  QObject::connect(escape, &QShortcut::activated, this, [this] { Close(); });
}

void CardChooserWindow::FormCreate() {
  using namespace ledger;
  SelectedCard = 0;
  // The scheme of the main window; a chooser without one keeps the defaults.
  const ColourScheme defaults;
  const MainWindow* main = Windows().Main();
  const ColourScheme& scheme = main ? main->Colours() : defaults;
  Panel1->SetColor(scheme.BaseClr);
  Panel2->SetColor(scheme.TopBClr);
  Panel2->SetFontColor(scheme.TopFClr);

  const auto cards = ReadDataRecord<CardTable>(files::Cards);
  // An unnamed first slot counts as an empty table only when both its days are 0 too; with a day
  // set, no message appears and the list just stays empty.
  if (cards.CardName[0].Empty() && cards.CardClosingDay[0] == 0 && cards.CardDebitDay[0] == 0) {
    platform::ShowMessage(kNoCardText);
    SelectedCard = kNoCardChosen;
    return;
  }
  // Stopping at the first unnamed slot keeps item k equal to slot k + 1, which RadioGroup1Click
  // relies on.
  for (int k = 0; k < kMaxCards && !cards.CardName[k].Empty(); ++k)
    RadioGroup1->Items().Add(platform::FromCp932(cards.CardName[k].View()));
}

void CardChooserWindow::RadioGroup1Click() {
  // Items count from 0 and slots from 1, so the third card gives 2 + 1 = 3. It is set before Close
  // because FormCloseQuery tests it.
  SelectedCard = RadioGroup1->ItemIndex() + 1;
  Close();
}

bool CardChooserWindow::FormCloseQuery() {
  // Escape without a click leaves 0, which becomes 99 here; 1 to 5 pass unchanged, and a 99 from
  // FormCreate stays 99.
  if (SelectedCard < 1 || SelectedCard > ledger::kMaxCards) SelectedCard = kNoCardChosen;
  return true;
}

}  // namespace hbmain
