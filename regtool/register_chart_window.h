// regsetup's one window: asks for confirmation, then lets the chart control
// library register itself.
#pragma once

#include <QString>

#include "platform/controls.h"
#include "platform/form.h"

namespace regsetup {

inline const QString kApplicationTitle = QStringLiteral("たるべるdozavVer2.xレジストリ設定");
inline const QString kChartLibraryName = QStringLiteral("CFX32.OCX");
inline const char kRegisterEntryPoint[] = "DllRegisterServer";

inline const QString kLibraryNotFoundText = QStringLiteral("CFX32.OCXが見つかりません");
inline const QString kRegisteredText = QStringLiteral("CFX32.OCXを導入しました");
inline const QString kRegisterFailedText = QStringLiteral("CFX32.OCXの導入に失敗しました");

class RegisterChartWindow : public platform::Form {
 public:
  // libraryFolder: where the chart library is looked for; empty means the
  // program's own folder (tests give a folder of their own).
  explicit RegisterChartWindow(QWidget* owner = nullptr, QString libraryFolder = {});

  platform::Label* Label1;
  platform::Button* Button1;  // "ＯＫ"
  platform::Button* Button2;  // "Ｃａｎｃｅｌ"

  void Button1Click() { RegisterChartControl(); }
  void Button2Click();

  // Loads the chart library, calls its self-registration entry point and
  // reports the outcome; ends the program once the library was found.
  void RegisterChartControl();

 private:
  QString LibraryFolder() const;

  QString libraryFolder_;
};
using TForm1 = RegisterChartWindow;

// The program's start: sets the application title and creates the window as
// the main form.
RegisterChartWindow* CreateStartupWindow();
// The program after the Qt application exists: start-up, then the event loop.
int RunRegisterProgram();

}  // namespace regsetup
