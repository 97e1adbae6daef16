// Money text, the strict integer-text conversion and the calendar routines.
#include <gtest/gtest.h>

#include <climits>
#include <optional>

#include "ledger/errors.h"
#include "ledger/text.h"

namespace ledger_test {
namespace {

using namespace ledger;

// The optional value drives both entry points: TryStrToInt has to return it, and StrToInt has to
// give the same number or throw ConvertError, so the two cannot drift apart.
TEST(IntegerText, StrictConversion) {
  struct Case {
    std::string_view text;
    std::optional<std::int32_t> value;
  };
  // Hex digits are taken as a 32-bit pattern, so $80000000 is INT_MIN and $FFFFFFFF is -1. Decimal
  // text stops one short of that: -2147483647 converts but -2147483648 is refused. Blanks are
  // accepted in front only, and a sign cannot be combined with the dollar sign in either order.
  const Case cases[] = {
      {"0", 0},
      {"42", 42},
      {" 500", 500},
      {"   -7", -7},
      {"+5", 5},
      {"-5", -5},
      {"-0", 0},
      {"007", 7},
      {"00000000000000000012", 12},
      {"2147483647", INT_MAX},
      {"-2147483647", -INT_MAX},
      {"$FF", 255},
      {"$ff", 255},
      {" $1a", 26},
      {"$0000000A", 10},
      {"$7FFFFFFF", INT_MAX},
      {"$80000000", INT_MIN},
      {"$FFFFFFFF", -1},
      // refused
      {"-2147483648", std::nullopt},
      {"2147483648", std::nullopt},
      {"99999999999999999999", std::nullopt},
      {"$123456789", std::nullopt},  // nine hex digits
      {"$", std::nullopt},
      {"$G", std::nullopt},
      {"$-5", std::nullopt},
      {"-$5", std::nullopt},
      {"+$5", std::nullopt},
      {"500 ", std::nullopt},
      {"", std::nullopt},
      {"   ", std::nullopt},
      {"-", std::nullopt},
      {"+", std::nullopt},
      {"+-5", std::nullopt},
      {"--5", std::nullopt},
      {"1,000", std::nullopt},
      {"1.5", std::nullopt},
      {"1e3", std::nullopt},
      {"0x10", std::nullopt},
      {"\t5", std::nullopt},
      {"5\n", std::nullopt},
      {"- 5", std::nullopt},
      {"\x82\x54", std::nullopt},          // full-width ５
      {"\x81\x40" "5", std::nullopt},      // full-width blank in front
      {"\x82\x50\x82\x4F\x82\x4F", std::nullopt},  // full-width １００
      {std::string_view("5\0", 2), std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(TryStrToInt(c.text), c.value) << '"' << c.text << '"';
    if (c.value) {
      EXPECT_EQ(StrToInt(c.text), *c.value);
    } else {
      EXPECT_THROW(StrToInt(c.text), ConvertError) << '"' << c.text << '"';
    }
  }
}

// The text goes in as Shift-JIS bytes and is quoted converted in the message: bytes 82 54 come
// back as a full-width five, and a backslash byte as the yen sign.
TEST(IntegerText, RefusalNamesTheTextAsTheUserSeesIt) {
  const std::pair<std::string_view, std::string> cases[] = {
      {"abc", "'abc' は整数ではありません"},
      {"", "'' は整数ではありません"},
      {"\x82\x54", "'５' は整数ではありません"},
      {"5\\", "'5¥' は整数ではありません"},
  };
  for (const auto& [text, message] : cases) {
    try {
      StrToInt(text);
      // Returning normally is a failure too; without this line such a case would pass unnoticed.
      ADD_FAILURE() << text;
    } catch (const ConvertError& e) {
      EXPECT_EQ(e.what(), message);
    }
  }
}

// The last three digits and the three before them are split off, and whatever is left stays in one
// piece, so 1234567890 becomes 1234,567,890. The minus sign is not counted as a digit, which is
// why -999 gets no comma. INT64_MIN has no positive counterpart in 64 bits, so it catches a
// formatter that simply negates the amount.
TEST(MoneyText, YenSignThenDigitsGroupedWithAtMostTwoCommas) {
  const std::pair<std::int64_t, std::string_view> cases[] = {
      {0, "\\0"},
      {5, "\\5"},
      {-5, "\\-5"},
      {999, "\\999"},
      {-999, "\\-999"},
      {1000, "\\1,000"},
      {123456, "\\123,456"},
      {-123456, "\\-123,456"},
      {1234567, "\\1,234,567"},
      {-1234567, "\\-1,234,567"},
      {1234567890, "\\1234,567,890"},
      {2147483647, "\\2147,483,647"},
      {-2147483647, "\\-2147,483,647"},
      {-2147483648LL, "\\-2147,483,648"},
      {66571993088LL, "\\66571,993,088"},  // a 64-bit total: still two commas
      {INT64_MIN, "\\-9223372036854,775,808"},
  };
  for (const auto& [amount, text] : cases) EXPECT_EQ(FormatYen(amount), text) << amount;
}

// The text follows the rules of StrToInt before it is formatted. The lowest 32-bit amount can
// therefore be given in hex, as $80000000, while its decimal form throws.
TEST(MoneyText, AmountHeldAsText) {
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"0", "\\0"},
      {"1000", "\\1,000"},
      {" -1234567", "\\-1,234,567"},
      {"$80000000", "\\-2147,483,648"},
      {"$FFFFFFFF", "\\-1"},
  };
  for (const auto& [text, money] : cases) EXPECT_EQ(FormatYenText(text), money) << text;
  for (std::string_view bad : {"", "12 ", "-2147483648", "\x82\x54"}) {
    EXPECT_THROW(FormatYenText(bad), ConvertError) << bad;
  }
}

// No number is made here, only characters are grouped. Leading zeros survive, letters are
// accepted, and -2147483648, which FormatYenText refuses, passes. A leading minus is set aside
// first, so -12 stays whole.
TEST(MoneyText, DigitTextIsGroupedAsItStands) {
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"1234567", "\\1,234,567"},
      {"0001234", "\\0,001,234"},
      {"-2147483648", "\\-2147,483,648"},
      {"-12", "\\-12"},
      {"", "\\"},
      {"-", "\\-"},
      {"abcd", "\\a,bcd"},
      {"1234567890123", "\\1234567,890,123"},
  };
  for (const auto& [digits, money] : cases) EXPECT_EQ(FormatYenDigits(digits), money) << digits;
}

// Blanks go in front up to 18 characters, and longer text comes back uncut. The text for
// -2147483648 has 14 characters including the yen sign and commas, so it gets 4 blanks.
TEST(MoneyText, CellsAreFilledToEighteenCharacters) {
  EXPECT_EQ(RightAlignMoney("\\1,000"), std::string(12, ' ') + "\\1,000");
  EXPECT_EQ(RightAlignMoney(""), std::string(18, ' '));
  EXPECT_EQ(RightAlignMoney("\\-2147,483,648"), "    \\-2147,483,648");
  EXPECT_EQ(RightAlignMoney(std::string(17, 'x')), " " + std::string(17, 'x'));
  EXPECT_EQ(RightAlignMoney(std::string(18, 'x')), std::string(18, 'x'));
  EXPECT_EQ(RightAlignMoney(std::string(25, 'x')), std::string(25, 'x'));
  EXPECT_EQ(MoneyCell(-5), std::string(15, ' ') + "\\-5");
}

// Century years are the telling cases: 1900 and 2100 have 28 days in February, while 2000 and
// 2400, divisible by 400, have 29.
TEST(Calendar, LeapYearsAndMonthLengths) {
  struct Case {
    std::int32_t year, month;
    int days;
  };
  const Case cases[] = {
      {2000, 2, 29}, {1900, 2, 28}, {1996, 2, 29}, {1997, 2, 28}, {2100, 2, 28}, {2400, 2, 29},
      {1997, 1, 31}, {1997, 4, 30}, {1997, 6, 30}, {1997, 9, 30}, {1997, 11, 30}, {1997, 12, 31},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(DaysInMonth(c.year, c.month), c.days) << c.year << '/' << c.month;
    if (c.month == 2) {
      EXPECT_EQ(IsLeapYear(c.year), c.days == 29) << c.year;
    }
  }
  EXPECT_THROW(DaysInMonth(1997, 0), DateError);
  EXPECT_THROW(DaysInMonth(1997, 13), DateError);
}

// An impossible month makes IsValidDate answer false, where DaysInMonth throws, so it can be asked
// about a date that nobody has checked yet.
TEST(Calendar, DatesDaysAndWeekdays) {
  EXPECT_TRUE(IsValidDate(1996, 2, 29));
  EXPECT_FALSE(IsValidDate(1997, 2, 29));
  EXPECT_FALSE(IsValidDate(1997, 4, 31));
  EXPECT_FALSE(IsValidDate(1997, 13, 1));
  EXPECT_FALSE(IsValidDate(1997, 1, 0));

  const std::pair<Date, Date> next[] = {
      {{1998, 1, 31}, {1998, 2, 1}},
      {{1996, 2, 28}, {1996, 2, 29}},
      {{1997, 2, 28}, {1997, 3, 1}},
      {{1997, 12, 31}, {1998, 1, 1}},
  };
  for (const auto& [from, to] : next) EXPECT_EQ(NextDay(from), to) << from.year << '/' << from.month;

  // Weekdays count from Sunday as 0, so the Tuesday in the last case is 2.
  EXPECT_EQ(DayOfWeek({1998, 3, 1}), 0);   // Sunday
  EXPECT_EQ(DayOfWeek({2000, 1, 1}), 6);   // Saturday
  EXPECT_EQ(DayOfWeek({1996, 2, 29}), 4);  // Thursday
  EXPECT_EQ(DayOfWeek({2024, 12, 31}), 2);
}

}  // namespace
}  // namespace ledger_test
