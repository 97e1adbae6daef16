/*
 * Lays out a fixed 420 by 150 notice that tells a user who cannot recall the password to ask
 * whoever set up the account book; its single button closes it.
 */
#include "main/password_notice_window.h"

namespace hbmain {

PasswordNoticeWindow::PasswordNoticeWindow(QWidget* owner) : platform::Form(owner) {
  SetCaption(QStringLiteral("お知らせ"));
  // Without a border there is no title bar to close the window by, so BitBtn1 has to do it.
  SetBorderStyle(platform::BorderStyle::None);
  SetPosition(platform::FormPosition::ScreenCenter);
  SetClientSize(420, 150);
  Panel1 = new platform::Panel(this);
  Panel1->SetBounds(0, 0, 420, 150);
  Panel1->SetBevelWidth(3);
  Panel1->SetColor(0x0039FF9C);
  Label1 = new platform::Label(Panel1);
  Label1->SetFontColor(platform::clBlue);
  Label1->SetBold(true);
  Label1->SetCaption(QStringLiteral("パスワードをどうしても思い出せない方は"));
  Label1->move(24, 24);
  Label2 = new platform::Label(Panel1);
  Label2->SetFontColor(platform::clBlue);
  Label2->SetCaption(QStringLiteral("この家計簿を設定した方にお問い合わせ下さい。"));
  Label2->move(24, 54);
  BitBtn1 = new platform::BitBtn(Panel1);
  BitBtn1->SetCaption(QStringLiteral("閉じる"));
  BitBtn1->SetBounds(160, 98, 100, 32);
  BitBtn1->SetCancel(true);
  BitBtn1->OnClick = [this] { BitBtn1Click(); };
}

}  // namespace hbmain
