// The list of this month's automatic debits (monthly bank debits, the
// yearly debits of the month and the monthly card debits) day by day, with
// their total.  Built once when created at start-up; reads, never writes.
#pragma once

#include <QString>

#include "platform/controls.h"
#include "platform/form.h"
#include "platform/stringgrid.h"

namespace hbmain {

class AutoDebitConfirmWindow : public platform::Form {
 public:
  explicit AutoDebitConfirmWindow(QWidget* owner = nullptr);

  platform::Panel* Panel1;  // back panel
  platform::Panel* Panel2;  // title
  platform::Panel* Panel3;  // "今月の自動引落額"
  platform::Panel* Panel4;  // the total
  platform::StringGrid* StringGrid1;
  platform::Button* Button1;  // "閉じる"

  // Back panel, title and grid from the scheme.
  void TakeSchemeColours();
  void Button1Click();

 protected:
  void FormCreate() override;
};

using TForm10 = AutoDebitConfirmWindow;

}  // namespace hbmain
