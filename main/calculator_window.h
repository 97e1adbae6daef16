// The pocket calculator beside the main window: adds up receipts and hands
// the rounded result to the expense amount field.  Created once, shown
// modelessly, keeps its state between showings.
#pragma once

#include <QString>
#include <cstdint>

#include "platform/controls.h"
#include "platform/form.h"

namespace hbmain {

class CalculatorWindow : public platform::Form {
 public:
  explicit CalculatorWindow(QWidget* owner = nullptr);

  // ---- controls ----
  platform::Panel* Panel1;  // client panel
  platform::Panel* Panel2;  // display
  platform::Panel* Panel3;  // memory indicator: "M" or empty
  platform::Button *Button1, *Button2, *Button3, *Button4, *Button5, *Button6, *Button7, *Button8, *Button9,
      *Button10;              // digits "0" .. "9"
  platform::Button* Button12;  // "．"
  platform::Button* Button18;  // "-"
  platform::Button* Button15;  // "+"
  platform::Button* Button16;  // "*"
  platform::Button* Button17;  // "/"
  platform::Button* Button14;  // "="
  platform::Button* Button19;  // "C"
  platform::Button* Button20;  // "AC"
  platform::Button *Button21, *Button22, *Button23, *Button24;  // "MC", "M+", "M-", "MR"
  platform::Button* Button13;  // "ENT"
  platform::Button* Button11;  // "閉"

  // ---- state ----
  QString EntryText;    // digits (and point) of the entry being typed
  QString OperandText;  // the left operand
  std::int32_t PendingOperator = 0;  // 0 none, 1 "-", 2 "+", 3 "*", 4 "/"
  std::int32_t DecimalMode = 0;      // operands read as floating-point texts
  std::int32_t StartNewEntry = 0;    // the next digit begins a new entry
  double CalcResult = 0;
  double CalcMemory = 0;

  // ---- handlers ----
  void Button1Click();
  void Button2Click();
  void Button3Click();
  void Button4Click();
  void Button5Click();
  void Button6Click();
  void Button7Click();
  void Button8Click();
  void Button9Click();
  void Button10Click();
  void Button11Click();  // "閉"
  void Button12Click();  // "．"
  void Button13Click();  // "ENT"
  void Button14Click();  // "="
  void Button15Click();  // "+"
  void Button16Click();  // "*"
  void Button17Click();  // "/"
  void Button18Click();  // "-"
  void Button19Click();  // "C"
  void Button20Click();  // "AC"
  void Button21Click();  // "MC"
  void Button22Click();  // "M+"
  void Button23Click();  // "M-"
  void Button24Click();  // "MR"

 protected:
  void FormCreate() override;
  void FormKeyDown(int& key, platform::ShiftState shift) override;

 private:
  void Digit(int d);
  void Operator(int op);
  // Reads the operands, computes the pending operation and shows it.
  void Compute();
  void ShowEntry();
  void MemoryAdd(double sign);
  // Puts the integer text of CalcResult into the main window's amount field
  // when there is a result.
  void HandOver();
};

using TForm7 = CalculatorWindow;

// Texts of calculator values.
// The decimal text of the value rounded to a 32-bit integer (ties to even);
// a value outside the 32-bit range is refused with a ledger::Error.
QString CalcIntegerText(double value);
// Shortest general text, at most 15 significant digits ("2", "4.5", "1E20").
QString CalcGeneralText(double value);
// Exactly two decimals ("3.50"), rounded half away from zero at the 15
// significant digits the display holds.
QString CalcFixedText(double value);
// The floating-point reading of a text (blanks around, sign, digits, one
// point, exponent); anything else is refused with a ledger::Error.
double CalcStrToFloat(const QString& text);

}  // namespace hbmain
