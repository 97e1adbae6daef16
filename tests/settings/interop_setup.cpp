/*
 * Enters one sample household by setting the settings windows' controls and calling their button
 * handlers, so the data files come from the windows' own saving code. The steps build on each
 * other: the categories are saved first because later windows choose them by position, and the
 * card is saved before the debit charged to it. Nothing is checked here, so callers look at the
 * error boxes afterwards.
 */
#include "tests/settings/interop_setup.h"

#include "platform/application.h"
#include "settings/auto_debit_window.h"
#include "settings/budget_windows.h"
#include "settings/card_windows.h"
#include "settings/category_windows.h"
#include "settings/menu_window.h"
#include "settings/program.h"

namespace settings_test {

void SetUpHouseholdThroughTheWindows() {
  using hbsetup::Forms;
  auto& menu = *Forms().Form1;

  // Categories.
  menu.Button1Click();
  auto& majors = *Forms().Form2;
  majors.StringGrid1->SetCells(0, 1, QStringLiteral("食費"));
  majors.StringGrid1->SetCells(0, 2, QStringLiteral("住居"));
  majors.StringGrid1->SetCells(0, 3, QStringLiteral("通信"));
  majors.BitBtn3Click();
  // Names start at row 1, so row 2 is 住居 and the middle typed next belongs to it.
  majors.StringGrid1->ClickCell(0, 2);
  majors.BitBtn2Click();
  Forms().Form3->StringGrid1->SetCells(0, 1, QStringLiteral("家賃"));
  Forms().Form3->BitBtn3Click();
  Forms().Form3->Button2Click();
  Forms().Form2->StringGrid1->ClickCell(0, 3);
  Forms().Form2->BitBtn2Click();
  Forms().Form3->StringGrid1->SetCells(0, 1, QStringLiteral("携帯"));
  Forms().Form3->BitBtn3Click();
  Forms().Form3->Button1Click();

  // Closing day, guidance.
  Forms().Form8->Edit1->SetText(QStringLiteral("25"));
  Forms().Form8->Button1Click();
  Forms().Form11->WarningBoxes[1]->SetChecked(true);
  Forms().Form11->Button1Click();

  // Budget (made for one showing, as the menu does).
  auto* budget = platform::App().CreateForm<hbsetup::BudgetWindow>();
  // Counts from 1, so 2 is 住居, which the saved table holds at index 1.
  budget->SpinEdit1->SetValue(2);
  budget->Edit1->SetText(QStringLiteral("100000"));
  budget->Button1Click();
  budget->Release();

  // Card.
  auto& cards = *Forms().Form12;
  cards.RadioGroup1->ClickItem(2);
  cards.SpinEdit1->SetValue(15);
  // The card debit below enters no day of its own; it lands on day 10 through this value.
  cards.SpinEdit2->SetValue(10);
  cards.Button1Click();

  // Bank debits.
  auto* debits = platform::App().CreateForm<hbsetup::AutoDebitWindow>();
  debits->SpinEdit1->SetValue(10);
  // Picks count from 0, so 1 is 住居 and the 0 below is its first middle, 家賃.
  debits->ComboBox1->Pick(1);
  debits->ComboBox2->Pick(0);
  debits->Edit1->SetText(QStringLiteral("80000"));
  debits->Button1Click();
  debits->SpinEdit2->SetValue(4);
  debits->SpinEdit3->SetValue(10);
  // Typed rather than picked, because 税金 is not among the three majors saved above.
  debits->ComboBox4->SetText(QStringLiteral("税金"));
  debits->Edit2->SetText(QStringLiteral("36000"));
  debits->Button5Click();
  debits->Release();

  // Card debit.
  auto* cardDebits = platform::App().CreateForm<hbsetup::CardDebitWindow>();
  cardDebits->Show();
  cardDebits->ComboBox1->Pick(2);
  cardDebits->ComboBox2->Pick(0);
  cardDebits->ComboBox4->Pick(0);
  cardDebits->Edit1->SetText(QStringLiteral("4500"));
  cardDebits->Button2Click();
  cardDebits->Hide();
  cardDebits->Release();
}

}  // namespace settings_test
