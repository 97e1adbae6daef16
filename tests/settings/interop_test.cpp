// What the settings program writes, read the way the account book reads it.
#include "ledger/accounting.h"
#include "ledger/month_files.h"
#include "ledger/text.h"
#include "platform/application.h"
#include "settings/auto_debit_window.h"
#include "settings/budget_windows.h"
#include "settings/card_windows.h"
#include "settings/category_windows.h"
#include "settings/menu_window.h"
#include "settings/program.h"
#include "tests/settings/interop_setup.h"
#include "tests/settings/settings_test.h"

namespace settings_test {
namespace {

class InteropTest : public SettingsTest {};

TEST_F(InteropTest, NewMonthFilesAreSeededAndTotalsAndPaceFollowTheSettings) {
  StartUp();
  SetUpHouseholdThroughTheWindows();
  ASSERT_TRUE(ErrorBoxes().isEmpty()) << ErrorBoxes().join("\n").toStdString();

  // The account book makes April's expense file when it first loads April.
  ASSERT_TRUE(ledger::CreateExpenseMonthFile(ledger::MonthFileName(2024, 4, ledger::MonthKind::Expense), 4));
  const auto day10 = ReadDayOf("2024 4.HbP", 10);
  ASSERT_EQ(day10.Count, 3);
  EXPECT_EQ(day10.MajorName[0].Text(), Sjis(QStringLiteral("税金")));  // yearly first
  EXPECT_EQ(day10.Amount[0], 36000);
  EXPECT_EQ(day10.MajorName[1].Text(), Sjis(QStringLiteral("住居")));  // then monthly
  EXPECT_EQ(day10.MiddleName[1].Text(), Sjis(QStringLiteral("家賃")));
  EXPECT_TRUE(day10.CardName[1].Empty());
  EXPECT_EQ(day10.Amount[1], 80000);
  EXPECT_EQ(day10.MajorName[2].Text(), Sjis(QStringLiteral("通信")));  // then the card debit
  EXPECT_EQ(day10.CardName[2].Text(), "VISA Card");
  EXPECT_EQ(day10.Amount[2], 4500);
  ASSERT_TRUE(ledger::CreateExpenseMonthFile(ledger::MonthFileName(2024, 5, ledger::MonthKind::Expense), 5));
  EXPECT_EQ(ReadDayOf("2024 5.HbP", 10).Count, 2);  // no yearly debit in May

  // With closing day 25, the accounting month of 10 May runs 26 April .. 25 May.
  EXPECT_EQ(ledger::ReadClosingDay(), 25);
  ledger::PeriodTotals totals;
  ledger::RecomputePeriodTotals({2024, 5, 10}, false, totals);
  EXPECT_EQ(totals.currentExpense[1], 80000);  // 住居, the debit of 10 May
  EXPECT_EQ(totals.currentExpense[2], 4500);

  // The account book's overspending rule: budget 100000 for 住居 with its
  // switch on; working day 10 May with closing day 25 has E = 30 - 25 + 10
  // elapsed days (26..30 April, then 1..10 May).
  const auto budgets = ledger::ReadDataRecord<ledger::BudgetTable>(ledger::files::Budgets);
  const auto guidance = ledger::ReadDataRecord<ledger::GuidanceFlags>(ledger::files::Guidance);
  EXPECT_EQ(guidance.OverspendWarning[1], 1);
  EXPECT_EQ(guidance.OverspendWarning[0], 0);
  const std::int32_t budget = ledger::StrToInt(budgets.Budget[1].View());
  EXPECT_EQ(budget, 100000);
  const double pace = static_cast<double>(budget) / ledger::DaysInMonth(2024, 5) * (30 - 25 + 10);
  EXPECT_GT(static_cast<double>(totals.currentExpense[1]), pace);  // 80000 > 48387.1: the warning shows
}

}  // namespace
}  // namespace settings_test
