// A name parses as a month file exactly when it is the name MonthFileName
// builds, and it rebuilds to the same name.
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "ledger/month_files.h"

namespace {
void Require(bool ok) {
  if (!ok) __builtin_trap();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace ledger;
  const std::string_view name(reinterpret_cast<const char*>(data), size);
  if (const auto id = ParseMonthFileName(name)) {
    Require(id->month >= 1 && id->month <= 12 && id->year >= 1 && id->year <= 9999);
    Require(MonthFileName(id->year, id->month, id->kind) == name);
  }
  // The other way: any year, month and kind.
  if (size >= 9) {
    std::int32_t year, month;
    std::memcpy(&year, data, 4);
    std::memcpy(&month, data + 4, 4);
    const MonthKind kind = data[8] % 3 == 0 ? MonthKind::Expense : data[8] % 3 == 1 ? MonthKind::Income : MonthKind::Card;
    const auto back = ParseMonthFileName(MonthFileName(year, month, kind));
    const bool valid = year >= 1 && year <= 9999 && month >= 1 && month <= 12;
    Require(back.has_value() == valid);
    if (back) Require(*back == (MonthFileId{year, month, kind}));
  }
  return 0;
}
