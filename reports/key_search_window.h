// The key search: every expense entry of one accounting month whose major,
// middle or minor category name equals a key, with its date, names and
// amount, and the total.  Created once at start-up and kept; the main
// window's "検索" button shows it modally, and each showing keeps the inputs
// and the result of the last one.
#pragma once

#include <cstdint>

#include "platform/combobox.h"
#include "platform/controls.h"
#include "platform/form.h"
#include "platform/spinedit.h"
#include "platform/stringgrid.h"

namespace hbmain {

class KeySearchWindow : public platform::Form {
 public:
  static constexpr int MaxKeySearchRows = 100;

  explicit KeySearchWindow(QWidget* owner = nullptr);

  platform::Panel* Panel2;  // back panel
  platform::Panel* Panel3;  // title "家計簿 指定キー検索"
  platform::SpinEdit* SpinEdit1;  // year of the accounting month
  platform::Label* Label2;        // "年"
  platform::SpinEdit* SpinEdit2;  // its first month
  platform::Label* Label3;        // "月度"
  platform::Button* Button2;      // "検　索"
  platform::Button* Button1;      // "閉じる"
  platform::Label* Label4;        // "［検索キー設定］"
  platform::ComboBox *ComboBox1, *ComboBox2, *ComboBox3;  // expense major, middle, minor
  platform::StringGrid* StringGrid1;  // rows 1 .. 100: the matches
  platform::Label* Label1;            // "合計："
  platform::Panel* Panel4;            // total of the listed amounts

  std::int32_t SearchMajorIndex = 1;   // major chosen in ComboBox1
  std::int32_t SearchMiddleIndex = 1;  // middle chosen in ComboBox2
  // Of the last search: 0 none, 1 major, 2 middle, 3 minor.
  int KeyLevel = 0;

  // Paints the window from the main window's colour scheme.
  void TakeSchemeColours();
  // Lists the matches of the key in the accounting month of the spin boxes.
  void RunKeySearch();

  void Button1Click();
  void Button2Click() { RunKeySearch(); }
  void ComboBox1Click();
  void ComboBox2Click();

 protected:
  void FormCreate() override;

 private:
  void EmptyResultRows();
};

using TForm2 = KeySearchWindow;

}  // namespace hbmain
