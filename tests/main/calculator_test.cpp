// The pocket calculator: its keys, chained operations, decimal mode, memory,
// the keypad and Enter, and handing the result to the expense amount.
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <clocale>
#include <cstdio>
#include <string>

#include "main/app_windows.h"
#include "main/calculator_window.h"
#include "platform/application.h"
#include "tests/main/main_fixture.h"

namespace hbmain_test {
namespace {

using hbmain::CalculatorWindow;
using platform::DialogKind;

class CalculatorTest : public MainTest {
 protected:
  CalculatorWindow& CreateCalculator() {
    CreateMain();
    calc = platform::App().CreateForm<CalculatorWindow>();
    return *calc;
  }
  // Presses keys given as their captions, separated by blanks; a number
  // presses its digits one by one ("12" is 1 then 2).
  void Press(const QString& keys) {
    for (const QString& k : keys.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
      platform::Button* b = ButtonOf(k);
      if (b) {
        b->Click();
        continue;
      }
      for (QChar c : k) {
        ASSERT_TRUE(c.isDigit()) << k.toStdString();
        ButtonOf(QString(c))->Click();
      }
    }
  }
  platform::Button* ButtonOf(const QString& caption) {
    CalculatorWindow& c = *calc;
    platform::Button* digits[] = {c.Button1, c.Button2, c.Button3, c.Button4, c.Button5,
                                  c.Button6, c.Button7, c.Button8, c.Button9, c.Button10};
    if (caption.size() == 1 && caption[0].isDigit()) return digits[caption[0].digitValue()];
    const std::pair<const char*, platform::Button*> named[] = {
        {".", c.Button12},  {"-", c.Button18},  {"+", c.Button15},  {"*", c.Button16}, {"/", c.Button17},
        {"=", c.Button14},  {"C", c.Button19},  {"AC", c.Button20}, {"MC", c.Button21}, {"M+", c.Button22},
        {"M-", c.Button23}, {"MR", c.Button24}, {"ENT", c.Button13}, {"閉", c.Button11}};
    for (const auto& [name, button] : named)
      if (caption == QString::fromUtf8(name)) return button;
    return nullptr;
  }
  QString Display() const { return calc->Panel2->Caption(); }
  // A key press delivered where the keyboard focus is.
  void Key(int qtKey, Qt::KeyboardModifiers modifiers = Qt::KeypadModifier) {
    QWidget* target = calc->focusWidget() ? calc->focusWidget() : calc;
    QTest::keyClick(target, static_cast<Qt::Key>(qtKey), modifiers);
  }

  CalculatorWindow* calc = nullptr;
};

TEST_F(CalculatorTest, StartsEmptyWithCaptionsOfTheKeys) {
  CalculatorWindow& c = CreateCalculator();
  EXPECT_EQ(c.Caption(), QStringLiteral("簡易電卓"));
  EXPECT_EQ(Display(), QStringLiteral("0"));
  EXPECT_EQ(c.Panel3->Caption(), QString());
  EXPECT_EQ(c.Button1->Caption(), QStringLiteral("0"));
  EXPECT_EQ(c.Button10->Caption(), QStringLiteral("9"));
  EXPECT_EQ(c.Button12->Caption(), QStringLiteral("．"));
  EXPECT_EQ(c.Button11->Caption(), QStringLiteral("閉"));
  EXPECT_EQ(c.Button13->Caption(), QStringLiteral("ENT"));
  EXPECT_TRUE(c.KeyPreview());
  EXPECT_EQ(c.Button14->focusPolicy() & Qt::TabFocus, 0);
}

TEST_F(CalculatorTest, KeySequencesShowTheirResults) {
  const struct {
    const char* keys;
    const char* shown;
  } cases[] = {
      {"5 + 3 - 2 =", "6"},         // "-" completes 5 + 3 first
      {"5 + - 2 =", "3"},           // the last operator key counts
      {"7 / 2 =", "3.50"},          // division shows two decimals ...
      {"7 / 2 = 1 + 1 =", "2"},     // ... and leaves decimal mode: general text
      {"9 * 9 = 5 / 0 =", "0.00"},  // division by 0 gives 0 whatever came before
      {"5 + =", "5"},
      {"5 * =", "0"},
      {"2 . 5 * 2 =", "5.00"},
      {"2 . 5 + 2 =", "4.5"},
      {"0", "0"},
      {"0 0 7", "7"},
      {"5 + 3 C =", "5"},
      {"5 + 3 C", "0"},
      {"1 2 =", "12"},
      {"= .", "0."},
      {"5 C .", "0."},
      {"1 - 5 =", "-4"},
      {"1 0 / 3 =", "3.33"},
      {"2 / 3 =", "0.67"},
      {"2 . 6 7 5 * 1 =", "2.68"},  // rounded at the digits shown, half up
      {"12 + 34 = * 2 =", "92"},    // "=" leaves its result as the next operand
      {"0 . 1 + 0 . 2 =", "0.3"},
      {"1 / 4 = * 1 =", "0.25"},
      {"1 2 M+ AC MR + 3 =", "15"},  // the recalled value serves as the entry
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.keys);
    CreateCalculator();
    Press(QString::fromUtf8(k.keys));
    EXPECT_EQ(Display(), QString::fromUtf8(k.shown));
    EXPECT_EQ(dialogs.Texts(DialogKind::ErrorBox), QStringList());
    platform::App().Reset();
    dialogs.Clear();
  }
}

// The process locale set to one whose decimal point is not "." (Pashto's is
// the two-byte U+066B), built for the test with the system's localedef.
class ForeignNumberLocale {
 public:
  ForeignNumberLocale() {
    const QString localedef = QStandardPaths::findExecutable(QStringLiteral("localedef"));
    if (localedef.isEmpty() || !folder_.isValid()) return;
    const int built = QProcess::execute(localedef, {QStringLiteral("-i"), QStringLiteral("ps_AF"), QStringLiteral("-f"),
                                                    QStringLiteral("UTF-8"), folder_.filePath(QStringLiteral("ps_AF.UTF-8"))});
    if (built != 0) return;
    previousPath_ = qgetenv("LOCPATH");
    qputenv("LOCPATH", QFile::encodeName(folder_.path()));
    previous_ = std::setlocale(LC_ALL, nullptr);
    active_ = std::setlocale(LC_ALL, "ps_AF.UTF-8") != nullptr;
  }
  ~ForeignNumberLocale() {
    if (previous_.empty()) return;
    std::setlocale(LC_ALL, previous_.c_str());
    if (previousPath_.isNull()) {
      qunsetenv("LOCPATH");
    } else {
      qputenv("LOCPATH", previousPath_);
    }
  }
  bool Active() const { return active_; }

 private:
  QTemporaryDir folder_;
  QByteArray previousPath_;
  std::string previous_;
  bool active_ = false;
};

TEST_F(CalculatorTest, NumbersKeepOneFormatWhateverTheLocale) {
  ForeignNumberLocale locale;
  if (!locale.Active()) GTEST_SKIP() << "no localedef to build a locale with another decimal point";
  char printed[16];
  std::snprintf(printed, sizeof printed, "%.1f", 3.5);
  ASSERT_STRNE(printed, "3.5");  // the locale is in force
  EXPECT_EQ(hbmain::CalcFixedText(3.5), QStringLiteral("3.50"));
  EXPECT_EQ(hbmain::CalcFixedText(2.675), QStringLiteral("2.68"));
  CreateCalculator();
  Press(QStringLiteral("7 / 2 ="));
  EXPECT_EQ(Display(), QStringLiteral("3.50"));
  Press(QStringLiteral("+ 1 ="));
  EXPECT_EQ(Display(), QStringLiteral("4.5"));
  EXPECT_EQ(dialogs.Texts(DialogKind::ErrorBox), QStringList());
}

TEST_F(CalculatorTest, ARefusedOperandOrAResultBeyondThe32BitRangeIsAnErrorNotAWrap) {
  const struct {
    const char* keys;
    const char* error;
    const char* shown;  // the display stays as it was before the failing key
  } cases[] = {
      {"9999999999 + 1 =", "'9999999999' は整数ではありません", "1"},
      {"2 . 5 + MC 1 =", "'2.5' は整数ではありません", "1"},  // "MC" left decimal mode
      {"2147483647 + 1 =", "計算結果が整数の範囲（-2147483648～2147483647）を越えています", "1"},
      {"50000 * 50000 =", "計算結果が整数の範囲（-2147483648～2147483647）を越えています", "50000"},
      {"1 . 2 . 3 + 1 =", "'1.2.3' は正しい浮動小数点数ではありません", "1"},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.keys);
    CreateCalculator();
    Press(QString::fromUtf8(k.keys));
    EXPECT_EQ(dialogs.Texts(DialogKind::ErrorBox), QStringList{QString::fromUtf8(k.error)});
    EXPECT_EQ(Display(), QString::fromUtf8(k.shown));
    // The calculator goes on after the error box.
    Press(QStringLiteral("AC 2 + 2 ="));
    EXPECT_EQ(Display(), QStringLiteral("4"));
    platform::App().Reset();
    dialogs.Clear();
  }
}

TEST_F(CalculatorTest, AResultTooLargeToHandOverIsRefusedAndTheAmountFieldKept) {
  CreateCalculator();
  Ui(*main).Edit1->SetText(QStringLiteral("500"));
  Press(QStringLiteral("3000000 * 1000 ="));
  ASSERT_EQ(dialogs.Texts(DialogKind::ErrorBox).size(), 1);
  Press(QStringLiteral("ENT"));
  EXPECT_EQ(dialogs.Texts(DialogKind::ErrorBox).size(), 2);
  EXPECT_EQ(Ui(*main).Edit1->Text(), QStringLiteral("500"));
}

TEST_F(CalculatorTest, MemoryKeysAndTheirIndicator) {
  CalculatorWindow& c = CreateCalculator();
  Press(QStringLiteral("M+"));
  EXPECT_EQ(c.Panel3->Caption(), QString());  // 0 added: still empty
  Press(QStringLiteral("12 M+"));
  EXPECT_EQ(c.Panel3->Caption(), QStringLiteral("M"));
  Press(QStringLiteral("M-"));  // the display still shows 12
  EXPECT_EQ(c.Panel3->Caption(), QString());
  EXPECT_EQ(c.CalcMemory, 0);

  Press(QStringLiteral("7 M+ 3 M+ AC"));
  EXPECT_EQ(c.Panel3->Caption(), QStringLiteral("M"));  // "AC" keeps the memory
  Press(QStringLiteral("MR"));
  EXPECT_EQ(Display(), QStringLiteral("10"));
  Press(QStringLiteral("5"));  // a digit after "MR" starts a new entry
  EXPECT_EQ(Display(), QStringLiteral("5"));
  Press(QStringLiteral("1 / 4 = MR"));  // decimal mode recalls with two decimals
  EXPECT_EQ(Display(), QStringLiteral("10.00"));
  Press(QStringLiteral("MC"));
  EXPECT_EQ(c.Panel3->Caption(), QString());
  EXPECT_EQ(c.DecimalMode, 0);
  EXPECT_EQ(Display(), QStringLiteral("10.00"));  // the display stays
}

TEST_F(CalculatorTest, EntHandsTheRoundedResultOverAndFocusesTheCashButton) {
  const struct {
    const char* keys;
    const char* amount;
  } cases[] = {
      {"AC 1234 ENT", "99"},  // typed only, nothing computed: field unchanged
      {"2 . 5 * 1 = ENT", "2"},  // ties to even
      {"3 . 5 * 1 = ENT", "4"},
      {"12 + 3 = ENT", "15"},
      {"12 + 3 = 7 ENT", "15"},  // the last result, not the number typed
      {"5 - 5 = ENT", "99"},  // a result of 0 is not handed over
      {"1 - 1001 = ENT", "-1000"},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.keys);
    CalculatorWindow& c = CreateCalculator();
    Ui(*main).Edit1->SetText(QStringLiteral("99"));
    c.Show();
    Press(QString::fromUtf8(k.keys));
    EXPECT_EQ(Ui(*main).Edit1->Text(), QString::fromUtf8(k.amount));
    EXPECT_EQ(main->focusWidget(), Ui(*main).Button1);
    EXPECT_FALSE(c.isVisible());
    platform::App().Reset();
  }
}

TEST_F(CalculatorTest, CloseKeepsTheStateForTheNextShowing) {
  CalculatorWindow& c = CreateCalculator();
  c.Show();
  Press(QStringLiteral("12 + 3"));
  Press(QStringLiteral("閉"));
  EXPECT_FALSE(c.isVisible());
  c.Show();
  EXPECT_EQ(Display(), QStringLiteral("3"));
  Press(QStringLiteral("="));
  EXPECT_EQ(Display(), QStringLiteral("15"));
}

TEST_F(CalculatorTest, KeypadDrivesTheKeysAndEnterPressesTheFocusedOne) {
  CalculatorWindow& c = CreateCalculator();
  Ui(*main).Edit1->SetText(QString());
  c.Show();
  Key(Qt::Key_1);
  Key(Qt::Key_2);
  EXPECT_EQ(c.focusWidget(), c.Button14);  // a digit moves the focus to "="
  Key(Qt::Key_Plus);
  Key(Qt::Key_3);
  Key(Qt::Key_Enter);  // presses "=": the focus moves to "ENT"
  EXPECT_EQ(Display(), QStringLiteral("15"));
  EXPECT_EQ(c.focusWidget(), c.Button13);
  Key(Qt::Key_Enter);  // presses "ENT"
  EXPECT_EQ(Ui(*main).Edit1->Text(), QStringLiteral("15"));
  EXPECT_FALSE(c.isVisible());
  EXPECT_EQ(main->focusWidget(), Ui(*main).Button1);

  // The other keypad keys, and keys the calculator does not take.
  c.Show();
  Press(QStringLiteral("AC"));
  Key(Qt::Key_7);
  Key(Qt::Key_Asterisk);
  Key(Qt::Key_2);
  Key(Qt::Key_Minus);  // completes 7 * 2
  EXPECT_EQ(Display(), QStringLiteral("14"));
  Key(Qt::Key_4);
  Key(Qt::Key_Slash);  // completes 14 - 4
  EXPECT_EQ(Display(), QStringLiteral("10"));
  Key(Qt::Key_4);
  Key(Qt::Key_Period);
  Key(Qt::Key_5);
  EXPECT_EQ(Display(), QStringLiteral("4.5"));
  Key(Qt::Key_9, Qt::NoModifier);  // the main keyboard's digits do nothing
  Key(Qt::Key_A, Qt::NoModifier);
  EXPECT_EQ(Display(), QStringLiteral("4.5"));
}

TEST_F(CalculatorTest, EnterWithNoKeyFocusedHandsOverWithoutFocusingTheCashButton) {
  CalculatorWindow& c = CreateCalculator();
  Press(QStringLiteral("20 + 22 ="));
  c.Show();
  c.Button13->clearFocus();
  Ui(*main).Edit2->SetFocus();
  ASSERT_EQ(c.focusWidget(), nullptr);
  Key(Qt::Key_Return, Qt::NoModifier);
  EXPECT_EQ(Ui(*main).Edit1->Text(), QStringLiteral("42"));
  EXPECT_FALSE(c.isVisible());
  EXPECT_EQ(main->focusWidget(), Ui(*main).Edit2);
}

TEST(CalculatorTexts, FixedAndGeneralTexts) {
  EXPECT_EQ(hbmain::CalcFixedText(-3.5), QStringLiteral("-3.50"));
  EXPECT_EQ(hbmain::CalcFixedText(-0.001), QStringLiteral("0.00"));
  EXPECT_EQ(hbmain::CalcFixedText(0.005), QStringLiteral("0.01"));
  EXPECT_EQ(hbmain::CalcFixedText(1e20), QStringLiteral("100000000000000000000.00"));
  EXPECT_EQ(hbmain::CalcFixedText(99.999), QStringLiteral("100.00"));
  EXPECT_EQ(hbmain::CalcGeneralText(1e20), QStringLiteral("1E20"));
  EXPECT_EQ(hbmain::CalcGeneralText(1.5e-7), QStringLiteral("1.5E-7"));
  EXPECT_EQ(hbmain::CalcStrToFloat(QStringLiteral("1E20")), 1e20);
  EXPECT_EQ(hbmain::CalcStrToFloat(QStringLiteral("0.")), 0.0);
  EXPECT_EQ(hbmain::CalcIntegerText(-2147483648.0), QStringLiteral("-2147483648"));
}

}  // namespace
}  // namespace hbmain_test
