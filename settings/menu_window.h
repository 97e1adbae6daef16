// The settings menu: opens every editor, starts the account book, and ends
// the program when it closes.
#pragma once

#include <QString>
#include <cstdint>

#include "ledger/data_files.h"
#include "platform/controls.h"
#include "platform/form.h"

namespace hbsetup {

inline const QString kAccountBookStartFailedText =
    QStringLiteral("家計簿（Hbmain）を起動できませんでした。");

// Which category editors the navigation believes open (1) or not (0).
struct EditorShownFlags {
  std::int32_t ExpenseMajorShown = 0;
  std::int32_t ExpenseMiddleShown = 0;
  std::int32_t ExpenseMinorShown = 0;
  std::int32_t IncomeMajorShown = 0;
  std::int32_t IncomeMiddleShown = 0;
  std::int32_t IncomeMinorShown = 0;

  // level: 0 major, 1 middle, 2 minor.
  std::int32_t& Of(ledger::Tree tree, int level);
};

class SettingsMenuWindow : public platform::Form {
 public:
  explicit SettingsMenuWindow(QWidget* owner = nullptr);

  platform::Panel* Panel1;  // title
  platform::Panel* Panel2;  // frame of the nine buttons
  platform::Button *Button1, *Button2, *Button3;
  platform::Button *Button4, *Button5, *Button6;
  platform::Button *Button9, *Button10, *Button11;
  platform::Button* Button7;  // "家計簿起動"
  platform::Button* Button8;  // "閉じる"

  EditorShownFlags Flags;

  void Button1Click();
  void Button2Click();
  void Button3Click();
  void Button4Click();
  void Button5Click();
  void Button6Click();
  void Button9Click();
  void Button10Click();
  void Button7Click();
  void Button8Click();
};
using TForm1 = SettingsMenuWindow;

// The flags of the menu (a stand-in when no menu exists).
EditorShownFlags& ShownFlags();

}  // namespace hbsetup
