// Month files: their names and the strict inverse, the creators and the
// seeding of automatic debits, and files that exist already.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "ledger/data_files.h"
#include "ledger/errors.h"
#include "ledger/month_files.h"
#include "test_folder.h"

namespace ledger_test {
namespace {

using namespace ledger;

// A month file holds 31 day records of 2076 bytes whatever the month's length, 64356 bytes in all.
constexpr std::size_t kMonthFileSize = 31 * 2076;
constexpr std::string_view kFood = "\x90\x48\x94\xEF";  // 食費

// These give the byte offset of entry i, counted from 1, inside one day record. A name takes 13
// bytes, a length byte and 12 characters, so 30 majors after the 4-byte count end at 4 + 390 =
// 394, where the middles start. Amounts take 4 bytes each: AmountAt(3) is 1964.
std::size_t MajorAt(int i) { return 4 + static_cast<std::size_t>(i - 1) * 13; }
std::size_t MiddleAt(int i) { return 394 + static_cast<std::size_t>(i - 1) * 13; }
std::size_t MinorAt(int i) { return 784 + static_cast<std::size_t>(i - 1) * 13; }
std::size_t CardAt(int i) { return 1174 + static_cast<std::size_t>(i - 1) * 13; }
std::size_t AmountAt(int i) { return 1956 + static_cast<std::size_t>(i - 1) * 4; }

// Each case runs both ways, so the builder and the parser cannot drift apart. A one-digit month
// and a three-digit year are padded with a blank, not a zero.
TEST(MonthFileName, YearInFourMonthInTwoWithABlank) {
  struct Case {
    std::int32_t year, month;
    MonthKind kind;
    const char* name;
  };
  const Case cases[] = {
      {1997, 4, MonthKind::Expense, "1997 4.HbP"}, {1998, 10, MonthKind::Card, "199810.CrP"},
      {1998, 12, MonthKind::Income, "199812.HbM"}, {2024, 1, MonthKind::Expense, "2024 1.HbP"},
      {997, 4, MonthKind::Expense, " 997 4.HbP"},  {9999, 9, MonthKind::Card, "9999 9.CrP"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(MonthFileName(c.year, c.month, c.kind), c.name);
    const auto id = ParseMonthFileName(c.name);
    ASSERT_TRUE(id.has_value()) << c.name;
    EXPECT_EQ(*id, (MonthFileId{c.year, c.month, c.kind})) << c.name;
  }
}

// The parser must be a strict inverse: a near miss such as a zero-padded month, another letter
// case or a trailing blank is refused, so a stray file in the folder is not taken for a month
// file.
TEST(MonthFileName, OnlyExactNamesAreMonthFiles) {
  const std::string_view bad[] = {
      "19974.HbP",    "1997 04.HbP",  "199704.HbP",  "1997 4.hbp",  "1997 4.HBP", "1997 4.Dat",
      "x.HbP",        "backup.HbP",   "199713.HbP",  "1997 0.HbP",  "1997 -1.HbP", "1997-1.HbP",
      " 1997 4.HbP",  "1997 4.HbP ",  "1997  4.HbP", "1997 4.HbPx", "0997 4.HbP", "  97 4.HbP ",
      "19 7 4.HbP",   "1 97 4.HbP",   "     4.HbP",  "1997  .HbP",  "-997 4.HbP", "1997+4.HbP",
      "1997 4 HbP",   "1997 A.HbP",   "",            ".HbP",        "1997 4",     "1997 4.HbP.bak",
      std::string_view("1997\0" "4.HbP", 10),
  };
  // The last name has a NUL where the blank belongs. Its literal is split because "\04" would be
  // read as a single octal escape, and its length of 10 is given because the NUL would otherwise
  // end the text.
  for (const auto name : bad) EXPECT_FALSE(ParseMonthFileName(name).has_value()) << '"' << name << '"';
}

TEST(MonthFileName, EveryBuiltNameParsesBack) {
  // The range is small enough to try in full: 9999 years, 12 months and 3 kinds make 359964 names.
  // ASSERT stops at the first failure instead of reporting thousands.
  for (std::int32_t year = 1; year <= 9999; ++year)
    for (std::int32_t month = 1; month <= 12; ++month)
      for (MonthKind kind : {MonthKind::Expense, MonthKind::Income, MonthKind::Card}) {
        const auto id = ParseMonthFileName(MonthFileName(year, month, kind));
        ASSERT_TRUE(id.has_value()) << year << ' ' << month;
        ASSERT_EQ(*id, (MonthFileId{year, month, kind}));
      }
}

// Fixture for the tests that touch the disk. A test fills the three debit tables in memory, stores
// them with SaveTables, and then creates month files by relative name beside them. The creators
// see only what was saved, so a table changed after SaveTables has no effect.
class MonthFiles : public TempFolderTest {
 protected:
  // Opens and closes the file on each call, so the result is what is stored on disk and not the
  // state of a file object the test still holds.
  static DayRecord Day(const std::string& file, int day) {
    RecordFile f = RecordFile::Open(file, DayRecord::kSize);
    DayRecord record = ReadDay(f, day);
    f.Close();
    return record;
  }
  // The number of entries of every day of a month file.
  static std::vector<int> Counts(const std::string& file) {
    std::vector<int> counts;
    // This is the stored Count, not the clamped UsedCount, so a bad count written by the seeding
    // would show up here.
    for (int d = 1; d <= 31; ++d) counts.push_back(Day(file, d).Count);
    return counts;
  }
  // Builds the expected result for Counts from pairs of day and count; days not named expect 0.
  // OnlyOn({{10, 2}}) puts 2 at index 9. Days must lie in 1 to 31, as the index is not checked.
  static std::vector<int> OnlyOn(std::initializer_list<std::pair<int, int>> dayCounts) {
    std::vector<int> counts(31, 0);
    for (auto [day, count] : dayCounts) counts[static_cast<std::size_t>(day - 1)] = count;
    return counts;
  }

  MonthlyDebitTable monthly_;
  YearlyDebitTable yearly_;
  CardDebitTable cards_;

  // Appends at index Count and then raises Count. There is no bound check and the tables hold 20
  // entries, so a test may add at most 20 to each. The middle and minor names stay as they were.
  void AddMonthly(std::int32_t day, std::string_view major, std::int32_t amount) {
    const auto l = static_cast<std::size_t>(monthly_.Count++);
    monthly_.Day[l] = day;
    monthly_.MajorName[l].Set(major);
    monthly_.Amount[l] = amount;
  }
  void AddYearly(std::int32_t month, std::int32_t day, std::string_view major, std::int32_t amount) {
    const auto l = static_cast<std::size_t>(yearly_.Count++);
    yearly_.Month[l] = month;
    yearly_.Day[l] = day;
    yearly_.MajorName[l].Set(major);
    yearly_.Amount[l] = amount;
  }
  void AddCard(std::int32_t day, std::string_view major, std::string_view card, std::int32_t amount) {
    const auto l = static_cast<std::size_t>(cards_.Count++);
    cards_.Day[l] = day;
    cards_.MajorName[l].Set(major);
    cards_.CardName[l].Set(card);
    cards_.Amount[l] = amount;
  }
  // Writes all three tables, also those without entries, so a later creation finds each of them
  // present.
  void SaveTables() {
    WriteDataRecord(files::MonthlyDebits, monthly_);
    WriteDataRecord(files::YearlyDebits, yearly_);
    WriteDataRecord(files::CardDebits, cards_);
  }
};

// Puts one debit of each sort on the same day to pin their order, then compares the complete file
// byte for byte.
TEST_F(MonthFiles, OneDayTakesYearlyThenMonthlyThenCardDebits) {
  yearly_.Count = 1;
  yearly_.Month[0] = 4;
  yearly_.Day[0] = 10;
  yearly_.MajorName[0].Set("TAX");
  yearly_.MiddleName[0].Set("CAR");
  yearly_.Amount[0] = 39500;
  monthly_.Count = 1;
  monthly_.Day[0] = 10;
  monthly_.MajorName[0].Set("RENT");
  monthly_.MiddleName[0].Set("HOUSE");
  monthly_.MinorName[0].Set("FLAT");
  monthly_.Amount[0] = 80000;
  cards_.Count = 1;
  cards_.Day[0] = 10;
  cards_.MajorName[0].Set(kFood);
  cards_.MinorName[0].Set("LUNCH");
  cards_.CardName[0].Set("MYVISACARD12");
  cards_.SpareText[0].Set("SPARE");  // never copied into a day
  cards_.Amount[0] = -300;
  SaveTables();

  ASSERT_TRUE(CreateExpenseMonthFile("1998 4.HbP", 4));
  const Bytes file = ReadFile("1998 4.HbP");
  ASSERT_EQ(file.size(), kMonthFileSize);
  // The expected record is assembled from raw offsets instead of EncodeRecord, so a layout mistake
  // in the encoder cannot cancel itself out.
  Bytes day10 = Zeros(2076);
  Put32(day10, 0, 3);
  PutText(day10, MajorAt(1), "TAX");
  PutText(day10, MiddleAt(1), "CAR");
  Put32(day10, AmountAt(1), 39500);
  PutText(day10, MajorAt(2), "RENT");
  PutText(day10, MiddleAt(2), "HOUSE");
  PutText(day10, MinorAt(2), "FLAT");
  Put32(day10, AmountAt(2), 80000);
  PutText(day10, MajorAt(3), kFood);
  PutText(day10, MinorAt(3), "LUNCH");
  PutText(day10, CardAt(3), "MYVISACARD12");
  Put32(day10, AmountAt(3), -300);
  Bytes expected = Zeros(kMonthFileSize);
  // Day 10 is the tenth record and starts at 9 * 2076 = 18684. Comparing the whole file also
  // proves that the other 30 days, the spare text and the padding are zero.
  PutRaw(expected, 9 * 2076, day10);
  EXPECT_EQ(file, expected);

  // May: the yearly debit is April's alone.
  ASSERT_TRUE(CreateExpenseMonthFile("1998 5.HbP", 5));
  const DayRecord may10 = Day("1998 5.HbP", 10);
  // Without the yearly debit the others move up: the rent takes index 0 and the card debit index
  // 1, leaving no gap.
  ASSERT_EQ(may10.Count, 2);
  EXPECT_EQ(may10.MajorName[0].View(), "RENT");
  EXPECT_TRUE(may10.CardName[0].Empty());
  EXPECT_EQ(may10.MajorName[1].View(), kFood);
  EXPECT_EQ(may10.CardName[1].View(), "MYVISACARD12");
  EXPECT_EQ(Counts("1998 5.HbP"), OnlyOn({{10, 2}}));

  // The year plays no part: April of another year gets the same debits.
  ASSERT_TRUE(CreateExpenseMonthFile("2031 4.HbP", 4));
  EXPECT_EQ(ReadFile("2031 4.HbP"), expected);
}

// Expense files take all three tables, card files the card debits alone, and income files none.
// All three debits fall on 3 July, so a table read for the wrong kind would change a count.
TEST_F(MonthFiles, EachKindOfFileTakesItsOwnDebits) {
  AddYearly(7, 3, "Y", 1);
  AddMonthly(3, "M", 2);
  AddCard(3, "C", "CARD", 3);
  SaveTables();

  // Every kind is made the same way whichever call makes it.
  ASSERT_TRUE(CreateMonthFile(1999, 7, MonthKind::Expense));
  const DayRecord expense = Day("1999 7.HbP", 3);
  ASSERT_EQ(expense.Count, 3);
  EXPECT_EQ(expense.MajorName[0].View(), "Y");
  EXPECT_EQ(expense.MajorName[1].View(), "M");
  EXPECT_EQ(expense.MajorName[2].View(), "C");
  EXPECT_EQ(expense.CardName[2].View(), "CARD");
  ASSERT_TRUE(CreateExpenseMonthFile("2000 7.HbP", 7));  // the year plays no part
  EXPECT_EQ(ReadFile("2000 7.HbP"), ReadFile("1999 7.HbP"));

  // The returned file is already open and seeded, so the day can be read without opening it again.
  RecordFile card = OpenOrCreateMonthFile(1999, 7, MonthKind::Card);
  const DayRecord cardDay = ReadDay(card, 3);
  card.Close();
  ASSERT_EQ(cardDay.Count, 1);
  EXPECT_EQ(cardDay.MajorName[0].View(), "C");
  EXPECT_EQ(cardDay.CardName[0].View(), "CARD");
  EXPECT_EQ(cardDay.Amount[0], 3);
  EXPECT_EQ(Counts("1999 7.CrP"), OnlyOn({{3, 1}}));

  OpenOrCreateMonthFile(1999, 7, MonthKind::Income).Close();
  EXPECT_EQ(ReadFile("1999 7.HbM"), Zeros(kMonthFileSize));

  // False means that the name exists already; the second count check shows that the refused call
  // added no second debit.
  EXPECT_FALSE(CreateMonthFile(1999, 7, MonthKind::Card));
  EXPECT_EQ(Counts("1999 7.CrP"), OnlyOn({{3, 1}}));

  RecordFile expenseFile = OpenOrCreateMonthFile(1999, 7, MonthKind::Expense);
  DayRecord changed = ReadDay(expenseFile, 3);
  // Lowering the count from 3 to 1 marks the file as edited by a user. Seeding it again would
  // raise the count, so a count of 1 at the end proves that neither call touched it.
  changed.Count = 1;
  WriteDay(expenseFile, 3, changed);
  expenseFile.Close();
  OpenOrCreateMonthFile(1999, 7, MonthKind::Expense).Close();
  EXPECT_FALSE(CreateMonthFile(1999, 7, MonthKind::Expense));
  EXPECT_EQ(Counts("1999 7.HbP"), OnlyOn({{3, 1}}));  // existing: not seeded again
}

// Seeding goes by record number and not by the length of the month, so debits for days 29 to 31
// are stored even in a February file.
TEST_F(MonthFiles, DebitsOfDaysTheMonthLacksKeepTheirRecord) {
  AddMonthly(29, "D29", 29);
  AddMonthly(30, "D30", 30);
  AddMonthly(31, "D31", 31);
  AddMonthly(31, "D31B", 32);
  SaveTables();
  ASSERT_TRUE(CreateExpenseMonthFile("1997 2.HbP", 2));  // 28 days
  EXPECT_EQ(Counts("1997 2.HbP"), OnlyOn({{29, 1}, {30, 1}, {31, 2}}));
  EXPECT_EQ(Day("1997 2.HbP", 29).MajorName[0].View(), "D29");
  EXPECT_EQ(Day("1997 2.HbP", 31).MajorName[1].View(), "D31B");
  const Bytes file = ReadFile("1997 2.HbP");
  // Record 30 starts at 62280 with its count in little-endian order, so the first byte alone holds
  // the 2.
  EXPECT_EQ(file[30 * 2076], 2);  // record 30 holds day 31
}

// Sixty debits compete for the 30 entries of day 5. The order yearly, monthly, card decides who
// gets in: 20 yearly, then the first 10 monthly, and no card debit.
TEST_F(MonthFiles, SeedingStopsWhenADayIsFull) {
  for (int l = 0; l < 20; ++l) AddYearly(6, 5, "Y" + std::to_string(l + 1), l + 1);
  for (int l = 0; l < 20; ++l) AddMonthly(5, "M" + std::to_string(l + 1), 100 + l + 1);
  for (int l = 0; l < 20; ++l) AddCard(5, "C" + std::to_string(l + 1), "CARD", 200 + l + 1);
  SaveTables();
  ASSERT_TRUE(CreateExpenseMonthFile("2000 6.HbP", 6));
  const DayRecord day = Day("2000 6.HbP", 5);
  ASSERT_EQ(day.Count, 30);
  for (int i = 0; i < 20; ++i) EXPECT_EQ(day.MajorName[i].View(), "Y" + std::to_string(i + 1));
  for (int i = 20; i < 30; ++i) EXPECT_EQ(day.MajorName[i].View(), "M" + std::to_string(i - 19));
  // Index 29 holds the tenth monthly debit, added with l = 9, so its amount is 100 + 9 + 1 = 110.
  EXPECT_EQ(day.Amount[29], 110);
  EXPECT_EQ(Counts("2000 6.HbP"), OnlyOn({{5, 30}}));

  // In July only the monthly and card debits fall on day 5: 20 + 10.
  ASSERT_TRUE(CreateExpenseMonthFile("2000 7.HbP", 7));
  const DayRecord july = Day("2000 7.HbP", 5);
  ASSERT_EQ(july.Count, 30);
  EXPECT_EQ(july.MajorName[20].View(), "C1");
  EXPECT_EQ(july.MajorName[29].View(), "C10");
}

// A stored day or month is used to pick a record, so values outside the calendar must be skipped,
// not wrapped or clamped to a neighbouring day.
TEST_F(MonthFiles, DebitOutsideTheCalendarEntersNothing) {
  for (std::int32_t day : {0, 32, -1, 100, INT32_MIN}) {
    AddMonthly(day, "BADDAY", 1);
    AddCard(day, "BADDAY", "CARD", 1);
  }
  for (std::int32_t month : {0, 13, -1}) AddYearly(month, 1, "BADMONTH", 1);
  AddYearly(3, 0, "BADDAY", 1);
  AddYearly(3, 32, "BADDAY", 1);
  SaveTables();
  // Every month is tried because a yearly debit is matched by month: the entries with a valid
  // month but a bad day can only show up in March.
  for (std::int32_t month = 1; month <= 12; ++month) {
    const std::string name = MonthFileName(2001, month, MonthKind::Expense);
    ASSERT_TRUE(CreateExpenseMonthFile(name, month));
    EXPECT_EQ(ReadFile(name), Zeros(kMonthFileSize)) << name;
  }
  ASSERT_TRUE(CreateCardMonthFile("2001 1.CrP"));
  EXPECT_EQ(ReadFile("2001 1.CrP"), Zeros(kMonthFileSize));
}

TEST_F(MonthFiles, DebitCountOutOfRangeIsClamped) {
  for (int l = 0; l < 20; ++l) AddMonthly(l + 1, "M", l + 1);
  for (int l = 0; l < 20; ++l) AddCard(l + 1, "C", "CARD", l + 1);
  AddYearly(8, 1, "Y", 1);
  // The counts are damaged after the entries are added, since the helpers use Count as their
  // index. 1000 and 21 must read as 20, and -3 as 0. Days 1 to 20 then get one monthly and one
  // card debit each; a yearly debit that was still read would give 1 August a third.
  monthly_.Count = 1000;
  cards_.Count = 21;
  yearly_.Count = -3;
  SaveTables();
  ASSERT_TRUE(CreateExpenseMonthFile("2002 8.HbP", 8));
  std::vector<int> expected(31, 0);
  for (int d = 0; d < 20; ++d) expected[static_cast<std::size_t>(d)] = 2;
  EXPECT_EQ(Counts("2002 8.HbP"), expected);
}

// A missing table is created as zeros by the creator that needs it, so the folder listing shows
// which tables each kind reads.
TEST_F(MonthFiles, SeedingCreatesTheMissingDebitTables) {
  ASSERT_TRUE(CreateIncomeMonthFile("2003 1.HbM"));
  EXPECT_EQ(Listing(), std::vector<std::string>{"2003 1.HbM"});  // income reads no table
  ASSERT_TRUE(CreateCardMonthFile("2003 1.CrP"));
  EXPECT_EQ(Listing(), (std::vector<std::string>{"2003 1.CrP", "2003 1.HbM", "CardM.Dat"}));
  ASSERT_TRUE(CreateExpenseMonthFile("2003 1.HbP", 1));
  EXPECT_EQ(Listing(), (std::vector<std::string>{"2003 1.CrP", "2003 1.HbM", "2003 1.HbP", "AutoM.Dat",
                                                 "AutoY.Dat", "CardM.Dat"}));
  // The sizes follow from the layout: a count, 20 days, three lists of 20 names and 20 amounts
  // make 4 + 80 + 780 + 80 = 944. The yearly table adds 80 bytes of months, the card table two
  // more name lists, 520 bytes.
  EXPECT_EQ(ReadFile("AutoM.Dat"), Zeros(944));
  EXPECT_EQ(ReadFile("AutoY.Dat"), Zeros(1024));
  EXPECT_EQ(ReadFile("CardM.Dat"), Zeros(1464));
  EXPECT_EQ(ReadFile("2003 1.HbP"), Zeros(kMonthFileSize));
}

// Existence alone decides. A file of zeros looks unseeded and a file of 100 bytes is unusable, yet
// both belong to the user and must keep their bytes.
TEST_F(MonthFiles, ExistingFileIsNeverSeededOrReplaced) {
  AddMonthly(1, "M", 1);
  AddCard(1, "C", "CARD", 1);
  SaveTables();
  const Bytes emptyLooking = Zeros(kMonthFileSize);
  const Bytes damaged = Noise(100, 3);
  WriteFile("1998 4.HbP", emptyLooking);
  WriteFile("1998 4.CrP", damaged);

  OpenOrCreateMonthFile(1998, 4, MonthKind::Expense).Close();
  EXPECT_FALSE(CreateExpenseMonthFile("1998 4.HbP", 4));
  // The income creator is given an expense name on purpose: it too refuses any name that is taken.
  EXPECT_FALSE(CreateIncomeMonthFile("1998 4.HbP"));
  EXPECT_EQ(ReadFile("1998 4.HbP"), emptyLooking);

  RecordFile card = OpenOrCreateMonthFile(1998, 4, MonthKind::Card);
  // Opening the short file succeeds; the error comes only when day 1 needs 2076 bytes and finds
  // 100.
  EXPECT_THROW(ReadDay(card, 1), IoError);  // too short: an error, not a new file
  card.Close();
  EXPECT_FALSE(CreateCardMonthFile("1998 4.CrP"));
  EXPECT_EQ(ReadFile("1998 4.CrP"), damaged);
}

// The creator only reports that the name is taken, while OpenOrCreateMonthFile must then open it
// and fails. The folder itself has to survive both.
TEST_F(MonthFiles, NameTakenByAFolderIsAnError) {
  ASSERT_EQ(::mkdir("1998 4.HbP", 0755), 0);
  EXPECT_THROW(OpenOrCreateMonthFile(1998, 4, MonthKind::Expense), IoError);
  EXPECT_FALSE(CreateExpenseMonthFile("1998 4.HbP", 4));
  struct stat st;
  ASSERT_EQ(::stat("1998 4.HbP", &st), 0);
  EXPECT_TRUE(S_ISDIR(st.st_mode));
}

TEST_F(MonthFiles, FolderWithoutWritePermissionGetsNoFile) {
  // Permission bits do not stop the superuser, so the body has to run without those rights for the
  // failure to occur.
  RunUnprivileged([this] {
    // The tables are saved while the folder is still writable, so the errors below come from the
    // month file and not from a missing table.
    SaveTables();
    ASSERT_EQ(::chmod(".", 0555), 0);
    EXPECT_THROW(OpenOrCreateMonthFile(1998, 4, MonthKind::Expense), IoError);
    EXPECT_THROW(OpenOrCreateMonthFile(1998, 4, MonthKind::Income), IoError);
    ::chmod(".", 0755);
    EXPECT_EQ(Listing(), (std::vector<std::string>{"AutoM.Dat", "AutoY.Dat", "CardM.Dat"}));
  });
}

TEST_F(MonthFiles, WriteFailingMidwayLeavesNoHalfSeededFile) {
  AddMonthly(1, "M", 1);
  SaveTables();
  const auto before = Listing();
  {
    // The limit lies above the largest table, 1464 bytes, and below a month file, so the tables
    // can be read and the month file fails partway. It ends with the block.
    const FileSizeLimit limit(20000);  // a month file is 64356 bytes
    EXPECT_THROW(OpenOrCreateMonthFile(1998, 4, MonthKind::Expense), IoError);
    EXPECT_THROW(CreateCardMonthFile("1998 4.CrP"), IoError);
  }
  // Neither the unfinished month files nor any helper file may stay behind. A leftover would count
  // as existing, and the retry below would open it unseeded.
  EXPECT_EQ(Listing(), before);
  OpenOrCreateMonthFile(1998, 4, MonthKind::Expense).Close();
  EXPECT_EQ(Counts("1998 4.HbP"), OnlyOn({{1, 1}}));
}

// A yearly table of 500 bytes instead of 1024 is an error, not an empty table. It must neither be
// overwritten with zeros nor lead to a month file lacking its debits.
TEST_F(MonthFiles, DamagedDebitTableStopsTheCreation) {
  const Bytes shortTable = Noise(500, 4);
  WriteFile("AutoY.Dat", shortTable);
  EXPECT_THROW(OpenOrCreateMonthFile(1998, 4, MonthKind::Expense), IoError);
  EXPECT_FALSE(Exists("1998 4.HbP"));
  EXPECT_EQ(ReadFile("AutoY.Dat"), shortTable);
  // A card month file does not read the yearly debits.
  EXPECT_TRUE(CreateCardMonthFile("1998 4.CrP"));
}

// The counterpart of OpenOrCreateMonthFile: a failed open must not leave an empty file that later
// passes for a real month.
TEST_F(MonthFiles, OpeningWithoutCreatingLeavesAMissingFileMissing) {
  EXPECT_THROW(OpenMonthFile(1998, 4, MonthKind::Expense), IoError);
  EXPECT_TRUE(Listing().empty());
}

TEST_F(MonthFiles, DayOutsideTheFileIsRefused) {
  ASSERT_TRUE(CreateIncomeMonthFile("1998 4.HbM"));
  RecordFile file = RecordFile::Open("1998 4.HbM", DayRecord::kSize);
  DayRecord record;
  AppendDayEntry(record, "X", "", "", "", 1);
  // Both neighbours of the valid range 1 to 31 are tried, plus a negative day. Writing day 32
  // would otherwise extend the file to 66432 bytes, which the size check at the end would reveal.
  for (std::int32_t day : {0, 32, -1}) {
    EXPECT_THROW(ReadDay(file, day), DateError) << day;
    EXPECT_THROW(WriteDay(file, day, record), DateError) << day;
  }
  WriteDay(file, 31, record);
  EXPECT_EQ(ReadDay(file, 31).MajorName[0].View(), "X");
  file.Close();
  EXPECT_EQ(ReadFile("1998 4.HbM").size(), kMonthFileSize);
}

}  // namespace
}  // namespace ledger_test
