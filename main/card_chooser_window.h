// The card chooser of a card purchase: one radio button per registered card;
// a click on a card chooses it and closes the window.
#pragma once

#include <QString>
#include <cstdint>

#include "ledger/entries.h"
#include "platform/controls.h"
#include "platform/form.h"

namespace hbmain {

inline const QString kNoCardText = QStringLiteral("初期設定でカード種類を選択してください！");

// SelectedCard when the purchase is not to be made.
inline constexpr std::int32_t kNoCardChosen = 99;

class CardChooserWindow : public platform::Form {
 public:
  explicit CardChooserWindow(QWidget* owner = nullptr);

  platform::Panel* Panel1;  // back panel
  platform::Panel* Panel2;  // title
  platform::RadioGroup* RadioGroup1;

  // 0 until chosen, 1..5 the card's slot, 99 no purchase.
  std::int32_t SelectedCard = 0;

  void RadioGroup1Click();

 protected:
  void FormCreate() override;
  bool FormCloseQuery() override;
};

using TForm17 = CardChooserWindow;

// The debit month of a purchase.
using ledger::DebitMonth;

}  // namespace hbmain
