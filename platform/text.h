// Texts between the windows (QString) and the records (code page 932 bytes),
// and the strict integer-text conversion on QString.
#pragma once

#include <QString>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// Lossless: every byte sequence comes back unchanged through ToCp932.
QString FromCp932(std::string_view bytes);
// nullopt when the text holds a character code page 932 cannot hold.
std::optional<std::string> ToCp932(const QString& text);
// As ToCp932, refusing with ledger::EncodingError (a Japanese message).
std::string ToCp932OrThrow(const QString& text);
// Bytes the text takes in code page 932 (a double-byte character counts
// two); nullopt when it cannot be encoded.
std::optional<std::size_t> Cp932Length(const QString& text);

// The strict integer-text conversion (leading blanks, sign and decimal
// digits, or "$" and 1..8 hex digits; nothing may follow).
std::optional<std::int32_t> TryStrToInt(const QString& text);
// The same, refusing with ledger::ConvertError "'%s' は整数ではありません".
std::int32_t StrToInt(const QString& text);
// Decimal text of value.
QString IntToStr(std::int64_t value);

}  // namespace platform
