#include "regtool/register_chart_window.h"

#include <cstdint>
#include <utility>

#include "platform/application.h"
#include "platform/dialogs.h"
#include "platform/folder_library.h"
#include "platform/launcher.h"

namespace regsetup {
namespace {

// The self-registration entry point of a COM server: no arguments, a 32-bit
// status (negative = failure).
using RegisterServerFunction = std::int32_t (*)();

}  // namespace

RegisterChartWindow::RegisterChartWindow(QWidget* owner, QString libraryFolder)
    : platform::Form(owner), libraryFolder_(std::move(libraryFolder)) {
  SetCaption(QStringLiteral("レジストリの設定"));
  SetBorderStyle(platform::BorderStyle::Single);
  SetPosition(platform::FormPosition::ScreenCenter);
  SetClientSize(392, 112);

  Label1 = new platform::Label(this);
  Label1->SetCaption(QStringLiteral("必要なレジストリの設定を行います。よろしいですか？"));
  Label1->move(24, 24);

  Button1 = new platform::Button(this);
  Button1->SetBounds(72, 64, 100, 30);
  Button1->SetCaption(QStringLiteral("ＯＫ"));
  Button1->OnClick = [this] { Button1Click(); };

  Button2 = new platform::Button(this);
  Button2->SetBounds(220, 64, 100, 30);
  Button2->SetCaption(QStringLiteral("Ｃａｎｃｅｌ"));
  Button2->OnClick = [this] { Button2Click(); };
}

QString RegisterChartWindow::LibraryFolder() const {
  return libraryFolder_.isEmpty() ? platform::ProgramFolder() : libraryFolder_;
}

void RegisterChartWindow::RegisterChartControl() {
  // There is no COM to start here: the library registers itself alone.
  {
    platform::FolderLibrary library(LibraryFolder(), kChartLibraryName);
    if (!library.Loaded()) {
      // The window stays open: the user may put the file in place and retry.
      platform::ShowMessage(kLibraryNotFoundText);
      return;
    }
    const auto registerServer =
        reinterpret_cast<RegisterServerFunction>(library.Resolve(kRegisterEntryPoint));
    if (registerServer && registerServer() >= 0)
      platform::ShowMessage(kRegisteredText);
    else
      platform::ShowMessage(kRegisterFailedText);
  }  // unloaded before the window closes
  Close();
}

void RegisterChartWindow::Button2Click() { Close(); }

RegisterChartWindow* CreateStartupWindow() {
  platform::Application& app = platform::App();
  app.SetTitle(kApplicationTitle);
  return app.CreateForm<RegisterChartWindow>();
}

int RunRegisterProgram() {
  CreateStartupWindow();
  return platform::App().Run();
}

}  // namespace regsetup
