// The six category editors: one window per level (major, middle, minor) of
// the expense tree and of the income tree.  They share one design; the
// windows differ in their files, captions and control names.  The chosen
// major and middle positions travel between the windows of a tree through
// its selection file.
#pragma once

#include "ledger/data_files.h"
#include "platform/controls.h"
#include "platform/form.h"
#include "platform/stringgrid.h"

namespace hbsetup {

enum class CategoryLevel { Major = 0, Middle = 1, Minor = 2 };

class CategoryEditorWindow : public platform::Form {
 public:
  CategoryEditorWindow(ledger::Tree tree, CategoryLevel level, QWidget* owner);

  platform::Panel* Panel1;            // title
  platform::StringGrid* StringGrid1;  // row 0 heading, rows 1..16 the names

  ledger::Tree EditorTree() const { return tree_; }
  CategoryLevel EditorLevel() const { return level_; }
  // The positions this window loaded and saves to (middle: major; minor: both).
  int LoadedMajor() const { return loadedMajor_; }
  int LoadedMiddle() const { return loadedMiddle_; }

 protected:
  void FormCreate() override;
  void FormClose(platform::CloseAction& action) override;

  // The steps the named handlers of the windows run.
  void SelectRow();   // grid click of major and middle windows
  void SaveNames();   // OK
  void GoDown();      // "中項目設定" / "小項目設定"
  void GoBack();      // "戻   る"
  void CloseEditor(); // "閉じる"

  void MakeOkButton(platform::BitBtn*& button);
  void MakeDownButton(platform::Button*& button, bool bitBtn);
  void MakeBackButton(platform::Button*& button);
  void MakeCloseButton(platform::Button*& button);

 private:
  void ClearFlags();
  const ledger::Tree tree_;
  const CategoryLevel level_;
  int loadedMajor_ = 1;
  int loadedMiddle_ = 1;
  bool loaded_ = false;
};

class ExpenseMajorWindow : public CategoryEditorWindow {
 public:
  explicit ExpenseMajorWindow(QWidget* owner = nullptr);
  platform::BitBtn* BitBtn3;  // OK
  platform::Button* BitBtn2;  // "中項目設定"
  platform::Button* Button1;  // "閉じる"
  void StringGrid1Click() { SelectRow(); }
  void BitBtn3Click() { SaveNames(); }
  void BitBtn2Click() { GoDown(); }
  void Button1Click() { CloseEditor(); }
};
using TForm2 = ExpenseMajorWindow;

class ExpenseMiddleWindow : public CategoryEditorWindow {
 public:
  explicit ExpenseMiddleWindow(QWidget* owner = nullptr);
  platform::BitBtn* BitBtn3;  // OK
  platform::Button* BitBtn2;  // "小項目設定"
  platform::Button* Button2;  // "戻   る"
  platform::Button* Button1;  // "閉じる"
  void StringGrid1Click() { SelectRow(); }
  void BitBtn3Click() { SaveNames(); }
  void BitBtn2Click() { GoDown(); }
  void Button2Click() { GoBack(); }
  void Button1Click() { CloseEditor(); }
};
using TForm3 = ExpenseMiddleWindow;

class ExpenseMinorWindow : public CategoryEditorWindow {
 public:
  explicit ExpenseMinorWindow(QWidget* owner = nullptr);
  platform::BitBtn* BitBtn2;  // OK
  platform::Button* Button2;  // "戻   る"
  platform::Button* Button1;  // "閉じる"
  void BitBtn2Click() { SaveNames(); }
  void Button2Click() { GoBack(); }
  void Button1Click() { CloseEditor(); }
};
using TForm4 = ExpenseMinorWindow;

class IncomeMajorWindow : public CategoryEditorWindow {
 public:
  explicit IncomeMajorWindow(QWidget* owner = nullptr);
  platform::BitBtn* BitBtn1;  // OK
  platform::Button* Button1;  // "中項目設定"
  platform::Button* Button2;  // "閉じる"
  void StringGrid1Click() { SelectRow(); }
  void BitBtn1Click() { SaveNames(); }
  void Button1Click() { GoDown(); }
  void Button2Click() { CloseEditor(); }
};
using TForm5 = IncomeMajorWindow;

class IncomeMiddleWindow : public CategoryEditorWindow {
 public:
  explicit IncomeMiddleWindow(QWidget* owner = nullptr);
  platform::BitBtn* BitBtn1;  // OK
  platform::Button* Button1;  // "小項目設定"
  platform::Button* Button3;  // "戻   る"
  platform::Button* Button2;  // "閉じる"
  void StringGrid1Click() { SelectRow(); }
  void BitBtn1Click() { SaveNames(); }
  void Button1Click() { GoDown(); }
  void Button3Click() { GoBack(); }
  void Button2Click() { CloseEditor(); }
};
using TForm6 = IncomeMiddleWindow;

class IncomeMinorWindow : public CategoryEditorWindow {
 public:
  explicit IncomeMinorWindow(QWidget* owner = nullptr);
  platform::BitBtn* BitBtn1;  // OK
  platform::Button* Button2;  // "戻   る"
  platform::Button* Button1;  // "閉じる"
  void BitBtn1Click() { SaveNames(); }
  void Button2Click() { GoBack(); }
  void Button1Click() { CloseEditor(); }
};
using TForm7 = IncomeMinorWindow;

// The editor of a tree and level that the program now uses (or nullptr).
CategoryEditorWindow* CategoryEditor(ledger::Tree tree, CategoryLevel level);
// Releases that editor and creates it anew, so it reads the files again.
CategoryEditorWindow* RecreateCategoryEditor(ledger::Tree tree, CategoryLevel level);

}  // namespace hbsetup
