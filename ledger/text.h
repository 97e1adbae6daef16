// Money text, the strict integer-text conversion and calendar routines.
// Money texts are code page 932 bytes: the yen sign is byte 0x5C.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace ledger {

// Strict text-to-integer conversion: leading blanks, then an optional sign
// and decimal digits (-2147483647..2147483647), or "$" and 1 to 8 hex digits
// taken as a 32-bit pattern; nothing may follow.
std::optional<std::int32_t> TryStrToInt(std::string_view text);
// The same, refusing with ConvertError "'%s' は整数ではありません".  The text
// is code page 932 (or plain ASCII) as stored or typed.
std::int32_t StrToInt(std::string_view text);

// "\" (or "\-"), then the digits grouped from the right with at most two
// commas.  Formats any integer value.
std::string FormatYen(std::int64_t amount);
// The same for an amount held as text (converted with StrToInt, so it may
// raise ConvertError).
std::string FormatYenText(std::string_view amountText);
// The grouping applied to a digit text as it stands, without conversion.
std::string FormatYenDigits(std::string_view digitText);
// Blanks in front up to 18 characters.
std::string RightAlignMoney(std::string_view moneyText);
// RightAlignMoney(FormatYen(amount)): the text of every money cell.
std::string MoneyCell(std::int64_t amount);

bool IsLeapYear(std::int32_t year);
// Month 1..12; DateError otherwise.
int DaysInMonth(std::int32_t year, std::int32_t month);
bool IsValidDate(std::int32_t year, std::int32_t month, std::int32_t day);

struct Date {
  std::int32_t year = 0, month = 0, day = 0;
  friend bool operator==(const Date&, const Date&) = default;
};
Date NextDay(Date date);
// 0 = Sunday .. 6 = Saturday.
int DayOfWeek(Date date);

}  // namespace ledger
