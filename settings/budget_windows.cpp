/*
 * Builds three small settings windows, for the closing day, the sixteen monthly budgets and the
 * guidance switches, and ties their controls to the data files. The constructors only create the
 * controls and wire the buttons; FormCreate then loads the stored records into them, so it relies
 * on the controls being there. The set buttons hand the input to ledger functions. For the closing
 * day and the budgets these can refuse it, in which case the message is shown and the window stays
 * as it was.
 */
#include "settings/budget_windows.h"

#include <string>

#include "ledger/data_files.h"
#include "ledger/setup_tables.h"
#include "ledger/text.h"
#include "platform/dialogs.h"
#include "platform/make_controls.h"
#include "platform/text.h"

namespace hbsetup {
namespace {

}  // namespace

// ---- closing day ----

ClosingDayWindow::ClosingDayWindow(QWidget* owner) : platform::Form(owner) {
  SetCaption(QStringLiteral("締め日"));
  SetPosition(platform::FormPosition::ScreenCenter);
  SetBorderStyle(platform::BorderStyle::Single);
  SetClientSize(330, 178);
  Panel1 = platform::MakeTitlePanel(this, QStringLiteral("締め日設定（給料日の前日が基本）"), 8, 8, 314, 34);
  Label1 = platform::MakeLabel(this, QStringLiteral("締め日"), 24, 62);
  Edit1 = new platform::Edit(this);
  Edit1->SetBounds(84, 56, 60, 28);
  Edit1->SetNumberField(true);
  Edit1->SetMaxLength(4);
  Label2 = platform::MakeLabel(this, QStringLiteral("日"), 152, 62);
  Label3 = platform::MakeLabel(this, QStringLiteral("（月末締めの場合は設定不要）"), 24, 96);
  Button1 = platform::MakeButton(this, QStringLiteral("ＯＫ"), 60, 134, 96, 30);
  Button2 = platform::MakeButton(this, QStringLiteral("閉じる"), 176, 134, 96, 30);
  Button1->SetDefault(true);
  Button2->SetCancel(true);
  Button1->OnClick = [this] { Button1Click(); };
  Button2->OnClick = [this] { Button2Click(); };
}

void ClosingDayWindow::FormCreate() {
  // Cleared before the read, so a read that ends in an exception leaves the box empty instead of
  // showing an earlier day.
  Edit1->SetText({});
  const auto settings = ledger::ReadDataRecord<ledger::SettingsRecord>(ledger::files::Settings);
  Edit1->SetText(platform::IntToStr(settings.ClosingDay));
}

void ClosingDayWindow::Button1Click() {
  // SetClosingDay does both the checking and the storing; this window only converts the text. On a
  // refusal the typed text stays in the box, ready to be corrected.
  const ledger::SetupResult result = ledger::SetClosingDay(platform::StrToInt(Edit1->Text()));
  if (result.Refused()) {
    platform::ShowMessage(QString::fromStdString(result.message));
    return;
  }
  Hide();
}

void ClosingDayWindow::Button2Click() { Hide(); }

// ---- budgets ----

BudgetWindow::BudgetWindow(QWidget* owner) : platform::Form(owner) {
  SetCaption(QStringLiteral("月次予算設定"));
  SetPosition(platform::FormPosition::ScreenCenter);
  SetBorderStyle(platform::BorderStyle::Single);
  constexpr int kCellWidth = 136, kCellHeight = 78, kCellsTop = 94;
  // The size follows from the 4 x 4 cells: 8 + 4 * 136 + 4 = 556 wide and 94 + 4 * 78 + 44 = 450
  // high. The last 44 pixels hold the row with the total.
  SetClientSize(8 + 4 * kCellWidth + 4, kCellsTop + 4 * kCellHeight + 44);
  Panel3 = platform::MakeTitlePanel(this, QStringLiteral("月次予算設定"), 8, 8, 4 * kCellWidth - 2, 34);

  Label17 = platform::MakeLabel(this, QStringLiteral("No :"), 12, 58);
  SpinEdit1 = new platform::SpinEdit(this);
  SpinEdit1->SetBounds(50, 52, 56, 28);
  // Budget numbers count from 1 on screen and match the number labels of the cells below.
  SpinEdit1->SetRange(1, 16);
  SpinEdit1->SetValue(1);
  Label18 = platform::MakeLabel(this, QStringLiteral("¥"), 118, 58);
  Edit1 = new platform::Edit(this);
  Edit1->SetBounds(134, 52, 140, 28);
  Edit1->SetNumberField(true);
  Button1 = platform::MakeButton(this, QStringLiteral("設定"), 290, 51, 100, 30);
  Button2 = platform::MakeButton(this, QStringLiteral("閉じる"), 406, 51, 100, 30);
  Button2->SetCancel(true);

  for (int k = 1; k <= 16; ++k) {
    // Cells fill row by row, four to a row. For k = 7 the column is 6 % 4 = 2 and the row 6 / 4 =
    // 1, so left = 8 + 2 * 136 = 280 and top = 94 + 78 = 172.
    const int left = 8 + ((k - 1) % 4) * kCellWidth;
    const int top = kCellsTop + ((k - 1) / 4) * kCellHeight;
    NumberLabels[k - 1] = platform::MakeLabel(this, QString::number(k), left + 2, top);
    auto* name = new platform::Panel(this);
    name->SetBounds(left, top + 20, kCellWidth - 6, 26);
    name->SetBevelOuter(platform::Bevel::Lowered);
    NamePanels[k - 1] = name;
    auto* budget = new platform::Panel(this);
    budget->SetBounds(left, top + 48, kCellWidth - 6, 26);
    budget->SetAlignment(platform::Alignment::Right);
    budget->SetBevelOuter(platform::Bevel::Lowered);
    BudgetPanels[k - 1] = budget;
  }
  // The total sits 8 pixels below the cells, at 94 + 312 + 8 = 414, and spans the two right-hand
  // columns.
  const int totalTop = kCellsTop + 4 * kCellHeight + 8;
  Label19 = platform::MakeLabel(this, QStringLiteral("予算合計："), 8 + 2 * kCellWidth - 90, totalTop + 6);
  Panel36 = new platform::Panel(this);
  Panel36->SetBounds(8 + 2 * kCellWidth, totalTop, 2 * kCellWidth - 6, 28);
  Panel36->SetAlignment(platform::Alignment::Right);
  Panel36->SetBevelOuter(platform::Bevel::Lowered);

  Button1->OnClick = [this] { Button1Click(); };
  Button2->OnClick = [this] { Button2Click(); };
}

// Reads the table again on each call, so the cells and the total come from the same stored data,
// including a change Button1Click has just made.
void BudgetWindow::ShowBudgets() {
  const auto budgets = ledger::ReadDataRecord<ledger::BudgetTable>(ledger::files::Budgets);
  // Summed in 64 bits, so sixteen large budgets cannot overflow a 32-bit total.
  std::int64_t total = 0;
  for (const auto& budget : budgets.Budget) total += ledger::StrToInt(budget.View());
  // The value the account book will use, not the text as typed.
  for (int k = 0; k < 16; ++k)
    BudgetPanels[k]->SetCaption(platform::FromCp932(ledger::FormatYenText(budgets.Budget[k].View())));
  Panel36->SetCaption(platform::FromCp932(ledger::FormatYen(total)));
}

void BudgetWindow::FormCreate() {
  const auto names = ledger::ReadDataRecord<ledger::CategoryNameList>(ledger::files::ExpenseMajors);
  // Name k and budget k belong together by position alone. The names are read here and not in
  // ShowBudgets, so setting a budget does not refresh them.
  for (int k = 0; k < 16; ++k) NamePanels[k]->SetCaption(platform::FromCp932(names.Name[k].View()));
  ShowBudgets();
  Edit1->SetText({});
}

void BudgetWindow::Button1Click() {
  // Text that is no number, such as an emptied box, falls back to the lower bound, which is 1. The
  // result counts from 1, unlike the arrays of this window.
  const int k = platform::TryStrToInt(SpinEdit1->Text()).value_or(SpinEdit1->MinValue());
  // The amount is passed on as text in code page 932. Whether it is acceptable is decided by
  // SetBudget, not here.
  const ledger::SetupResult result = ledger::SetBudget(k, platform::ToCp932(Edit1->Text()));
  if (result.Refused()) {
    platform::ShowMessage(QString::fromStdString(result.message));
    return;
  }
  // Reached only when the budget was accepted; a refused amount stays in the box. The number in
  // SpinEdit1 is kept either way.
  ShowBudgets();
  Edit1->SetText({});
}

void BudgetWindow::Button2Click() { Close(); }

// ---- guidance ----

GuidanceWindow::GuidanceWindow(QWidget* owner) : platform::Form(owner) {
  SetCaption(QStringLiteral("ガイダンス"));
  SetPosition(platform::FormPosition::ScreenCenter);
  SetBorderStyle(platform::BorderStyle::Single);
  SetClientSize(380, 420);
  Panel1 = platform::MakeTitlePanel(this, QStringLiteral("ガイダンス設定"), 8, 8, 364, 34);
  Panel2 = new platform::Panel(this);
  Panel2->SetBounds(8, 50, 364, 26);
  Panel2->SetCaption(QStringLiteral("使い過ぎ警告"));
  for (int k = 1; k <= 16; ++k) {
    auto* box = new platform::CheckBox(this);
    // Boxes 1 to 8 form the left column and 9 to 16 the right one. For k = 11 the box lies at x =
    // 200 and y = 82 + (10 % 8) * 28 = 138.
    box->SetBounds(k <= 8 ? 24 : 200, 82 + ((k - 1) % 8) * 28, 168, 24);
    WarningBoxes[k - 1] = box;
  }
  Panel3 = new platform::Panel(this);
  Panel3->SetBounds(8, 312, 364, 26);
  Panel3->SetCaption(QStringLiteral("予算消費状況"));
  CheckBox17 = new platform::CheckBox(this);
  CheckBox17->SetBounds(24, 342, 250, 24);
  CheckBox17->SetCaption(QStringLiteral("毎週日曜日に表示"));
  Button1 = platform::MakeButton(this, QStringLiteral("設　定"), 80, 380, 100, 30);
  Button2 = platform::MakeButton(this, QStringLiteral("閉じる"), 200, 380, 100, 30);
  Button2->SetCancel(true);
  Button1->OnClick = [this] { Button1Click(); };
  Button2->OnClick = [this] { Button2Click(); };
}

void GuidanceWindow::FormCreate() {
  const auto names = ledger::ReadDataRecord<ledger::CategoryNameList>(ledger::files::ExpenseMajors);
  const auto flags = ledger::ReadDataRecord<ledger::GuidanceFlags>(ledger::files::Guidance);
  for (int k = 0; k < 16; ++k) {
    // Any nonzero flag counts as on. Flag and name share the index k, so the tick and the caption
    // concern the same expense major.
    WarningBoxes[k]->SetChecked(flags.OverspendWarning[k] != 0);
    WarningBoxes[k]->SetCaption(platform::FromCp932(names.Name[k].View()));
  }
  CheckBox17->SetChecked(flags.SundayBudgetStatus != 0);
}

void GuidanceWindow::Button1Click() {
  // WarningBoxes is declared with 16 entries while this loop runs to kMaxCategories, so the two
  // sizes have to change together.
  std::array<bool, ledger::kMaxCategories> warnings{};
  for (int k = 0; k < ledger::kMaxCategories; ++k) warnings[k] = WarningBoxes[k]->Checked();
  // The sixteen warnings and the Sunday switch are saved in one call. The window stays open
  // afterwards, and Button2Click hides it without saving.
  ledger::SetGuidance(warnings, CheckBox17->Checked());
}

void GuidanceWindow::Button2Click() { Hide(); }

}  // namespace hbsetup
