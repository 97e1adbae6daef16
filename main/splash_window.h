// The splash shown while the start-up creates its windows.  Creating it asks
// for the start-up password (StartupPasswordCheck) before it is visible.
#pragma once

#include <QString>
#include <cstdint>

#include "platform/controls.h"
#include "platform/form.h"

namespace hbmain {

inline const QString kPasswordCaption = QStringLiteral("パスワードの入力");
inline const QString kPasswordPrompt = QStringLiteral("パスワードを５文字入力して下さい。");
inline const QString kWrongPasswordText = QStringLiteral("パスワードが違います。");

class SplashWindow : public platform::Form {
 public:
  explicit SplashWindow(QWidget* owner = nullptr);

  platform::Panel* Panel1;
  platform::Panel* Panel2;  // the bevelled frame
  platform::Label* Image1;
  platform::Label *Label1, *Label6, *Label5, *Label3, *Label4, *Label2;
  platform::Label *Label7, *Label8, *Label9, *Label10, *Label11, *Label12;
  platform::ProgressBar* ProgressBar1;

  // 1 when the password was cancelled or wrong (or could not be checked).
  std::int32_t PasswordFailed = 1;
  // 1 when the check could not be made (a file error, shown in its error
  // box): no one got a password wrong, so the notice is not for this.
  std::int32_t PasswordCheckError = 1;

  void StartupPasswordCheck();

 protected:
  void FormCreate() override { StartupPasswordCheck(); }
};

using TForm16 = SplashWindow;

}  // namespace hbmain
