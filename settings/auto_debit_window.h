// The monthly and yearly bank debits, each newly added one offered for
// copying into the expense month files that already exist.
#pragma once

#include <QString>

#include "ledger/records.h"
#include "ledger/setup_tables.h"
#include "platform/combobox.h"
#include "platform/controls.h"
#include "platform/form.h"
#include "platform/spinedit.h"
#include "platform/stringgrid.h"
#include "settings/debit_copy.h"

namespace hbsetup {

inline const QString kDebitsFullText = QString::fromUtf8(ledger::kDebitsFullMessage);
inline const QString kNoDebitToDeleteText = QString::fromUtf8(ledger::kNoDebitToDeleteMessage);
inline const QString kTableChangedText = QString::fromUtf8(ledger::kTableChangedMessage);

// The copying's per-file question in the platform's confirmation dialog.
ledger::ReflectAnswer AskReflection(const std::string& question);
// The files to copy into, asked file by file before anything is written.
ledger::ChooseFiles DialogChooseFiles();
// A press's refusal, then a message for each chosen file left unchanged.
void ShowSetupResult(const ledger::SetupResult& result);

// One half's cascade of major, middle and minor choice lists over the
// expense tree, with its own chosen positions.
struct DebitCascade {
  platform::ComboBox* major = nullptr;
  platform::ComboBox* middle = nullptr;
  platform::ComboBox* minor = nullptr;
  int ChosenMajor = 1;
  int ChosenMiddle = 1;

  // The major list's text changed: refill the middle list.
  void MajorChanged();
  // The middle list's text changed: refill the minor list.
  void MiddleChanged();
};

class AutoDebitWindow : public platform::Form {
 public:
  explicit AutoDebitWindow(QWidget* owner = nullptr);

  platform::Panel* Panel1;  // title
  platform::Button* Button3;  // "閉じる"
  // monthly half
  platform::Panel* Panel2;
  platform::StringGrid* StringGrid1;
  platform::SpinEdit* SpinEdit1;
  platform::Label* Label1;
  platform::ComboBox *ComboBox1, *ComboBox2, *ComboBox3;
  platform::Label* Label2;
  platform::Edit* Edit1;
  platform::Button* Button1;  // "追　加"
  platform::Button* Button2;  // "削　除"
  // yearly half
  platform::Panel* Panel3;
  platform::StringGrid* StringGrid2;
  platform::SpinEdit* SpinEdit2;
  platform::Label* Label4;
  platform::SpinEdit* SpinEdit3;
  platform::Label* Label5;
  platform::ComboBox *ComboBox4, *ComboBox5, *ComboBox6;
  platform::Label* Label3;
  platform::Edit* Edit2;
  platform::Button* Button5;  // "追  加"
  platform::Button* Button4;  // "削   除"
  platform::Label* Label6;    // "特別支出積立月額："
  platform::Panel* Panel4;    // the yearly debits' monthly total

  DebitCascade Monthly;
  DebitCascade Yearly;
  // The tables as the grids show them: a delete removes only a row shown.
  ledger::MonthlyDebitTable ShownMonthly;
  ledger::YearlyDebitTable ShownYearly;

  void ComboBox1Click() { Monthly.MajorChanged(); }
  void ComboBox1Change() { Monthly.MajorChanged(); }
  void ComboBox2Click() { Monthly.MiddleChanged(); }
  void ComboBox2Change() { Monthly.MiddleChanged(); }
  void ComboBox4Click() { Yearly.MajorChanged(); }
  void ComboBox4Change() { Yearly.MajorChanged(); }
  void ComboBox5Click() { Yearly.MiddleChanged(); }
  void ComboBox5Change() { Yearly.MiddleChanged(); }
  void Button1Click();
  void Button5Click();
  void Button2Click();
  void Button4Click();
  void Button3Click();

 protected:
  void FormCreate() override;

 private:
  void ShowMonthly(const ledger::MonthlyDebitTable& table, bool padded);
  void ShowYearly(const ledger::YearlyDebitTable& table, bool padded);
  // A refusal's message, then the message of each file left as it was.
};
using TForm9 = AutoDebitWindow;

}  // namespace hbsetup
