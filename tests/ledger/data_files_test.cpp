// Data files: default contents of an empty folder, create-only-when-missing,
// damaged files, and writers that keep the bytes they do not own.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>

#include "ledger/data_files.h"
#include "ledger/errors.h"
#include "ledger/text.h"
#include "test_folder.h"

namespace ledger_test {
namespace {

using namespace ledger;

// The tests use bare file names and chmod ".", so they depend on the base fixture making a fresh,
// empty folder the current directory.
class DataFiles : public TempFolderTest {};

// Expected bytes of a new budget file: 16 fields of 13 bytes, each holding the text "0". Field k
// starts at k * 13, so the last one starts at 195 and ends exactly at 208.
Bytes Budgets() {
  Bytes b = Zeros(208);
  for (std::size_t k = 0; k < 16; ++k) PutText(b, k * 13, "0");
  return b;
}

TEST_F(DataFiles, EmptyFolderGetsEveryDefaultFileByteForByte) {
  struct Case {
    const DataFileLayout& data;
    const char* name;
    Bytes contents;
  };
  // Sizes multiply down a tree: 16 names of 13 bytes make a 208-byte list, 16 lists make 3328
  // bytes, and 16 of those make the 53248 bytes of a minor file. The settings default starts with
  // 31, the closing day as a little-endian 32-bit number.
  const Case cases[] = {
      {files::ExpenseMajors, "BITMP.Dat", Zeros(208)},
      {files::ExpenseMiddles, "MITMP.Dat", Zeros(16 * 208)},
      {files::ExpenseMinors, "SITMP.Dat", Zeros(16 * 3328)},
      {files::IncomeMajors, "BITMM.Dat", Zeros(208)},
      {files::IncomeMiddles, "MITMM.Dat", Zeros(16 * 208)},
      {files::IncomeMinors, "SITMM.Dat", Zeros(16 * 3328)},
      {files::Settings, "Kconst.Dat", {31, 0, 0, 0, 0, 0, 0, 0}},
      {files::Budgets, "YosanP.Dat", Budgets()},
      {files::Guidance, "KGuide.Dat", Zeros(24)},
      {files::Cards, "CrCard.Dat", Zeros(196)},
      {files::MonthlyDebits, "AutoM.Dat", Zeros(944)},
      {files::YearlyDebits, "AutoY.Dat", Zeros(1024)},
      {files::CardDebits, "CardM.Dat", Zeros(1464)},
      {files::Memos, "HbSch.Dat", Zeros(3156)},
      {files::Password, "MyHbId.Dat", Zeros(44)},
  };
  std::vector<std::string> names;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_STREQ(c.data.name, c.name);
    RecordFile file = OpenOrCreateDataFile(c.data);
    EXPECT_TRUE(file.IsOpen());
    file.Close();
    EXPECT_EQ(ReadFile(c.name), c.contents);
    names.push_back(c.name);
  }
  // The cases stand in tree order, so their names are sorted before the comparison with the folder
  // listing.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(Listing(), names);  // no temporary file is left behind
  // A layout added to All() without a case above fails here.
  EXPECT_EQ(files::All().size(), std::size(cases));
}

TEST_F(DataFiles, NewBudgetsReadAsZero) {
  const auto budgets = ReadDataRecord<BudgetTable>(files::Budgets);
  for (const auto& b : budgets.Budget) EXPECT_EQ(StrToInt(b.View()), 0);
  EXPECT_EQ(ReadClosingDay(), 31);
}

TEST_F(DataFiles, ExistingFileIsOpenedAsItIs) {
  // Not a size the defaults would have: nothing is rewritten or padded.
  const Bytes kconst = {25, 0, 0, 0, 0x77, 1, 0xAA, 0xBB};
  const Bytes middles = Noise(208, 5);  // one record where 16 are made
  WriteFile("Kconst.Dat", kconst);
  WriteFile("MITMP.Dat", middles);
  // The day comes from the first four bytes alone; the nonzero bytes behind it must not disturb
  // it.
  EXPECT_EQ(ReadClosingDay(), 25);
  OpenOrCreateDataFile(files::ExpenseMiddles).Close();
  EXPECT_EQ(ReadFile("Kconst.Dat"), kconst);
  EXPECT_EQ(ReadFile("MITMP.Dat"), middles);
}

// Each file is shorter than its record in a different way: four bytes hold a whole closing day but
// only half of the 8-byte record, 943 is one byte short of 944, and the last file is empty.
TEST_F(DataFiles, FileTooShortForTheRecordIsAnErrorAndKept) {
  const std::pair<const char*, Bytes> cases[] = {
      {"Kconst.Dat", {25, 0, 0, 0}},
      {"AutoM.Dat", Zeros(943)},
      {"CrCard.Dat", {}},
  };
  for (const auto& [name, bytes] : cases) {
    SCOPED_TRACE(name);
    WriteFile(name, bytes);
  }
  EXPECT_THROW(ReadClosingDay(), IoError);
  EXPECT_THROW(ReadDataRecord<MonthlyDebitTable>(files::MonthlyDebits), IoError);
  try {
    ReadDataRecord<CardTable>(files::Cards);
    ADD_FAILURE() << "an empty file read as a card table";
  } catch (const IoError& e) {
    EXPECT_EQ(e.FileName(), "CrCard.Dat");
    EXPECT_NE(std::string(e.what()).find("CrCard.Dat"), std::string::npos);
  }
  // A failed read must neither pad the file nor replace it with defaults.
  for (const auto& [name, bytes] : cases) EXPECT_EQ(ReadFile(name), bytes) << name;
}

TEST_F(DataFiles, RecordPastTheEndIsAnError) {
  WriteFile("MITMP.Dat", Zeros(3 * 208));
  RecordFile file = OpenOrCreateDataFile(files::ExpenseMiddles);
  EXPECT_NO_THROW(file.Read<CategoryNameList>(2));
  // Three records have indexes 0 to 2; index 3 would start at byte 624, exactly the end of the
  // file.
  EXPECT_THROW(file.Read<CategoryNameList>(3), IoError);
  EXPECT_THROW(file.Read<CategoryNameList>(-1), IoError);
  file.Close();
  EXPECT_EQ(ReadFile("MITMP.Dat").size(), 3u * 208);
}

TEST_F(DataFiles, NameTakenByAFolderIsAnError) {
  ASSERT_EQ(::mkdir("Kconst.Dat", 0755), 0);
  EXPECT_THROW(OpenOrCreateDataFile(files::Settings), IoError);
  struct stat st;
  ASSERT_EQ(::stat("Kconst.Dat", &st), 0);
  EXPECT_TRUE(S_ISDIR(st.st_mode));
  // The folder is the only entry, so the failed attempt left no temporary file either.
  EXPECT_EQ(Listing(), std::vector<std::string>{"Kconst.Dat"});
}

TEST_F(DataFiles, UnreadableFileIsAnErrorAndNotReplaced) {
  // Root ignores permission bits, so the check means something only without those privileges.
  RunUnprivileged([] {
    const Bytes kconst = {20, 0, 0, 0, 0, 0, 0, 0};
    WriteFile("Kconst.Dat", kconst);
    ASSERT_EQ(::chmod("Kconst.Dat", 0), 0);
    try {
      ReadClosingDay();
      ADD_FAILURE() << "an unreadable file was read";
    } catch (const IoError& e) {
      // The system's error number must survive in the exception; EACCES tells an unreadable file
      // from a missing one, which alone may be created.
      EXPECT_EQ(e.ErrorNumber(), EACCES);
    }
    ::chmod("Kconst.Dat", 0644);
    EXPECT_EQ(ReadFile("Kconst.Dat"), kconst);
  });
}

// Mode 0555 still lets the folder be listed and entered but blocks new entries. The mode is put
// back before the listing is checked.
TEST_F(DataFiles, FolderWithoutWritePermissionGetsNoFile) {
  RunUnprivileged([] {
    ASSERT_EQ(::chmod(".", 0555), 0);
    EXPECT_THROW(OpenOrCreateDataFile(files::ExpenseMinors), IoError);
    ::chmod(".", 0755);
    EXPECT_TRUE(Listing().empty());
  });
}

TEST_F(DataFiles, WriteFailingMidwayLeavesNoHalfMadeFile) {
  {
    // The limit falls inside the fourth 3328-byte block, as three take 9984 bytes. It ends with
    // this scope, so the second attempt below can write all 53248 bytes.
    const FileSizeLimit limit(10000);  // "SITMP.Dat" is 53248 bytes
    EXPECT_THROW(OpenOrCreateDataFile(files::ExpenseMinors), IoError);
  }
  EXPECT_TRUE(Listing().empty());
  OpenOrCreateDataFile(files::ExpenseMinors).Close();  // the next attempt makes it whole
  EXPECT_EQ(ReadFile("SITMP.Dat"), Zeros(16 * 3328));
}

TEST_F(DataFiles, OpeningWithoutDefaultsNeverCreates) {
  try {
    OpenDataFile(files::ExpenseMajors);
    ADD_FAILURE() << "a missing file opened";
  } catch (const IoError& e) {
    EXPECT_EQ(e.ErrorNumber(), ENOENT);
    EXPECT_EQ(e.FileName(), "BITMP.Dat");
  }
  // The last argument turns creation off for the read as well, so a missing file throws instead of
  // appearing with defaults.
  EXPECT_THROW(ReadDataRecord<CategoryNameList>(files::ExpenseMajors, 0, false), IoError);
  EXPECT_TRUE(Listing().empty());
}

TEST_F(DataFiles, WriterKeepsTheBytesItDoesNotOwn) {
  // The settings program changes the closing day; Reserved, PasswordSet and
  // the pad stay as the account book wrote them.
  WriteFile("Kconst.Dat", {15, 0, 0, 0, 0x77, 1, 0xAA, 0xBB});
  // Writers replace a whole record, so they must read it first and change only their own field; a
  // record built from scratch would wipe the other bytes.
  auto settings = ReadDataRecord<SettingsRecord>(files::Settings);
  settings.ClosingDay = 20;
  WriteDataRecord(files::Settings, settings);
  EXPECT_EQ(ReadFile("Kconst.Dat"), (Bytes{20, 0, 0, 0, 0x77, 1, 0xAA, 0xBB}));

  // A card's debit day changes; the pad and the bytes after each name's
  // length are kept.
  Bytes cards = Noise(196, 11);
  // Random bytes could give a name an impossible length, so the length byte of each of the five
  // 31-byte name fields is set to 3.
  for (std::size_t k = 0; k < 5; ++k) cards[k * 31] = 3;
  WriteFile("CrCard.Dat", cards);
  auto table = ReadDataRecord<CardTable>(files::Cards);
  table.CardDebitDay[2] = 27;
  WriteDataRecord(files::Cards, table);
  // The debit days are 32-bit numbers from offset 176, so index 2 lies at 184 and the fifth ends
  // at the file size, 196.
  Put32(cards, 176 + 2 * 4, 27);
  EXPECT_EQ(ReadFile("CrCard.Dat"), cards);

  // A middle-name list other than the first one is rewritten in place.
  Bytes middles = Noise(16 * 208, 12);
  WriteFile("MITMM.Dat", middles);
  auto list = ReadDataRecord<CategoryNameList>(files::IncomeMiddles, 6);
  list.Name[3].Set("\x8B\x8B\x97\x5E");  // 給与
  WriteDataRecord(files::IncomeMiddles, list, 6);
  // List 6 starts at 1248 and its name 3 lies 39 bytes further, at 1287. Comparing the whole file
  // also shows that the other 15 lists were not touched.
  PutText(middles, 6 * 208 + 3 * 13, "\x8B\x8B\x97\x5E");
  EXPECT_EQ(ReadFile("MITMM.Dat"), middles);
}

TEST_F(DataFiles, EveryHandleSeesTheLastWriteAtOnce) {
  RecordFile a = OpenOrCreateDataFile(files::Settings);
  RecordFile b = OpenOrCreateDataFile(files::Settings);
  auto settings = a.Read<SettingsRecord>(0);
  settings.ClosingDay = 10;
  a.Write(0, settings);
  // Handle b was opened before the write and a is still open, so a write held back until Close, or
  // a copy cached at opening, would show the old day here.
  EXPECT_EQ(b.Read<SettingsRecord>(0).ClosingDay, 10);
  a.Close();
  b.Close();
}

}  // namespace
}  // namespace ledger_test
