// The version box, with the help button and the one-time set-up of the
// start-up password.
#pragma once

#include <QString>

#include "platform/controls.h"
#include "platform/form.h"

namespace hbmain {

inline const QString kConfirmCaption = QStringLiteral("パスワードの確認");
inline const QString kConfirmPrompt = QStringLiteral("パスワードをもう一度入力して下さい。");
inline const QString kFiveCharactersText = QStringLiteral("５文字入力して下さい！");
inline const QString kMismatchText = QStringLiteral("入力された文字が一致しません");
inline const QString kUnusableCharactersText =
    QStringLiteral("パスワードに使えない文字が含まれています。別の文字で入力して下さい。");
inline const QString kHelpFileName = QStringLiteral("HBMAIN.HLP");

class AboutBox : public platform::Form {
 public:
  explicit AboutBox(QWidget* owner = nullptr);

  platform::Panel* Panel1;
  platform::Label* ProgramIcon;
  platform::Label* ProductName;
  platform::Label* Version;
  platform::Panel* Panel2;  // "たるべるdozav"
  platform::Panel* Panel3;  // " ３．６"
  platform::Label* Copyright;
  platform::Label* Comments;
  platform::Button* Button2;  // "ヘルプ"
  platform::Button* Button3;  // "ﾊﾟｽﾜｰﾄﾞ"
  platform::BitBtn* OKButton;

  void OKButtonClick() { Close(); }
  void Button2Click();
  // SetStartupPassword.
  void Button3Click();

 protected:
  void FormCreate() override;
  // The program icon is drawn when the box is first shown: the box made at
  // start-up is never shown.
  void showEvent(QShowEvent* event) override;
};

using TAboutBox = AboutBox;

}  // namespace hbmain
