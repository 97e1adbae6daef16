// Whichever window or handler first meets a missing month file makes it as
// the full creator of its kind does: the month's yearly, monthly and card
// debits in an expense file, the card debits in a card file, nothing in an
// income file.  One case per window and handler that can meet one.
#include <QApplication>
#include <QDate>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>

#include "ledger/data_files.h"
#include "main/card_chooser_window.h"
#include "platform/application.h"
#include "reports/budget_status_window.h"
#include "reports/expense_breakdown_window.h"
#include "reports/history_windows.h"
#include "reports/key_search_window.h"
#include "reports/monthly_detail_window.h"
#include "reports/savings_status_window.h"
#include "reports/yearly_trend_window.h"
#include "settings/debit_copy.h"
#include "tests/reports/reports_fixture.h"

namespace reports_test {
namespace {

using ledger::MonthKind;

// Checks with one table-driven test that each listed window or handler makes the month files it
// finds missing, complete with their debits. A case prepares its state in before; then the month
// files present are noted, handler runs, and the new names are compared with the list in made.
// Each new file is then compared with what the full creator would write. The fixture's methods are
// the vocabulary of the table, and the two steps of a case share only the fixture and its files.
// Files present before the handler runs are never counted as made.
struct MonthFile {
  int year, month;
  MonthKind kind;
};

class MissingMonthFilesTest;

// The functions take the fixture by reference, which is why the class is declared ahead of this
// type.
struct Case {
  // Becomes part of the test's name, so it has to be unique and consist of letters, digits or
  // underscores.
  const char* name;
  // The state the handler meets; files made here do not count.
  std::function<void(MissingMonthFilesTest&)> before;
  std::function<void(MissingMonthFilesTest&)> handler;
  // Every month file the handler makes.
  std::vector<MonthFile> made;
  // The handler writes its own entry after the debits of these files' days.
  bool addsEntries = false;
};
// GoogleTest finds this function by the argument's type and prints the name in its messages
// instead of the raw bytes of the case.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class MissingMonthFilesTest : public ReportsTest, public ::testing::WithParamInterface<Case> {
 public:
  void Today(int year, int month, int day) { SetToday(QDate(year, month, day)); }
  void ClosingDay(int c) { WriteClosingDay(c); }
  hbmain::MainWindow& Main(int year, int month, int day) { return CreateMain(QDate(year, month, day)); }
  hbmain::MainWindow& MainWindow() { return *main; }
  // Makes a file without debits. Used in before, it takes that month out of the ones the handler
  // has to make.
  void Blank(int year, int month, MonthKind kind) {
    testsupport::OpenOrCreateBlankMonthFile(ledger::MonthFileName(year, month, kind)).Close();
  }
  // Replaces the file by three bytes, so that reading it as a data file fails. The temporary
  // stream is closed at the end of the statement.
  static void Damage(const char* name) { std::ofstream(name, std::ios::binary) << "bad"; }
  // The main window on 10 June, its calendar moved by a single click to 3
  // September, whose files hold an entry of 100 on each side.
  void ClickedSeptember() {
    Main(2024, 6, 10);
    // Both entries are written after the main window has started, so September's files appear
    // without the window having loaded that month.
    AddExpense(2024, 9, 3, "食費", 100);
    Add(2024, 9, 3, MonthKind::Income, {"給与", "", "", 100});
    Ui(*main).Calendar1->SetDate(2024, 9, 3);
  }
  // Clicks row 1, the first below the heading; the column depends on the handler to be run.
  void ClickRow(int col) { Ui(*main).StringGrid2->ClickCell(col, 1); }
  void AnswerInput(const QString& text) { dialogs.AnswerInput(text); }
  // Has to be called before the purchase button is clicked, because the callback answers the
  // chooser while it is open.
  void ChooseFirstCard() {
    WhenModal([](platform::Form& form) {
      auto* chooser = dynamic_cast<hbmain::CardChooserWindow*>(&form);
      ASSERT_TRUE(chooser);
      chooser->RadioGroup1->ClickItem(0);
    });
  }
  void AnswerConfirmation(platform::ModalResult answer) { dialogs.AnswerButton(answer); }
  template <typename W, typename... Args>
  W& Open(Args... args) {
    return *platform::App().CreateForm<W>(nullptr, args...);
  }
  // Start-up on 10 June with a damaged file that window W reads; the file
  // is then repaired (made anew) without a restart.
  template <typename W>
  void FailedCreation(const char* damaged) {
    // The damage comes before the window is created, the error box proves that creation failed,
    // and the file is removed last. The window itself stays, to be used by the handler through
    // Last.
    Damage(damaged);
    Main(2024, 6, 10);
    Open<W>();
    EXPECT_FALSE(dialogs.Texts(platform::DialogKind::ErrorBox).isEmpty());
    std::filesystem::remove(damaged);
  }
  // Finds the window by its type among the top-level widgets, because the reference that before
  // received is not passed on to handler.
  template <typename W>
  W& Last() {
    W* found = nullptr;
    for (QWidget* widget : QApplication::topLevelWidgets())
      if (auto* w = dynamic_cast<W*>(widget)) found = w;
    EXPECT_TRUE(found);
    return *found;
  }

  // Month-file-like names of the folder (".HbP", ".HbM", ".CrP"), junk ones included.
  static std::set<std::string> MonthLikeNames() {
    std::set<std::string> names;
    for (const auto& item : std::filesystem::directory_iterator(".")) {
      const std::string name = item.path().filename().string();
      // The length is tested first, so that the subtraction cannot go below zero for a short name.
      for (const char* ext : {".HbP", ".HbM", ".CrP"})
        if (name.size() > 4 && name.compare(name.size() - 4, 4, ext) == 0) names.insert(name);
    }
    return names;
  }

  // Only the first entries of each day are the creator's.
  static ::testing::AssertionResult StartsAsItsCreatorMadeIt(const MonthFile& f) {
    const std::string name = ledger::MonthFileName(f.year, f.month, f.kind);
    // The year is not needed: the expected content follows from the month and the kind.
    const std::vector<std::uint8_t> expected = FullyMadeMonthFile(f.month, f.kind);
    ledger::RecordFile file = ledger::RecordFile::Open(name, ledger::DayRecord::kSize);
    // Days count from 1 and the records from 0, so day d starts at (d - 1) times the record size.
    for (int d = 1; d <= ledger::kDaysPerMonthFile; ++d) {
      const ledger::DayRecord made = ledger::DecodeRecord<ledger::DayRecord>(
          std::span<const std::uint8_t, ledger::DayRecord::kSize>(
              expected.data() + static_cast<std::size_t>(d - 1) * ledger::DayRecord::kSize, ledger::DayRecord::kSize));
      const ledger::DayRecord now = ledger::ReadDay(file, d);
      // The count is compared first, so the loop below looks only at entries that the file really
      // holds.
      bool same = now.Count >= made.Count;
      for (int i = 0; same && i < made.Count; ++i)
        same = now.MajorName[i] == made.MajorName[i] && now.MiddleName[i] == made.MiddleName[i] &&
               now.MinorName[i] == made.MinorName[i] && now.CardName[i] == made.CardName[i] &&
               now.Amount[i] == made.Amount[i];
      if (!same) return ::testing::AssertionFailure() << '"' << name << "\" lacks its debits on day " << d;
    }
    return ::testing::AssertionSuccess();
  }
};

// Shortens the lists in the table where one year and one kind apply to several months.
std::vector<MonthFile> Year(int year, std::initializer_list<int> months, MonthKind kind) {
  std::vector<MonthFile> files;
  for (int m : months) files.push_back({year, m, kind});
  return files;
}

using T = MissingMonthFilesTest;
constexpr auto E = MonthKind::Expense;
constexpr auto I = MonthKind::Income;
constexpr auto C = MonthKind::Card;
void Nothing(T&) {}

// The expected months follow from the period each window reads. Start-up on 10 June makes the
// expense and income files of May, June and July but only June's card file, and the later card
// cases depend on that.
const Case kCases[] = {
    {"MainWindowStartUp", Nothing, [](T& t) { t.Main(2024, 6, 10); },
     {{2024, 5, E}, {2024, 5, I}, {2024, 6, E}, {2024, 6, I}, {2024, 6, C}, {2024, 7, E}, {2024, 7, I}}},
    {"MainWindowDoubleClick", [](T& t) { t.Main(2024, 6, 10); },
     [](T& t) {
       // The year goes into SpinEdit2 and the month into SpinEdit1. Loading March then also needs
       // February and April.
       Ui(t.MainWindow()).SpinEdit2->SetText("2025");
       Ui(t.MainWindow()).SpinEdit1->SetText("3");
       Ui(t.MainWindow()).Calendar1->DoubleClickDay(15);
     },
     {{2025, 2, E}, {2025, 2, I}, {2025, 3, E}, {2025, 3, I}, {2025, 4, E}, {2025, 4, I}}},
    {"CashExpenseTotalsOfAClickedMonth",
     [](T& t) {
       t.Main(2024, 6, 10);
       // September's own files are made here without the window loading the month, so October is
       // the only month left for the handler to make.
       t.Blank(2024, 9, E);
       t.Blank(2024, 9, I);
       Ui(t.MainWindow()).Calendar1->SetDate(2024, 9, 3);
     },
     [](T& t) {
       Ui(t.MainWindow()).ComboBox1->SetText("食費");
       Ui(t.MainWindow()).Edit1->SetText("100");
       Ui(t.MainWindow()).Button1->Click();
     },
     {{2024, 10, E}, {2024, 10, I}}},
    {"IncomeTotalsOfAClickedMonth",
     [](T& t) {
       // The same state as for the cash expense, reached this time from the income side, with the
       // same result.
       t.Main(2024, 6, 10);
       t.Blank(2024, 9, E);
       t.Blank(2024, 9, I);
       Ui(t.MainWindow()).Calendar1->SetDate(2024, 9, 3);
     },
     [](T& t) {
       Ui(t.MainWindow()).ComboBox4->SetText("給与");
       Ui(t.MainWindow()).Edit2->SetText("100");
       Ui(t.MainWindow()).Button2->Click();
     },
     {{2024, 10, E}, {2024, 10, I}}},
    {"DeleteTotalsOfAClickedMonth",
     [](T& t) {
       // The first click on the button only lists the clicked day. It belongs to the preparation,
       // so that the handler's click meets a listed entry.
       t.ClickedSeptember();
       t.ClickRow(0);
       Ui(t.MainWindow()).Button3->Click();  // lists the clicked day first
     },
     [](T& t) {
       // The answer is set before the button is clicked, as the click does not return until the
       // question is answered.
       t.AnswerConfirmation(platform::ModalResult::Ok);
       t.ClickRow(0);
       Ui(t.MainWindow()).Button3->Click();
     },
     {{2024, 10, E}, {2024, 10, I}}},
    {"CorrectionTotalsOfAClickedMonth",
     [](T& t) {
       t.ClickedSeptember();
       t.ClickRow(4);
       Ui(t.MainWindow()).Button5->Click();  // lists the clicked day first
     },
     [](T& t) {
       // The new amount is likewise supplied in advance.
       t.AnswerInput("150");
       t.ClickRow(4);
       Ui(t.MainWindow()).Button5->Click();
     },
     {{2024, 8, E}, {2024, 8, I}, {2024, 10, E}, {2024, 10, I}}},
    {"CardPurchaseDebitMonth",
     [](T& t) {
       ledger::CardTable cards;
       cards.CardName[0].Set(Cp("ＪＣＢ"));
       // The purchase on 25 June comes after the closing day 20, so it falls into the period
       // closing on 20 July and is debited on 27 August. That is why August's expense and card
       // files are the ones made.
       cards.CardClosingDay[0] = 20;
       cards.CardDebitDay[0] = 27;
       ledger::WriteDataRecord(ledger::files::Cards, cards);
       t.Main(2024, 6, 25);
     },
     [](T& t) {
       t.ChooseFirstCard();
       Ui(t.MainWindow()).ComboBox1->SetText("食費");
       Ui(t.MainWindow()).Edit1->SetText("700");
       Ui(t.MainWindow()).BitBtn5->Click();
     },
     {{2024, 8, E}, {2024, 8, C}},
     true},
    {"KeySearch", [](T& t) { t.Open<hbmain::KeySearchWindow>(); },
     [](T& t) {
       auto& w = t.Last<hbmain::KeySearchWindow>();
       // The search reads March and also makes the file of the following month, as with every
       // closing day.
       w.SpinEdit1->SetValue(2025);
       w.SpinEdit2->SetValue(3);
       w.Button2->Click();
     },
     {{2025, 3, E}, {2025, 4, E}}},
    {"MonthlyDetail", [](T& t) { t.Open<hbmain::MonthlyDetailWindow>(); },
     [](T& t) {
       auto& w = t.Last<hbmain::MonthlyDetailWindow>();
       w.SpinEdit1->SetValue(2030);
       w.SpinEdit2->SetValue(5);
       w.Button1->Click();
     },
     {{2030, 5, E}, {2030, 5, I}, {2030, 6, E}, {2030, 6, I}}},
    {"MonthlyReportPrintingCancelled",
     [](T& t) {
       // December is chosen so that the following month lies in the next year. The files are made
       // even though the printing itself is cancelled.
       auto& w = t.Open<hbmain::MonthlyDetailWindow>();
       w.SpinEdit1->SetValue(2024);
       w.SpinEdit2->SetValue(12);
       t.AnswerConfirmation(platform::ModalResult::Cancel);
     },
     [](T& t) { t.Last<hbmain::MonthlyDetailWindow>().Button3->Click(); },
     {{2024, 12, E}, {2024, 12, I}, {2025, 1, E}, {2025, 1, I}}},
    {"BudgetStatus",
     [](T& t) {
       // With closing day 25, 10 January 1998 belongs to the period from 26 December to 25
       // January, which takes one file from each year.
       t.Today(1998, 1, 10);
       t.ClosingDay(25);
     },
     [](T& t) { t.Open<hbmain::BudgetStatusWindow>(); }, {{1997, 12, E}, {1998, 1, E}}},
    {"History", Nothing, [](T& t) { t.Open<hbmain::HistoryWindow>(); }, Year(2024, {4, 5, 6}, E)},
    {"HistoryChangedMonth", [](T& t) { t.Open<hbmain::HistoryWindow>(); },
     [](T& t) {
       // Two months back from February 2030 reaches December 2029.
       auto& w = t.Last<hbmain::HistoryWindow>();
       w.SpinEdit1->SetValue(2030);
       w.SpinEdit2->SetValue(2);
       w.Button2->Click();
     },
     {{2029, 12, E}, {2030, 1, E}, {2030, 2, E}}},
    // A window kept from start-up whose creation failed on a damaged file
    // it reads, used once the file is repaired: the working date's months.
    {"HistoryAfterAFailedCreation",
     [](T& t) { t.FailedCreation<hbmain::HistoryWindow>("BITMP.Dat"); },
     [](T& t) { t.Last<hbmain::HistoryWindow>().Button2->Click(); }, Year(2024, {4, 5, 6}, E)},
    {"CardUsageAfterAFailedCreation",
     [](T& t) { t.FailedCreation<hbmain::CardUsageWindow>("Kconst.Dat"); },
     [](T& t) { t.Last<hbmain::CardUsageWindow>().Button2->Click(); }, Year(2024, {4, 5, 6}, C)},
    {"KeySearchAfterAFailedCreation",
     [](T& t) { t.FailedCreation<hbmain::KeySearchWindow>("SITMP.Dat"); },
     [](T& t) { t.Last<hbmain::KeySearchWindow>().Button2->Click(); }, {{2024, 6, E}, {2024, 7, E}}},
    {"MiddleHistory", Nothing, [](T& t) { t.Open<hbmain::MiddleHistoryWindow>(1); }, Year(2024, {4, 5, 6}, E)},
    {"CardUsage", Nothing, [](T& t) { t.Open<hbmain::CardUsageWindow>(); }, Year(2024, {4, 5, 6}, C)},
    {"CardUsageAfterTheClosingDay",
     [](T& t) {
       // 25 June lies in the period from 21 June to 20 July, so the three periods touch the files
       // of April to July. June's card file was already made by the start-up, which leaves three.
       t.ClosingDay(20);
       t.Main(2024, 6, 25);
     },
     [](T& t) { t.Open<hbmain::CardUsageWindow>(); }, Year(2024, {4, 5, 7}, C)},
    {"CardUsageAfterAStartUpOnADamagedDebitTable",
     [](T& t) {
       // Here June is among the expected files: with this table damaged, the start-up did not make
       // June's card file.
       T::Damage("AutoY.Dat");
       t.Main(2024, 6, 10);
     },
     [](T& t) { t.Open<hbmain::CardUsageWindow>(); }, Year(2024, {4, 5, 6}, C)},
    {"SavingsStatus",
     [](T& t) {
       // The period starts on this very day and runs to 25 January 2025.
       t.Today(2024, 12, 26);
       t.ClosingDay(25);
     },
     [](T& t) { t.Open<hbmain::SavingsStatusWindow>(); }, {{2024, 12, E}, {2025, 1, E}}},
    {"ExpenseBreakdown",
     [](T& t) {
       // The period from 26 March to 25 April needs two files. They are read in the timer's
       // handler, which the case calls directly after creating the window.
       t.Today(2024, 3, 26);
       t.ClosingDay(25);
     },
     [](T& t) { t.Open<hbmain::ExpenseBreakdownWindow>().Timer1Timer(); }, Year(2024, {3, 4}, E)},
    {"YearlyTrend", [](T& t) { t.Blank(2001, 3, E); }, [](T& t) { t.Open<hbmain::YearlyTrendWindow>(); },
     Year(2001, {1, 2, 4, 5, 6, 7, 8, 9, 10, 11, 12}, E)},
    {"YearlyTrendTypedYear",
     [](T& t) {
       // A single file for 2001 gives the window a year to show when it is created; the handler
       // then types another year without any files.
       t.Blank(2001, 3, E);
       t.Open<hbmain::YearlyTrendWindow>();
     },
     [](T& t) {
       auto& w = t.Last<hbmain::YearlyTrendWindow>();
       w.ComboBox1->SetText("2030");
       // The pick in the second box sets off the reading of the typed year, which makes all twelve
       // months.
       w.ComboBox2->Pick(0);
     },
     Year(2030, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, E)},
    {"SettingsProgramCopyingACardDebit", [](T& t) { t.Blank(2024, 5, E); },
     [](T&) {
       hbsetup::DebitEntry entry;
       entry.Day = 27;
       entry.MajorName = Cp("通信費");
       entry.MiddleName = Cp("携帯");
       entry.Amount = 4500;
       // No former entry is passed, and the callbacks agree to every month and ignore the
       // messages. May has only its expense file, and the card debit makes the card file beside
       // it.
       hbsetup::ReflectIntoMonthFiles(
           std::nullopt, entry, Cp("ＶＩＳＡ"), true,
           {[](const std::string&) { return hbsetup::ReflectAnswer::All; }, [](const std::string&) {}});
     },
     {{2024, 5, C}}},
};

TEST_P(MissingMonthFilesTest, WhatIsMadeIsWhatTheFullCreatorMakes) {
  const Case& c = GetParam();
  // Comes first, because every file made from here on takes its debits from these tables.
  WriteDebitsOfEveryKind();
  c.before(*this);
  // Taken after the preparation, so the files made there drop out of the difference below.
  const std::set<std::string> before = MonthLikeNames();
  // Some preparations raise an error box on purpose; without this the check after the handler
  // would count it.
  dialogs.Clear();
  c.handler(*this);
  EXPECT_TRUE(dialogs.Texts(platform::DialogKind::ErrorBox).isEmpty())
      << dialogs.Texts(platform::DialogKind::ErrorBox).join("\n").toStdString();

  std::set<std::string> made;
  // Both sides are sorted sets, as set_difference requires. Comparing the whole difference catches
  // a file too many as well as one that is missing.
  std::ranges::set_difference(MonthLikeNames(), before, std::inserter(made, made.begin()));
  std::set<std::string> expected;
  for (const MonthFile& f : c.made) expected.insert(ledger::MonthFileName(f.year, f.month, f.kind));
  EXPECT_EQ(made, expected);
  for (const MonthFile& f : c.made) {
    // Where the handler writes an entry of its own, only the beginning of each day can agree with
    // the creator's file.
    if (c.addsEntries)
      EXPECT_TRUE(StartsAsItsCreatorMadeIt(f));
    else
      EXPECT_TRUE(MadeByItsCreator(f.year, f.month, f.kind));
  }
}

// Names each instance after its case, so a failure points to the window concerned and not to an
// index.
INSTANTIATE_TEST_SUITE_P(EveryWindow, MissingMonthFilesTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace reports_test
