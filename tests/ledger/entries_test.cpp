// The everyday presses without a window: their refusals in order, the
// records they write, and a press that fails anywhere leaving the folder as
// it was, so that pressing again makes one copy.
#include "ledger/entries.h"

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <map>

#include "ledger/cp932.h"
#include "ledger/data_files.h"
#include "ledger/errors.h"
#include "ledger/month_files.h"
#include "ledger/record_file.h"
#include "ledger/setup_tables.h"
#include "tests/ledger/test_folder.h"

namespace ledger_test {
namespace {

using namespace ledger;

std::string Cp(const char* utf8) { return cp932::FromUtf8OrThrow(utf8); }

CategoryNameList Names(std::initializer_list<const char*> names) {
  CategoryNameList list;
  int k = 0;
  for (const char* name : names) list.Name[k++].Set(Cp(name));
  return list;
}

// Every regular file of the folder with its bytes; anything else by its kind.
std::map<std::string, std::string> Snapshot() {
  std::map<std::string, std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(".")) {
    const std::string name = entry.path().filename().string();
    const auto status = std::filesystem::symlink_status(entry.path());
    if (std::filesystem::is_regular_file(status)) {
      const Bytes bytes = ReadFile(name);
      files[name] = std::string(bytes.begin(), bytes.end());
    } else {
      files[name] = "(not a regular file)";
    }
  }
  return files;
}

// Names the first file made, gone or changed, rather than printing the folder.
::testing::AssertionResult Same(const std::map<std::string, std::string>& actual,
                                const std::map<std::string, std::string>& expected) {
  for (const auto& [name, bytes] : expected) {
    const auto it = actual.find(name);
    if (it == actual.end()) return ::testing::AssertionFailure() << name << " is gone";
    if (it->second != bytes) return ::testing::AssertionFailure() << name << " changed";
  }
  for (const auto& [name, bytes] : actual)
    if (!expected.count(name)) return ::testing::AssertionFailure() << name << " was made";
  return ::testing::AssertionSuccess();
}

void Restore(const std::map<std::string, std::string>& snapshot) {
  for (const auto& entry : std::filesystem::directory_iterator(".")) {
    const std::string name = entry.path().filename().string();
    if (!snapshot.count(name)) std::filesystem::remove(entry.path());
  }
  for (const auto& [name, bytes] : snapshot)
    if (bytes != "(not a regular file)") WriteFile(name, Bytes(bytes.begin(), bytes.end()));
}

// How many writes, syncs and creates a press makes when none fails.
int FileCalls(const std::function<void()>& run) {
  int calls = 0;
  SetFaultHook([&](FileOperation, const std::string&, std::size_t size) -> long {
    ++calls;
    return static_cast<long>(size);
  });
  run();
  SetFaultHook({});
  return calls;
}

// Fails each of the press's file calls in turn, from the folder `before`:
// every time the press throws and leaves the folder as it was.
void FailEachCallInTurn(int calls, const std::function<void()>& run,
                        const std::map<std::string, std::string>& before) {
  for (int failing = 0; failing < calls; ++failing) {
    SCOPED_TRACE(failing);
    Restore(before);
    int n = 0;
    SetFaultHook([&](FileOperation op, const std::string&, std::size_t size) -> long {
      if (n++ != failing) return static_cast<long>(size);
      return op == FileOperation::Write ? -ENOSPC : -EIO;
    });
    EXPECT_THROW(run(), IoError);
    SetFaultHook({});
    EXPECT_TRUE(Same(Snapshot(), before));
  }
  Restore(before);
}

TypedEntry Typed(const char* major, std::optional<std::int32_t> amount, const char* middle = "") {
  return {Cp(major), Cp(middle), {}, amount};
}

DayRecord Day(int year, int month, int day, MonthKind kind) {
  return ReadDay(OpenMonthFile(year, month, kind, OpenMode::ReadOnly), day);
}
void PutDay(int year, int month, int day, MonthKind kind, const DayRecord& record) {
  WriteDay(OpenMonthFile(year, month, kind), day, record);
}
DayRecord FullDay() {
  DayRecord record;
  for (int i = 0; i < kMaxDayEntries; ++i) AppendDayEntry(record, Cp("食費"), {}, {}, {}, 1);
  return record;
}

constexpr Date kToday{2024, 6, 10};

class EntriesTest : public TempFolderTest {
 protected:
  void SetUp() override {
    TempFolderTest::SetUp();
    ReadCategoryFiles(true);
    WriteDataRecord(files::ExpenseMajors, Names({"食費", "日用品"}));
    WriteDataRecord(files::IncomeMajors, Names({"給与"}));
    ReadClosingDay();
    CardTable cards;
    cards.CardName[0].Set(Cp("ＶＩＳＡ"));
    cards.CardClosingDay[0] = 15;
    cards.CardDebitDay[0] = 27;
    WriteDataRecord(files::Cards, cards);
    // The month files the main window made when it loaded June.
    for (int month : {5, 6, 7})
      for (MonthKind kind : {MonthKind::Expense, MonthKind::Income}) CreateMonthFile(2024, month, kind);
    CreateMonthFile(2024, 6, MonthKind::Card);
    CreateMonthFile(2024, 7, MonthKind::Card);
    shown = ReadCategoryFiles(false);
  }
  void TearDown() override {
    SetFaultHook({});
    TempFolderTest::TearDown();
  }

  PressContext Context(Date day = kToday) const { return {day, kToday, &shown}; }
  // The row the day list shows for entry r of a side.
  static ShownRow Row(const DayRecord& record, int r, Side) { return RowAt(record, r); }

  CategoryFiles shown;
};

TEST_F(EntriesTest, EntryRefusalsComeInOrderAndWriteNothing) {
  PutDay(2024, 6, 11, MonthKind::Expense, FullDay());
  PutDay(2024, 6, 12, MonthKind::Income, FullDay());
  struct Case {
    Side side;
    Date day;
    TypedEntry typed;
    Refusal expected;
  };
  const Case cases[] = {
      {Side::Expense, kToday, Typed("", std::nullopt), Refusal::MajorMissing},
      {Side::Income, kToday, Typed("", 5), Refusal::MajorMissing},
      {Side::Expense, kToday, Typed("食費", std::nullopt), Refusal::BadAmount},
      {Side::Expense, {2024, 6, 11}, Typed("食費", 5), Refusal::DayFull},
      {Side::Income, {2024, 6, 12}, Typed("給与", 5), Refusal::DayFull},
  };
  const auto before = Snapshot();
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.expected));
    const EntryResult result = AddEntry(c.side, Context(c.day), c.typed);
    EXPECT_EQ(result.refusal, c.expected);
    EXPECT_FALSE(RefusalText(result.refusal).empty());
    EXPECT_TRUE(Same(Snapshot(), before));
  }
  // The two sides of a day are limited separately.
  EXPECT_TRUE(AddEntry(Side::Income, Context({2024, 6, 11}), Typed("給与", 5)).Written());

  // The category and month files are not made here: the load made them.
  Restore(before);
  ::unlink("BITMM.Dat");
  const auto noIncomeMajors = Snapshot();
  EXPECT_THROW(AddEntry(Side::Expense, Context(), Typed("食費", 5)), IoError);
  EXPECT_TRUE(Same(Snapshot(), noIncomeMajors));
  Restore(before);
  EXPECT_THROW(AddEntry(Side::Expense, Context({2024, 8, 1}), Typed("食費", 5)), IoError);
  EXPECT_TRUE(Same(Snapshot(), before));
}

TEST_F(EntriesTest, EntryAppendsOneEntryAndReportsTheDayAndTheTotals) {
  const EntryResult expense = AddEntry(Side::Expense, Context(), Typed("食費", 500, "外食"));
  ASSERT_TRUE(expense.Written());
  const DayRecord stored = Day(2024, 6, 10, MonthKind::Expense);
  ASSERT_EQ(stored.Count, 1);
  EXPECT_EQ(stored.MajorName[0].View(), Cp("食費"));
  EXPECT_EQ(stored.MiddleName[0].View(), Cp("外食"));
  EXPECT_TRUE(stored.CardName[0].Empty());
  EXPECT_EQ(stored.Amount[0], 500);
  EXPECT_EQ(EncodeRecord(expense.expenseDay), EncodeRecord(stored));
  EXPECT_EQ(expense.totals.currentExpense[0], 500);
  EXPECT_EQ(expense.totals.periodExpense, 500);
  EXPECT_FALSE(expense.previousTotals);
  EXPECT_FALSE(expense.categoriesChanged);
  EXPECT_FALSE(expense.overspent);
  // The pace files are made the first time they are needed.
  EXPECT_TRUE(Exists("YosanP.Dat"));
  EXPECT_TRUE(Exists("KGuide.Dat"));

  const EntryResult income = AddEntry(Side::Income, Context(), Typed("給与", -300));
  ASSERT_TRUE(income.Written());
  EXPECT_EQ(Day(2024, 6, 10, MonthKind::Income).Amount[0], -300);
  EXPECT_EQ(income.expenseDay.Count, 1);
  EXPECT_EQ(income.totals.periodIncome, -300);
  EXPECT_EQ(income.totals.Balance(), -800);

  // A major text that is no category is stored, counted in no category.
  const EntryResult stray = AddEntry(Side::Expense, Context(), Typed("子供", 700));
  ASSERT_TRUE(stray.Written());
  EXPECT_EQ(Day(2024, 6, 10, MonthKind::Expense).Count, 2);
  EXPECT_EQ(stray.totals.periodExpense, 500);
}

TEST_F(EntriesTest, TheWarningComesFromTheTotalsJustComputed) {
  // Calendar months, 10 June, budget 30000: the pace is 10000.
  BudgetTable budgets;
  for (auto& b : budgets.Budget) b.Set("0");
  budgets.Budget[0].Set("30000");
  WriteDataRecord(files::Budgets, budgets);
  GuidanceFlags guidance;
  guidance.OverspendWarning[0] = 1;
  WriteDataRecord(files::Guidance, guidance);
  EXPECT_FALSE(AddEntry(Side::Expense, Context(), Typed("食費", 10000)).overspent);
  EXPECT_TRUE(AddEntry(Side::Expense, Context(), Typed("食費", 1)).overspent);
  EXPECT_TRUE(PurchaseWithCard(1, Context({2024, 6, 27}), Typed("食費", 1)).overspent);
  EXPECT_FALSE(AddEntry(Side::Income, Context(), Typed("給与", 1)).overspent);

  // A budget that is no number: the entry is saved and the error says so.
  budgets.Budget[0].Set("abc");
  WriteDataRecord(files::Budgets, budgets);
  const int before = Day(2024, 6, 10, MonthKind::Expense).Count;
  const EntryResult result = AddEntry(Side::Expense, Context(), Typed("食費", 1));
  EXPECT_TRUE(result.Written());
  EXPECT_EQ(result.budgetError, "'abc' は整数ではありません" + std::string(kEntrySavedNote));
  EXPECT_EQ(Day(2024, 6, 10, MonthKind::Expense).Count, before + 1);
}

TEST_F(EntriesTest, NamesOtherThanThoseShownBringBothMonthsTotals) {
  AddEntry(Side::Expense, Context({2024, 5, 20}), Typed("日用品", 2000));
  WriteDataRecord(files::ExpenseMajors, Names({"日用品", "食費"}));
  const EntryResult result = AddEntry(Side::Expense, Context(), Typed("食費", 100));
  ASSERT_TRUE(result.Written());
  EXPECT_TRUE(result.categoriesChanged);
  EXPECT_TRUE(result.previousTotals);
  EXPECT_EQ(result.categories.expenseMajors.Name[0].View(), Cp("日用品"));
  EXPECT_EQ(result.totals.currentExpense[1], 100);
  EXPECT_EQ(result.totals.previousExpense[0], 2000);

  // A changed middle name changes the lists, not the headings.
  shown = result.categories;
  auto middles = ReadDataRecord<CategoryNameList>(files::ExpenseMiddles, 0);
  middles.Name[0].Set(Cp("洗剤"));
  WriteDataRecord(files::ExpenseMiddles, middles, 0);
  const EntryResult next = AddEntry(Side::Expense, Context(), Typed("食費", 100));
  EXPECT_TRUE(next.categoriesChanged);
  EXPECT_FALSE(next.previousTotals);
}

TEST_F(EntriesTest, PurchaseRefusalsComeInOrderAndWriteNothing) {
  PutDay(2024, 6, 11, MonthKind::Expense, FullDay());
  PutDay(2024, 7, 27, MonthKind::Expense, FullDay());
  struct Case {
    std::int32_t card;
    Date day;
    TypedEntry typed;
    Refusal expected;
  };
  const Case cases[] = {
      {0, kToday, Typed("", std::nullopt), Refusal::NoCardChosen},
      {99, kToday, Typed("食費", 5), Refusal::NoCardChosen},
      {1, kToday, Typed("", std::nullopt), Refusal::MajorMissing},
      {1, kToday, Typed("食費", std::nullopt), Refusal::BadAmount},
      {1, {2024, 6, 11}, Typed("食費", 5), Refusal::DayFull},  // the purchase day
      {1, kToday, Typed("食費", 5), Refusal::DayFull},         // the debit day
  };
  const auto before = Snapshot();
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.expected));
    EXPECT_EQ(PurchaseWithCard(c.card, Context(c.day), c.typed).refusal, c.expected);
    EXPECT_TRUE(Same(Snapshot(), before));
  }
  // The card month's day full: the expense debit day is free again.
  PutDay(2024, 7, 27, MonthKind::Expense, {});
  PutDay(2024, 7, 27, MonthKind::Card, FullDay());
  const auto cardFull = Snapshot();
  EXPECT_EQ(PurchaseWithCard(1, Context(), Typed("食費", 5)).refusal, Refusal::DayFull);
  EXPECT_TRUE(Same(Snapshot(), cardFull));
}

TEST_F(EntriesTest, PurchaseWritesMarkerDebitAndCardEntry) {
  const EntryResult result = PurchaseWithCard(1, Context(), Typed("食費", 1200, "外食"));
  ASSERT_TRUE(result.Written());
  const DayRecord marker = Day(2024, 6, 10, MonthKind::Expense);
  ASSERT_EQ(marker.Count, 1);
  EXPECT_TRUE(marker.IsCardPurchaseMarker(1));
  EXPECT_EQ(marker.CardName[0].View(), Cp("ＶＩＳＡ"));
  EXPECT_EQ(EncodeRecord(result.expenseDay), EncodeRecord(marker));
  const DayRecord debit = Day(2024, 7, 27, MonthKind::Expense);
  ASSERT_EQ(debit.Count, 1);
  EXPECT_EQ(debit.MiddleName[0].View(), Cp("外食"));
  EXPECT_EQ(debit.CardName[0].View(), Cp("ＶＩＳＡ"));
  EXPECT_EQ(debit.Amount[0], 1200);
  const DayRecord card = Day(2024, 7, 27, MonthKind::Card);
  ASSERT_EQ(card.Count, 1);
  EXPECT_TRUE(card.CardName[0].Empty());
  EXPECT_EQ(card.Amount[0], 1200);
  // The debit counts in July's accounting month, not in June's.
  EXPECT_EQ(result.totals.periodExpense, 0);

  // After the closing day: the month after next, its files made and seeded.
  EXPECT_TRUE(PurchaseWithCard(1, Context({2024, 6, 20}), Typed("食費", 1)).Written());
  EXPECT_EQ(Day(2024, 8, 27, MonthKind::Card).Count, 1);
  EXPECT_EQ(DebitMonth({2024, 12, 16}, 15), (YearMonth{2025, 2}));
}

TEST_F(EntriesTest, DeleteAndCorrectActOnlyOnTheEntryShown) {
  DayRecord day;
  AppendDayEntry(day, Cp("食費"), Cp("外食"), {}, {}, 300);
  AppendDayEntry(day, Cp("食費"), {}, {}, Cp("ＶＩＳＡ"), 0);
  AppendDayEntry(day, Cp("日用品"), {}, {}, {}, 800);
  PutDay(2024, 6, 10, MonthKind::Expense, day);
  const auto before = Snapshot();

  // Nothing clicked, and a row that is not the stored entry.
  EXPECT_EQ(DeleteEntry(Side::Expense, 4, {}, Context()).refusal, Refusal::NoEntryClicked);
  ShownRow other = Row(day, 1, Side::Expense);
  std::get<5>(*other) = 301;
  const EntryResult changed = DeleteEntry(Side::Expense, 1, other, Context());
  EXPECT_EQ(changed.refusal, Refusal::EntryChanged);
  EXPECT_EQ(changed.expenseDay.Count, 3);  // the record as stored, to show
  EXPECT_EQ(StartCorrection(Side::Expense, 1, other, kToday).refusal, Refusal::EntryChanged);
  EXPECT_EQ(StartCorrection(Side::Expense, 2, Row(day, 2, Side::Expense), kToday).refusal, Refusal::CannotCorrect);
  EXPECT_EQ(CorrectAmount(Side::Expense, 2, Row(day, 2, Side::Expense), 5, Context()).refusal,
            Refusal::EntryChanged);
  EXPECT_TRUE(Same(Snapshot(), before));

  const CorrectionStart start = StartCorrection(Side::Expense, 3, Row(day, 3, Side::Expense), kToday);
  ASSERT_EQ(start.refusal, Refusal::None);
  EXPECT_EQ(start.amount, 800);
  const EntryResult corrected = CorrectAmount(Side::Expense, 3, Row(day, 3, Side::Expense), 900, Context());
  ASSERT_TRUE(corrected.Written());
  EXPECT_TRUE(corrected.previousTotals);
  EXPECT_EQ(Day(2024, 6, 10, MonthKind::Expense).Amount[2], 900);
  EXPECT_EQ(corrected.totals.periodExpense, 1200);

  const DayRecord now = Day(2024, 6, 10, MonthKind::Expense);
  const EntryResult deleted = DeleteEntry(Side::Expense, 1, Row(now, 1, Side::Expense), Context());
  ASSERT_TRUE(deleted.Written());
  const DayRecord after = Day(2024, 6, 10, MonthKind::Expense);
  ASSERT_EQ(after.Count, 2);
  EXPECT_TRUE(after.IsCardPurchaseMarker(1));  // the marker moved up
  EXPECT_EQ(after.Amount[1], 900);
  EXPECT_TRUE(after.MajorName[2].Empty());
  EXPECT_EQ(deleted.totals.periodExpense, 900);
}

// Every write and every sync of each press fails in turn: the press throws,
// the folder is as it was (files it made included), and a press after it
// writes exactly one copy.
TEST_F(EntriesTest, AFaultAtAnyWriteOrSyncLeavesTheFolderAsItWas) {
  DayRecord day;
  AppendDayEntry(day, Cp("食費"), {}, {}, {}, 300);
  PutDay(2024, 6, 10, MonthKind::Expense, day);
  PutDay(2024, 6, 10, MonthKind::Income, day);
  ::unlink("YosanP.Dat");
  ::unlink("KGuide.Dat");
  ::unlink("2024 7.CrP");
  struct Press {
    const char* name;
    std::function<bool()> run;
    std::function<bool()> doneOnce;
  };
  const Press presses[] = {
      {"cash", [&] { return AddEntry(Side::Expense, Context(), Typed("食費", 5)).Written(); },
       [] { return Day(2024, 6, 10, MonthKind::Expense).Count == 2; }},
      {"income", [&] { return AddEntry(Side::Income, Context(), Typed("給与", 5)).Written(); },
       [] { return Day(2024, 6, 10, MonthKind::Income).Count == 2; }},
      {"card", [&] { return PurchaseWithCard(1, Context(), Typed("食費", 5)).Written(); },
       [] {
         return Day(2024, 6, 10, MonthKind::Expense).Count == 2 && Day(2024, 7, 27, MonthKind::Expense).Count == 1 &&
                Day(2024, 7, 27, MonthKind::Card).Count == 1;
       }},
      {"delete", [&] { return DeleteEntry(Side::Expense, 1, Row(day, 1, Side::Expense), Context()).Written(); },
       [] { return Day(2024, 6, 10, MonthKind::Expense).Count == 0; }},
      {"correct",
       [&] { return CorrectAmount(Side::Income, 1, Row(day, 1, Side::Income), 7, Context()).Written(); },
       [] { return Day(2024, 6, 10, MonthKind::Income).Amount[0] == 7; }},
  };
  const auto before = Snapshot();
  for (const Press& press : presses) {
    SCOPED_TRACE(press.name);
    bool written = false;
    const int calls = FileCalls([&] { written = press.run(); });
    ASSERT_TRUE(written);
    ASSERT_GT(calls, 0);
    FailEachCallInTurn(calls, [&] { press.run(); }, before);
    ASSERT_TRUE(press.run());
    EXPECT_TRUE(press.doneOnce());
    Restore(before);
  }
}

// The pace files are opened, and made when missing, before the entry is
// written: when that fails the press throws and nothing is left of it,
// neither the entry nor the other pace file made just before.
TEST_F(EntriesTest, PaceFilesThatCannotBeOpenedOrMadeRefuseThePress) {
  ::unlink("YosanP.Dat");
  ::unlink("KGuide.Dat");
  enum class Obstacle { NoNewFiles, FifoBudgets, LinkedBudgets, FifoGuidance, LinkedGuidance };
  for (const bool card : {false, true}) {
    for (const Obstacle obstacle : {Obstacle::NoNewFiles, Obstacle::FifoBudgets, Obstacle::LinkedBudgets,
                                    Obstacle::FifoGuidance, Obstacle::LinkedGuidance}) {
      SCOPED_TRACE(testing::Message() << (card ? "card " : "cash ") << static_cast<int>(obstacle));
      switch (obstacle) {
        case Obstacle::NoNewFiles: break;
        case Obstacle::FifoBudgets: ASSERT_EQ(::mkfifo("YosanP.Dat", 0644), 0); break;
        case Obstacle::LinkedBudgets: ASSERT_EQ(::symlink("elsewhere.Dat", "YosanP.Dat"), 0); break;
        case Obstacle::FifoGuidance: ASSERT_EQ(::mkfifo("KGuide.Dat", 0644), 0); break;
        case Obstacle::LinkedGuidance: ASSERT_EQ(::symlink("YosanP.Dat", "KGuide.Dat"), 0); break;
      }
      const auto before = Snapshot();
      auto press = [&] {
        EXPECT_THROW(card ? PurchaseWithCard(1, Context(), Typed("食費", 5)) : AddEntry(Side::Expense, Context(),
                                                                                       Typed("食費", 5)),
                     IoError);
        EXPECT_TRUE(Same(Snapshot(), before));
      };
      if (obstacle == Obstacle::NoNewFiles) {
        // A folder where no file can be made, as on a full disk: the month
        // files are rewritten in place, a new file needs room.
        for (const auto& [name, bytes] : before) ::chmod(name.c_str(), 0666);
        RunUnprivileged([&] {
          ::chmod(".", 0555);
          press();
          ::chmod(".", 0700);
        });
        ::chmod(".", 0700);
      } else {
        press();
      }
      EXPECT_EQ(Day(2024, 6, 10, MonthKind::Expense).Count, 0);
      ::unlink("YosanP.Dat");
      ::unlink("KGuide.Dat");
    }
  }
  // An income needs neither.
  ASSERT_EQ(::mkfifo("YosanP.Dat", 0644), 0);
  EXPECT_TRUE(AddEntry(Side::Income, Context(), Typed("給与", 5)).Written());
}

// A data file a press needs and finds missing (the settings, a debit table,
// the cards) is made with its defaults as part of the press: when a later
// write or sync fails, it goes again with the rest.
TEST_F(EntriesTest, AFailedPressLeavesNoDataFileItMade) {
  DayRecord day;
  AppendDayEntry(day, Cp("食費"), {}, {}, {}, 300);
  PutDay(2024, 6, 10, MonthKind::Income, day);
  const auto all = [](const std::vector<MonthFileId>& offered) { return offered; };
  struct Press {
    const char* name;
    const char* missing;
    std::function<void()> run;
  };
  const Press presses[] = {
      {"cash", "Kconst.Dat", [&] { AddEntry(Side::Expense, Context(), Typed("食費", 5)); }},
      // July's totals read August, made here: its seed reads the yearly table.
      {"cash in July", "AutoY.Dat", [&] { AddEntry(Side::Expense, Context({2024, 7, 10}), Typed("食費", 5)); }},
      {"card", "Kconst.Dat", [&] { PurchaseWithCard(1, Context(), Typed("食費", 5)); }},
      {"correct", "Kconst.Dat", [&] { CorrectAmount(Side::Income, 1, RowAt(day, 1), 7, Context()); }},
      {"correct without minors", "SITMM.Dat",
       [&] { CorrectAmount(Side::Income, 1, RowAt(day, 1), 7, Context()); }},
      {"yearly debit", "AutoY.Dat", [&] { AddYearlyDebit(6, {10, Cp("税"), {}, {}, 1000}, all); }},
      {"closing day", "Kconst.Dat", [&] { SetClosingDay(20); }},
      {"card registered", "CrCard.Dat", [&] { RegisterCard(Cp("ＪＣＢ"), 20, 10); }},
  };
  const auto usual = Snapshot();
  for (const Press& press : presses) {
    SCOPED_TRACE(press.name);
    Restore(usual);
    ASSERT_EQ(::unlink(press.missing), 0);
    const auto before = Snapshot();
    const int calls = FileCalls(press.run);
    ASSERT_TRUE(Exists(press.missing));
    FailEachCallInTurn(calls, press.run, before);
  }
}

}  // namespace
}  // namespace ledger_test
