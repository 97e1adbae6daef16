// Code page 932 (Shift-JIS) texts of the record files, to and from UTF-8.
//
// Decoding is lossless: ToUtf8 followed by FromUtf8 gives back exactly the
// bytes read, whatever they are.  Bytes that do not decode to a character that
// encodes back to the same bytes (a double-byte character cut by a length
// limit, an unassigned code, a duplicate NEC/IBM code) come out as one
// private-use code point each, U+10FF00 + byte, which encodes back to it.
// Byte 0x5C is the yen sign: it decodes to U+00A5, and both U+00A5 and U+005C
// encode to 0x5C.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace ledger::cp932 {

// Private-use code point standing for the raw byte b.
constexpr char32_t kRawByteBase = 0x10FF00;

std::string ToUtf8(std::string_view bytes);

// nullopt when the text holds a character code page 932 cannot hold, or is
// not valid UTF-8.
std::optional<std::string> FromUtf8(std::string_view utf8);

// As FromUtf8, but refuses with EncodingError (a Japanese message).
std::string FromUtf8OrThrow(std::string_view utf8);

}  // namespace ledger::cp932
