// Every settings press that writes, against a failing disk: a failure at each
// write, sync and file creation it makes leaves every file as it was with
// the error box shown, and pressing again does what one press does.
#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <map>

#include "ledger/record_file.h"
#include "platform/application.h"
#include "settings/auto_debit_window.h"
#include "settings/budget_windows.h"
#include "settings/card_windows.h"
#include "settings/program.h"
#include "tests/settings/settings_test.h"

namespace settings_test {
namespace {

using platform::ModalResult;
using Snapshot = std::map<std::string, Bytes>;

// The files of the data folder, hidden ones included (a leftover temporary
// name counts), links as what they point to.
Snapshot TakeSnapshot() {
  // Keyed by name with the full contents, so two snapshots can be compared without regard to the
  // order in which the folder lists its files.
  Snapshot files;
  for (const auto& item : std::filesystem::directory_iterator(".")) {
    struct stat st;
    const std::string name = item.path().filename().string();
    // lstat looks at the entry itself, not at a link's target. Directories have no bytes to
    // compare and are left out, as is a name that can no longer be examined.
    if (::lstat(name.c_str(), &st) != 0 || S_ISDIR(st.st_mode)) continue;
    files[name] = ReadFile(name);
  }
  return files;
}

void Restore(const Snapshot& snapshot) {
  // Files made since the snapshot go first. The snapshot taken here is complete before the first
  // removal, so the folder is not changed while it is being listed.
  for (const auto& [name, bytes] : TakeSnapshot())
    if (!snapshot.count(name)) std::filesystem::remove(name);
  for (const auto& [name, bytes] : snapshot) WriteFile(name, bytes);
}

::testing::AssertionResult Same(const Snapshot& actual, const Snapshot& expected) {
  // Two passes are needed: this one finds files that are gone or changed, the one below finds
  // files that should not exist. The first difference found is named in the failure text.
  for (const auto& [name, bytes] : expected) {
    const auto it = actual.find(name);
    if (it == actual.end()) return ::testing::AssertionFailure() << name << " is gone";
    if (it->second != bytes) return ::testing::AssertionFailure() << name << " differs";
  }
  for (const auto& [name, bytes] : actual)
    if (!expected.count(name)) return ::testing::AssertionFailure() << name << " was made";
  return ::testing::AssertionSuccess();
}

// One call of the fault hook. Its position in the recorded list is what the test later uses to
// pick the operation that fails.
struct Event {
  ledger::FileOperation op;
  std::string fileName;
};

std::string Describe(const Event& e) {
  // Indexed by the value of FileOperation, so the order must match that enum, and an added
  // operation needs a label here.
  const char* ops[] = {"write", "sync", "create", "folder sync"};
  return std::string(ops[static_cast<int>(e.op)]) + " " + e.fileName;
}

// PressCase takes the fixture by reference and the fixture takes PressCase as its parameter type.
// Declaring the class first breaks that circle.
class PressFaultTest;

// The press runs once cleanly, then twice for each failing operation, the second time on the same
// windows. It therefore has to fill in its own inputs and queue its own answers every time.
struct PressCase {
  const char* name;
  // Files and windows, run once; then `open` after every restore, so the
  // windows show the files as they are.
  std::function<void(PressFaultTest&)> setUp;
  std::function<void(PressFaultTest&)> open;
  std::function<void(PressFaultTest&)> press;
};

// Found by GoogleTest through the argument type, so a failing case is shown by its name.
void PrintTo(const PressCase& c, std::ostream* out) { *out << c.name; }

class PressFaultTest : public SettingsTest, public ::testing::WithParamInterface<PressCase> {
 public:
  void TearDown() override {
    // An exception from a press would skip the reset in the test body and leave a hook that refers
    // to dead locals. It is removed before the base class cleans up.
    ledger::SetFaultHook({});
    SettingsTest::TearDown();
  }

  // Two expense months on disk, June's card file too; two cards; two debits
  // in every table.
  void Standard() {
    SetExpenseTree({QStringLiteral("住居"), QStringLiteral("通信費")});
    for (const char* name : {"2024 5.HbP", "2024 6.HbP", "2024 6.CrP"}) MakeEmptyMonthFile(name);
    ledger::CardTable cards;
    cards.CardName[0].Set("VISA Card");
    cards.CardClosingDay[0] = 15;
    cards.CardDebitDay[0] = 27;
    cards.CardName[1].Set("JCB Card");
    cards.CardClosingDay[1] = 5;
    cards.CardDebitDay[1] = 10;
    ledger::WriteDataRecord(ledger::files::Cards, cards);
    ledger::MonthlyDebitTable monthly;
    ledger::YearlyDebitTable yearly;
    ledger::CardDebitTable cardDebits;
    for (int i = 0; i < 2; ++i) {
      // The debits fall on days 5 and 6 with amounts 100 and 200, and both yearly ones are in
      // June.
      monthly.Day[i] = yearly.Day[i] = cardDebits.Day[i] = 5 + i;
      yearly.Month[i] = 6;
      monthly.MajorName[i].Set("m" + std::to_string(i));
      yearly.MajorName[i].Set("y" + std::to_string(i));
      cardDebits.MajorName[i].Set("c" + std::to_string(i));
      cardDebits.CardName[i].Set("VISA Card");
      monthly.Amount[i] = yearly.Amount[i] = cardDebits.Amount[i] = 100 * (i + 1);
    }
    monthly.Count = yearly.Count = cardDebits.Count = 2;
    ledger::WriteDataRecord(ledger::files::MonthlyDebits, monthly);
    ledger::WriteDataRecord(ledger::files::YearlyDebits, yearly);
    ledger::WriteDataRecord(ledger::files::CardDebits, cardDebits);
    // Creates the budget file now, so it already belongs to the snapshot that every failure is
    // compared with.
    ledger::OpenOrCreateDataFile(ledger::files::Budgets).Close();
  }
  // Runs again after each restore and replaces the window pointers, so a pointer kept from an
  // earlier round must not be used.
  void OpenAll() {
    StartUp();
    autoDebit = platform::App().CreateForm<hbsetup::AutoDebitWindow>();
    cardDebit = platform::App().CreateForm<hbsetup::CardDebitWindow>();
    cardDebit->Show();
    budget = platform::App().CreateForm<hbsetup::BudgetWindow>();
  }

  // Has to be called before the click, since the question is asked while the click is being
  // handled.
  void Answer(ModalResult button) { dialogs.AnswerButton(button); }

  hbsetup::AutoDebitWindow* autoDebit = nullptr;
  hbsetup::CardDebitWindow* cardDebit = nullptr;
  hbsetup::BudgetWindow* budget = nullptr;
};

void Standard(PressFaultTest& t) { t.Standard(); }
void OpenAll(PressFaultTest& t) { t.OpenAll(); }

// Rows name no expected writes: the test finds them by recording a clean press. The first field
// becomes part of the test name, so it must be unique and made of letters, digits or underscores.
const PressCase kCases[] = {
    {"MonthlyDebitAddedAndCopied", Standard, OpenAll,
     [](PressFaultTest& t) {
       t.autoDebit->SpinEdit1->SetValue(27);
       t.autoDebit->ComboBox1->SetText(QStringLiteral("住居"));
       t.autoDebit->Edit1->SetText("8000");
       // One All covers both expense months, May and June, so the press writes several files that
       // must be undone together.
       t.Answer(ModalResult::All);
       t.autoDebit->Button1->Click();
     }},
    {"YearlyDebitAddedAndCopied", Standard, OpenAll,
     [](PressFaultTest& t) {
       // June is one of the two months on disk, so the copying has a file to offer. May does not
       // match.
       t.autoDebit->SpinEdit2->SetValue(6);
       t.autoDebit->SpinEdit3->SetValue(10);
       t.autoDebit->ComboBox4->SetText(QStringLiteral("税金"));
       t.autoDebit->Edit2->SetText("36000");
       t.Answer(ModalResult::All);
       t.autoDebit->Button5->Click();
     }},
    {"MonthlyDebitDeleted", Standard, OpenAll,
     [](PressFaultTest& t) {
       t.autoDebit->StringGrid1->ClickCell(2, 1);
       t.autoDebit->Button2->Click();
     }},
    {"YearlyDebitDeleted", Standard, OpenAll,
     [](PressFaultTest& t) {
       t.autoDebit->StringGrid2->ClickCell(2, 2);
       t.autoDebit->Button4->Click();
     }},
    {"CardRegistered", Standard, OpenAll,
     [](PressFaultTest&) {
       auto& w = *hbsetup::Forms().Form12;
       w.Edit1->SetText("UC Card");
       w.SpinEdit1->SetValue(20);
       w.SpinEdit2->SetValue(4);
       w.Button1->Click();
     }},
    {"CardDeleted", Standard, OpenAll,
     [](PressFaultTest&) {
       auto& w = *hbsetup::Forms().Form12;
       w.StringGrid1->ClickCell(0, 1);
       w.Button3->Click();
     }},
    // May's card file is missing: the press makes it.
    {"CardDebitAddedAndCopied", Standard, OpenAll,
     [](PressFaultTest& t) {
       // The card is chosen from the list, not typed. With All, this press reaches the debit table
       // and the expense and card files of both months.
       t.cardDebit->ComboBox4->Pick(0);
       t.cardDebit->ComboBox1->SetText(QStringLiteral("通信費"));
       t.cardDebit->Edit1->SetText("4500");
       t.Answer(ModalResult::All);
       t.cardDebit->Button2->Click();
     }},
    {"CardDebitDeleted", Standard, OpenAll,
     [](PressFaultTest& t) {
       t.cardDebit->StringGrid1->ClickCell(2, 1);
       // Unlike the other deletions in this table, this one is given an answer to its question.
       t.Answer(ModalResult::Ok);
       t.cardDebit->Button3->Click();
     }},
    {"BudgetSet", Standard, OpenAll,
     [](PressFaultTest& t) {
       t.budget->SpinEdit1->SetValue(3);
       t.budget->Edit1->SetText("50000");
       t.budget->Button1->Click();
     }},
    {"GuidanceSet", Standard, OpenAll,
     [](PressFaultTest&) {
       auto& w = *hbsetup::Forms().Form11;
       w.WarningBoxes[0]->SetChecked(true);
       w.CheckBox17->SetChecked(true);
       w.Button1->Click();
     }},
    {"ClosingDaySet", Standard, OpenAll,
     [](PressFaultTest&) {
       auto& w = *hbsetup::Forms().Form8;
       w.Edit1->SetText("25");
       w.Button1->Click();
     }},
    {"MajorNamesSaved", Standard, OpenAll,
     [](PressFaultTest&) {
       auto& w = *hbsetup::Forms().Form2;
       w.StringGrid1->SetCells(0, 3, QStringLiteral("教育"));
       w.BitBtn3->Click();
     }},
    {"MinorNamesSaved", Standard, OpenAll,
     [](PressFaultTest&) {
       auto& w = *hbsetup::Forms().Form4;
       w.StringGrid1->SetCells(0, 2, QStringLiteral("電気"));
       w.BitBtn2->Click();
     }},
    {"MajorChosen", Standard, OpenAll,
     [](PressFaultTest&) { hbsetup::Forms().Form2->StringGrid1->ClickCell(0, 5); }},
};

// Records one clean press, then repeats it once for every operation recorded, with that one
// failing. After each failure the folder must match the state before the press, and a second press
// must match the state after the clean one.
TEST_P(PressFaultTest, AFailureAnywhereLeavesEveryFileAsItWasAndARetryIsOnePress) {
  const PressCase& c = GetParam();
  c.setUp(*this);
  c.open(*this);
  // Taken after the windows are open, so files that opening them may create are not blamed on the
  // press.
  const Snapshot before = TakeSnapshot();
  ASSERT_TRUE(ErrorBoxes().isEmpty()) << ErrorBoxes().join("\n").toStdString();

  // One press as it should go: what it writes, in order.
  std::vector<Event> events;
  // Returning the size lets each operation go ahead, so this hook just listens.
  ledger::SetFaultHook([&](ledger::FileOperation op, const std::string& name, std::size_t size) -> long {
    events.push_back({op, name});
    return static_cast<long>(size);
  });
  c.press(*this);
  ledger::SetFaultHook({});
  ASSERT_TRUE(ErrorBoxes().isEmpty()) << ErrorBoxes().join("\n").toStdString();
  const Snapshot once = TakeSnapshot();
  // A press that did nothing would pass every check below without testing anything.
  ASSERT_FALSE(Same(once, before)) << "the press changed nothing";
  ASSERT_FALSE(events.empty());

  for (std::size_t failing = 0; failing < events.size(); ++failing) {
    SCOPED_TRACE("failing at " + Describe(events[failing]));
    // The files go back before the windows are opened, because the windows have to show the
    // restored contents. Old dialogs are cleared last, so the count of error boxes starts at zero.
    Restore(before);
    c.open(*this);
    dialogs.Clear();
    std::size_t at = 0;
    ledger::SetFaultHook([&](ledger::FileOperation op, const std::string&, std::size_t size) -> long {
      // Exactly one call fails. With failing at 2, calls 0 and 1 pass, call 2 fails, and all later
      // ones pass, including those that put the files back.
      if (at++ != failing) return static_cast<long>(size);
      // Writing and creating fail as on a full disk, the two kinds of sync as on an input/output
      // error.
      return op == ledger::FileOperation::Write || op == ledger::FileOperation::Create ? -ENOSPC : -EIO;
    });
    c.press(*this);
    ledger::SetFaultHook({});
    const QStringList errors = ErrorBoxes();
    ASSERT_EQ(errors.size(), 1) << dialogs.Texts().join("\n").toStdString();
    // This wording would report files that could not be put back. As the operations after the
    // failure succeed, it must not appear.
    EXPECT_FALSE(errors[0].contains(QStringLiteral("戻せませんでした"))) << errors[0].toStdString();
    // Also catches temporary files left behind, since the snapshot includes hidden names.
    EXPECT_TRUE(Same(TakeSnapshot(), before)) << errors[0].toStdString();

    dialogs.Clear();
    // Pressed on the same windows without opening them again, so the failed press must also have
    // left the windows' own state fit for a retry.
    c.press(*this);
    EXPECT_TRUE(ErrorBoxes().isEmpty()) << ErrorBoxes().join("\n").toStdString();
    // Equal to a single clean press: the entry is there once, with nothing doubled by the failed
    // attempt.
    EXPECT_TRUE(Same(TakeSnapshot(), once));
  }
}

// Uses the row's name in place of an index, so a failing press can be recognised and run by
// itself.
INSTANTIATE_TEST_SUITE_P(EveryPress, PressFaultTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<PressCase>& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace settings_test
