// Code page 932 (Shift-JIS) texts of the record files, to and from UTF-8.
//
// Decoding is lossless: ToUtf8 followed by FromUtf8 gives back exactly the
// bytes read, whatever they are.  A duplicate NEC/IBM code (one that Windows
// would write with other bytes) comes out as the private-use code point
// U+100000 + code; a byte that is no character (a double-byte character cut
// by a length limit, an unassigned code) as U+10FF00 + byte.  Both encode
// back to the bytes they came from.
// Only these code points encode as raw bytes: any other private-use
// character is refused like any character the code page cannot hold.
// Byte 0x5C is the yen sign: it decodes to U+00A5, and both U+00A5 and U+005C
// encode to 0x5C.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace ledger::cp932 {

// Private-use code point standing for the raw byte b.
constexpr char32_t kRawByteBase = 0x10FF00;
// Private-use code point standing for the duplicate double-byte code c.
constexpr char32_t kAliasBase = 0x100000;

std::string ToUtf8(std::string_view bytes);

// nullopt when the text holds a character code page 932 cannot hold, or is
// not valid UTF-8.
std::optional<std::string> FromUtf8(std::string_view utf8);

// As FromUtf8, but refuses with EncodingError (a Japanese message).
std::string FromUtf8OrThrow(std::string_view utf8);

// The longest beginning of the text that fits capacity bytes and ends at a
// character boundary: a double-byte character (lead byte and trail byte)
// that would not fit whole is left out, never halved.  Every text stored
// in a record is cut by this, in both programs, so names cut by either
// keep matching.
std::string_view CutToCapacity(std::string_view text, std::size_t capacity);

}  // namespace ledger::cp932
