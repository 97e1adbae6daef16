// Any bytes read from a file decode to UTF-8 and encode back to exactly the
// same bytes; any typed text either encodes or is refused, without crashing.
#include <cstdint>
#include <string>
#include <string_view>

#include "ledger/cp932.h"

namespace {
void Require(bool ok) {
  if (!ok) __builtin_trap();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace ledger;
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  const auto back = cp932::FromUtf8(cp932::ToUtf8(bytes));
  Require(back.has_value() && *back == bytes);

  // The same input as typed UTF-8: once encoded, it stays stable.
  if (const auto encoded = cp932::FromUtf8(bytes)) {
    const auto again = cp932::FromUtf8(cp932::ToUtf8(*encoded));
    Require(again.has_value() && *again == *encoded);
  }
  return 0;
}
