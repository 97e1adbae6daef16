/*
 * Converts text to integers, formats amounts as grouped money text and does calendar arithmetic,
 * all without shared state. Amounts held as text pass through StrToInt and FormatYen, while digit
 * texts go straight to Group. The date routines take their month lengths from DaysInMonth, which
 * throws on a bad month.
 */
#include "ledger/text.h"

#include "ledger/cp932.h"
#include "ledger/errors.h"

namespace ledger {

std::optional<std::int32_t> TryStrToInt(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  // Empty and all-blank texts are refused, not read as 0.
  if (i == text.size()) return std::nullopt;
  if (text[i] == '$') {
    ++i;
    const std::size_t digits = text.size() - i;
    // Eight digits fill 32 bits exactly, so the shift below loses nothing. "$1F" gives 31 and
    // "$FFFFFFFF" gives -1.
    if (digits < 1 || digits > 8) return std::nullopt;
    std::uint32_t value = 0;
    for (; i < text.size(); ++i) {
      const char c = text[i];
      std::uint32_t d;
      if (c >= '0' && c <= '9')
        d = static_cast<std::uint32_t>(c - '0');
      else if (c >= 'a' && c <= 'f')
        d = static_cast<std::uint32_t>(c - 'a' + 10);
      else if (c >= 'A' && c <= 'F')
        d = static_cast<std::uint32_t>(c - 'A' + 10);
      else
        return std::nullopt;
      value = value << 4 | d;
    }
    return static_cast<std::int32_t>(value);
  }
  bool negative = false;
  if (text[i] == '+' || text[i] == '-') {
    negative = text[i] == '-';
    ++i;
  }
  if (i == text.size()) return std::nullopt;
  std::int64_t value = 0;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
    // Testing after each digit keeps the 64-bit value far from overflow. The sign is applied
    // later, so "-2147483648" is refused too.
    if (value > 2147483647) return std::nullopt;
  }
  return static_cast<std::int32_t>(negative ? -value : value);
}

std::int32_t StrToInt(std::string_view text) {
  if (auto v = TryStrToInt(text)) return *v;
  throw ConvertError(cp932::ToUtf8(text));
}

namespace {

// Digits beyond the second comma stay together: "1234567890" becomes "1234,567,890".
std::string Group(std::string_view d) {
  const std::size_t n = d.size();
  std::string out;
  if (n <= 3) {
    out = d;
  } else if (n <= 6) {
    out.append(d.substr(0, n - 3)).append(",").append(d.substr(n - 3));
  } else {
    out.append(d.substr(0, n - 6)).append(",").append(d.substr(n - 6, 3)).append(",").append(d.substr(n - 3));
  }
  return out;
}

}  // namespace

std::string FormatYen(std::int64_t amount) {
  // The magnitude as unsigned so that the lowest value has one too.
  const bool negative = amount < 0;
  std::uint64_t magnitude = negative ? 0 - static_cast<std::uint64_t>(amount) : static_cast<std::uint64_t>(amount);
  std::string digits;
  // The loop runs at least once, so 0 yields the digit "0".
  do {
    digits.insert(digits.begin(), static_cast<char>('0' + magnitude % 10));
    magnitude /= 10;
  } while (magnitude != 0);
  return std::string(negative ? "\\-" : "\\") + Group(digits);
}

std::string FormatYenText(std::string_view amountText) { return FormatYen(StrToInt(amountText)); }

std::string FormatYenDigits(std::string_view digitText) {
  // The minus is taken off first, or Group would count it as a digit and turn "-123456" into
  // "-,123,456".
  if (!digitText.empty() && digitText[0] == '-') return "\\-" + Group(digitText.substr(1));
  return "\\" + Group(digitText);
}

std::string RightAlignMoney(std::string_view moneyText) {
  // A longer text is returned whole, never cut.
  if (moneyText.size() >= 18) return std::string(moneyText);
  return std::string(18 - moneyText.size(), ' ') + std::string(moneyText);
}

std::string MoneyCell(std::int64_t amount) { return RightAlignMoney(FormatYen(amount)); }

bool IsLeapYear(std::int32_t year) { return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0); }

int DaysInMonth(std::int32_t year, std::int32_t month) {
  static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12) throw DateError(year, month, 1);
  return kDays[month - 1] + (month == 2 && IsLeapYear(year) ? 1 : 0);
}

bool IsValidDate(std::int32_t year, std::int32_t month, std::int32_t day) {
  // The month test must stand before DaysInMonth, which would otherwise throw instead of letting
  // this return false.
  return year >= 1 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 && day <= DaysInMonth(year, month);
}

Date NextDay(Date date) {
  if (date.day + 1 <= DaysInMonth(date.year, date.month)) return {date.year, date.month, date.day + 1};
  if (date.month == 12) return {date.year + 1, 1, 1};
  return {date.year, date.month + 1, 1};
}

int DayOfWeek(Date date) {
  // Sakamoto's method.
  static constexpr int t[12] = {0, 3, 2, 5, 0, 3, 5, 1, 4, 6, 2, 4};
  std::int32_t y = date.year;
  // January and February count with the year before, which puts the leap day at the year's end.
  // For 1 January 2000, y is 1999 and the sum 1999 + 499 - 19 + 4 + 0 + 1 = 2484 leaves 6,
  // Saturday.
  if (date.month < 3) y -= 1;
  return static_cast<int>((y + y / 4 - y / 100 + y / 400 + t[date.month - 1] + date.day) % 7);
}

}  // namespace ledger
