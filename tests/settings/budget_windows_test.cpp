// Closing day, budgets and guidance switches.
#include <QTest>

#include "ledger/text.h"
#include "platform/application.h"
#include "platform/text.h"
#include "settings/budget_windows.h"
#include "settings/menu_window.h"
#include "settings/program.h"
#include "tests/settings/settings_test.h"

namespace settings_test {
namespace {

using hbsetup::Forms;

// Operates three settings windows through their controls and compares the data files with exact
// bytes or records afterwards. The closing-day and guidance windows belong to Forms() and exist
// once StartUp has run, so a test that needs certain file contents writes them before StartUp. The
// budget window is created by BudgetTest's Open, or by the menu button in the test of the modal
// call. Refused input must leave the file as it was, and bytes that a window does not edit must
// survive a store.
class ClosingDayTest : public SettingsTest {};

TEST_F(ClosingDayTest, ShowsThirtyOneInAnEmptyFolder) {
  StartUp();
  EXPECT_EQ(Forms().Form8->Edit1->Text(), QStringLiteral("31"));
  // Start-up creates the file with the default: the day sits in the first four bytes, lowest byte
  // first, and four more bytes follow.
  EXPECT_EQ(ReadFile("Kconst.Dat"), (Bytes{31, 0, 0, 0, 0, 0, 0, 0}));
}

TEST_F(ClosingDayTest, StoringRewritesOnlyTheClosingDay) {
  // The four bytes behind the day are set to nonzero values, so a store that rewrote the whole
  // record with defaults would be noticed.
  WriteFile("Kconst.Dat", Bytes{10, 0, 0, 0, 0xAB, 1, 0x77, 0x66});
  StartUp();
  auto& window = *Forms().Form8;
  window.Show();
  EXPECT_EQ(window.Edit1->Text(), QStringLiteral("10"));
  window.Edit1->SetText(QStringLiteral("25"));
  window.Button1->Click();
  EXPECT_EQ(ReadFile("Kconst.Dat"), (Bytes{25, 0, 0, 0, 0xAB, 1, 0x77, 0x66}));
  // An accepted day also closes the window.
  EXPECT_FALSE(window.isVisible());
}

TEST_F(ClosingDayTest, EnterPressesOkAndEscapeCloses) {
  StartUp();
  auto& window = *Forms().Form8;
  window.Show();
  window.activateWindow();
  EXPECT_FALSE(InputMethodOnIn(window.Edit1));  // digits arrive half-width
  window.Edit1->SetText(QStringLiteral("20"));
  QTest::keyClick(window.Edit1, Qt::Key_Return);
  EXPECT_EQ(ReadFile("Kconst.Dat"), (Bytes{20, 0, 0, 0, 0, 0, 0, 0}));
  EXPECT_FALSE(window.isVisible());

  window.Show();
  window.activateWindow();
  // Escape has to work while the box being typed in has the focus.
  window.Edit1->setFocus();
  // 5 would be a valid day, so only the way the window is closed keeps it out of the file, which
  // still holds 20.
  window.Edit1->SetText(QStringLiteral("5"));
  ProcessEvents();
  QTest::keyClick(window.Edit1, Qt::Key_Escape);
  EXPECT_FALSE(window.isVisible());
  EXPECT_EQ(ReadFile("Kconst.Dat"), (Bytes{20, 0, 0, 0, 0, 0, 0, 0}));
}

TEST_F(ClosingDayTest, RefusesDaysOutsideTheMonthAndTextsThatAreNoNumber) {
  StartUp();
  auto& window = *Forms().Form8;
  const Bytes before = ReadFile("Kconst.Dat");
  struct Case {
    QString text;
    bool rangeMessage;  // else the conversion error box
  };
  // 0 and 32 lie just outside the range 1 to 31. The range message needs a text that converts to a
  // whole number; "1.5" already fails at the conversion and gets the error box.
  for (const Case& c : {Case{"0", true}, Case{"32", true}, Case{"-1", true}, Case{"abc", false},
                        Case{"", false}, Case{"1.5", false}}) {
    dialogs.Clear();
    window.Show();
    window.Edit1->SetText(c.text);
    window.Button1->Click();
    EXPECT_EQ(ReadFile("Kconst.Dat"), before) << c.text.toStdString();
    EXPECT_TRUE(window.isVisible()) << c.text.toStdString();
    if (c.rangeMessage) {
      EXPECT_EQ(Messages(), QStringList{hbsetup::kClosingDayRangeText});
    } else {
      ASSERT_EQ(ErrorBoxes().size(), 1);
      EXPECT_EQ(ErrorBoxes()[0], QStringLiteral("'%1' は整数ではありません").arg(c.text));
    }
  }
}

class BudgetTest : public SettingsTest {
 protected:
  // Runs StartUp on each call, so a test calls it once, after writing the files the window should
  // show.
  hbsetup::BudgetWindow& Open() {
    StartUp();
    window_ = platform::App().CreateForm<hbsetup::BudgetWindow>();
    return *window_;
  }
  // k counts from one, so Store(3, ...) ends up in Budget[2]. The number is set as text, as if
  // typed, which lets a test try one that no budget has.
  void Store(int k, const QString& text) {
    window_->SpinEdit1->SetText(QString::number(k));
    window_->Edit1->SetText(text);
    window_->Button1->Click();
  }
  hbsetup::BudgetWindow* window_ = nullptr;
};

TEST_F(BudgetTest, AmountTakesNoInputMethodAndEscapeCloses) {
  auto& window = Open();
  window.Show();
  EXPECT_FALSE(InputMethodOnIn(window.Edit1));
  EXPECT_FALSE(InputMethodOnIn(window.SpinEdit1));
  QTest::keyClick(window.Edit1, Qt::Key_Escape);
  EXPECT_FALSE(window.isVisible());
}

TEST_F(BudgetTest, NewTableShowsZeroEverywhere) {
  // The empty second name must leave its own panel blank and not pull "光熱" up one place.
  ledger::WriteDataRecord(ledger::files::ExpenseMajors, NameList({"食費", "", "光熱"}));
  auto& window = Open();
  EXPECT_EQ(ReadFile("YosanP.Dat"), ledger::DefaultContents(ledger::files::Budgets));
  EXPECT_EQ(window.NamePanels[0]->Caption(), QStringLiteral("食費"));
  EXPECT_EQ(window.NamePanels[1]->Caption(), QString());
  EXPECT_EQ(window.NamePanels[2]->Caption(), QStringLiteral("光熱"));
  for (auto* panel : window.BudgetPanels) EXPECT_EQ(panel->Caption(), QStringLiteral("¥0"));
  EXPECT_EQ(window.Panel36->Caption(), QStringLiteral("¥0"));
}

TEST_F(BudgetTest, StoresTheTextAsTypedAndShowsItAsMoney) {
  struct Case {
    QString typed;
    QString shown;
  };
  // Only the last six digits are split into groups, so ten digits show as 1234,567,890. A leading
  // $ marks hexadecimal: $1F4 is 256 + 240 + 4 = 500, and $80000000 becomes the lowest 32-bit
  // number.
  const std::vector<Case> cases{
      {"50000", "¥50,000"},
      {" 500", "¥500"},  // the leading blank passes the conversion and is kept in the file
      {"-1500", "¥-1,500"},
      {"1234567890", "¥1234,567,890"},
      {"$80000000", "¥-2147,483,648"},  // what the account book reads from it
      {"$1F4", "¥500"},
      {"0", "¥0"},
  };
  auto& window = Open();
  for (const Case& c : cases) {
    Store(3, c.typed);
    const auto table = ledger::ReadDataRecord<ledger::BudgetTable>(ledger::files::Budgets);
    // The file keeps the characters as typed, for example "$1F4". The conversion only decides
    // whether they are accepted and what is shown.
    EXPECT_EQ(table.Budget[2].Text(), c.typed.toStdString());
    EXPECT_EQ(window.BudgetPanels[2]->Caption(), c.shown) << c.typed.toStdString();
    // No other budget is set yet, so the total equals this one.
    EXPECT_EQ(window.Panel36->Caption(), c.shown);
    EXPECT_EQ(window.Edit1->Text(), QString());
    EXPECT_EQ(window.SpinEdit1->Text(), QStringLiteral("3"));
  }
  EXPECT_TRUE(Messages().isEmpty());
  // The total follows every stored budget.
  Store(1, "50000");
  // The last case left budget 3 at "0", so the total is 50000 - 1500 + 0 = 48500. This also shows
  // that 16 is still a valid number.
  Store(16, "-1500");
  EXPECT_EQ(window.Panel36->Caption(), QStringLiteral("¥48,500"));
}

TEST_F(BudgetTest, RefusesWhatIsNoWholeNumberOrDoesNotFitWhole) {
  auto& window = Open();
  const Bytes before = ReadFile("YosanP.Dat");
  // The last two texts do convert, to 12 and 1, but are too long for the stored text. Cutting them
  // would change the value: the zeros without their final 1 would read as 0.
  for (const QString& text : {QStringLiteral("1,000"), QStringLiteral(""), QStringLiteral("12a"),
                              QStringLiteral("           12"), QStringLiteral("0000000000001")}) {
    dialogs.Clear();
    Store(2, text);
    EXPECT_EQ(Messages(), QStringList{hbsetup::kBudgetAmountText}) << text.toStdString();
    EXPECT_EQ(ReadFile("YosanP.Dat"), before);
    // A refused text stays in the box, while an accepted one is cleared.
    EXPECT_EQ(window.Edit1->Text(), text);
  }
  dialogs.Clear();
  // 17 is one past the last budget; its amount is valid, so the message must be about the number.
  Store(17, "100");
  EXPECT_EQ(Messages(), QStringList{hbsetup::kBudgetNoText});
  EXPECT_EQ(ReadFile("YosanP.Dat"), before);
}

TEST_F(BudgetTest, TotalDoesNotOverflow) {
  ledger::BudgetTable table;
  // Sixteen times 2147483647 is 34359738352, far beyond 32 bits, so the sum needs a wider type
  // than the single budgets.
  for (auto& b : table.Budget) b.Set("2147483647");
  ledger::WriteDataRecord(ledger::files::Budgets, table);
  auto& window = Open();
  EXPECT_EQ(window.Panel36->Caption(), platform::FromCp932(ledger::FormatYenDigits("34359738352")));
}

TEST_F(BudgetTest, MissingTableOnStoreIsAnErrorAndNothingIsCreated) {
  auto& window = Open();
  // Removed only after the window has read it, so it is the store that meets the missing file.
  std::remove("YosanP.Dat");
  Store(1, "100");
  EXPECT_EQ(ErrorBoxes().size(), 1);
  EXPECT_FALSE(Exists("YosanP.Dat"));
  (void)window;
}

TEST_F(BudgetTest, MenuShowsTheWindowModallyAndReleasesIt) {
  StartUp();
  QString shownCaption;
  // Must be set before the click on the menu button: that click returns only when the modal window
  // has closed, so the handler has to do the work and close it with Button2.
  WhenModal([&](platform::Form& form) {
    shownCaption = form.Caption();
    // Casting to a reference throws if the menu opened some other window.
    auto& budget = dynamic_cast<hbsetup::BudgetWindow&>(form);
    budget.Edit1->SetText("700");
    budget.Button1->Click();
    budget.Button2->Click();
  });
  Forms().Form1->Button5->Click();
  EXPECT_EQ(shownCaption, QStringLiteral("月次予算設定"));
  // The handler leaves the budget number alone, so the amount goes to the first budget.
  EXPECT_EQ(ledger::ReadDataRecord<ledger::BudgetTable>(ledger::files::Budgets).Budget[0].Text(), "700");
}

class GuidanceTest : public SettingsTest {};

TEST_F(GuidanceTest, EmptyFolderShowsClearedBoxesWithoutCaptions) {
  StartUp();
  auto& window = *Forms().Form11;
  // These boxes take their captions from the expense majors, and there are none here. CheckBox17
  // has a fixed caption.
  for (auto* box : window.WarningBoxes) {
    EXPECT_FALSE(box->Checked());
    EXPECT_EQ(box->Caption(), QString());
  }
  EXPECT_FALSE(window.CheckBox17->Checked());
  EXPECT_EQ(window.CheckBox17->Caption(), QStringLiteral("毎週日曜日に表示"));
  EXPECT_EQ(ReadFile("KGuide.Dat"), Bytes(24, 0));
}

TEST_F(GuidanceTest, StoresOneByteEachAndKeepsTheReservedBytes) {
  Bytes bytes(24, 0);
  bytes[4] = 1;  // switch 5 on before
  // Bytes 0 to 15 belong to the warning boxes and byte 16 to CheckBox17. The rest get different
  // values, 0xB1 to 0xB7, so a lost or shifted byte shows.
  for (int i = 17; i < 24; ++i) bytes[i] = static_cast<std::uint8_t>(0xA0 + i);
  WriteFile("KGuide.Dat", bytes);
  ledger::WriteDataRecord(ledger::files::ExpenseMajors, NameList({"食費", "住居"}));
  StartUp();
  auto& window = *Forms().Form11;
  EXPECT_EQ(window.WarningBoxes[0]->Caption(), QStringLiteral("食費"));
  EXPECT_TRUE(window.WarningBoxes[4]->Checked());
  // Switches go both ways, one off and three on, including the first and last warning box. Byte 4
  // must therefore return to 0.
  window.WarningBoxes[4]->SetChecked(false);
  window.WarningBoxes[0]->SetChecked(true);
  window.WarningBoxes[15]->SetChecked(true);
  window.CheckBox17->SetChecked(true);
  window.Button1->Click();
  Bytes expected(24, 0);
  expected[0] = expected[15] = expected[16] = 1;
  for (int i = 17; i < 24; ++i) expected[i] = static_cast<std::uint8_t>(0xA0 + i);
  EXPECT_EQ(ReadFile("KGuide.Dat"), expected);
}

}  // namespace
}  // namespace settings_test
