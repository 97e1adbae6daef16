// The monthly detail: every expense and income entry of one accounting
// month, day by day, with its names, its amount and the card name of card
// entries.  Created for one modal showing by the main window's "詳細"
// button, so each opening starts from the calendar date again.
#pragma once

#include <cstdint>

#include "platform/controls.h"
#include "platform/form.h"
#include "platform/spinedit.h"
#include "platform/stringgrid.h"

namespace hbmain {

class MonthlyDetailWindow : public platform::Form {
 public:
  // Rows of a new grid: the headings and 99 entries.
  static constexpr int InitialRows = 100;

  explicit MonthlyDetailWindow(QWidget* owner = nullptr);

  platform::Panel* Panel2;  // back panel
  platform::Panel* Panel3;  // title "家計簿　月次詳細"
  platform::SpinEdit* SpinEdit1;  // year
  platform::Label* Label1;        // "年"
  platform::SpinEdit* SpinEdit2;  // first month of the accounting month
  platform::Label* Label2;        // "月度"
  platform::Button* Button1;      // "変  更"
  platform::Button* Button3;      // "印  刷"
  platform::Button* Button4;      // "印刷設定"
  platform::Button* Button2;      // "閉じる"
  platform::StringGrid* StringGrid1;  // the list; grows, never shrinks

  // Lists the accounting month that begins in (year, month).
  void FillMonthlyDetail(std::int32_t year, std::int32_t month, int closingDay);

  void Button1Click();  // redisplay for the spin boxes
  void Button3Click();  // print the monthly report
  void Button4Click();  // printer set-up

 protected:
  void FormCreate() override;

 private:
  void EmptyListRows();
};

using TForm3 = MonthlyDetailWindow;

}  // namespace hbmain
