/*
 * Builds the settings menu and routes its clicks along two paths: some buttons show a window made
 * at start and reached through Forms(), others create a window for one modal showing. The two
 * major category editors are also guarded by flags kept in the menu, which ShownFlags() exposes.
 * CreateStartupWindows has to run first, because a null entry in Forms() leaves a click with
 * nothing to show.
 */
#include "settings/menu_window.h"

#include "platform/application.h"
#include "platform/dialogs.h"
#include "platform/launcher.h"
#include "settings/auto_debit_window.h"
#include "settings/budget_windows.h"
#include "settings/card_windows.h"
#include "settings/category_windows.h"
#include "settings/program.h"

namespace hbsetup {

// Returns a reference, so a caller can both read and set the flag. A tree other than Expense
// counts as income and a level other than 0 or 1 as minor: level 7 gives the minor flag, not an
// error.
std::int32_t& EditorShownFlags::Of(ledger::Tree tree, int level) {
  if (tree == ledger::Tree::Expense)
    return level == 0 ? ExpenseMajorShown : level == 1 ? ExpenseMiddleShown : ExpenseMinorShown;
  return level == 0 ? IncomeMajorShown : level == 1 ? IncomeMiddleShown : IncomeMinorShown;
}

// Looks the menu up on each call, since its entry goes null when the window is destroyed. The
// static fallback keeps the reference valid without a menu, but values written there do not pass
// to a menu created later.
EditorShownFlags& ShownFlags() {
  static EditorShownFlags standIn;
  return Forms().Form1 ? Forms().Form1->Flags : standIn;
}

namespace {

// Creates a window for one modal showing and releases it when it closes.
template <typename W>
void ShowModalOnce() {
  W* window = platform::App().CreateForm<W>();
  window->ShowModal();
  window->Release();
}

}  // namespace

SettingsMenuWindow::SettingsMenuWindow(QWidget* owner) : platform::Form(owner) {
  SetCaption(QStringLiteral("初期設定メニュー"));
  SetPosition(platform::FormPosition::ScreenCenter);
  SetBorderStyle(platform::BorderStyle::Single);
  SetClientSize(420, 276);

  Panel1 = new platform::Panel(this);
  Panel1->SetBounds(8, 8, 404, 40);
  Panel1->SetCaption(QStringLiteral("たるべる節約 家計簿 初期設定"));
  Panel1->SetFontSize(13);
  Panel1->SetBold(true);
  Panel1->SetBevelInner(platform::Bevel::Lowered);

  Panel2 = new platform::Panel(this);
  Panel2->SetBounds(8, 56, 404, 162);
  Panel2->SetBevelInner(platform::Bevel::Lowered);

  // Positions are relative to the parent. In Panel2 the columns step by 130, so the last one ends
  // at 272 + 120 = 392 and leaves 12 of the panel's 404, the same margin as on the left.
  const auto button = [](QWidget* parent, int left, int top, int width, const char* caption) {
    auto* b = new platform::Button(parent);
    b->SetBounds(left, top, width, 40);
    b->SetCaption(QString::fromUtf8(caption));
    return b;
  };
  Button1 = button(Panel2, 12, 12, 120, "支出項目設定");
  Button2 = button(Panel2, 142, 12, 120, "収入項目設定");
  Button3 = button(Panel2, 272, 12, 120, "締め日設定");
  Button4 = button(Panel2, 12, 61, 120, "口座自動引落");
  Button5 = button(Panel2, 142, 61, 120, "予算設定");
  Button6 = button(Panel2, 272, 61, 120, "ガイダンス");
  Button9 = button(Panel2, 12, 110, 120, "ｸﾚｼﾞｯﾄｶｰﾄﾞ");
  Button10 = button(Panel2, 142, 110, 120, "ｶｰﾄﾞ自動引落");
  Button11 = button(Panel2, 272, 110, 120, "予備");
  Button7 = button(this, 8, 228, 130, "家計簿起動");
  Button8 = button(this, 282, 228, 130, "閉じる");

  Button1->OnClick = [this] { Button1Click(); };
  Button2->OnClick = [this] { Button2Click(); };
  Button3->OnClick = [this] { Button3Click(); };
  Button4->OnClick = [this] { Button4Click(); };
  Button5->OnClick = [this] { Button5Click(); };
  Button6->OnClick = [this] { Button6Click(); };
  Button9->OnClick = [this] { Button9Click(); };
  Button10->OnClick = [this] { Button10Click(); };
  Button7->OnClick = [this] { Button7Click(); };
  Button8->OnClick = [this] { Button8Click(); };
}

void SettingsMenuWindow::Button1Click() {
  // Once set, the flag makes further clicks do nothing until code outside this handler clears it.
  if (Flags.ExpenseMajorShown == 1) return;
  if (Forms().Form2) Forms().Form2->Show();
  Flags.ExpenseMajorShown = 1;
}

void SettingsMenuWindow::Button2Click() {
  if (Flags.IncomeMajorShown == 1) return;
  if (Forms().Form5) Forms().Form5->Show();
  Flags.IncomeMajorShown = 1;
}

void SettingsMenuWindow::Button3Click() {
  if (Forms().Form8) Forms().Form8->Show();
}

void SettingsMenuWindow::Button4Click() { ShowModalOnce<AutoDebitWindow>(); }
void SettingsMenuWindow::Button5Click() { ShowModalOnce<BudgetWindow>(); }

void SettingsMenuWindow::Button6Click() {
  if (Forms().Form11) Forms().Form11->Show();
}

void SettingsMenuWindow::Button9Click() {
  if (Forms().Form12) Forms().Form12->Show();
}

void SettingsMenuWindow::Button10Click() { ShowModalOnce<CardDebitWindow>(); }

void SettingsMenuWindow::Button7Click() {
  // The account book beside this program, in the current folder.
  if (!platform::StartProgram(QStringLiteral("Hbmain"))) {
    // After a failed start the menu stays open, so the user can try again; only a successful start
    // reaches Close().
    platform::ShowMessage(kAccountBookStartFailedText);
    return;
  }
  Close();
}

void SettingsMenuWindow::Button8Click() { Close(); }

}  // namespace hbsetup
