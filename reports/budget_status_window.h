// The budget consumption status: per expense major category its monthly
// budget, what the current accounting month has spent so far, what is left,
// and how much may still be spent per day until the accounting month ends.
// Created for one modal showing by the main window's "予算" button and its
// Sunday reminder; everything is computed while the window is created.
#pragma once

#include <array>
#include <cstdint>

#include "ledger/records.h"
#include "ledger/text.h"
#include "platform/controls.h"
#include "platform/form.h"
#include "platform/stringgrid.h"

namespace hbmain {

// The accounting month of the working date and the days left in it, the
// working date and the last day both counted.
struct BudgetPeriod {
  std::int32_t year = 0, month = 0;  // the accounting month (its first month)
  int remainingDays = 1;
};
BudgetPeriod FindBudgetPeriod(ledger::Date workingDate, int closingDay);

class BudgetStatusWindow : public platform::Form {
 public:
  explicit BudgetStatusWindow(QWidget* owner = nullptr);

  platform::Panel* Panel1;  // back panel
  platform::Panel* Panel2;  // title "予算消費状況"
  platform::StringGrid* StringGrid1;  // row k: expense major category k
  platform::Button* Button1;          // "閉じる"
  platform::Panel* Panel3;            // "Ｔｏｔａｌ"
  platform::Panel *Panel4, *Panel5, *Panel6, *Panel7;  // totals under columns 1 .. 4

  // The grid row last clicked: the expense major category the middle
  // category history shows.
  std::int32_t SelectedRow = 0;

  // What the creation computed (64-bit: sums of 32-bit amounts).
  std::array<std::int64_t, ledger::kMaxCategories> Spent{};
  int RemainingDays = 1;

  void Button1Click();
  void StringGrid1Click();

 protected:
  void FormCreate() override;

 private:
  // Opens the history of the middle categories of SelectedRow.
  void ShowMiddleHistory();
};

using TForm4 = BudgetStatusWindow;

}  // namespace hbmain
