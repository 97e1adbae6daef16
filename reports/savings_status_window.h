// The savings status: how the month's whole budget is used up over the
// accounting month that holds the calendar's date, as a chart of two lines
// of 31 points: the budget left when spent evenly ("予算推定残高") and the
// budget really left after each day ("予算実質残高").  Created for one modal
// showing by the main window's "節約" button; everything is computed while
// the window is created.
#pragma once

#include <cstdint>

#include "platform/chart_control.h"
#include "platform/controls.h"
#include "platform/form.h"

namespace hbmain {

class SavingsStatusWindow : public platform::Form {
 public:
  static constexpr int kPoints = 31;

  explicit SavingsStatusWindow(QWidget* owner = nullptr);

  platform::Panel* Panel1;    // back panel
  platform::Panel* Panel2;    // title "節約状況表示"
  platform::Panel* Panel3;    // "予算総額"
  platform::Panel* Panel4;    // the budget total
  platform::Button* Button2;  // "支出内訳表示"
  platform::Button* Button1;  // "閉じる"
  platform::ChartControl* ChartFX1;
  platform::Panel* Panel5;    // legend box of series 0
  platform::Label* Label1;    // "：予算推定残高"
  platform::Panel* Panel6;    // legend box of series 1
  platform::Label* Label2;    // "：予算実質残高"

  // 64-bit: the sum of 16 budgets of 32 bits, and what is computed from it.
  std::int64_t BudgetTotal = 0;
  std::int64_t DailyStep = 0;
  std::int64_t RealRemainder = 0;

  void Button1Click() { Close(); }
  void Button2Click();

 protected:
  void FormCreate() override;
};

using TForm11 = SavingsStatusWindow;

}  // namespace hbmain
