/*
 * Prepares the data files that report tests read, and checks month files against bytes built
 * separately from the code under test. Names pass through Cp into code page 932 before they reach
 * a record; the category, budget and settings helpers rewrite a whole record, while Add changes a
 * single day of a month file. WriteDebitsOfEveryKind and FullyMadeMonthFile describe the same
 * debits twice, once as tables and once as finished entries, so a change to one needs the same
 * change in the other.
 */
#include "tests/reports/reports_fixture.h"

#include <filesystem>
#include <fstream>
#include <iterator>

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

// Names fill the list from index 0 in the order given, and later positions stay as a new list has
// them. The caller must not pass more names than the list has positions.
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
  // The record is replaced as a whole, so names from an earlier call do not survive.
  ledger::WriteDataRecord(ledger::files::ExpenseMajors, NameList(names));
}
void ReportsTest::WriteExpenseMiddles(int major, std::initializer_list<const char*> names) {
  // Each major has its own record, counted from 0: major 1 is record 0.
  ledger::WriteDataRecord(ledger::files::ExpenseMiddles, NameList(names), major - 1);
}
void ReportsTest::WriteExpenseMinors(int major, int middle, std::initializer_list<const char*> names) {
  // One block holds the minors of all middles of a major, so it is read first to keep the names of
  // the other middles.
  auto block = ledger::ReadDataRecord<ledger::MinorCategoryBlock>(ledger::files::ExpenseMinors, major - 1);
  int n = 1;
  for (const char* name : names) block.Minor(middle, n++).Set(Cp(name));
  ledger::WriteDataRecord(ledger::files::ExpenseMinors, block, major - 1);
}
void ReportsTest::WriteClosingDay(int closingDay) {
  // Read before writing, so that the other settings keep their values.
  auto settings = ledger::ReadDataRecord<ledger::SettingsRecord>(ledger::files::Settings);
  settings.ClosingDay = closingDay;
  ledger::WriteDataRecord(ledger::files::Settings, settings);
}
void ReportsTest::WriteBudget(int position, const char* text) {
  auto budgets = ledger::ReadDataRecord<ledger::BudgetTable>(ledger::files::Budgets);
  // Positions count from 1, so position 16 is Budget[15]. The text is stored as given, without Cp,
  // which lets a test write a budget that is not a number.
  budgets.Budget[position - 1].Set(text);
  ledger::WriteDataRecord(ledger::files::Budgets, budgets);
}

void ReportsTest::Add(int year, int month, int day, ledger::MonthKind kind, const Entry& e) {
  const std::string name = ledger::MonthFileName(year, month, kind);
  ledger::RecordFile file = testsupport::OpenOrCreateBlankMonthFile(name);
  auto record = ledger::ReadDay(file, day);
  // A refused entry fails the test and returns from Add before the day is written back, so the
  // file keeps its former day.
  ASSERT_TRUE(ledger::AppendDayEntry(record, Cp(e.major), Cp(e.middle), Cp(e.minor), Cp(e.card), e.amount));
  ledger::WriteDay(file, day, record);
}

namespace {

constexpr const char* kRent = "住居費";
constexpr const char* kPhone = "通信費";
constexpr const char* kInsurance = "保険";
constexpr const char* kCard = "ＶＩＳＡ";
constexpr std::int32_t kRentAmount = 80000;
constexpr std::int32_t kPhoneAmount = 3000;
constexpr std::int32_t kCardAmount = 4500;
// The amount depends on the month, 1000 in January and 12000 in December, so a file made with the
// wrong month's debit does not compare equal.
std::int32_t InsuranceAmount(int month) { return 1000 * month; }

}  // namespace

void ReportsTest::WriteDebitsOfEveryKind() {
  ledger::YearlyDebitTable yearly;
  for (int m = 1; m <= 12; ++m) {
    // Row m - 1 carries month m, giving each month exactly one yearly debit.
    const auto l = static_cast<std::size_t>(m - 1);
    yearly.Month[l] = m;
    yearly.Day[l] = 10;
    yearly.MajorName[l].Set(Cp(kInsurance));
    yearly.MiddleName[l].Set(Cp("年払"));
    yearly.Amount[l] = InsuranceAmount(m);
  }
  yearly.Count = 12;
  ledger::WriteDataRecord(ledger::files::YearlyDebits, yearly);
  ledger::MonthlyDebitTable monthly;
  monthly.Count = 2;
  monthly.Day[0] = 5;
  monthly.MajorName[0].Set(Cp(kRent));
  monthly.MinorName[0].Set(Cp("家賃"));
  monthly.Amount[0] = kRentAmount;
  // Day 31 is used for every month, short ones included, because a month file has a record for it
  // even in February.
  monthly.Day[1] = 31;
  monthly.MajorName[1].Set(Cp(kPhone));
  monthly.Amount[1] = kPhoneAmount;
  ledger::WriteDataRecord(ledger::files::MonthlyDebits, monthly);
  ledger::CardDebitTable card;
  card.Count = 1;
  card.Day[0] = 27;
  card.MajorName[0].Set(Cp(kPhone));
  card.MiddleName[0].Set(Cp("携帯"));
  card.CardName[0].Set(Cp(kCard));
  card.Amount[0] = kCardAmount;
  ledger::WriteDataRecord(ledger::files::CardDebits, card);
}

std::vector<std::uint8_t> ReportsTest::FullyMadeMonthFile(int month, ledger::MonthKind kind) {
  // Starts from empty days, so a day without a debit is encoded as an empty record and the result
  // always has the full file length.
  std::array<ledger::DayRecord, ledger::kDaysPerMonthFile> days{};
  auto add = [&](int day, const char* major, const char* middle, const char* minor, const char* card,
                 std::int32_t amount) {
    ledger::AppendDayEntry(days[static_cast<std::size_t>(day - 1)], Cp(major), Cp(middle), Cp(minor), Cp(card),
                           amount);
  };
  // Monthly and yearly debits belong to the expense file alone. Each of these days gets one entry,
  // so the order of the calls does not affect the bytes.
  if (kind == ledger::MonthKind::Expense) {
    add(5, kRent, "", "家賃", "", kRentAmount);
    add(10, kInsurance, "年払", "", "", InsuranceAmount(month));
    add(31, kPhone, "", "", "", kPhoneAmount);
  }
  // The card debit goes into every kind of file except income, so an income file is expected to be
  // empty.
  if (kind != ledger::MonthKind::Income) add(27, kPhone, "携帯", "", kCard, kCardAmount);
  std::vector<std::uint8_t> bytes;
  for (const ledger::DayRecord& day : days) {
    const auto encoded = ledger::EncodeRecord(day);
    bytes.insert(bytes.end(), encoded.begin(), encoded.end());
  }
  return bytes;
}

::testing::AssertionResult ReportsTest::MadeByItsCreator(int year, int month, ledger::MonthKind kind) {
  const std::string name = ledger::MonthFileName(year, month, kind);
  // Opening for input never creates the file, so the check cannot itself bring a missing month
  // into being.
  std::ifstream in(name, std::ios::binary);
  if (!in) return ::testing::AssertionFailure() << '"' << name << "\" is missing";
  const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  const std::vector<std::uint8_t> expected = FullyMadeMonthFile(month, kind);
  // Sizes must agree before the day loop, which reads both buffers at the same offsets without
  // further checks.
  if (bytes.size() != expected.size())
    return ::testing::AssertionFailure() << '"' << name << "\" has " << bytes.size() << " bytes";
  for (int d = 1; d <= ledger::kDaysPerMonthFile; ++d) {
    // Day 1 starts at byte 0 and day d at (d - 1) record sizes. Comparing day by day lets the
    // failure name the first day that differs.
    const auto at = static_cast<std::size_t>(d - 1) * ledger::DayRecord::kSize;
    if (!std::equal(expected.begin() + at, expected.begin() + at + ledger::DayRecord::kSize, bytes.begin() + at)) {
      const ledger::DayRecord day = ledger::DecodeRecord<ledger::DayRecord>(
          std::span<const std::uint8_t, ledger::DayRecord::kSize>(bytes.data() + at, ledger::DayRecord::kSize));
      return ::testing::AssertionFailure() << '"' << name << "\" differs from its creator's on day " << d << " ("
                                           << day.Count << " entries)";
    }
  }
  return ::testing::AssertionSuccess();
}

hbmain::MainWindow& ReportsTest::CreateMain(const QDate& today) {
  // The date is set before the form is created, so the window already starts on `today`.
  SetToday(today);
  platform::App().CreateForm(&main);
  // Registers the window, so that code going through hbmain::Windows() finds this one.
  hbmain::Windows().mainWindow = main;
  return *main;
}

QString RowText(const platform::StringGrid& grid, int row) {
  QStringList cells;
  // Empty cells are kept, so "a", "" and "b" give "a||b" and a column can be told by its place.
  for (int c = 0; c < grid.ColCount(); ++c) cells << grid.Cells(c, row);
  return cells.join(QLatin1Char('|'));
}

}  // namespace reports_test
