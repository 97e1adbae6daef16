/*
 * Builds the Japanese UTF-8 messages of the exception types when they are constructed. IoError
 * also keeps the file name and errno value beside its text, so a handler can branch on the number,
 * as OpenOrCreateDataFile does for ENOENT.
 */
#include "ledger/errors.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace ledger {
namespace {

std::string CauseText(int errorNumber) {
  switch (errorNumber) {
    case ENOENT: return "ﾌｧｲﾙが見つかりません";
    case EACCES:
    case EPERM: return "アクセスが拒否されました";
    case ENOSPC: return "ディスクの空き容量が足りません";
    case EROFS: return "書き込みが禁止されています";
    case EISDIR: return "フォルダはファイルとして開けません";
    case EIO: return "ディスクの読み書きに失敗しました";
    case EFBIG: return "ファイルが大きすぎます";
    case EDQUOT: return "ディスクの使用量の上限を越えました";
    case ELOOP: return "シンボリックリンクのファイルは開けません";
    default: {
      char buffer[64];
      std::snprintf(buffer, sizeof buffer, "入出力エラー %d", errorNumber);
      // Returning converts the local buffer to a std::string, so the text outlives the array.
      return buffer;
    }
  }
}

}  // namespace

IoError::IoError(WithMessage, std::string fileName, int errorNumber, std::string message)
    : Error(std::move(message)), fileName_(std::move(fileName)), errorNumber_(errorNumber) {}

// fileName is copied, not moved, because the message argument reads it too and the order in which
// arguments are evaluated is unspecified.
IoError::IoError(std::string fileName, int errorNumber, std::string_view operation)
    : IoError(WithMessage{}, fileName, errorNumber,
              CauseText(errorNumber) + "（" + std::string(operation) + "）: " + fileName) {}

// Returns a new error with the longer message and the same file name and number; this one stays
// unchanged.
IoError IoError::WithNote(std::string_view note) const {
  return IoError(WithMessage{}, fileName_, errorNumber_, std::string(what()) + std::string(note));
}

// The number is 0 because no errno value is involved, so tests such as the one for ENOENT do not
// match. The message is built before fileName is moved away.
IoError IoError::ShortRead(std::string fileName) {
  std::string message = "ファイルの終わりを越えて読み込もうとしました: " + fileName;
  return IoError(WithMessage{}, std::move(fileName), 0, std::move(message));
}

ConvertError::ConvertError(std::string_view textUtf8)
    : Error("'" + std::string(textUtf8) + "' は整数ではありません") {}

DateError::DateError(int year, int month, int day)
    : Error([&] {
        // Large enough for any three ints: 48 bytes of Japanese text, at most 11 characters per
        // number and the terminator make 82.
        char buffer[96];
        std::snprintf(buffer, sizeof buffer, "%d年%d月%d日は正しい日付ではありません", year, month,
                      day);
        return std::string(buffer);
      }()) {}

// Used by FromUtf8OrThrow for invalid UTF-8, where there is no single character to name.
EncodingError::EncodingError(std::string_view textUtf8)
    : Error("「" + std::string(textUtf8) + "」には家計簿で使えない文字が含まれています") {}

namespace {
std::string CodePointText(char32_t c) {
  char buffer[16];
  // Pads to at least four digits: the yen sign gives U+00A5, while larger code points simply run
  // longer.
  std::snprintf(buffer, sizeof buffer, "U+%04X", static_cast<unsigned>(c));
  return buffer;
}
}  // namespace

EncodingError::EncodingError(std::string_view textUtf8, std::string_view characterUtf8, char32_t codePoint)
    : Error("「" + std::string(textUtf8) + "」には家計簿で使えない文字「" + std::string(characterUtf8) + "」(" +
            CodePointText(codePoint) + ") が含まれています") {}

}  // namespace ledger
