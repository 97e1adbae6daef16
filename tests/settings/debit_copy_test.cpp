// Copying a new debit into existing month files, and the monthly averages.
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "ledger/errors.h"
#include "ledger/record_file.h"
#include "settings/debit_copy.h"
#include "tests/settings/settings_test.h"

namespace settings_test {
namespace {

using hbsetup::DebitEntry;
using hbsetup::ReflectAnswer;

// Runs hbsetup::ReflectIntoMonthFiles against real month files and checks four results: the
// questions asked, the messages told, the returned lists, and the records or bytes left on disk.
// Hooks() scripts the answers and stores what comes back in the fixture, and Entry() supplies a
// debit in which just the day and amount vary. Questions and messages pile up over a whole test,
// so a test that copies twice has to allow for the first run. The last test needs no files and
// checks the averages alone.
class ReflectTest : public SettingsTest {
 protected:
  // Answers the questions from a list (Cancel when it runs out) and records them.
  hbsetup::ReflectHooks Hooks(std::vector<ReflectAnswer> answers) {
    // Replaces what an earlier call left over, but leaves questions and messages as they are. The
    // lambdas below capture this, so the hooks must not outlive the fixture.
    answers_ = std::move(answers);
    hbsetup::ReflectHooks hooks;
    hooks.ask = [this](const std::string& q) {
      questions.push_back(q);
      // The question is recorded before this check, so an unexpected extra question still shows up
      // in the comparison, even though Cancel then ends the run.
      if (answers_.empty()) return ReflectAnswer::Cancel;
      const ReflectAnswer a = answers_.front();
      answers_.erase(answers_.begin());
      return a;
    };
    hooks.tell = [this](const std::string& m) { messages.push_back(m); };
    return hooks;
  }
  static DebitEntry Entry(int day, std::int32_t amount) {
    DebitEntry e;
    e.Day = day;
    e.MajorName = "rent";
    e.MiddleName = "flat";
    e.MinorName = "";
    e.Amount = amount;
    return e;
  }
  std::vector<std::string> questions;
  std::vector<std::string> messages;

 private:
  std::vector<ReflectAnswer> answers_;
};

TEST_F(ReflectTest, NoThenAllChangesTheRestAndAsksNoMore) {
  for (const char* name : {"2024 1.HbP", "2024 2.HbP", "2024 3.HbP", "2024 4.HbP"}) MakeEmptyMonthFile(name);
  // No skips January alone. All accepts February and also stands for March and April, so four
  // files give two questions.
  const auto result =
      hbsetup::ReflectIntoMonthFiles(std::nullopt, Entry(31, 3000), {}, false, Hooks({ReflectAnswer::No, ReflectAnswer::All}));
  // A one-digit month is padded with a space, in the question as in the file name.
  EXPECT_EQ(questions, (std::vector<std::string>{"2024年 1月の家計簿情報に反映してよろしいですか？",
                                                 "2024年 2月の家計簿情報に反映してよろしいですか？"}));
  EXPECT_EQ(result.changed, (std::vector<std::string>{"2024 2.HbP", "2024 3.HbP", "2024 4.HbP"}));
  EXPECT_EQ(ReadDayOf("2024 1.HbP", 31).Count, 0);
  for (const char* name : {"2024 2.HbP", "2024 3.HbP", "2024 4.HbP"}) {
    const auto day = ReadDayOf(name, 31);  // record 30, also of February and April
    ASSERT_EQ(day.Count, 1) << name;
    EXPECT_EQ(day.MajorName[0].Text(), "rent");
    EXPECT_EQ(day.MiddleName[0].Text(), "flat");
    EXPECT_TRUE(day.CardName[0].Empty());
    EXPECT_EQ(day.Amount[0], 3000);
  }
}

TEST_F(ReflectTest, CancelStopsAndKeepsWhatWasChanged) {
  // Listed in the expected order of asking. The space in "2024 1" sorts before a digit, so name
  // order is also date order.
  for (const char* name : {"202311.HbP", "202312.HbP", "2024 1.HbP"}) MakeEmptyMonthFile(name);
  const auto result = hbsetup::ReflectIntoMonthFiles(std::nullopt, Entry(5, 10), {}, false,
                                                     Hooks({ReflectAnswer::Yes, ReflectAnswer::Cancel}));
  // November gets Yes and December gets Cancel, so January is not asked about. Cancel does not
  // take November's copy back.
  EXPECT_EQ(questions.size(), 2u);
  EXPECT_EQ(result.changed, (std::vector<std::string>{"202311.HbP"}));
  EXPECT_EQ(ReadDayOf("202312.HbP", 5).Count, 0);
  EXPECT_EQ(ReadDayOf("2024 1.HbP", 5).Count, 0);
}

TEST_F(ReflectTest, StrayFilesAreNeverOffered) {
  MakeEmptyMonthFile("2024 6.HbP");
  // Each name breaks the pattern in one way: no year and month, text after or before it, wrong
  // case, a zero instead of the space, another extension, or a month outside 1 to 12. The contents
  // have the same length for all, so the name has to decide.
  for (const char* stray : {"x.HbP", "backup.HbP", "2024 6.HbP.bak", "2024 6.hbp", "202406.HbP", "2024 6.HbM",
                            "2024 6.CrP", " 2024 6.HbP", "2024 13.HbP", "2024 0.HbP"})
    WriteFile(stray, Bytes(31 * 2076, 0));
  // The name is a valid one here, so the entry has to be rejected for being a directory.
  std::filesystem::create_directory("2024 7.HbP");
  const auto result =
      hbsetup::ReflectIntoMonthFiles(std::nullopt, Entry(1, 1), {}, false, Hooks({ReflectAnswer::Yes}));
  EXPECT_EQ(questions, std::vector<std::string>{"2024年 6月の家計簿情報に反映してよろしいですか？"});
  EXPECT_EQ(result.changed, std::vector<std::string>{"2024 6.HbP"});
  EXPECT_EQ(ReadFile("x.HbP"), Bytes(31 * 2076, 0));
}

TEST_F(ReflectTest, YearlyDebitsOfferOnlyTheirMonth) {
  // The names mix years and months so that a loose match would show: 4 must find both years, and
  // 12 must find neither "1997 1" nor "199811".
  for (const char* name : {"1997 4.HbP", "1998 4.HbP", "199712.HbP", "1997 5.HbP", "1997 1.HbP", "199811.HbP"})
    MakeEmptyMonthFile(name);
  hbsetup::ReflectIntoMonthFiles(4, Entry(10, 1), {}, false, Hooks({ReflectAnswer::No, ReflectAnswer::No}));
  EXPECT_EQ(questions, (std::vector<std::string>{"1997年 4月の家計簿情報に反映してよろしいですか？",
                                                 "1998年 4月の家計簿情報に反映してよろしいですか？"}));
  // Hooks() keeps the recorded questions, so without this the April ones would appear in the
  // December comparison.
  questions.clear();
  hbsetup::ReflectIntoMonthFiles(12, Entry(10, 1), {}, false, Hooks({ReflectAnswer::No}));
  EXPECT_EQ(questions, std::vector<std::string>{"1997年12月の家計簿情報に反映してよろしいですか？"});
}

TEST_F(ReflectTest, AFullDayIsLeftByteForByteWithItsMessageAndTheOthersStillOffered) {
  MakeEmptyMonthFile("2024 1.HbP");
  MakeEmptyMonthFile("2024 2.HbP");
  {
    // The inner block destroys the file object before the bytes are read and the copying opens the
    // same file.
    ledger::RecordFile file = ledger::RecordFile::Open("2024 1.HbP", ledger::DayRecord::kSize);
    ledger::DayRecord day;
    // Thirty entries fill the day, so the copied debit would be the thirty-first.
    for (int i = 0; i < 30; ++i) ledger::AppendDayEntry(day, "a", "b", "c", "", i);
    ledger::WriteDay(file, 3, day);
  }
  const Bytes before = ReadFile("2024 1.HbP");
  const auto result =
      hbsetup::ReflectIntoMonthFiles(std::nullopt, Entry(3, 9), {}, false, Hooks({ReflectAnswer::Yes, ReflectAnswer::Yes}));
  EXPECT_EQ(ReadFile("2024 1.HbP"), before);
  EXPECT_EQ(messages, std::vector<std::string>{"項目数が３０件を越えますので、本日分に登録できません！"});
  // A full day counts as neither a failure nor a Cancel: January is missing from the list, and
  // February is still asked about and changed.
  EXPECT_EQ(result.changed, std::vector<std::string>{"2024 2.HbP"});
  EXPECT_EQ(questions.size(), 2u);
}

TEST_F(ReflectTest, NothingFoundOrADayOutsideTheMonthAsksNothing) {
  // With no month file in the folder there is nothing to ask about, whatever the answers would be.
  hbsetup::ReflectIntoMonthFiles(std::nullopt, Entry(3, 9), {}, false, Hooks({}));
  EXPECT_TRUE(questions.empty());
  MakeEmptyMonthFile("2024 1.HbP");
  // The values just outside 1 to 31, and a negative one. The answer is All, so a day that got
  // through would be written and change the bytes. Day 31 is accepted even for a short month, as
  // the first test shows.
  for (int day : {0, 32, -1}) {
    const Bytes before = ReadFile("2024 1.HbP");
    hbsetup::ReflectIntoMonthFiles(std::nullopt, Entry(day, 9), {}, false, Hooks({ReflectAnswer::All}));
    EXPECT_TRUE(questions.empty());
    EXPECT_EQ(ReadFile("2024 1.HbP"), before);
  }
}

TEST_F(ReflectTest, AFileThatCannotTakeTheEntryIsLeftWithItsReasonAndTheOthersStillTakeIt) {
  // In name order: a damaged day, a link, a FIFO, a file too short, a damaged
  // card day, and good files between them.
  for (const char* name : {"2024 1.HbP", "2024 2.HbP", "2024 2.CrP", "2024 3.HbP", "2024 7.HbP", "2024 9.HbP"})
    MakeEmptyMonthFile(name);
  ledger::DayRecord damaged;
  ledger::AppendDayEntry(damaged, "food", "", "", "", 900);
  // The entry added above stays in the record behind the impossible count. Comparing bytes later
  // proves that the copying neither repairs nor clears such a day.
  damaged.Count = -4;
  for (const char* name : {"2024 1.HbP", "2024 2.CrP"}) {
    ledger::RecordFile file = ledger::RecordFile::Open(name, ledger::DayRecord::kSize);
    ledger::WriteDay(file, 27, damaged);
  }
  // Following the link would put the debit into March a second time, under April's name.
  std::filesystem::create_symlink("2024 3.HbP", "2024 4.HbP");
  // Nobody opens the other end, so a plain blocking open would hang the test. The copying has to
  // notice the file type instead.
  ASSERT_EQ(::mkfifo("2024 5.HbP", 0600), 0);
  // Days count from 1, so day 27 is record 26. The file ends exactly where that record would
  // start.
  WriteFile("2024 6.HbP", Bytes(26 * 2076, 0));
  const Bytes january = ReadFile("2024 1.HbP"), februaryCard = ReadFile("2024 2.CrP"), short6 = ReadFile("2024 6.HbP");
  // One All covers every month, and the files that are refused on the way do not bring the
  // questions back.
  const auto result =
      hbsetup::ReflectIntoMonthFiles(std::nullopt, Entry(27, 1200), "VISA Card", true, Hooks({ReflectAnswer::All}));
  EXPECT_EQ(ReadFile("2024 1.HbP"), january);
  EXPECT_EQ(ReadFile("2024 2.CrP"), februaryCard);
  EXPECT_EQ(ReadFile("2024 6.HbP"), short6);
  EXPECT_EQ(ReadDayOf("2024 3.HbP", 27).Count, 1);  // once, not again through the link
  // February's expense file keeps the debit although its card file is refused. January's expense
  // file is refused, and no card file is reported for it. March, July and September had no card
  // file, so theirs are made and reported too.
  EXPECT_EQ(result.changed, (std::vector<std::string>{"2024 2.HbP", "2024 3.HbP", "2024 3.CrP", "2024 7.HbP",
                                                      "2024 7.CrP", "2024 9.HbP", "2024 9.CrP"}));
  struct Left {
    const char* file;
    const char* reason;
  };
  // In the order the files are met, which is also the order of the messages and of result.left.
  const Left expected[] = {{"2024 1.HbP", "ファイルが壊れているため、27日の記録は変更できません"},
                           {"2024 2.CrP", "ファイルが壊れているため、27日の記録は変更できません"},
                           {"2024 4.HbP", "シンボリックリンクのファイルは開けません"},
                           {"2024 5.HbP", "通常のファイルではありません"},
                           {"2024 6.HbP", "ファイルの終わりを越えて読み込もうとしました"}};
  ASSERT_EQ(messages.size(), std::size(expected));
  for (std::size_t i = 0; i < std::size(expected); ++i) {
    EXPECT_EQ(result.left[i].fileName, expected[i].file);
    EXPECT_EQ(result.left[i].message, messages[i]);
    // The user sees just the message text, so it must name the file as well as the reason.
    EXPECT_NE(messages[i].find(std::string("「") + expected[i].file + "」"), std::string::npos) << messages[i];
    EXPECT_NE(messages[i].find(expected[i].reason), std::string::npos) << messages[i];
  }
}

TEST_F(ReflectTest, ACardDebitGoesToTheExpenseFileWithItsCardAndToTheCardFileWithout) {
  MakeEmptyMonthFile("2024 5.HbP");
  MakeEmptyMonthFile("2024 6.HbP");
  MakeEmptyMonthFile("2024 6.CrP");
  // The card debit window adds the debit to the table before copying it.
  ledger::CardDebitTable table;
  table.Count = 2;
  table.Day[0] = 3;
  table.MajorName[0].Set("phone");
  table.CardName[0].Set("JCB Card");
  table.Amount[0] = 500;
  // The same debit as the Entry() copied below. A missing card file is filled from this table, so
  // the copying must not append the debit to the new file once more.
  table.Day[1] = 27;
  table.MajorName[1].Set("rent");
  table.MiddleName[1].Set("flat");
  table.CardName[1].Set("VISA Card");
  table.Amount[1] = 1200;
  // Has to come before the copying, which reads the table when it makes May's card file.
  ledger::WriteDataRecord(ledger::files::CardDebits, table);
  const auto result = hbsetup::ReflectIntoMonthFiles(std::nullopt, Entry(27, 1200), "VISA Card", true,
                                                     Hooks({ReflectAnswer::All}));
  // Each month's expense file comes before its card file, and a card file that was just made
  // counts as changed.
  EXPECT_EQ(result.changed,
            (std::vector<std::string>{"2024 5.HbP", "2024 5.CrP", "2024 6.HbP", "2024 6.CrP"}));
  for (const char* name : {"2024 5.HbP", "2024 6.HbP"}) {
    const auto day = ReadDayOf(name, 27);
    ASSERT_EQ(day.Count, 1);
    EXPECT_EQ(day.CardName[0].Text(), "VISA Card");
    EXPECT_EQ(day.Amount[0], 1200);
  }
  // The existing card file takes the entry without the card name.
  for (int d = 1; d <= 31; ++d) ASSERT_EQ(ReadDayOf("2024 6.CrP", d).Count, d == 27 ? 1 : 0) << "day " << d;
  const auto june = ReadDayOf("2024 6.CrP", 27);
  EXPECT_TRUE(june.CardName[0].Empty());
  EXPECT_EQ(june.MajorName[0].Text(), "rent");
  EXPECT_EQ(june.Amount[0], 1200);
  // The missing one was made by its creator, as the account book makes it:
  // every card debit of the table, this one once, each with its card name.
  ASSERT_TRUE(ledger::CreateCardMonthFile("reference.CrP"));
  // Both files come from the same table, so equal bytes show that nothing was added after the file
  // was made.
  EXPECT_EQ(ReadFile("2024 5.CrP"), ReadFile("reference.CrP"));
  for (int d = 1; d <= 31; ++d) ASSERT_EQ(ReadDayOf("2024 5.CrP", d).Count, d == 3 || d == 27 ? 1 : 0) << "day " << d;
  const auto may = ReadDayOf("2024 5.CrP", 27);
  EXPECT_EQ(may.CardName[0].Text(), "VISA Card");
  EXPECT_EQ(may.MajorName[0].Text(), "rent");
  EXPECT_EQ(may.Amount[0], 1200);
}

TEST_F(ReflectTest, AFailingCardFileWriteTakesTheDebitOutOfTheExpenseFileAgain) {
  MakeEmptyMonthFile("2024 5.HbP");
  MakeEmptyMonthFile("2024 5.CrP");
  const Bytes expense = ReadFile("2024 5.HbP");
  const Bytes card = ReadFile("2024 5.CrP");
  std::vector<std::string> order;
  // The hook sees each file operation first. Returning the size lets a write through, and a
  // negative errno makes it fail.
  ledger::SetFaultHook([&](ledger::FileOperation op, const std::string& name, std::size_t size) -> long {
    if (op != ledger::FileOperation::Write) return 0;
    order.push_back(name);
    // The count limits the failure to the second write overall, the first one to the card file.
    // The writes that undo the expense file also pass through here and must succeed.
    return name == "2024 5.CrP" && order.size() == 2 ? -ENOSPC : static_cast<long>(size);
  });
  try {
    hbsetup::ReflectIntoMonthFiles(std::nullopt, Entry(27, 1200), "VISA Card", true, Hooks({ReflectAnswer::All}));
    ADD_FAILURE() << "the failure was not reported";
  } catch (const ledger::IoError& e) {
    // A failed write leaves as an exception and ends the copying, unlike a damaged or unsuitable
    // file, which is told through the hooks and passed over.
    EXPECT_NE(std::string(e.what()).find("2024 5.CrP"), std::string::npos) << e.what();
    EXPECT_NE(std::string(e.what()).find("先に書き込んだ記録も元に戻しました"), std::string::npos) << e.what();
  }
  // The second copying below has to run without the fault, and the lambda refers to a local of
  // this test.
  ledger::SetFaultHook({});
  EXPECT_EQ(order[0], "2024 5.HbP");  // the expense file first
  EXPECT_EQ(ReadFile("2024 5.HbP"), expense);
  EXPECT_EQ(ReadFile("2024 5.CrP"), card);

  // Copied again, the debit is there once in each file.
  hbsetup::ReflectIntoMonthFiles(std::nullopt, Entry(27, 1200), "VISA Card", true, Hooks({ReflectAnswer::All}));
  EXPECT_EQ(ReadDayOf("2024 5.HbP", 27).Count, 1);
  EXPECT_EQ(ReadDayOf("2024 5.CrP", 27).Count, 1);
}

// Two settings programs copying debits into the same 12 files x 28 days at
// once, 14 to each slot from each: every copy reported is there.
TEST_F(ReflectTest, TwoProgramsCopyingAtOnceLoseNoDebit) {
  // Two programs with 14 rounds put 28 entries into a day, below the limit of 30, so no copy is
  // refused because the day is full.
  constexpr int kDays = 28, kRounds = 14;
  for (int m = 1; m <= 12; ++m) MakeEmptyMonthFile(ledger::MonthFileName(2024, m, ledger::MonthKind::Expense));
  // A starting gate: the children block reading the pipe, and get end of file once every write end
  // is closed. Each child therefore closes its own copy first, and the parent closes its copy
  // after both forks.
  int start[2];
  ASSERT_EQ(::pipe(start), 0);
  pid_t children[2];
  for (int w = 0; w < 2; ++w) {
    children[w] = ::fork();
    ASSERT_GE(children[w], 0);
    // The child leaves through _exit on every path, so it does not go on into the parent's checks
    // or the rest of the test run.
    if (children[w] == 0) {
      char go = 0;
      ::close(start[1]);
      (void)!::read(start[0], &go, 1);
      hbsetup::ReflectHooks hooks;
      hooks.ask = [](const std::string&) { return ReflectAnswer::All; };
      hooks.tell = [](const std::string&) {};
      // Counts the files reported as changed. Each child must reach 12 * 28 * 14 = 4704, or it
      // exits with 1.
      std::size_t took = 0;
      try {
        for (int round = 0; round < kRounds; ++round)
          for (int day = 1; day <= kDays; ++day)
            took += hbsetup::ReflectIntoMonthFiles(std::nullopt, Entry(day, (w + 1) * 1000 + round), {}, false, hooks)
                        .changed.size();
      } catch (...) {
        ::_exit(2);
      }
      ::_exit(took == 12u * kDays * kRounds ? 0 : 1);
    }
  }
  ::close(start[0]);
  ::close(start[1]);
  for (const pid_t child : children) {
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  }
  int lost = 0;
  for (int m = 1; m <= 12; ++m)
    for (int day = 1; day <= kDays; ++day) {
      const auto record = ReadDayOf(ledger::MonthFileName(2024, m, ledger::MonthKind::Expense), day);
      // The amount tells who wrote an entry and when: 2005 is the second child's round 5. Indexes
      // 1 and 2 are used. Expecting each child's rounds in sequence finds duplicates and swapped
      // entries as well as gaps.
      int next[3] = {0, 0, 0};
      for (int i = 0; i < record.UsedCount(); ++i) {
        const int w = record.Amount[i] / 1000;
        ASSERT_TRUE(w == 1 || w == 2);
        EXPECT_EQ(record.Amount[i] % 1000, next[w]++);
      }
      // Summed over all days, so one figure at the end shows how many appends went missing.
      lost += 2 * kRounds - record.UsedCount();
    }
  EXPECT_EQ(lost, 0);
}

TEST(MonthlyAverage, RoundsHalvesToEvenAndTheTotalOnce) {
  struct Case {
    std::vector<std::int32_t> amounts;
    std::vector<std::int64_t> each;
    std::int64_t total;
  };
  // 30 / 12 is 2.5 and gives 2, while 18 / 12 is 1.5 and also gives 2. For 6 and 6 each half
  // rounds to 0, but the total is 12 / 12 = 1, so it is not the sum of the rounded parts. The two
  // largest values add up to more than 32 bits signed can hold, so the sum must be wider. The
  // smallest value is written as a subtraction because its digits alone do not fit an int.
  const std::vector<Case> cases{
      {{30, 18}, {2, 2}, 4},
      {{6, 6}, {0, 0}, 1},
      {{-30}, {-2}, -2},
      {{-18}, {-2}, -2},
      {{7}, {1}, 1},
      {{-7}, {-1}, -1},
      {{120000}, {10000}, 10000},
      {{2147483647, 2147483647}, {178956971, 178956971}, 357913941},
      {{-2147483647 - 1}, {-178956971}, -178956971},
  };
  for (const Case& c : cases) {
    for (std::size_t i = 0; i < c.amounts.size(); ++i) EXPECT_EQ(hbsetup::MonthlyAverage(c.amounts[i]), c.each[i]);
    EXPECT_EQ(hbsetup::MonthlyAverageTotal(c.amounts), c.total);
  }
}

}  // namespace
}  // namespace settings_test
