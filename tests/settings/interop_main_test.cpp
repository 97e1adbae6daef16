// A household set up in the settings program, then opened by the account
// book's own main window: seeded month files, totals and the warning.
#include <sys/wait.h>
#include <unistd.h>

#include "ledger/data_files.h"
#include "main/app_windows.h"
#include "main/main_window.h"
#include "tests/support/main_window_access.h"
#include "platform/application.h"
#include "settings/debit_copy.h"
#include "tests/settings/interop_setup.h"
#include "tests/settings/settings_test.h"

namespace settings_test {
namespace {

using testsupport::StateOf;
using testsupport::Ui;

class AccountBookReadsSettingsTest : public SettingsTest {};

TEST_F(AccountBookReadsSettingsTest, MainWindowSeedsTheMonthAndWarnsAgainstTheBudgetPace) {
  SetToday(QDate(2024, 5, 10));
  StartUp();
  SetUpHouseholdThroughTheWindows();
  ASSERT_TRUE(ErrorBoxes().isEmpty()) << ErrorBoxes().join("\n").toStdString();
  platform::App().Reset();  // the settings program ends
  dialogs.Clear();

  hbmain::MainWindow* main = nullptr;
  platform::App().CreateForm(&main);
  hbmain::Windows().mainWindow = main;
  EXPECT_TRUE(ErrorBoxes().isEmpty()) << ErrorBoxes().join("\n").toStdString();
  EXPECT_EQ(main->WorkingDate(), (ledger::Date{2024, 5, 10}));

  // May's files were made by the account book, seeded with the debits.
  const auto may10 = ReadDayOf("2024 5.HbP", 10);
  ASSERT_EQ(may10.Count, 2);
  EXPECT_EQ(may10.MajorName[0].Text(), Sjis(QStringLiteral("住居")));
  EXPECT_EQ(may10.Amount[0], 80000);
  EXPECT_EQ(may10.CardName[1].Text(), "VISA Card");
  EXPECT_EQ(may10.Amount[1], 4500);
  const auto cardMay10 = ReadDayOf("2024 5.CrP", 10);
  ASSERT_EQ(cardMay10.Count, 1);
  EXPECT_EQ(cardMay10.CardName[0].Text(), "VISA Card");
  // April, read for the totals (closing day 25), got the yearly debit as well.
  EXPECT_EQ(ReadDayOf("2024 4.HbP", 10).Count, 3);

  // 26 April .. 25 May holds 10 May's rent and card debit.
  EXPECT_EQ(StateOf(*main).ClosingDay, 25);
  EXPECT_EQ(StateOf(*main).Totals.currentExpense[1], 80000);
  EXPECT_EQ(StateOf(*main).Totals.currentExpense[2], 4500);

  // A cash expense of 住居 (switch on, budget 100000): 80001 is above the
  // pace 100000 / 31 * 15.
  Ui(*main).ComboBox1->SetText(QStringLiteral("住居"));
  Ui(*main).Edit1->SetText(QStringLiteral("1"));
  Ui(*main).Button1->Click();
  EXPECT_EQ(Messages(), QStringList{hbmain::kOverspendText});

  // 食費 has its switch off: no warning.
  dialogs.Clear();
  Ui(*main).ComboBox1->SetText(QStringLiteral("食費"));
  Ui(*main).Edit1->SetText(QStringLiteral("999999"));
  Ui(*main).Button1->Click();
  EXPECT_TRUE(Messages().isEmpty());
}

// Hbmain's expense entry in this process and Hbsetup's debit copying in
// another, both appending to the same day of one month file, day after day.
// Each day both sides are let go at once and fill it to 30 entries between
// them; every write is slowed a little (a slow disk), so the time between a
// side's read of the record and its write back is long enough for the other
// side's append to land there: without the lock, entries are lost every run.
TEST_F(AccountBookReadsSettingsTest, TheEntryAndTheDebitCopyingAtOnceLoseNoRecord) {
  constexpr int kDays = ledger::kDaysPerMonthFile, kRounds = ledger::kMaxDayEntries / 2;
  SetToday(QDate(2024, 7, 1));
  ledger::CategoryNameList majors;
  majors.Name[0].Set(std::string_view("food"));
  ledger::WriteDataRecord(ledger::files::ExpenseMajors, majors);
  ledger::WriteDataRecord(ledger::files::IncomeMajors, majors);
  hbmain::MainWindow* main = nullptr;
  platform::App().CreateForm(&main);
  ASSERT_TRUE(Exists("2024 7.HbP"));
  const auto slowWrites = [](ledger::FileOperation op, const std::string&, std::size_t size) -> long {
    if (op == ledger::FileOperation::Write) ::usleep(300);
    return static_cast<long>(size);
  };

  // A barrier per day: the child says it is ready, the parent lets both go.
  int ready[2], go[2];
  ASSERT_EQ(::pipe(ready), 0);
  ASSERT_EQ(::pipe(go), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The settings program: ledger and its own code only, no Qt.
    ledger::SetFaultHook(slowWrites);
    hbsetup::ReflectHooks hooks;
    hooks.ask = [](const std::string&) { return hbsetup::ReflectAnswer::All; };
    hooks.tell = [](const std::string&) {};
    std::size_t took = 0;
    try {
      for (int day = 1; day <= kDays; ++day) {
        char byte = 0;
        if (::write(ready[1], "r", 1) != 1 || ::read(go[0], &byte, 1) != 1) ::_exit(3);
        for (int round = 0; round < kRounds; ++round) {
          hbsetup::DebitEntry entry;
          entry.Day = day;
          entry.MajorName = "debit";
          entry.Amount = 1000 + round;
          took += hbsetup::ReflectIntoMonthFiles(7, entry, {}, false, hooks).changed.size();
        }
      }
    } catch (...) {
      ::_exit(2);
    }
    ::_exit(took == kDays * kRounds ? 0 : 1);
  }
  ledger::SetFaultHook(slowWrites);
  for (int day = 1; day <= kDays; ++day) {
    char byte = 0;
    ASSERT_EQ(::read(ready[0], &byte, 1), 1);
    Ui(*main).Calendar1->SetDay(day);
    ASSERT_EQ(::write(go[1], "g", 1), 1);
    for (int round = 0; round < kRounds; ++round) {
      Ui(*main).ComboBox1->SetText(QStringLiteral("food"));
      Ui(*main).Edit1->SetText(QString::number(2000 + round));
      Ui(*main).Button1->Click();
    }
  }
  ledger::SetFaultHook({});
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  EXPECT_TRUE(ErrorBoxes().isEmpty()) << ErrorBoxes().join("\n").toStdString();

  int lost = 0;
  for (int day = 1; day <= kDays; ++day) {
    const auto record = ReadDayOf("2024 7.HbP", day);
    int next[2] = {0, 0};  // each program's entries there once, in its order
    for (int i = 0; i < record.UsedCount(); ++i) {
      const int side = record.Amount[i] >= 2000 ? 1 : 0;
      EXPECT_EQ(record.Amount[i] - (side ? 2000 : 1000), next[side]++) << "day " << day;
    }
    lost += 2 * kRounds - record.UsedCount();
  }
  EXPECT_EQ(lost, 0) << "of " << 2 * kRounds * kDays << " appends";
}

}  // namespace
}  // namespace settings_test
