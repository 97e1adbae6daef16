/*
 * Lays out the splash at pixel positions and judges the start-up password. The constructor only
 * builds controls; StartupPasswordCheck runs later, through FormCreate, and leaves its verdict in
 * two flags. StartAccountBook reads them once CreateForm returns: PasswordFailed ends the
 * start-up, and PasswordCheckError then keeps the notice from showing.
 */
#include "main/splash_window.h"

#include "main/lamp_bitmaps.h"
#include "main/password_file.h"
#include "platform/dialogs.h"
#include "platform/text.h"

namespace hbmain {
namespace {

platform::Label* BigLabel(QWidget* parent, const QString& text, int x, int y, int points, platform::TColor colour) {
  auto* label = new platform::Label(parent);
  label->SetFontSize(points);
  label->SetBold(true);
  label->SetFontColor(colour);
  label->SetCaption(text);
  label->move(x, y);
  return label;
}

}  // namespace

SplashWindow::SplashWindow(QWidget* owner) : platform::Form(owner) {
  SetBorderStyle(platform::BorderStyle::None);
  SetPosition(platform::FormPosition::ScreenCenter);
  SetClientSize(440, 250);
  Panel1 = new platform::Panel(this);
  Panel1->SetBounds(0, 0, 440, 250);
  Panel1->SetBevelWidth(4);
  Panel1->SetColor(0x00BBFFFF);
  Panel2 = new platform::Panel(Panel1);
  Panel2->SetBounds(14, 14, 412, 222);
  Panel2->SetBevelOuter(platform::Bevel::Lowered);
  Panel2->SetColor(0x00BBFFFF);

  Image1 = new platform::Label(Panel2);
  Image1->setPixmap(LampGlyph(true).scaled(40, 40));
  Image1->SetBounds(20, 22, 40, 40);
  Label1 = BigLabel(Panel2, QStringLiteral("たる"), 74, 18, 24, 0x00A8A800);
  // Placed by the measured width of the label before it: with Label1 100 wide, Label6 starts at
  // 174, and Label5 16 pixels after Label6 ends.
  Label6 = BigLabel(Panel2, QStringLiteral("べる"), 74 + Label1->width(), 18, 24, 0x000080FF);
  Label5 = BigLabel(Panel2, QStringLiteral("節約"), 90 + Label1->width() + Label6->width(), 26, 18, 0x00008000);
  Label3 = BigLabel(Panel2, QStringLiteral("家計簿"), 74, 72, 30, 0x00800000);
  Label4 = BigLabel(Panel2, QStringLiteral("Ｖｅｒ３．６"), 260, 88, 14, 0x00404040);
  int x = 40;
  for (platform::Label** star : {&Label7, &Label8, &Label9, &Label10, &Label11, &Label12}) {
    *star = BigLabel(Panel2, QStringLiteral("★"), x, 130, 12, 0x000080FF);
    x += 60;
  }
  Label2 = BigLabel(Panel2, QStringLiteral("しばらくお待ちください　．．．"), 40, 156, 11, 0x00000000);
  ProgressBar1 = new platform::ProgressBar(Panel2);
  ProgressBar1->SetMin(0);
  // Matches the positions 1 to 10 that StartAccountBook steps through; change both together.
  ProgressBar1->SetMax(10);
  ProgressBar1->SetStep(1);
  ProgressBar1->SetBounds(40, 186, 332, 18);
}

void SplashWindow::StartupPasswordCheck() {
  // An exception from the file reads leaves both flags at 1, so the program ends without the
  // notice.
  PasswordFailed = 1;  // until the check has passed
  PasswordCheckError = 1;  // until the files are read and the answer judged
  const PasswordFiles files = ReadPasswordFiles();
  // Decided by the stored hash or text alone; the PasswordSet setting is not consulted.
  if (!files.password.IsSet()) {
    PasswordFailed = 0;
    PasswordCheckError = 0;
    return;
  }
  const auto entered = platform::PasswordQuery(kPasswordCaption, kPasswordPrompt);
  if (!entered) {
    PasswordCheckError = 0;
    return;
  }
  const auto bytes = platform::ToCp932(*entered);
  // Text with no code page 932 form counts as a wrong password.
  if (!bytes || !VerifyPassword(files.password, *bytes)) {
    PasswordCheckError = 0;
    platform::ShowMessage(kWrongPasswordText);
    return;
  }
  // Cleared before the hash is stored, so a failed write does not turn away a correct password.
  PasswordFailed = 0;
  PasswordCheckError = 0;
  // A password still kept as text (an older data folder) is kept as a hash from now on.
  if (!files.password.HasHash()) StorePasswordHash(*bytes);
}

}  // namespace hbmain
