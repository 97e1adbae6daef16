// The credit cards (at most five) and the fixed monthly charges paid by card.
#pragma once

#include <QString>

#include "ledger/setup_tables.h"
#include "platform/combobox.h"
#include "platform/controls.h"
#include "platform/form.h"
#include "platform/spinedit.h"
#include "platform/stringgrid.h"
#include "settings/auto_debit_window.h"

namespace hbsetup {

inline const QString kCardNameMissingText = QString::fromUtf8(ledger::kCardNameMissingMessage);
inline const QString kCardsFullText = QString::fromUtf8(ledger::kCardsFullMessage);
inline const QString kNoCardChosenText = QString::fromUtf8(ledger::kNoCardChosenMessage);
inline const QString kCardAmountText = QString::fromUtf8(ledger::kCardAmountMessage);
inline const QString kCardDebitsFullText = QString::fromUtf8(ledger::kCardDebitsFullMessage);
inline const QString kNoCardDebitText = QString::fromUtf8(ledger::kNoCardDebitMessage);
inline const QString kClickEntryText = QString::fromUtf8(ledger::kClickEntryMessage);

class CardSetupWindow : public platform::Form {
 public:
  explicit CardSetupWindow(QWidget* owner = nullptr);

  platform::Panel* Panel1;  // title
  platform::RadioGroup* RadioGroup1;
  platform::Label* Label1;  // "カード名称"
  platform::Edit* Edit1;
  platform::Label* Label2;  // "毎月の締日"
  platform::SpinEdit* SpinEdit1;
  platform::Label* Label3;  // "翌月の引落日"
  platform::SpinEdit* SpinEdit2;
  platform::Button* Button1;  // "登　録／修　正"
  platform::Button* Button3;  // "削       除"
  platform::Button* Button2;  // "閉じる"
  platform::StringGrid* StringGrid1;

  void RadioGroup1Click();
  void Button1Click();
  void Button3Click();
  void Button2Click();

  // The table as the grid shows it: a delete removes only a row shown.
  ledger::CardTable ShownCards;

 protected:
  void FormCreate() override;

 private:
  void ShowCards(const ledger::CardTable& cards);
};
using TForm12 = CardSetupWindow;

class CardDebitWindow : public platform::Form {
 public:
  explicit CardDebitWindow(QWidget* owner = nullptr);

  platform::Panel* Panel2;  // title
  platform::StringGrid* StringGrid1;
  platform::Label* Label7;  // "合計金額："
  platform::Edit* Edit3;    // total, read-only
  platform::Label *Label2, *Label3, *Label4;  // "大項目", "中項目", "小項目"
  platform::ComboBox *ComboBox1, *ComboBox2, *ComboBox3;
  platform::Label* Label5;  // "カード種類"
  platform::ComboBox* ComboBox4;
  platform::Label* Label1;  // "支払日"
  platform::Edit* Edit2;    // the chosen card's debit day, read-only
  platform::Label* Label6;  // "￥"
  platform::Edit* Edit1;    // amount
  platform::Button* Button2;  // "追　加"
  platform::Button* Button3;  // "削　除"
  platform::Button* Button1;  // "閉じる"

  DebitCascade Cascade;  // ChosenMajor, ChosenMiddle
  int ChosenCard = 0;    // slot 1..5 of the card last chosen, 0 when none
  ledger::CardDebitTable Shown;  // the table as the grid shows it

  void ComboBox1Click() { Cascade.MajorChanged(); }
  void ComboBox2Click() { Cascade.MiddleChanged(); }
  void ComboBox4Click();
  void Button2Click();
  void Button3Click();
  void Button1Click();
  void RefreshCardDebitView();

 protected:
  void FormCreate() override;
  void FormShow() override;

 private:
  void SetHeadings();
  // What the window holds for an add (the names are filled in later).
  ledger::CardDebitInput Input() const;
};
using TForm13 = CardDebitWindow;

}  // namespace hbsetup
