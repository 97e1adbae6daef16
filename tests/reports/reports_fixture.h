// Fixture of the report window tests: a data folder with helpers to write
// categories, budgets, the closing day and day entries, and the main window
// whose state the reports read.
#pragma once

#include <QString>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "ledger/month_files.h"
#include "ledger/records.h"
#include "main/main_window.h"
#include "platform/stringgrid.h"
#include "tests/support/blank_month_file.h"
#include "tests/support/main_window_access.h"
#include "tests/support/window_test.h"

namespace reports_test {

using testsupport::StateOf;
using testsupport::Ui;

// Code page 932 bytes of a UTF-8 text.
std::string Cp(const char* utf8);
bool Exists(const std::string& name);
// The money cell of an amount as a grid shows it.
QString Money(std::int64_t amount);
QString Yen(std::int64_t amount);

struct Entry {
  const char* major = "";
  const char* middle = "";
  const char* minor = "";
  std::int32_t amount = 0;
  const char* card = "";
};

class ReportsTest : public testsupport::WindowTest {
 protected:
  void SetUp() override;

  void WriteExpenseMajors(std::initializer_list<const char*> names);
  // Middle names of major position `major` (1-based).
  void WriteExpenseMiddles(int major, std::initializer_list<const char*> names);
  // Minor names of (major, middle).
  void WriteExpenseMinors(int major, int middle, std::initializer_list<const char*> names);
  void WriteClosingDay(int closingDay);
  void WriteBudget(int position, const char* text);
  // Appends an entry to a day of a month file (created empty when missing).
  void Add(int year, int month, int day, ledger::MonthKind kind, const Entry& entry);
  void AddExpense(int year, int month, int day, const char* major, std::int32_t amount, const char* card = "") {
    Add(year, month, day, ledger::MonthKind::Expense, {major, "", "", amount, card});
  }

  // Debit tables of every kind, so that each creator leaves its own mark: a
  // yearly debit in every month (day 10), monthly debits on days 5 and 31
  // and a card debit on day 27.
  static void WriteDebitsOfEveryKind();
  // What the creator of a kind makes for `month` from those tables, built
  // here entry by entry: the bytes of the whole file.
  static std::vector<std::uint8_t> FullyMadeMonthFile(int month, ledger::MonthKind kind);
  // The month file exists and holds what its creator makes (nothing added since).
  static ::testing::AssertionResult MadeByItsCreator(int year, int month, ledger::MonthKind kind);

  // Creates the main window as the start-up does, on `today`.
  hbmain::MainWindow& CreateMain(const QDate& today);

  hbmain::MainWindow* main = nullptr;
};

// The cells of one grid row, joined by "|".
QString RowText(const platform::StringGrid& grid, int row);

}  // namespace reports_test
