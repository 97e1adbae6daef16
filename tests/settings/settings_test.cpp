/*
 * Builds data files and reads them back for the settings tests. File names are relative, so the
 * helpers rely on the fixture having made the test's own folder current. Some work on raw bytes
 * and others go through the ledger's record code, so a test can check either the stored layout or
 * the decoded values.
 */
#include "tests/settings/settings_test.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "ledger/month_files.h"
#include "platform/text.h"
#include "settings/program.h"

namespace settings_test {

// Text that code page 932 cannot hold records a test failure and yields an empty string, so the
// test carries on.
std::string Sjis(const QString& text) {
  auto bytes = platform::ToCp932(text);
  EXPECT_TRUE(bytes.has_value());
  return bytes.value_or(std::string());
}

// A missing file reads as no bytes, just like an empty one; Exists tells them apart.
Bytes ReadFile(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), {});
}

void WriteFile(const std::string& name, const Bytes& bytes) {
  std::ofstream out(name, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

bool Exists(const std::string& name) { return std::filesystem::exists(name); }

std::vector<std::string> Listing() {
  std::vector<std::string> names;
  for (const auto& item : std::filesystem::directory_iterator("."))
    names.push_back(item.path().filename().string());
  // Directory order is unspecified, so sorting makes listings comparable.
  std::sort(names.begin(), names.end());
  return names;
}

ledger::CategoryNameList NameList(const std::vector<QString>& names) {
  ledger::CategoryNameList list;
  for (std::size_t i = 0; i < names.size(); ++i) list.Name[i].Set(Sjis(names[i]));
  return list;
}

void MakeEmptyMonthFile(const std::string& name) {
  // A failed ASSERT leaves only this helper, not the calling test.
  ASSERT_FALSE(ledger::FileExists(name));
  testsupport::OpenOrCreateBlankMonthFile(name).Close();
}

ledger::DayRecord ReadDayOf(const std::string& fileName, int day) {
  ledger::RecordFile file = ledger::RecordFile::Open(fileName, ledger::DayRecord::kSize);
  return ledger::ReadDay(file, day);
}

void SettingsTest::StartUp() { hbsetup::CreateStartupWindows(); }

void SettingsTest::SetExpenseTree(const std::vector<QString>& majors) {
  ledger::WriteDataRecord(ledger::files::ExpenseMajors, NameList(majors));
  ledger::OpenOrCreateDataFile(ledger::files::ExpenseMiddles).Close();
  ledger::OpenOrCreateDataFile(ledger::files::ExpenseMinors).Close();
}

}  // namespace settings_test
