#include "tests/reports/reports_fixture.h"

#include <filesystem>

#include "ledger/cp932.h"
#include "ledger/data_files.h"
#include "ledger/text.h"
#include "main/app_windows.h"
#include "platform/application.h"
#include "reports/report_windows.h"

namespace reports_test {

std::string Cp(const char* utf8) { return ledger::cp932::FromUtf8OrThrow(utf8); }
bool Exists(const std::string& name) { return std::filesystem::exists(name); }
QString Money(std::int64_t amount) { return QString::fromStdString(ledger::cp932::ToUtf8(ledger::MoneyCell(amount))); }
QString Yen(std::int64_t amount) { return QString::fromStdString(ledger::cp932::ToUtf8(ledger::FormatYen(amount))); }

namespace {

ledger::CategoryNameList NameList(std::initializer_list<const char*> names) {
  ledger::CategoryNameList list;
  int k = 0;
  for (const char* name : names) list.Name[k++].Set(Cp(name));
  return list;
}

}  // namespace

void ReportsTest::SetUp() {
  testsupport::WindowTest::SetUp();
  hbmain::InstallReportWindows();
}

void ReportsTest::WriteExpenseMajors(std::initializer_list<const char*> names) {
  ledger::WriteDataRecord(ledger::files::ExpenseMajors, NameList(names));
}
void ReportsTest::WriteExpenseMiddles(int major, std::initializer_list<const char*> names) {
  ledger::WriteDataRecord(ledger::files::ExpenseMiddles, NameList(names), major - 1);
}
void ReportsTest::WriteExpenseMinors(int major, int middle, std::initializer_list<const char*> names) {
  auto block = ledger::ReadDataRecord<ledger::MinorCategoryBlock>(ledger::files::ExpenseMinors, major - 1);
  int n = 1;
  for (const char* name : names) block.Minor(middle, n++).Set(Cp(name));
  ledger::WriteDataRecord(ledger::files::ExpenseMinors, block, major - 1);
}
void ReportsTest::WriteClosingDay(int closingDay) {
  auto settings = ledger::ReadDataRecord<ledger::SettingsRecord>(ledger::files::Settings);
  settings.ClosingDay = closingDay;
  ledger::WriteDataRecord(ledger::files::Settings, settings);
}
void ReportsTest::WriteBudget(int position, const char* text) {
  auto budgets = ledger::ReadDataRecord<ledger::BudgetTable>(ledger::files::Budgets);
  budgets.Budget[position - 1].Set(text);
  ledger::WriteDataRecord(ledger::files::Budgets, budgets);
}

void ReportsTest::Add(int year, int month, int day, ledger::MonthKind kind, const Entry& e) {
  const std::string name = ledger::MonthFileName(year, month, kind);
  ledger::RecordFile file = ledger::OpenOrCreateMonthFile(name, ledger::MonthCreator::Empty, month);
  auto record = ledger::ReadDay(file, day);
  ASSERT_TRUE(ledger::AppendDayEntry(record, Cp(e.major), Cp(e.middle), Cp(e.minor), Cp(e.card), e.amount));
  ledger::WriteDay(file, day, record);
}

hbmain::MainWindow& ReportsTest::CreateMain(const QDate& today) {
  SetToday(today);
  platform::App().CreateForm(&main);
  hbmain::Windows().mainWindow = main;
  return *main;
}

QString RowText(const platform::StringGrid& grid, int row) {
  QStringList cells;
  for (int c = 0; c < grid.ColCount(); ++c) cells << grid.Cells(c, row);
  return cells.join(QLatin1Char('|'));
}

}  // namespace reports_test
