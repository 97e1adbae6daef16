// The closing day, the monthly budgets and the guidance switches.
#pragma once

#include <QString>
#include <array>

#include "ledger/setup_tables.h"
#include "platform/controls.h"
#include "platform/form.h"
#include "platform/spinedit.h"

namespace hbsetup {

// The ledger's messages are UTF-8 text, converted once into QStrings here. Being inline, each is a
// single object shared by the files that include this header.
inline const QString kClosingDayRangeText = QString::fromUtf8(ledger::kClosingDayRangeMessage);
inline const QString kBudgetNoText = QString::fromUtf8(ledger::kBudgetNoMessage);
inline const QString kBudgetAmountText = QString::fromUtf8(ledger::kBudgetAmountMessage);

// Edits a single number. It keeps no copy of the stored day: the text in Edit1 is the only state
// between loading and saving.
class ClosingDayWindow : public platform::Form {
 public:
  explicit ClosingDayWindow(QWidget* owner = nullptr);
  platform::Panel* Panel1;  // title
  platform::Label* Label1;  // "締め日"
  platform::Edit* Edit1;
  platform::Label* Label2;  // "日"
  platform::Label* Label3;  // "（月末締めの場合は設定不要）"
  platform::Button* Button1;  // "ＯＫ"
  platform::Button* Button2;  // "閉じる"

  void Button1Click();
  void Button2Click();

 protected:
  void FormCreate() override;
};
using TForm8 = ClosingDayWindow;

// Changes one budget at a time: SpinEdit1 picks the number and Edit1 takes the amount, while the
// sixteen cells only display what is stored.
class BudgetWindow : public platform::Form {
 public:
  explicit BudgetWindow(QWidget* owner = nullptr);
  platform::Panel* Panel3;  // title
  platform::Label* Label17;  // "No :"
  platform::SpinEdit* SpinEdit1;
  platform::Label* Label18;  // yen sign
  platform::Edit* Edit1;
  platform::Button* Button1;  // "設定"
  platform::Button* Button2;  // "閉じる"
  // One index in these three arrays stands for one cell, and index 0 is number 1 on screen.
  std::array<platform::Label*, 16> NumberLabels;   // Label1 .. Label16
  std::array<platform::Panel*, 16> NamePanels;     // Panel4 .. Panel19
  std::array<platform::Panel*, 16> BudgetPanels;   // Panel20 .. Panel35
  platform::Label* Label19;  // "予算合計："
  platform::Panel* Panel36;  // total

  void Button1Click();
  void Button2Click();

 protected:
  void FormCreate() override;

 private:
  void ShowBudgets();
};
using TForm10 = BudgetWindow;

// The check boxes themselves hold the state until Button1Click saves it. Hiding the window does
// not reset them, so unsaved ticks stay until FormCreate loads the flags again.
class GuidanceWindow : public platform::Form {
 public:
  explicit GuidanceWindow(QWidget* owner = nullptr);
  platform::Panel* Panel1;  // title
  platform::Panel* Panel2;  // "使い過ぎ警告"
  platform::Panel* Panel3;  // "予算消費状況"
  // Index k stands for expense major k + 1, whose name becomes the caption.
  std::array<platform::CheckBox*, 16> WarningBoxes;  // CheckBox1 .. CheckBox16
  platform::CheckBox* CheckBox17;  // "毎週日曜日に表示"
  platform::Button* Button1;  // "設　定"
  platform::Button* Button2;  // "閉じる"

  void Button1Click();
  void Button2Click();

 protected:
  void FormCreate() override;
};
using TForm11 = GuidanceWindow;

}  // namespace hbsetup
