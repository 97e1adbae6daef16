/*
 * Moves texts between QString and code page 932 by way of UTF-8, leaving the character tables to
 * ledger::cp932 and the number syntax to ledger::TryStrToInt.
 */
#include "platform/text.h"

#include "ledger/cp932.h"
#include "ledger/errors.h"
#include "ledger/text.h"

namespace platform {

QString FromCp932(std::string_view bytes) { return QString::fromStdString(ledger::cp932::ToUtf8(bytes)); }

std::optional<std::string> ToCp932(const QString& text) {
  return ledger::cp932::FromUtf8(text.toStdString());
}

std::string ToCp932OrThrow(const QString& text) {
  return ledger::cp932::FromUtf8OrThrow(text.toStdString());
}

std::optional<std::size_t> Cp932Length(const QString& text) {
  auto bytes = ToCp932(text);
  if (!bytes) return std::nullopt;
  return bytes->size();
}

std::optional<std::int32_t> TryStrToInt(const QString& text) {
  // A text code page 932 cannot hold holds no number either.
  auto bytes = ToCp932(text);
  if (!bytes) return std::nullopt;
  return ledger::TryStrToInt(*bytes);
}

std::int32_t StrToInt(const QString& text) {
  if (auto value = TryStrToInt(text)) return *value;
  // Reached both for a malformed number and for a text that cannot be encoded, so the error takes
  // the UTF-8 form of the text.
  throw ledger::ConvertError(text.toStdString());
}

QString IntToStr(std::int64_t value) { return QString::number(value); }

}  // namespace platform
