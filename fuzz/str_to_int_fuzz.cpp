// The strict integer-text conversion agrees with a plain reference reading
// of its rule and never reads outside the text.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "ledger/errors.h"
#include "ledger/text.h"

namespace {

void Require(bool ok) {
  if (!ok) __builtin_trap();
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
int HexValue(char c) {
  if (IsDigit(c)) return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Blanks, then "$" and 1..8 hex digits, or a sign and decimal digits within
// -2147483647..2147483647; nothing after.
std::optional<std::int32_t> Reference(std::string_view text) {
  const std::size_t start = text.find_first_not_of(' ');
  if (start == std::string_view::npos) return std::nullopt;
  std::string_view rest = text.substr(start);
  if (rest[0] == '$') {
    rest.remove_prefix(1);
    if (rest.empty() || rest.size() > 8) return std::nullopt;
    std::uint32_t v = 0;
    for (char c : rest) {
      if (HexValue(c) < 0) return std::nullopt;
      v = v * 16 + static_cast<std::uint32_t>(HexValue(c));
    }
    return static_cast<std::int32_t>(v);
  }
  bool negative = false;
  if (rest[0] == '+' || rest[0] == '-') {
    negative = rest[0] == '-';
    rest.remove_prefix(1);
  }
  if (rest.empty()) return std::nullopt;
  for (char c : rest)
    if (!IsDigit(c)) return std::nullopt;
  while (rest.size() > 1 && rest[0] == '0') rest.remove_prefix(1);
  if (rest.size() > 10) return std::nullopt;
  const long long v = std::stoll(std::string(rest));
  if (v > 2147483647LL) return std::nullopt;
  return static_cast<std::int32_t>(negative ? -v : v);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // A copy of exactly the input's length, so a read past the text is caught.
  const std::string copy(reinterpret_cast<const char*>(data), size);
  const std::string_view text(copy);
  const auto value = ledger::TryStrToInt(text);
  Require(value == Reference(text));
  bool refused = false;
  try {
    Require(ledger::StrToInt(text) == value);
  } catch (const ledger::ConvertError&) {
    refused = true;
  }
  Require(refused == !value.has_value());
  if (value) Require(ledger::FormatYenText(text) == ledger::FormatYen(*value));
  return 0;
}
