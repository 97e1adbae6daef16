// Fixture of the settings program's tests: a fresh data folder per test,
// scripted dialogs, and helpers for the files' bytes.
#pragma once

#include <QString>
#include <cstdint>
#include <string>
#include <vector>

#include "ledger/data_files.h"
#include "ledger/records.h"
#include "tests/support/blank_month_file.h"
#include "tests/support/window_test.h"

namespace settings_test {

using Bytes = std::vector<std::uint8_t>;

// Code page 932 bytes of a text.
std::string Sjis(const QString& text);

Bytes ReadFile(const std::string& name);
void WriteFile(const std::string& name, const Bytes& bytes);
bool Exists(const std::string& name);
// Names in the current folder, sorted.
std::vector<std::string> Listing();

// A name list with the given names in positions 1, 2, ...
ledger::CategoryNameList NameList(const std::vector<QString>& names);

// A month file of 31 empty day records.
void MakeEmptyMonthFile(const std::string& name);
ledger::DayRecord ReadDayOf(const std::string& fileName, int day);

class SettingsTest : public testsupport::WindowTest {
 protected:
  // Creates the start-up windows as the program does.
  void StartUp();
  // Writes the expense category files: majors, middles under each major given.
  void SetExpenseTree(const std::vector<QString>& majors);

  // Messages shown in plain message boxes.
  QStringList Messages() const { return dialogs.Texts(platform::DialogKind::Message); }
  QStringList ErrorBoxes() const { return dialogs.Texts(platform::DialogKind::ErrorBox); }
};

}  // namespace settings_test
