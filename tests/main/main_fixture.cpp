/*
 * Builds and compares the data files that the window tests work on, and fills in the main window's
 * inputs. Free functions turn UTF-8 literals and entry lists into code page 932 records or raw
 * bytes, and the MainTest writers pass such records on to the ledger functions. Data that the
 * first load should show has to be written before CreateMain, because creating the window already
 * loads it. The Type helpers need the window that CreateMain stores in main.
 */
#include "tests/main/main_fixture.h"

#include <QDir>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "ledger/cp932.h"
#include "ledger/data_files.h"
#include "main/app_windows.h"
#include "platform/application.h"

namespace hbmain_test {

std::string Cp(const char* utf8) { return ledger::cp932::FromUtf8OrThrow(utf8); }

std::string FileBytes(const std::string& name) {
  // A file that cannot be opened gives a failed stream, whose iterator equals the end at once. A
  // missing file and an empty one therefore read alike; Exists tells them apart.
  std::ifstream in(name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool Exists(const std::string& name) { return std::filesystem::exists(name); }

ledger::CategoryNameList NameList(std::initializer_list<const char*> names) {
  ledger::CategoryNameList list;
  int k = 0;
  // An empty name still takes its slot, so {"a", "", "b"} puts b in Name[2], position 3. The
  // caller must not pass more names than Name has room for.
  for (const char* name : names) list.Name[k++].Set(Cp(name));
  return list;
}

std::map<std::string, std::string> FolderSnapshot() {
  std::map<std::string, std::string> files;
  for (const QString& name : QDir::current().entryList(QDir::Files))
    files[name.toStdString()] = FileBytes(name.toStdString());
  return files;
}

::testing::AssertionResult SameBytes(const std::string& actual, const std::string& expected) {
  if (actual == expected) return ::testing::AssertionSuccess();
  // Ends at the first differing byte, or at the shorter length when one text begins with the
  // other. For a month file, byte 4160 is reported as record 2, offset 8; records count from 0, so
  // that is day 3.
  std::size_t i = 0;
  while (i < actual.size() && i < expected.size() && actual[i] == expected[i]) ++i;
  return ::testing::AssertionFailure() << "sizes " << actual.size() << " and " << expected.size()
                                       << ", first difference at byte " << i << " (record " << i / 2076
                                       << " of a month file, offset " << i % 2076 << ")";
}

::testing::AssertionResult SameFiles(const std::map<std::string, std::string>& actual,
                                     const std::map<std::string, std::string>& expected) {
  // Looks for lost and changed files first; the second loop is needed for files that are in actual
  // alone.
  for (const auto& [name, bytes] : expected) {
    const auto it = actual.find(name);
    if (it == actual.end()) return ::testing::AssertionFailure() << name << " is gone";
    if (auto same = SameBytes(it->second, bytes); !same) return ::testing::AssertionFailure() << name << ": " << same.message();
  }
  for (const auto& [name, bytes] : actual)
    if (!expected.count(name)) return ::testing::AssertionFailure() << name << " was made";
  return ::testing::AssertionSuccess();
}

ledger::DayRecord Entries(std::initializer_list<EntryFields> entries) {
  ledger::DayRecord record;
  for (const auto& [major, middle, minor, card, amount] : entries)
    ledger::AppendDayEntry(record, Cp(major), Cp(middle), Cp(minor), card, amount);
  return record;
}

std::string RecordBytes(const ledger::DayRecord& record) {
  const auto bytes = ledger::EncodeRecord(record);
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

std::string MonthBytes(std::initializer_list<std::pair<int, ledger::DayRecord>> days) {
  // Days not given stay zero bytes. Day 3 starts at 2 * kSize; days must lie in 1 ..
  // kDaysPerMonthFile, and a day given twice keeps the later record.
  std::string bytes(ledger::kDaysPerMonthFile * ledger::DayRecord::kSize, '\0');
  for (const auto& [day, record] : days)
    bytes.replace(static_cast<std::size_t>(day - 1) * ledger::DayRecord::kSize, ledger::DayRecord::kSize,
                  RecordBytes(record));
  return bytes;
}

void MainTest::SetUp() { testsupport::WindowTest::SetUp(); }

void MainTest::WriteExpenseMajors(std::initializer_list<const char*> names) {
  ledger::WriteDataRecord(ledger::files::ExpenseMajors, NameList(names));
}
void MainTest::WriteIncomeMajors(std::initializer_list<const char*> names) {
  ledger::WriteDataRecord(ledger::files::IncomeMajors, NameList(names));
}
void MainTest::WriteExpenseMiddles(int major, std::initializer_list<const char*> names) {
  // The file holds one list per major, with major 1 at index 0. The list is built anew, so names
  // from an earlier call do not survive.
  ledger::WriteDataRecord(ledger::files::ExpenseMiddles, NameList(names), major - 1);
}
void MainTest::WriteExpenseMinors(int major, int middle, std::initializer_list<const char*> names) {
  // One block holds the minors of all middles of a major, so it is read first to keep those of the
  // other middles.
  auto block = ledger::ReadDataRecord<ledger::MinorCategoryBlock>(ledger::files::ExpenseMinors, major - 1);
  int n = 1;
  for (const char* name : names) block.Minor(middle, n++).Set(Cp(name));
  ledger::WriteDataRecord(ledger::files::ExpenseMinors, block, major - 1);
}
void MainTest::WriteClosingDay(int closingDay) {
  auto settings = ledger::ReadDataRecord<ledger::SettingsRecord>(ledger::files::Settings);
  settings.ClosingDay = closingDay;
  ledger::WriteDataRecord(ledger::files::Settings, settings);
}
void MainTest::WriteBudget(int position, const char* text) {
  auto budgets = ledger::ReadDataRecord<ledger::BudgetTable>(ledger::files::Budgets);
  // The text is stored unchecked, which lets a test write a budget that is no number, such as
  // "abc".
  budgets.Budget[position - 1].Set(text);
  ledger::WriteDataRecord(ledger::files::Budgets, budgets);
}
void MainTest::WriteGuidance(int position, std::uint8_t value) {
  auto flags = ledger::ReadDataRecord<ledger::GuidanceFlags>(ledger::files::Guidance);
  flags.OverspendWarning[position - 1] = value;
  ledger::WriteDataRecord(ledger::files::Guidance, flags);
}

void MainTest::AddEntry(int year, int month, int day, ledger::MonthKind kind, const char* major,
                        std::int32_t amount, const char* cardName) {
  const std::string name = ledger::MonthFileName(year, month, kind);
  ledger::RecordFile file = testsupport::OpenOrCreateBlankMonthFile(name);
  auto record = ledger::ReadDay(file, day);
  // A failed append leaves AddEntry before WriteDay, so the day stays as it was. The calling test
  // goes on, though, as ASSERT returns from this function alone.
  ASSERT_TRUE(ledger::AppendDayEntry(record, Cp(major), "", "", Cp(cardName), amount));
  ledger::WriteDay(file, day, record);
}

ledger::DayRecord MainTest::ReadDayOf(int year, int month, int day, ledger::MonthKind kind) {
  return ledger::ReadDay(ledger::OpenMonthFile(year, month, kind), day);
}

void MainTest::WriteDayOf(int year, int month, int day, ledger::MonthKind kind, const ledger::DayRecord& record) {
  const std::string name = ledger::MonthFileName(year, month, kind);
  ledger::WriteDay(testsupport::OpenOrCreateBlankMonthFile(name), day, record);
}

hbmain::MainWindow& MainTest::CreateMain() {
  platform::App().CreateForm(&main);
  hbmain::Windows().mainWindow = main;
  return *main;
}

// Inputs left out are set to empty texts, so a middle or minor from an earlier entry does not
// carry over.
void MainTest::TypeExpense(const QString& major, const QString& amount, const QString& middle,
                           const QString& minor) {
  Ui(*main).ComboBox1->SetText(major);
  Ui(*main).ComboBox2->SetText(middle);
  Ui(*main).ComboBox3->SetText(minor);
  Ui(*main).Edit1->SetText(amount);
}

void MainTest::TypeIncome(const QString& major, const QString& amount) {
  Ui(*main).ComboBox4->SetText(major);
  Ui(*main).Edit2->SetText(amount);
}

}  // namespace hbmain_test
