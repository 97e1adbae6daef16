/*
 * A four-function calculator with one memory, which can hand its result to the main window as an
 * expense amount. Keys and number pad end in the same methods: digits build EntryText, an operator
 * moves the display into OperandText, and Compute joins the two by PendingOperator. The display
 * caption is part of the state, because operators, equals and the memory keys read their value
 * back from it. DecimalMode decides whether operands are read as whole numbers or as decimals.
 * Results too large to show are refused by throwing ledger::Error.
 */
#include "main/calculator_window.h"

#include <charconv>
#include <cmath>
#include <string>

#include "ledger/errors.h"
#include "main/app_windows.h"
#include "main/main_window.h"
#include "platform/text.h"

namespace hbmain {

namespace {

constexpr platform::TColor kDisplayColour = platform::clWhite;

std::string Utf8(const QString& text) { return text.toStdString(); }

[[noreturn]] void ResultTooLarge() { throw ledger::Error("計算結果が大きすぎます"); }

// Adds one to a text of decimal digits.
void Increment(std::string& digits) {
  // Carries from the right: "129" becomes "130" and stops at the 2.
  for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
    if (*it != '9') {
      ++*it;
      return;
    }
    *it = '0';
  }
  // Reached when every digit was a 9, so the text grows by one: "999" has become "000" and ends as
  // "1000".
  digits.insert(digits.begin(), '1');
}

}  // namespace

// ---- value texts ----

QString CalcIntegerText(double value) {
  // A result that leaves the 32-bit range is refused, never wrapped.
  const double rounded = std::nearbyint(value);
  // Written as a negated range test so that a NaN, which fails both comparisons, is refused as
  // well. The cast below would be undefined for such a value or one out of range.
  if (!(rounded >= -2147483648.0 && rounded <= 2147483647.0))
    throw ledger::Error("計算結果が整数の範囲（-2147483648～2147483647）を越えています");
  return QString::number(static_cast<std::int32_t>(rounded));
}

// Fifteen significant digits hide the binary remainder: 0.1 + 0.2 shows as 0.3.
QString CalcGeneralText(double value) {
  // Catches negative zero too, which would otherwise show a minus sign.
  if (value == 0) return QStringLiteral("0");
  QString text = QString::number(value, 'g', 15);
  const qsizetype e = text.indexOf(QLatin1Char('e'));
  if (e < 0) return text;
  // "1e+20" as "1E20", "1.5e-07" as "1.5E-7".
  const int exponent = text.mid(e + 1).toInt();
  return text.left(e) + QStringLiteral("E") + QString::number(exponent);
}

// Works on decimal digits instead of scaling the double. For 2.675 the digits are 267500000000000
// with exponent 0, so three are kept, "267"; the next is 5, which makes "268" and the text "2.68".
QString CalcFixedText(double value) {
  if (!std::isfinite(value)) ResultTooLarge();
  if (value == 0) return QStringLiteral("0.00");
  // The 15 significant digits the display holds, rounded there half away
  // from zero, so 2.675 shows 2.68 as on a pocket calculator.
  // to_chars, not printf: the user's locale may have another decimal point.
  char buffer[48];
  const auto written = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value), std::chars_format::scientific, 14);
  const std::string s(buffer, written.ptr);
  const std::size_t e = s.find('e');
  const std::string digits = s.substr(0, 1) + s.substr(2, e - 2);  // 15 digits
  const int exponent = std::stoi(s.substr(e + 1));
  const int keep = exponent + 3;  // digits down to the hundredths
  std::string hundredths;
  // The value is below 0.001 and can't round up to a hundredth.
  if (keep < 0) {
    hundredths = "0";
  } else if (keep >= static_cast<int>(digits.size())) {
    // All 15 digits lie at or above the hundredths, so zeros fill the places down to them and
    // nothing is rounded.
    hundredths = digits + std::string(static_cast<std::size_t>(keep) - digits.size(), '0');
  } else {
    hundredths = digits.substr(0, static_cast<std::size_t>(keep));
    // Happens for exponent -3. For 0.005 no digit is kept, the first digit 5 rounds the "0" up to
    // "1", and the result is "0.01".
    if (hundredths.empty()) hundredths = "0";
    if (digits[static_cast<std::size_t>(keep)] >= '5') Increment(hundredths);
  }
  const std::size_t first = hundredths.find_first_not_of('0');
  // Also drops the sign of a negative value that rounds to nothing: -0.004 shows "0.00".
  if (first == std::string::npos) return QStringLiteral("0.00");
  hundredths.erase(0, first);
  // Ensures one digit before the point: "5" becomes "005" and then "0.05".
  if (hundredths.size() < 3) hundredths.insert(0, 3 - hundredths.size(), '0');
  const std::size_t point = hundredths.size() - 2;
  const std::string text =
      (value < 0 ? "-" : "") + hundredths.substr(0, point) + "." + hundredths.substr(point);
  return QString::fromStdString(text);
}

// Checks the form by hand before converting, because from_chars alone would accept words such as
// "inf" and stop quietly at trailing characters.
double CalcStrToFloat(const QString& text) {
  const std::string s = Utf8(text.trimmed());
  // Always throws; the double return type only lets callers write `return refuse()`. The message
  // quotes the text as given, before trimming.
  auto refuse = [&]() -> double { throw ledger::Error("'" + Utf8(text) + "' は正しい浮動小数点数ではありません"); };
  // Sign, digits with at most one point, then an optional exponent.
  std::size_t i = 0;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
  const std::size_t mantissa = i;
  int digits = 0, points = 0;
  for (; i < s.size() && (std::isdigit(static_cast<unsigned char>(s[i])) || s[i] == '.'); ++i)
    (s[i] == '.' ? points : digits)++;
  // "5." and ".5" pass, while a lone sign or "1.2.3" is refused.
  if (digits == 0 || points > 1) return refuse();
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    ++i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    const std::size_t expDigits = i;
    while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) ++i;
    // An exponent mark needs at least one digit after it, so "1E" is refused.
    if (i == expDigits) return refuse();
  }
  if (i != s.size()) return refuse();
  // from_chars takes no "+" and is independent of the locale.
  std::string plain = s.substr(0, mantissa) == "+" ? s.substr(1) : s;
  // "-.5" becomes "-0.5", and the next line turns ".5" into "0.5".
  if (!plain.empty() && plain[0] == '-' && plain.size() > 1 && plain[1] == '.') plain.insert(1, "0");
  if (!plain.empty() && plain[0] == '.') plain.insert(0, "0");
  double value = 0;
  const auto [end, error] = std::from_chars(plain.data(), plain.data() + plain.size(), value);
  // Well-formed text can still fail here when its value is outside the range of a double, as
  // "1E999" is.
  if (error != std::errc() || end != plain.data() + plain.size() || !std::isfinite(value)) return refuse();
  return value;
}

// ---- window ----

CalculatorWindow::CalculatorWindow(QWidget* owner) : platform::Form(owner) {
  SetCaption(QStringLiteral("簡易電卓"));
  SetBorderStyle(platform::BorderStyle::Single);
  SetPosition(platform::FormPosition::ScreenCenter);
  // Lets FormKeyDown take the number pad while one of the buttons holds the focus.
  SetKeyPreview(true);
  SetClientSize(232, 262);

  Panel1 = new platform::Panel(this);
  Panel1->SetBounds(0, 0, 232, 262);
  Panel3 = new platform::Panel(Panel1);
  Panel3->SetBounds(8, 8, 28, 36);
  Panel3->SetBevelOuter(platform::Bevel::Lowered);
  Panel3->SetBold(true);
  Panel2 = new platform::Panel(Panel1);
  Panel2->SetBounds(40, 8, 184, 36);
  Panel2->SetBevelOuter(platform::Bevel::Lowered);
  Panel2->SetAlignment(platform::Alignment::Right);
  Panel2->SetColor(kDisplayColour);
  Panel2->SetFontSize(14);

  // Four keys a row under the display.
  auto key = [this](const QString& caption, int col, int row, int span = 1) {
    auto* b = new platform::Button(Panel1);
    b->SetCaption(caption);
    b->SetBounds(8 + col * 54, 52 + row * 35, 54 * span - 4, 31);
    b->SetTabStop(false);
    return b;
  };
  // Button numbers don't follow the layout: Button1 to Button10 type 0 to 9, so Button8 is the 7.
  Button21 = key(QStringLiteral("MC"), 0, 0);
  Button24 = key(QStringLiteral("MR"), 1, 0);
  Button23 = key(QStringLiteral("M-"), 2, 0);
  Button22 = key(QStringLiteral("M+"), 3, 0);
  Button19 = key(QStringLiteral("C"), 0, 1);
  Button20 = key(QStringLiteral("AC"), 1, 1);
  Button17 = key(QStringLiteral("/"), 2, 1);
  Button16 = key(QStringLiteral("*"), 3, 1);
  Button8 = key(QStringLiteral("7"), 0, 2);
  Button9 = key(QStringLiteral("8"), 1, 2);
  Button10 = key(QStringLiteral("9"), 2, 2);
  Button18 = key(QStringLiteral("-"), 3, 2);
  Button5 = key(QStringLiteral("4"), 0, 3);
  Button6 = key(QStringLiteral("5"), 1, 3);
  Button7 = key(QStringLiteral("6"), 2, 3);
  Button15 = key(QStringLiteral("+"), 3, 3);
  Button2 = key(QStringLiteral("1"), 0, 4);
  Button3 = key(QStringLiteral("2"), 1, 4);
  Button4 = key(QStringLiteral("3"), 2, 4);
  Button14 = key(QStringLiteral("="), 3, 4);
  Button1 = key(QStringLiteral("0"), 0, 5);
  Button12 = key(QStringLiteral("．"), 1, 5);
  Button13 = key(QStringLiteral("ENT"), 2, 5);
  Button11 = key(QStringLiteral("閉"), 3, 5);

  Button1->OnClick = [this] { Button1Click(); };
  Button2->OnClick = [this] { Button2Click(); };
  Button3->OnClick = [this] { Button3Click(); };
  Button4->OnClick = [this] { Button4Click(); };
  Button5->OnClick = [this] { Button5Click(); };
  Button6->OnClick = [this] { Button6Click(); };
  Button7->OnClick = [this] { Button7Click(); };
  Button8->OnClick = [this] { Button8Click(); };
  Button9->OnClick = [this] { Button9Click(); };
  Button10->OnClick = [this] { Button10Click(); };
  Button11->OnClick = [this] { Button11Click(); };
  Button12->OnClick = [this] { Button12Click(); };
  Button13->OnClick = [this] { Button13Click(); };
  Button14->OnClick = [this] { Button14Click(); };
  Button15->OnClick = [this] { Button15Click(); };
  Button16->OnClick = [this] { Button16Click(); };
  Button17->OnClick = [this] { Button17Click(); };
  Button18->OnClick = [this] { Button18Click(); };
  Button19->OnClick = [this] { Button19Click(); };
  Button20->OnClick = [this] { Button20Click(); };
  Button21->OnClick = [this] { Button21Click(); };
  Button22->OnClick = [this] { Button22Click(); };
  Button23->OnClick = [this] { Button23Click(); };
  Button24->OnClick = [this] { Button24Click(); };
}

void CalculatorWindow::FormCreate() {
  EntryText.clear();
  OperandText.clear();
  PendingOperator = 0;
  DecimalMode = 0;
  StartNewEntry = 0;
  CalcResult = 0;
  CalcMemory = 0;
  Panel2->SetCaption(QStringLiteral("0"));
  Panel3->SetCaption(QString());
}

// An empty entry stands for zero, here and in Compute.
void CalculatorWindow::ShowEntry() {
  Panel2->SetCaption(EntryText.isEmpty() ? QStringLiteral("0") : EntryText);
}

// Leading zeros are dropped: 0, 0, 5 gives "5". After "0." the entry is no longer empty, so zeros
// are then kept.
void CalculatorWindow::Digit(int d) {
  if (StartNewEntry == 1) {
    StartNewEntry = 0;
    EntryText = d == 0 ? QString() : QString::number(d);
  } else if (d != 0 || !EntryText.isEmpty()) {
    EntryText += QString::number(d);
  }
  ShowEntry();
  // With the focus on "=", Enter works out the result.
  Button14->SetFocus();
}

// Sets CalcResult and the display but leaves the entry, operand and pending operator to the
// caller. With no operator pending it changes nothing.
void CalculatorWindow::Compute() {
  // The mode at this moment applies to both operands, so a point typed in the second one also
  // makes the first be read as a decimal.
  const auto read = [this](const QString& text) -> double {
    if (text.isEmpty()) return 0;
    return DecimalMode == 1 ? CalcStrToFloat(text) : static_cast<double>(platform::StrToInt(text));
  };
  const double left = read(OperandText);
  const double right = read(EntryText);
  // Integer operands are 32-bit, so integer sums and products are exact
  // whenever they fit 32 bits; wider ones are refused when shown.
  const auto checked = [](double v) {
    if (!std::isfinite(v)) ResultTooLarge();
    return v;
  };
  // The codes are those passed by Button15Click to Button18Click: 1 subtracts, 2 adds, 3
  // multiplies, 4 divides.
  switch (PendingOperator) {
    case 1:
      CalcResult = checked(left - right);
      Panel2->SetCaption(DecimalMode == 1 ? CalcGeneralText(CalcResult) : CalcIntegerText(CalcResult));
      break;
    case 2:
      CalcResult = checked(left + right);
      Panel2->SetCaption(DecimalMode == 1 ? CalcGeneralText(CalcResult) : CalcIntegerText(CalcResult));
      break;
    case 3:
      CalcResult = checked(left * right);
      Panel2->SetCaption(DecimalMode == 1 ? CalcFixedText(CalcResult) : CalcIntegerText(CalcResult));
      break;
    case 4:
      // Division by zero leaves a result of 0, shown as "0.00".
      CalcResult = 0;
      if (right != 0) CalcResult = checked(left / right);
      Panel2->SetCaption(CalcFixedText(CalcResult));
      // A quotient is shown with two decimals even for whole operands, 7 / 2 as "3.50". The mode
      // must follow, since that text may be the next operand and StrToInt takes no point.
      DecimalMode = 1;
      break;
    default: break;
  }
}

// Works strictly from left to right, without precedence: 2 + 3 * 4 = gives 20, because pressing *
// first turns 2 + 3 into 5.
void CalculatorWindow::Operator(int op) {
  if (PendingOperator == 0) {
    OperandText = Panel2->Caption();
    EntryText.clear();
    PendingOperator = op;
  } else if (EntryText.isEmpty()) {
    // Nothing was typed since the last operator, so the new one just replaces it.
    PendingOperator = op;
  } else {
    // Comes first because it may throw; the operand, entry and pending operator are then still as
    // they were.
    Compute();
    StartNewEntry = 1;
    // Takes the displayed text, not CalcResult, so a chain goes on with the rounded figure: 1 / 3
    // * 3 = gives 0.99.
    OperandText = Panel2->Caption();
    EntryText.clear();
    PendingOperator = op;
  }
}

// `sign` is 1 or -1. The display is read as a decimal whatever the mode, since it may hold a point
// or an exponent.
void CalculatorWindow::MemoryAdd(double sign) {
  StartNewEntry = 1;
  const double memory = CalcMemory + sign * CalcStrToFloat(Panel2->Caption());
  if (!std::isfinite(memory)) ResultTooLarge();
  // Stored only after the check, so a sum that overflows leaves the old memory in place.
  CalcMemory = memory;
  Panel3->SetCaption(CalcMemory == 0 ? QString() : QStringLiteral("M"));
}

// Passes on the unrounded CalcResult as a whole number, not the display text. A zero result, as
// before any calculation, hands over nothing.
void CalculatorWindow::HandOver() {
  if (CalcResult == 0) return;
  const QString text = CalcIntegerText(CalcResult);
  if (MainWindow* main = Windows().Main()) main->PutExpenseAmount(text);
}

void CalculatorWindow::Button1Click() { Digit(0); }
void CalculatorWindow::Button2Click() { Digit(1); }
void CalculatorWindow::Button3Click() { Digit(2); }
void CalculatorWindow::Button4Click() { Digit(3); }
void CalculatorWindow::Button5Click() { Digit(4); }
void CalculatorWindow::Button6Click() { Digit(5); }
void CalculatorWindow::Button7Click() { Digit(6); }
void CalculatorWindow::Button8Click() { Digit(7); }
void CalculatorWindow::Button9Click() { Digit(8); }
void CalculatorWindow::Button10Click() { Digit(9); }

void CalculatorWindow::Button11Click() { Close(); }

void CalculatorWindow::Button12Click() {
  if (StartNewEntry == 1 || EntryText.isEmpty()) {
    StartNewEntry = 0;
    EntryText = QStringLiteral("0.");
  } else {
    EntryText += QLatin1Char('.');
  }
  // Stays on through later calculations until AC, MC or FormCreate turns it off.
  DecimalMode = 1;
  ShowEntry();
}

void CalculatorWindow::Button13Click() {
  // If the result doesn't fit a whole number this throws, and the window stays open with its state
  // intact.
  HandOver();
  if (MainWindow* main = Windows().Main()) main->FocusCashExpense();
  Close();
}

void CalculatorWindow::Button14Click() {
  // Must run before the operator and operand are cleared, because it reads both.
  Compute();
  PendingOperator = 0;
  StartNewEntry = 1;
  // Keeps the result as the current entry. A digit replaces it, while an operator takes it from
  // the display as the left operand.
  EntryText = Panel2->Caption();
  OperandText.clear();
  // A further Enter then presses ENT and hands the result over.
  Button13->SetFocus();
}

void CalculatorWindow::Button15Click() { Operator(2); }
void CalculatorWindow::Button16Click() { Operator(3); }
void CalculatorWindow::Button17Click() { Operator(4); }
void CalculatorWindow::Button18Click() { Operator(1); }

// Clears the entry alone, so the operand and operator survive: 8 + 5 C 3 = gives 11.
void CalculatorWindow::Button19Click() {
  EntryText.clear();
  StartNewEntry = 1;
  ShowEntry();
}

// Resets everything but the memory and its "M" mark.
void CalculatorWindow::Button20Click() {
  Panel2->SetCaption(QStringLiteral("0"));
  PendingOperator = 0;
  DecimalMode = 0;
  StartNewEntry = 0;
  EntryText.clear();
  OperandText.clear();
  CalcResult = 0;
}

void CalculatorWindow::Button21Click() {
  CalcMemory = 0;
  DecimalMode = 0;
  StartNewEntry = 0;
  Panel3->SetCaption(QString());
}

void CalculatorWindow::Button22Click() { MemoryAdd(1); }
void CalculatorWindow::Button23Click() { MemoryAdd(-1); }

void CalculatorWindow::Button24Click() {
  StartNewEntry = 1;
  // Outside decimal mode the memory is rounded to a whole number, since Compute will read the
  // entry with StrToInt.
  Panel2->SetCaption(DecimalMode == 1 ? CalcFixedText(CalcMemory) : CalcIntegerText(CalcMemory));
  // Makes the recalled value usable as the right operand at once.
  EntryText = Panel2->Caption();
}

void CalculatorWindow::FormKeyDown(int& key, platform::ShiftState /*shift*/) {
  namespace vk = platform::vk;
  if (key >= vk::Numpad0 && key <= vk::Numpad0 + 9) {
    // The ten number pad codes are consecutive, so the difference is the digit.
    Digit(key - vk::Numpad0);
  } else if (key == vk::Decimal) {
    Button12Click();
  } else if (key == vk::Add) {
    Operator(2);
  } else if (key == vk::Subtract) {
    Operator(1);
  } else if (key == vk::Multiply) {
    Operator(3);
  } else if (key == vk::Divide) {
    Operator(4);
  } else if (key == vk::Return) {
    // Reached only while no key holds the focus: a focused key is pressed
    // by Enter itself.
    key = 0;
    HandOver();
    Close();
    return;
  } else {
    // Other keys keep their code and stay available to the rest of the window.
    return;
  }
  // Zero marks the key as used up here.
  key = 0;
}

}  // namespace hbmain
