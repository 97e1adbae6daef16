// Fixture of the account book's window tests: a data folder with helpers to
// write categories, budgets and day entries, and the main window created as
// the start-up creates it.
#pragma once

#include <QString>
#include <initializer_list>
#include <map>
#include <string>
#include <tuple>

#include <unistd.h>

#include "ledger/month_files.h"
#include "ledger/records.h"
#include "main/main_window.h"
#include "tests/support/blank_month_file.h"
#include "tests/support/main_window_access.h"
#include "tests/support/window_test.h"

namespace hbmain_test {

using testsupport::StateOf;
using testsupport::Ui;

// Code page 932 bytes of a UTF-8 text.
std::string Cp(const char* utf8);
// Whole contents of a file of the current folder ("" when missing).
std::string FileBytes(const std::string& name);
bool Exists(const std::string& name);

// A category list of the given names (positions 1 ..).
ledger::CategoryNameList NameList(std::initializer_list<const char*> names);

// Every file of the current folder (not the settings store folder) with its bytes.
std::map<std::string, std::string> FolderSnapshot();

// A day record of entries (major, middle, minor as UTF-8; card name as code
// page 932 bytes; amount), appended in order.
using EntryFields = std::tuple<const char*, const char*, const char*, std::string, std::int32_t>;
ledger::DayRecord Entries(std::initializer_list<EntryFields> entries);
std::string RecordBytes(const ledger::DayRecord& record);
// Byte comparisons that report the first difference, not the whole contents.
::testing::AssertionResult SameBytes(const std::string& actual, const std::string& expected);
::testing::AssertionResult SameFiles(const std::map<std::string, std::string>& actual,
                                     const std::map<std::string, std::string>& expected);
#define EXPECT_BYTES(actual, expected) EXPECT_TRUE(::hbmain_test::SameBytes((actual), (expected)))
// A whole month file: 31 empty records but the given days.
std::string MonthBytes(std::initializer_list<std::pair<int, ledger::DayRecord>> days);

class MainTest : public testsupport::WindowTest {
 protected:
  void SetUp() override;

  void WriteExpenseMajors(std::initializer_list<const char*> names);
  void WriteIncomeMajors(std::initializer_list<const char*> names);
  // Middle names of major position `major` (1-based).
  void WriteExpenseMiddles(int major, std::initializer_list<const char*> names);
  // Minor names of (major, middle).
  void WriteExpenseMinors(int major, int middle, std::initializer_list<const char*> names);
  void WriteClosingDay(int closingDay);
  void WriteBudget(int position, const char* text);
  void WriteGuidance(int position, std::uint8_t value);
  // Appends entries to a day of a month file (created empty when missing).
  void AddEntry(int year, int month, int day, ledger::MonthKind kind, const char* major, std::int32_t amount,
                const char* cardName = "");
  ledger::DayRecord ReadDayOf(int year, int month, int day, ledger::MonthKind kind);
  // Writes a whole day record (the month file created empty when missing).
  void WriteDayOf(int year, int month, int day, ledger::MonthKind kind, const ledger::DayRecord& record);

  // Creates the main window as the start-up does (registered in Windows()).
  hbmain::MainWindow& CreateMain();
  // Types an entry into the expense or income inputs.
  void TypeExpense(const QString& major, const QString& amount, const QString& middle = {},
                   const QString& minor = {});
  void TypeIncome(const QString& major, const QString& amount);

  hbmain::MainWindow* main = nullptr;
};

// While it lives the process acts as nobody (file access is checked against
// the effective user), so permission bits count also when tests run as root.
class ActingAsNobody {
 public:
  ActingAsNobody() {
    if (::geteuid() != 0) return;
    active_ = ::setegid(65534) == 0 && ::seteuid(65534) == 0;
  }
  ~ActingAsNobody() {
    if (active_) {
      (void)!::seteuid(0);
      (void)!::setegid(0);
    }
  }
  ActingAsNobody(const ActingAsNobody&) = delete;
  ActingAsNobody& operator=(const ActingAsNobody&) = delete;
  bool Active() const { return active_ || ::geteuid() != 0; }

 private:
  bool active_ = false;
};

}  // namespace hbmain_test
