// Byte layouts of the records: where each field lands, lossless decoding and
// the clamps that keep damaged values inside a record.
#include <gtest/gtest.h>

#include <climits>

#include "ledger/records.h"
#include "test_folder.h"

namespace ledger_test {
namespace {

using namespace ledger;

// Code page 932 texts used below.
constexpr std::string_view kFood = "\x90\x48\x94\xEF";  // 食費
// "A" and six hiragana: 13 bytes, so a cut at 12 falls inside the last one.
constexpr std::string_view kThirteen = "A\x82\xA0\x82\xA2\x82\xA4\x82\xA6\x82\xA8\x82\xA9";

// Builds a record by decoding kSize zero bytes instead of relying on the type's own default
// values, so pad, reserved and count fields start at 0 too. The layout test needs this: a byte
// that is not 0 can then only come from the field the case has set.
template <class R>
R FromZeros() {
  // The empty braces matter: without them the array's bytes would be indeterminate.
  const std::array<std::uint8_t, R::kSize> zero{};
  return DecodeRecord<R>(zero);
}

// Encodes a record in which `set` has changed one thing and the rest is zero. R has to be named by
// the caller, while F is deduced; the callers' lambdas take `auto&`, so the setter always gets the
// record type it was asked for.
template <class R, class F>
Bytes EncodedWith(F set) {
  R record = FromZeros<R>();
  set(record);
  const auto out = EncodeRecord(record);
  // Copied into Bytes so that records of different sizes fit the one `encoded` member of
  // FieldCase.
  return Bytes(out.begin(), out.end());
}

// One field's expected place in its record. `field` is only the label printed on failure and
// counts from 1, while the setters index the arrays from 0: "Name[16]" is r.Name[15].
struct FieldCase {
  const char* field;
  Bytes encoded;
  std::size_t offset;
  Bytes expected;  // at offset; every other byte 0
};

// Integers are stored lowest byte first. The four bytes all differ, so a swapped order or a
// shifted field cannot pass by accident.
const Bytes kInt = {0x01, 0x02, 0x03, 0x04};  // 0x04030201
// -2 as a 32-bit two's complement number is 0xFFFFFFFE, again lowest byte first; it shows that the
// sign survives in the amount fields.
const Bytes kMinus2 = {0xFE, 0xFF, 0xFF, 0xFF};
// A counted text is its length byte followed by the characters.
const Bytes kTextA = {0x01, 'A'};

// Sets one field at a time and compares the whole record, so a value that lands elsewhere, spills
// into a neighbour or is dropped shows up. Changing a field's type, capacity or position moves the
// offsets of what follows it, and files already written would then be read wrongly.
TEST(RecordLayout, EachFieldLandsAtItsOffset) {
  // Offsets follow from the element sizes: a 12-character text takes 13 bytes, a 30-character one
  // 31, an integer 4. DayRecord.MajorName[30] is 4 + 29 × 13 = 381. The pads bring the next
  // integers to a multiple of 4: five card names end at 5 × 31 = 155, one pad byte follows, and
  // the closing days start at 156. In the minor block the middle varies fastest: minor 2 of middle
  // 1 is a full row of 16 × 13 = 208 bytes in, minor 1 of middle 2 only 13.
  const std::vector<FieldCase> cases = {
      {"CategoryNameList.Name[1]", EncodedWith<CategoryNameList>([](auto& r) { r.Name[0].Set("A"); }), 0, kTextA},
      {"CategoryNameList.Name[16]", EncodedWith<CategoryNameList>([](auto& r) { r.Name[15].Set("A"); }), 195, kTextA},
      {"minor 2 of middle 1", EncodedWith<MinorCategoryBlock>([](auto& r) { r.Minor(1, 2).Set("A"); }), 208, kTextA},
      {"minor 1 of middle 2", EncodedWith<MinorCategoryBlock>([](auto& r) { r.Minor(2, 1).Set("A"); }), 13, kTextA},
      {"minor 16 of middle 16", EncodedWith<MinorCategoryBlock>([](auto& r) { r.Minor(16, 16).Set("A"); }), 3315,
       kTextA},
      {"SettingsRecord.ClosingDay", EncodedWith<SettingsRecord>([](auto& r) { r.ClosingDay = 0x04030201; }), 0, kInt},
      {"SettingsRecord.Reserved", EncodedWith<SettingsRecord>([](auto& r) { r.Reserved = 7; }), 4, {7}},
      {"SettingsRecord.PasswordSet", EncodedWith<SettingsRecord>([](auto& r) { r.PasswordSet = 1; }), 5, {1}},
      {"SettingsRecord pad", EncodedWith<SettingsRecord>([](auto& r) { r.Pad = {0xAA, 0xBB}; }), 6, {0xAA, 0xBB}},
      {"BudgetTable.Budget[2]", EncodedWith<BudgetTable>([](auto& r) { r.Budget[1].Set("0"); }), 13, {0x01, 0x30}},
      {"GuidanceFlags.OverspendWarning[16]", EncodedWith<GuidanceFlags>([](auto& r) { r.OverspendWarning[15] = 1; }),
       15, {1}},
      {"GuidanceFlags.SundayBudgetStatus", EncodedWith<GuidanceFlags>([](auto& r) { r.SundayBudgetStatus = 1; }), 16,
       {1}},
      {"GuidanceFlags.Reserved[7]", EncodedWith<GuidanceFlags>([](auto& r) { r.Reserved[6] = 9; }), 23, {9}},
      {"CardTable.CardName[5]", EncodedWith<CardTable>([](auto& r) { r.CardName[4].Set("A"); }), 124, kTextA},
      {"CardTable pad", EncodedWith<CardTable>([](auto& r) { r.Pad = 0x5A; }), 155, {0x5A}},
      {"CardTable.CardClosingDay[1]", EncodedWith<CardTable>([](auto& r) { r.CardClosingDay[0] = 0x04030201; }), 156,
       kInt},
      {"CardTable.CardClosingDay[5]", EncodedWith<CardTable>([](auto& r) { r.CardClosingDay[4] = 0x04030201; }), 172,
       kInt},
      {"CardTable.CardDebitDay[1]", EncodedWith<CardTable>([](auto& r) { r.CardDebitDay[0] = 0x04030201; }), 176,
       kInt},
      {"CardTable.CardDebitDay[5]", EncodedWith<CardTable>([](auto& r) { r.CardDebitDay[4] = 0x04030201; }), 192,
       kInt},
      {"MonthlyDebitTable.Count", EncodedWith<MonthlyDebitTable>([](auto& r) { r.Count = 0x04030201; }), 0, kInt},
      {"MonthlyDebitTable.Day[1]", EncodedWith<MonthlyDebitTable>([](auto& r) { r.Day[0] = 0x04030201; }), 4, kInt},
      {"MonthlyDebitTable.Day[20]", EncodedWith<MonthlyDebitTable>([](auto& r) { r.Day[19] = 0x04030201; }), 80, kInt},
      {"MonthlyDebitTable.MajorName[1]", EncodedWith<MonthlyDebitTable>([](auto& r) { r.MajorName[0].Set("A"); }), 84,
       kTextA},
      {"MonthlyDebitTable.MiddleName[1]", EncodedWith<MonthlyDebitTable>([](auto& r) { r.MiddleName[0].Set("A"); }),
       344, kTextA},
      {"MonthlyDebitTable.MinorName[20]", EncodedWith<MonthlyDebitTable>([](auto& r) { r.MinorName[19].Set("A"); }),
       851, kTextA},
      {"MonthlyDebitTable.Amount[1]", EncodedWith<MonthlyDebitTable>([](auto& r) { r.Amount[0] = -2; }), 864, kMinus2},
      {"MonthlyDebitTable.Amount[20]", EncodedWith<MonthlyDebitTable>([](auto& r) { r.Amount[19] = -2; }), 940,
       kMinus2},
      {"YearlyDebitTable.Month[1]", EncodedWith<YearlyDebitTable>([](auto& r) { r.Month[0] = 0x04030201; }), 4, kInt},
      {"YearlyDebitTable.Day[1]", EncodedWith<YearlyDebitTable>([](auto& r) { r.Day[0] = 0x04030201; }), 84, kInt},
      {"YearlyDebitTable.MajorName[1]", EncodedWith<YearlyDebitTable>([](auto& r) { r.MajorName[0].Set("A"); }), 164,
       kTextA},
      {"YearlyDebitTable.MiddleName[1]", EncodedWith<YearlyDebitTable>([](auto& r) { r.MiddleName[0].Set("A"); }),
       424, kTextA},
      {"YearlyDebitTable.MinorName[1]", EncodedWith<YearlyDebitTable>([](auto& r) { r.MinorName[0].Set("A"); }), 684,
       kTextA},
      {"YearlyDebitTable.Amount[1]", EncodedWith<YearlyDebitTable>([](auto& r) { r.Amount[0] = -2; }), 944, kMinus2},
      {"YearlyDebitTable.Amount[20]", EncodedWith<YearlyDebitTable>([](auto& r) { r.Amount[19] = -2; }), 1020,
       kMinus2},
      {"CardDebitTable.Day[1]", EncodedWith<CardDebitTable>([](auto& r) { r.Day[0] = 0x04030201; }), 4, kInt},
      {"CardDebitTable.MajorName[1]", EncodedWith<CardDebitTable>([](auto& r) { r.MajorName[0].Set("A"); }), 84,
       kTextA},
      {"CardDebitTable.MiddleName[1]", EncodedWith<CardDebitTable>([](auto& r) { r.MiddleName[0].Set("A"); }), 344,
       kTextA},
      {"CardDebitTable.MinorName[1]", EncodedWith<CardDebitTable>([](auto& r) { r.MinorName[0].Set("A"); }), 604,
       kTextA},
      {"CardDebitTable.CardName[1]", EncodedWith<CardDebitTable>([](auto& r) { r.CardName[0].Set("A"); }), 864,
       kTextA},
      {"CardDebitTable.SpareText[1]", EncodedWith<CardDebitTable>([](auto& r) { r.SpareText[0].Set("A"); }), 1124,
       kTextA},
      {"CardDebitTable.Amount[1]", EncodedWith<CardDebitTable>([](auto& r) { r.Amount[0] = -2; }), 1384, kMinus2},
      {"CardDebitTable.Amount[20]", EncodedWith<CardDebitTable>([](auto& r) { r.Amount[19] = -2; }), 1460, kMinus2},
      {"MemoTable.Year[1]", EncodedWith<MemoTable>([](auto& r) { r.Year[0] = 0x04030201; }), 4, kInt},
      {"MemoTable.Month[1]", EncodedWith<MemoTable>([](auto& r) { r.Month[0] = 0x04030201; }), 124, kInt},
      {"MemoTable.Day[1]", EncodedWith<MemoTable>([](auto& r) { r.Day[0] = 0x04030201; }), 244, kInt},
      {"MemoTable.Memo1[1]", EncodedWith<MemoTable>([](auto& r) { r.Memo1[0].Set("A"); }), 364, kTextA},
      {"MemoTable.Memo2[1]", EncodedWith<MemoTable>([](auto& r) { r.Memo2[0].Set("A"); }), 1294, kTextA},
      {"MemoTable.Memo3[30]", EncodedWith<MemoTable>([](auto& r) { r.Memo3[29].Set("A"); }), 3123, kTextA},
      {"MemoTable pad", EncodedWith<MemoTable>([](auto& r) { r.Pad = {0xAA, 0xBB}; }), 3154, {0xAA, 0xBB}},
      {"PasswordRecord.Password", EncodedWith<PasswordRecord>([](auto& r) { r.Password.Set("ab"); }), 0,
       {0x02, 'a', 'b'}},
      {"PasswordRecord text 1", EncodedWith<PasswordRecord>([](auto& r) { r.ReservedText1.Set("A"); }), 6, kTextA},
      {"PasswordRecord text 2", EncodedWith<PasswordRecord>([](auto& r) { r.ReservedText2.Set("A"); }), 19, kTextA},
      {"PasswordRecord value 1", EncodedWith<PasswordRecord>([](auto& r) { r.ReservedValue[0] = 0x04030201; }), 32,
       kInt},
      {"DayRecord.Count", EncodedWith<DayRecord>([](auto& r) { r.Count = 0x04030201; }), 0, kInt},
      {"DayRecord.MajorName[1]", EncodedWith<DayRecord>([](auto& r) { r.MajorName[0].Set("A"); }), 4, kTextA},
      {"DayRecord.MajorName[30]", EncodedWith<DayRecord>([](auto& r) { r.MajorName[29].Set("A"); }), 381, kTextA},
      {"DayRecord.MiddleName[1]", EncodedWith<DayRecord>([](auto& r) { r.MiddleName[0].Set("A"); }), 394, kTextA},
      {"DayRecord.MinorName[1]", EncodedWith<DayRecord>([](auto& r) { r.MinorName[0].Set("A"); }), 784, kTextA},
      {"DayRecord.CardName[1]", EncodedWith<DayRecord>([](auto& r) { r.CardName[0].Set("A"); }), 1174, kTextA},
      {"DayRecord.SpareText[1]", EncodedWith<DayRecord>([](auto& r) { r.SpareText[0].Set("A"); }), 1564, kTextA},
      {"DayRecord.SpareText[30]", EncodedWith<DayRecord>([](auto& r) { r.SpareText[29].Set("A"); }), 1941, kTextA},
      {"DayRecord pad", EncodedWith<DayRecord>([](auto& r) { r.Pad = {0xAA, 0xBB}; }), 1954, {0xAA, 0xBB}},
      {"DayRecord.Amount[1]", EncodedWith<DayRecord>([](auto& r) { r.Amount[0] = -2; }), 1956, kMinus2},
      {"DayRecord.Amount[30]", EncodedWith<DayRecord>([](auto& r) { r.Amount[29] = 0x04030201; }), 2072, kInt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.field);
    Bytes expected = Zeros(c.encoded.size());
    PutRaw(expected, c.offset, c.expected);
    // Both sides are complete records, so this also checks that the bytes around the field stayed
    // 0.
    EXPECT_EQ(c.encoded, expected);
  }
}

// Decoding keeps every byte: pad, reserved, length bytes beyond the capacity
// and the bytes after a text's length all come back when encoded again.
template <class R>
void ExpectLossless() {
  // The record size is added to the seed, so records of different sizes start from different
  // seeds; for 208 bytes the first round uses 7919 + 208 = 8127. Noise ignores what a field means,
  // so lengths and counts far out of range are part of the input.
  for (std::uint32_t seed = 1; seed <= 20; ++seed) {
    const Bytes in = Noise(R::kSize, seed * 7919u + static_cast<std::uint32_t>(R::kSize));
    // The span has a fixed extent, so the length passed must be exactly kSize; any other length is
    // undefined behaviour, not a shorter read.
    const R record = DecodeRecord<R>(std::span<const std::uint8_t, R::kSize>(in.data(), R::kSize));
    const auto out = EncodeRecord(record);
    // ASSERT leaves only this helper, not the test that called it: the first bad seed ends the
    // rounds for this record type and the remaining types are still checked.
    ASSERT_EQ(Bytes(out.begin(), out.end()), in) << "record of " << R::kSize << " bytes, seed " << seed;
  }
}

// A record type is covered only by its own line here, so a new one has to be added by hand.
TEST(RecordLayout, DecodeThenEncodeGivesTheSameBytes) {
  ExpectLossless<CategoryNameList>();
  ExpectLossless<MinorCategoryBlock>();
  ExpectLossless<SettingsRecord>();
  ExpectLossless<BudgetTable>();
  ExpectLossless<GuidanceFlags>();
  ExpectLossless<CardTable>();
  ExpectLossless<MonthlyDebitTable>();
  ExpectLossless<YearlyDebitTable>();
  ExpectLossless<CardDebitTable>();
  ExpectLossless<MemoTable>();
  ExpectLossless<PasswordRecord>();
  ExpectLossless<DayRecord>();
}

// The clamp belongs to reading the text, not to decoding the record: View() stops at the capacity
// while the stored length byte stays as it was found. Clamping during decoding would alter a
// damaged file merely by loading and saving it.
TEST(CountedText, LengthByteBeyondCapacityReadsAsTheCapacity) {
  Bytes in = Zeros(CategoryNameList::kSize);
  PutRaw(in, 0, {0xFF, 'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 'I', 'J', 'K', 'L'});
  // The second name starts at offset 13, and its length of 13 is the smallest one beyond the
  // capacity of 12; the first name has the largest a byte can hold.
  PutRaw(in, 13, {13, 'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 'I', 'J', 'K', 'L'});
  // 208 is 16 names of 13 bytes and must equal CategoryNameList::kSize.
  const auto names = DecodeRecord<CategoryNameList>(std::span<const std::uint8_t, 208>(in.data(), 208));
  EXPECT_EQ(names.Name[0].View(), "ABCDEFGHIJKL");
  EXPECT_EQ(names.Name[1].View(), "ABCDEFGHIJKL");
  EXPECT_EQ(EncodeRecord(names)[0], 0xFF);  // the damaged byte itself is kept

  // The limit is each text type's own capacity: here 6 is already one too many.
  String5 shortText;
  shortText.length = 6;
  EXPECT_EQ(shortText.View().size(), 5u);
}

// Set() cuts to the capacity, then gives up one more byte if the cut would leave half of a
// two-byte character. A lone lead byte at the end would make the stored name invalid in code page
// 932.
TEST(CountedText, StoringCutsAtTheLastWholeCharacter) {
  String12 name;
  name.Set(kThirteen);
  // "A" and five hiragana make 1 + 5 × 2 = 11 bytes; byte 12 would be the first half of the sixth.
  EXPECT_EQ(name.length, 11);
  EXPECT_EQ(name.View(), kThirteen.substr(0, 11));  // the halved last character is left out
  // "携帯電話通信料" (14 bytes) keeps six characters.
  name.Set("\x8C\x67\x91\xD1\x93\x64\x98\x62\x92\xCA\x90\x4D\x97\xBF");
  // Twelve bytes end exactly after the sixth character here, so the full capacity is used.
  EXPECT_EQ(name.View(), "\x8C\x67\x91\xD1\x93\x64\x98\x62\x92\xCA\x90\x4D");
  // A memo line of "A" and fifteen "あ" (31 bytes) keeps fourteen of them.
  std::string line = "A";
  for (int i = 0; i < 15; ++i) line += "\x82\xA0";
  String30 memo;
  memo.Set(line);
  // Byte 30 would be the first half of the fifteenth "あ", which leaves 1 + 14 × 2 = 29 bytes.
  EXPECT_EQ(memo.View(), line.substr(0, 29));

  String30 card;
  card.Set(std::string(40, 'V'));
  // With single-byte characters the cut needs no step back, so all 30 bytes are filled.
  EXPECT_EQ(card.View(), std::string(30, 'V'));
}

// Equality looks at the length and at that many bytes, nothing beyond. A comparison of the raw
// storage would tell apart equal names that differ only in leftovers of an earlier, longer text.
TEST(CountedText, NamesCompareAsWholeCountedTexts) {
  String12 a, b;
  a.Set("ABCDEFGH");
  b.Set("ABCDEFGH");
  a.Set("ABC");  // bytes after the length differ now
  b.Set("ABCXYZ");
  // Shortening the length by hand leaves "XYZ" behind the text, which a comparison must not see.
  b.length = 3;
  EXPECT_EQ(a, b);
  b.Set("ABC ");
  EXPECT_FALSE(a == b);  // nothing is trimmed
  a.Set("\x82\x60");     // full-width Ａ
  b.Set("A");
  // Full-width and half-width letters are different bytes and are not folded together.
  EXPECT_FALSE(a == b);
  a.Set("a");
  EXPECT_FALSE(a == b);  // letter case counts
}

// UsedCount() turns whatever Count a file holds into a number that can bound a loop over the
// arrays: below 0 becomes 0, and above the array size becomes that size, 30 for days and memos, 20
// for the three debit tables.
TEST(RecordClamps, CountsReadFromFilesStayInRange) {
  struct Case {
    std::int32_t stored;
    int dayRecord, debitTable, memoTable;
  };
  // The rows sit on both sides of each limit. A stored 21 reads as 21 for a day, 20 for a debit
  // table and 21 for the memos.
  const Case cases[] = {
      {INT_MIN, 0, 0, 0}, {-1, 0, 0, 0},    {0, 0, 0, 0},       {1, 1, 1, 1},
      {20, 20, 20, 20},   {21, 21, 20, 21}, {30, 30, 20, 30},   {31, 30, 20, 30},
      {1000, 30, 20, 30}, {INT_MAX, 30, 20, 30},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored);
    DayRecord day;
    day.Count = c.stored;
    MonthlyDebitTable monthly;
    monthly.Count = c.stored;
    YearlyDebitTable yearly;
    yearly.Count = c.stored;
    CardDebitTable card;
    card.Count = c.stored;
    MemoTable memos;
    memos.Count = c.stored;
    EXPECT_EQ(day.UsedCount(), c.dayRecord);
    EXPECT_EQ(monthly.UsedCount(), c.debitTable);
    EXPECT_EQ(yearly.UsedCount(), c.debitTable);
    EXPECT_EQ(card.UsedCount(), c.debitTable);
    EXPECT_EQ(memos.UsedCount(), c.memoTable);
  }
}

// Only 1 to 31 is taken as stored. The value is not fitted to any particular month, so 30 stays
// 30, and 0, negative and larger values all read as 31.
TEST(RecordClamps, ClosingDayOutsideTheMonthReadsAs31) {
  const std::pair<std::int32_t, int> cases[] = {{1, 1},   {25, 25}, {30, 30},      {31, 31},
                                                {0, 31},  {32, 31}, {-1, 31},      {INT_MIN, 31},
                                                {INT_MAX, 31}};
  for (const auto& [stored, effective] : cases) {
    SettingsRecord settings;
    settings.ClosingDay = stored;
    // The stored value is printed because a failing row does not stop the loop.
    EXPECT_EQ(settings.EffectiveClosingDay(), effective) << stored;
  }
}

// The new entry goes to the index equal to the used count, and Count then grows by one. The texts
// are passed as major, middle, minor and card, and the amount may be negative.
TEST(AppendDayEntry, AddsAfterTheEntriesInUse) {
  DayRecord day = FromZeros<DayRecord>();
  ASSERT_TRUE(AppendDayEntry(day, "A", "", "", "", 100));
  ASSERT_TRUE(AppendDayEntry(day, kFood, "B", "C", "VISA", -5));
  EXPECT_EQ(day.Count, 2);
  EXPECT_EQ(day.MajorName[0].View(), "A");
  EXPECT_EQ(day.Amount[0], 100);
  EXPECT_EQ(day.MajorName[1].View(), kFood);
  EXPECT_EQ(day.MiddleName[1].View(), "B");
  EXPECT_EQ(day.MinorName[1].View(), "C");
  EXPECT_EQ(day.CardName[1].View(), "VISA");
  EXPECT_EQ(day.Amount[1], -5);
}

// Lowering Count does not clear the arrays, so an unused index can still hold old texts. Appending
// therefore has to overwrite all the fields, the empty ones and SpareText included.
TEST(AppendDayEntry, LeavesNoTraceOfAnEarlierEntryAtThatIndex) {
  // Entry 3 once held a card purchase; the day now has 2 entries in use.
  DayRecord day = FromZeros<DayRecord>();
  day.Count = 2;
  day.MajorName[2].Set("OLDMAJOR");
  day.CardName[2].Set("OLDCARD");
  day.SpareText[2].Set("OLDSPARE");
  day.Amount[2] = 999;
  // Amount 0 with an empty card is the telling case: a card name together with amount 0 is what
  // marks a card purchase, so a leftover "OLDCARD" would turn this entry into a marker. The
  // over-long names are cut to 11 bytes as in Set().
  ASSERT_TRUE(AppendDayEntry(day, kThirteen, kThirteen, "", "", 0));
  EXPECT_EQ(day.Count, 3);
  EXPECT_EQ(day.MajorName[2].View(), kThirteen.substr(0, 11));
  EXPECT_EQ(day.MiddleName[2].View(), kThirteen.substr(0, 11));
  EXPECT_TRUE(day.MinorName[2].Empty());
  EXPECT_TRUE(day.CardName[2].Empty());
  EXPECT_TRUE(day.SpareText[2].Empty());
  EXPECT_EQ(day.Amount[2], 0);
  // This method counts entries from 1, so 3 is the entry at index 2.
  EXPECT_FALSE(day.IsCardPurchaseMarker(3));
}

// A refusal returns false and leaves the record byte for byte as it was. INT_MAX is among the
// counts because adding 1 to it overflows: fullness has to be decided before Count is raised.
TEST(AppendDayEntry, RefusesAFullOrDamagedDayWithoutTouchingIt) {
  for (std::int32_t count : {30, 31, 1000, INT_MAX}) {
    SCOPED_TRACE(count);
    // Noise fills the fields and Put32 then sets only Count, the integer at offset 0. With zeros
    // instead, a stray write of an empty text or a 0 would go unnoticed.
    const Bytes in = [&] {
      Bytes b = Noise(DayRecord::kSize, static_cast<std::uint32_t>(count));
      Put32(b, 0, count);
      return b;
    }();
    DayRecord day = DecodeRecord<DayRecord>(std::span<const std::uint8_t, DayRecord::kSize>(in.data(), in.size()));
    EXPECT_FALSE(AppendDayEntry(day, "A", "B", "C", "D", 1));
    const auto out = EncodeRecord(day);
    EXPECT_EQ(Bytes(out.begin(), out.end()), in);
  }
  // A negative count writes the first entry, never before it.
  DayRecord day = FromZeros<DayRecord>();
  // The negative count is first read as 0, so the entry lands at index 0 and Count becomes 1, not
  // -6.
  day.Count = -7;
  ASSERT_TRUE(AppendDayEntry(day, "A", "", "", "", 1));
  EXPECT_EQ(day.Count, 1);
  EXPECT_EQ(day.MajorName[0].View(), "A");
}

}  // namespace
}  // namespace ledger_test
