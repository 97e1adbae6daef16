/*
 * Lets the user rename the major, middle and minor items of the expense and income trees, through
 * one shared editor class and six thin windows that add only captions and buttons. SelectRow
 * stores the chosen position in the tree's selection record, and the editor one level down reads
 * that record in FormCreate to find its names, which is why it is made anew when the user moves
 * down. The shown flags tell which editors are open and have to follow each Show and Hide. Forms()
 * holds the current window pointers.
 */
#include "settings/category_windows.h"

#include <array>
#include <string>

#include "ledger/setup_tables.h"
#include "platform/application.h"
#include "platform/dialogs.h"
#include "platform/text.h"
#include "settings/category_selection.h"
#include "settings/menu_window.h"
#include "settings/program.h"

namespace hbsetup {
namespace {

using ledger::Tree;

// One row for the heading and one for each category, so category n is in grid row n.
constexpr int kGridRows = ledger::kMaxCategories + 1;
constexpr int kRowHeight = 20;

const QString kNotLoadedText =
    QStringLiteral("項目を読み込めなかったため、保存できません。画面を開き直して下さい。");

// GoDown, GoBack and ClearFlags calculate with this number, so the levels have to be numbered
// upwards from 0 in the order major, middle, minor.
int Index(CategoryLevel level) { return static_cast<int>(level); }

}  // namespace

CategoryEditorWindow::CategoryEditorWindow(Tree tree, CategoryLevel level, QWidget* owner)
    : platform::Form(owner), tree_(tree), level_(level) {
  SetPosition(platform::FormPosition::ScreenCenter);
  SetBorderStyle(platform::BorderStyle::Single);
  SetClientSize(360, 462);

  Panel1 = new platform::Panel(this);
  Panel1->SetBounds(8, 8, 344, 34);
  Panel1->SetFontSize(12);
  Panel1->SetBold(true);
  Panel1->SetBevelInner(platform::Bevel::Lowered);

  StringGrid1 = new platform::StringGrid(this);
  // 17 rows of 20 + 1 pixels plus 6 make 363, so the grid ends at 413, just above the buttons at
  // 422.
  StringGrid1->SetBounds(8, 50, 344, kGridRows * (kRowHeight + 1) + 6);
  StringGrid1->SetColCount(1);
  StringGrid1->SetRowCount(kGridRows);
  StringGrid1->SetFixedCols(0);
  StringGrid1->SetFixedRows(1);
  StringGrid1->SetDefaultRowHeight(kRowHeight);
  StringGrid1->SetColWidths(0, 318);
  // The names are edited directly in the cells, and SaveNames takes them from there.
  StringGrid1->SetEditing(true);
  StringGrid1->SetScrollBars(platform::ScrollStyle::Vertical);
}

// Stores the button in the caller's own member, because the windows name theirs differently: OK is
// BitBtn3 in one and BitBtn1 or BitBtn2 in another. The caller sets OnClick afterwards.
void CategoryEditorWindow::MakeOkButton(platform::BitBtn*& button) {
  button = new platform::BitBtn(this);
  button->SetKind(platform::BitBtnKind::Ok);
  button->SetBounds(8, 422, 82, 32);
}

void CategoryEditorWindow::MakeDownButton(platform::Button*& button, bool bitBtn) {
  button = bitBtn ? new platform::BitBtn(this) : new platform::Button(this);
  // The caption names the level below this one. The minor windows have no lower level and do not
  // call this.
  button->SetCaption(level_ == CategoryLevel::Major ? QStringLiteral("中項目設定") : QStringLiteral("小項目設定"));
  button->SetBounds(96, 422, 88, 32);
}

void CategoryEditorWindow::MakeBackButton(platform::Button*& button) {
  button = new platform::Button(this);
  button->SetCaption(QStringLiteral("戻   る"));
  button->SetBounds(190, 422, 76, 32);
}

void CategoryEditorWindow::MakeCloseButton(platform::Button*& button) {
  button = new platform::Button(this);
  button->SetCaption(QStringLiteral("閉じる"));
  button->SetBounds(276, 422, 76, 32);
  button->SetCancel(true);
}

void CategoryEditorWindow::FormCreate() {
  // Set back to true only on the last line. An exception on the way leaves it false, which makes
  // SaveNames refuse.
  loaded_ = false;
  std::array<ledger::String12, ledger::kMaxCategories> names{};
  ledger::String12 heading;
  switch (level_) {
    case CategoryLevel::Major: {
      const auto majors = ledger::ReadDataRecord<ledger::CategoryNameList>(ledger::files::Majors(tree_));
      names = majors.Name;
      StringGrid1->SetCells(0, 0, QStringLiteral(" 大項目名称"));
      break;
    }
    case CategoryLevel::Middle: {
      const auto majors = ledger::ReadDataRecord<ledger::CategoryNameList>(ledger::files::Majors(tree_), 0, false);
      const CategorySelection selection = ReadSelection(tree_, true);
      // Remembered so that SaveNames writes to the list that was loaded, even if the stored
      // selection has changed since. Major() gives 1..16, so the subtraction below stays in range:
      // major 3 reads record 2 and takes its heading from Name[2].
      loadedMajor_ = selection.Major();
      const auto middles =
          ledger::ReadDataRecord<ledger::CategoryNameList>(ledger::files::Middles(tree_), loadedMajor_ - 1);
      heading = majors.Name[loadedMajor_ - 1];
      names = middles.Name;
      StringGrid1->SetCells(0, 0, platform::FromCp932(heading.View()));
      break;
    }
    case CategoryLevel::Minor: {
      // Only the middle level asks for the selection file to be created; here a missing one is not
      // made.
      const CategorySelection selection = ReadSelection(tree_, false);
      loadedMajor_ = selection.Major();
      loadedMiddle_ = selection.Middle();
      const auto middles =
          ledger::ReadDataRecord<ledger::CategoryNameList>(ledger::files::Middles(tree_), loadedMajor_ - 1, false);
      const auto block =
          ledger::ReadDataRecord<ledger::MinorCategoryBlock>(ledger::files::Minors(tree_), loadedMajor_ - 1);
      heading = middles.Name[loadedMiddle_ - 1];
      // One block holds the minor names of a whole major, for all its middles. Selection (2, 5)
      // reads block 1 and takes the names of middle 5; Minor() counts both arguments from 1.
      for (int n = 1; n <= ledger::kMaxCategories; ++n) names[n - 1] = block.Minor(loadedMiddle_, n);
      StringGrid1->SetCells(0, 0, platform::FromCp932(heading.View()));
      break;
    }
  }
  for (int row = 1; row <= ledger::kMaxCategories; ++row)
    StringGrid1->SetCells(0, row, platform::FromCp932(names[row - 1].View()));
  loaded_ = true;
}

void CategoryEditorWindow::SelectRow() {
  const int row = StringGrid1->Row();
  // Ignores the heading row, which stands for no category. At the minor level the code below
  // stores nothing, as no editor follows it.
  if (row < 1 || row > ledger::kMaxCategories) return;
  // Changed under the record's lock: the other half of the record stays as it is now.
  if (level_ == CategoryLevel::Major) {
    ledger::ModifyDataRecord<CategorySelection>(files::Selection(tree_), 0, [&](CategorySelection& selection) {
      selection.MajorIndex = row;
      return true;
    });
  } else if (level_ == CategoryLevel::Middle) {
    ledger::ModifyDataRecord<CategorySelection>(
        files::Selection(tree_), 0,
        [&](CategorySelection& selection) {
          selection.MiddleIndex = row;
          return true;
        },
        false);
  }
}

void CategoryEditorWindow::SaveNames() {
  // A window whose loading failed shows no names: saving it would empty them.
  if (!loaded_) {
    platform::ShowMessage(kNotLoadedText);
    return;
  }
  // Every cell is encoded before anything is written.
  std::array<std::string, ledger::kMaxCategories> typed;
  for (int row = 1; row <= ledger::kMaxCategories; ++row)
    typed[row - 1] = platform::ToCp932OrThrow(StringGrid1->Cells(0, row));

  const auto level = level_ == CategoryLevel::Major    ? ledger::NameLevel::Major
                    : level_ == CategoryLevel::Middle ? ledger::NameLevel::Middle
                                                      : ledger::NameLevel::Minor;
  // Uses the positions remembered by FormCreate rather than the current selection, so the names go
  // back to the list they came from.
  ledger::SaveCategoryNames(tree_, level, loadedMajor_, loadedMiddle_, typed);
  // The names as stored (cut to their capacity), as every other window shows them.
  for (int row = 1; row <= ledger::kMaxCategories; ++row) {
    ledger::String12 stored;
    // Passing the text through String12 applies the same cut as storing does, so the grid can be
    // corrected without reading the file again.
    stored.Set(typed[row - 1]);
    StringGrid1->SetCells(0, row, platform::FromCp932(stored.View()));
  }
}

void CategoryEditorWindow::GoDown() {
  if (level_ == CategoryLevel::Minor) return;
  const auto lower = static_cast<CategoryLevel>(Index(level_) + 1);
  EditorShownFlags& flags = ShownFlags();
  // The lower editor is already open, so it is not replaced and names being typed there are not
  // lost.
  if (flags.Of(tree_, Index(lower)) == 1) return;
  // A new window is needed because its FormCreate loads the names under the position just
  // selected; an old one would still show the names of an earlier choice.
  CategoryEditorWindow* target = RecreateCategoryEditor(tree_, lower);
  if (target) target->Show();
  // Exchanges the two flags: going from major to middle turns (1, 0) into (0, 1).
  flags.Of(tree_, Index(lower)) = 1;
  flags.Of(tree_, Index(level_)) = 0;
  // This window is still valid here, since RecreateCategoryEditor replaces only the lower editor.
  Hide();
}

void CategoryEditorWindow::GoBack() {
  if (level_ == CategoryLevel::Major) return;
  const auto upper = static_cast<CategoryLevel>(Index(level_) - 1);
  EditorShownFlags& flags = ShownFlags();
  // If the upper editor is already open, nothing is created and only this window goes away.
  if (flags.Of(tree_, Index(upper)) != 1) {
    // The expense major editor lives from start to end; the others are made anew.
    CategoryEditorWindow* target = tree_ == Tree::Expense && upper == CategoryLevel::Major
                                       ? CategoryEditor(tree_, upper)
                                       : RecreateCategoryEditor(tree_, upper);
    if (target) target->Show();
    flags.Of(tree_, Index(upper)) = 1;
  }
  flags.Of(tree_, Index(level_)) = 0;
  Hide();
}

// Clears this level and the levels above it, not those below: closing a middle editor resets
// majors and middles but leaves the flag of the minor editor.
void CategoryEditorWindow::ClearFlags() {
  EditorShownFlags& flags = ShownFlags();
  for (int level = 0; level <= Index(level_); ++level) flags.Of(tree_, level) = 0;
}

void CategoryEditorWindow::CloseEditor() {
  // The flags must go with the window. One left at 1 would make GoDown believe the editor is still
  // open and do nothing.
  ClearFlags();
  Hide();
}

void CategoryEditorWindow::FormClose(platform::CloseAction& /*action*/) {
  // The close box leaves the editor as "閉じる" does, so the menu can open it again.
  ClearFlags();
}

// ---- the six windows ----

ExpenseMajorWindow::ExpenseMajorWindow(QWidget* owner)
    : CategoryEditorWindow(Tree::Expense, CategoryLevel::Major, owner) {
  SetCaption(QStringLiteral("支出大"));
  Panel1->SetCaption(QStringLiteral("支出大項目設定"));
  // The Make calls come first, because they fill the button pointers the handlers below are
  // attached to.
  MakeOkButton(BitBtn3);
  MakeDownButton(BitBtn2, true);
  MakeCloseButton(Button1);
  StringGrid1->OnClick = [this] { StringGrid1Click(); };
  BitBtn3->OnClick = [this] { BitBtn3Click(); };
  BitBtn2->OnClick = [this] { BitBtn2Click(); };
  Button1->OnClick = [this] { Button1Click(); };
}

ExpenseMiddleWindow::ExpenseMiddleWindow(QWidget* owner)
    : CategoryEditorWindow(Tree::Expense, CategoryLevel::Middle, owner) {
  SetCaption(QStringLiteral("支出中"));
  Panel1->SetCaption(QStringLiteral("支出中項目設定"));
  MakeOkButton(BitBtn3);
  MakeDownButton(BitBtn2, true);
  MakeBackButton(Button2);
  MakeCloseButton(Button1);
  StringGrid1->OnClick = [this] { StringGrid1Click(); };
  BitBtn3->OnClick = [this] { BitBtn3Click(); };
  BitBtn2->OnClick = [this] { BitBtn2Click(); };
  Button2->OnClick = [this] { Button2Click(); };
  Button1->OnClick = [this] { Button1Click(); };
}

ExpenseMinorWindow::ExpenseMinorWindow(QWidget* owner)
    : CategoryEditorWindow(Tree::Expense, CategoryLevel::Minor, owner) {
  SetCaption(QStringLiteral("支出小"));
  Panel1->SetCaption(QStringLiteral("支出小項目設定"));
  MakeOkButton(BitBtn2);
  MakeBackButton(Button2);
  MakeCloseButton(Button1);
  // No handler for the grid here: a minor item has no level below it, so there is no position to
  // store.
  BitBtn2->OnClick = [this] { BitBtn2Click(); };
  Button2->OnClick = [this] { Button2Click(); };
  Button1->OnClick = [this] { Button1Click(); };
}

IncomeMajorWindow::IncomeMajorWindow(QWidget* owner)
    : CategoryEditorWindow(Tree::Income, CategoryLevel::Major, owner) {
  SetCaption(QStringLiteral("収入大"));
  Panel1->SetCaption(QStringLiteral("収入大項目設定"));
  MakeOkButton(BitBtn1);
  // The member names are used differently from the expense side: here Button1 leads down and
  // Button2 closes, while in ExpenseMajorWindow Button1 closes.
  MakeDownButton(Button1, false);
  MakeCloseButton(Button2);
  StringGrid1->OnClick = [this] { StringGrid1Click(); };
  BitBtn1->OnClick = [this] { BitBtn1Click(); };
  Button1->OnClick = [this] { Button1Click(); };
  Button2->OnClick = [this] { Button2Click(); };
}

IncomeMiddleWindow::IncomeMiddleWindow(QWidget* owner)
    : CategoryEditorWindow(Tree::Income, CategoryLevel::Middle, owner) {
  SetCaption(QStringLiteral("収入中"));
  Panel1->SetCaption(QStringLiteral("収入中項目設定"));
  MakeOkButton(BitBtn1);
  MakeDownButton(Button1, false);
  MakeBackButton(Button3);
  MakeCloseButton(Button2);
  StringGrid1->OnClick = [this] { StringGrid1Click(); };
  BitBtn1->OnClick = [this] { BitBtn1Click(); };
  Button1->OnClick = [this] { Button1Click(); };
  Button3->OnClick = [this] { Button3Click(); };
  Button2->OnClick = [this] { Button2Click(); };
}

IncomeMinorWindow::IncomeMinorWindow(QWidget* owner)
    : CategoryEditorWindow(Tree::Income, CategoryLevel::Minor, owner) {
  SetCaption(QStringLiteral("収入小"));
  Panel1->SetCaption(QStringLiteral("収入小項目設定"));
  MakeOkButton(BitBtn1);
  MakeBackButton(Button2);
  MakeCloseButton(Button1);
  BitBtn1->OnClick = [this] { BitBtn1Click(); };
  Button2->OnClick = [this] { Button2Click(); };
  Button1->OnClick = [this] { Button1Click(); };
}

// ---- finding and re-creating ----

CategoryEditorWindow* CategoryEditor(Tree tree, CategoryLevel level) {
  // Looks the window up at each call instead of keeping a pointer, since RecreateCategoryEditor
  // replaces the entries.
  Windows& w = Forms();
  if (tree == Tree::Expense) {
    switch (level) {
      case CategoryLevel::Major: return w.Form2;
      case CategoryLevel::Middle: return w.Form3;
      case CategoryLevel::Minor: return w.Form4;
    }
  }
  switch (level) {
    case CategoryLevel::Major: return w.Form5;
    case CategoryLevel::Middle: return w.Form6;
    case CategoryLevel::Minor: return w.Form7;
  }
  // Reached only with a level outside the three named ones; GoDown and GoBack test for this null
  // before showing the window.
  return nullptr;
}

CategoryEditorWindow* RecreateCategoryEditor(Tree tree, CategoryLevel level) {
  // Has to come before the assignments below, which overwrite the pointer through which the old
  // window is found. A null entry means there is nothing to release.
  if (CategoryEditorWindow* old = CategoryEditor(tree, level)) {
    old->Hide();
    old->Release();
  }
  Windows& w = Forms();
  platform::Application& app = platform::App();
  if (tree == Tree::Expense) {
    switch (level) {
      // Storing the new window in Forms() in the same step lets the next CategoryEditor call find
      // it and not the released one.
      case CategoryLevel::Major: return w.Form2 = app.CreateForm<ExpenseMajorWindow>();
      case CategoryLevel::Middle: return w.Form3 = app.CreateForm<ExpenseMiddleWindow>();
      case CategoryLevel::Minor: return w.Form4 = app.CreateForm<ExpenseMinorWindow>();
    }
  }
  switch (level) {
    case CategoryLevel::Major: return w.Form5 = app.CreateForm<IncomeMajorWindow>();
    case CategoryLevel::Middle: return w.Form6 = app.CreateForm<IncomeMiddleWindow>();
    case CategoryLevel::Minor: return w.Form7 = app.CreateForm<IncomeMinorWindow>();
  }
  return nullptr;
}

}  // namespace hbsetup
