// A household set up in the settings program, then opened by the account
// book's own main window: seeded month files, totals and the warning.
#include "main/app_windows.h"
#include "main/main_window.h"
#include "platform/application.h"
#include "tests/settings/interop_setup.h"
#include "tests/settings/settings_test.h"

namespace settings_test {
namespace {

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
  EXPECT_EQ(main->ClosingDay, 25);
  EXPECT_EQ(main->Totals.currentExpense[1], 80000);
  EXPECT_EQ(main->Totals.currentExpense[2], 4500);

  // A cash expense of 住居 (switch on, budget 100000): 80001 is above the
  // pace 100000 / 31 * 15.
  main->ComboBox1->SetText(QStringLiteral("住居"));
  main->Edit1->SetText(QStringLiteral("1"));
  main->Button1->Click();
  EXPECT_EQ(Messages(), QStringList{hbmain::kOverspendText});

  // 食費 has its switch off: no warning.
  dialogs.Clear();
  main->ComboBox1->SetText(QStringLiteral("食費"));
  main->Edit1->SetText(QStringLiteral("999999"));
  main->Button1->Click();
  EXPECT_TRUE(Messages().isEmpty());
}

}  // namespace
}  // namespace settings_test
