// The notice shown when the start-up password was cancelled or wrong.
#pragma once

#include "platform/controls.h"
#include "platform/form.h"

namespace hbmain {

class PasswordNoticeWindow : public platform::Form {
 public:
  explicit PasswordNoticeWindow(QWidget* owner = nullptr);

  platform::Panel* Panel1;
  platform::Label* Label1;
  platform::Label* Label2;
  platform::BitBtn* BitBtn1;  // "閉じる"

  void BitBtn1Click() { Close(); }
};

using TForm20 = PasswordNoticeWindow;

}  // namespace hbmain
