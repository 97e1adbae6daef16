/*
 * Builds the version box in code and runs its two extra buttons, one for the help contents and one
 * that sets a start-up password. The constructor only places the controls and connects the clicks;
 * FormCreate then decides whether the password button is visible. Button3Click reads the stored
 * state again before it asks for anything, and hides the button once a password is stored. Both
 * decisions go through PasswordStored.
 */
#include "main/about_box.h"

#include <QApplication>
#include <QStyle>

#include "main/password_file.h"
#include "main/splash_window.h"
#include "platform/application.h"
#include "platform/dialogs.h"
#include "platform/text.h"

namespace hbmain {

AboutBox::AboutBox(QWidget* owner) : platform::Form(owner) {
  SetCaption(QStringLiteral("ﾊﾞｰｼﾞｮﾝ情報"));
  SetBorderStyle(platform::BorderStyle::Dialog);
  SetPosition(platform::FormPosition::ScreenCenter);
  SetClientSize(380, 270);
  SetColor(0x00AEFFAE);
  Panel1 = new platform::Panel(this);
  Panel1->SetBounds(8, 8, 364, 208);
  Panel1->SetBevelOuter(platform::Bevel::Lowered);
  Panel1->SetColor(0x00BBFFFF);
  ProgramIcon = new platform::Label(Panel1);
  ProgramIcon->SetBounds(14, 14, 40, 40);
  ProductName = new platform::Label(Panel1);
  ProductName->SetCaption(QStringLiteral("Product Name : "));
  ProductName->move(70, 16);
  Panel2 = new platform::Panel(Panel1);
  Panel2->SetCaption(QStringLiteral("たるべるdozav"));
  Panel2->SetBounds(190, 12, 160, 26);
  Panel2->SetBevelOuter(platform::Bevel::Lowered);
  Version = new platform::Label(Panel1);
  Version->SetCaption(QStringLiteral("Version"));
  Version->move(70, 50);
  Panel3 = new platform::Panel(Panel1);
  Panel3->SetCaption(QStringLiteral(" ３．６"));
  Panel3->SetBounds(190, 46, 160, 26);
  Panel3->SetBevelOuter(platform::Bevel::Lowered);
  Copyright = new platform::Label(Panel1);
  Copyright->SetCaption(QStringLiteral("制作：たるべる"));
  Copyright->move(70, 90);
  Comments = new platform::Label(Panel1);
  Comments->SetCaption(QStringLiteral("ご意見・ご質問は制作者までお寄せ下さい。"));
  Comments->move(70, 116);
  Button2 = new platform::Button(Panel1);
  Button2->SetCaption(QStringLiteral("ヘルプ"));
  Button2->SetBounds(70, 158, 100, 30);
  Button3 = new platform::Button(Panel1);
  Button3->SetCaption(QStringLiteral("ﾊﾟｽﾜｰﾄﾞ"));
  Button3->SetBounds(190, 158, 100, 30);
  OKButton = new platform::BitBtn(this);
  OKButton->SetKind(platform::BitBtnKind::Ok);
  OKButton->SetCaption(QStringLiteral("OK"));
  OKButton->SetBounds(140, 226, 100, 32);
  Button2->OnClick = [this] { Button2Click(); };
  Button3->OnClick = [this] { Button3Click(); };
}

namespace {

// A password is stored in either form, or flagged: setting one here would
// replace it without the old one being asked.
bool PasswordStored(const PasswordFiles& files) {
  // One sign is enough: a nonzero flag counts even when IsSet() is false, and the other way round.
  return files.settings.PasswordSet != 0 || files.password.IsSet();
}

}  // namespace

void AboutBox::FormCreate() {
  // A missing password file is created here and PasswordSet cleared.
  Button3->SetVisible(!PasswordStored(ReadPasswordFiles()));
}

void AboutBox::showEvent(QShowEvent* event) {
  // Later showings find the pixmap filled and keep it.
  if (ProgramIcon->pixmap().isNull())
    ProgramIcon->setPixmap(style()->standardIcon(QStyle::SP_DesktopIcon).pixmap(40, 40));
  platform::Form::showEvent(event);
  // The box opens on its default button, so that Enter closes it.
  OKButton->setFocus(Qt::OtherFocusReason);
}

void AboutBox::Button2Click() {
  platform::App().SetHelpFile(kHelpFileName);
  platform::App().HelpContents();
}

// Nothing is stored until two entries agree, so cancelling either question leaves the files
// without a password.
void AboutBox::Button3Click() {
  // One may have been set since the box was made (another account book).
  if (PasswordStored(ReadPasswordFiles())) {
    Button3->SetVisible(false);
    return;
  }
  QString typed;
  // Repeats until the text converts to code page 932 and has the right length there. The text
  // typed so far is passed back into the next question.
  for (;;) {
    const auto entered = platform::PasswordQuery(kPasswordCaption, kPasswordPrompt, typed);
    if (!entered) return;
    typed = *entered;
    const auto length = platform::Cp932Length(typed);
    if (!length) {
      platform::ShowMessage(kUnusableCharactersText);
      continue;
    }
    // The length is that of the code page 932 form, which is also the form hashed below.
    if (*length != 5) {
      platform::ShowMessage(kFiveCharactersText);
      continue;
    }
    break;
  }
  const auto confirmation = platform::PasswordQuery(kConfirmCaption, kConfirmPrompt);
  if (!confirmation) return;
  // A mismatch ends the whole attempt; the button stays visible, so the user can press it again
  // and start from the first question.
  if (*confirmation != typed) {
    platform::ShowMessage(kMismatchText);
    return;
  }
  // Storing comes before hiding: if it throws, the button is still there for another try.
  StorePasswordHash(platform::ToCp932OrThrow(typed));
  Button3->SetVisible(false);
}

}  // namespace hbmain
