/*
 * Turns an errno value, a refused text or an impossible date into the finished Japanese sentence
 * that what() returns. IoError's public constructor adds the cause, while its factories and
 * WithNote bring their own text; both paths end in the private WithMessage constructor, which
 * stores the message as given. Each message is composed before the base class is built, because
 * std::runtime_error cannot change its text afterwards.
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
    case ENOTDIR: return "フォルダが見つかりません";
    case EACCES:
    case EPERM: return "アクセスが拒否されました";
    case ENOSPC: return "ディスクの空き容量が足りません";
    case EDQUOT: return "ディスクの使用量の上限を越えました";
    case EROFS: return "書き込みが禁止されたディスクです";
    case EISDIR: return "フォルダはファイルとして開けません";
    case EIO: return "ディスクの読み書きに失敗しました";
    case EFBIG:
    case EOVERFLOW: return "ファイルが大きすぎます";
    case ELOOP: return "シンボリックリンクのファイルは開けません";
    case ENOLCK: return "ファイルをロックできません";
    case EDEADLK: return "ファイルのロックが行き詰まりました";
    case EBUSY:
    case ETXTBSY: return "ファイルが使用中です";
    case EMFILE:
    case ENFILE: return "開いているファイルが多すぎます";
    case ENAMETOOLONG: return "ファイル名が長すぎます";
    case EEXIST: return "同じ名前のファイルがすでにあります";
    // On Linux EWOULDBLOCK has this same value, so giving it a case of its own would not compile.
    case EAGAIN: return "ファイルが一時的に使えません";
    case EINTR: return "操作が中断されました";
    case ENOMEM: return "メモリが足りません";
    case EBADF: return "ファイルが開かれていません";
    case ENXIO:
    case ENODEV: return "装置が見つかりません";
    case ESTALE: return "ネットワーク上のファイルが使えなくなりました";
    case ETIMEDOUT: return "ディスクからの応答がありません";
    case ENOTSUP: return "ファイルの置かれたディスクがこの操作に対応していません";
    case EXDEV: return "別のディスクの間ではこの操作はできません";
    case EINVAL: return "ファイルとして使えない種類か、正しくない位置です";
    default: return "予期しない入出力エラーです";
  }
}

// EACCES while opening gives "アクセスが拒否されました（開く、エラー番号 13）" on Linux. The number is printed even when
// CauseText falls back to its default.
std::string Cause(int errorNumber, std::string_view operation) {
  return CauseText(errorNumber) + "（" + std::string(operation) + "、エラー番号 " + std::to_string(errorNumber) + "）";
}

}  // namespace

IoError::IoError(WithMessage, std::string fileName, int errorNumber, std::string message)
    : Error(std::move(message)), fileName_(std::move(fileName)), errorNumber_(errorNumber) {}

// fileName is copied, not moved, since another argument of the same call reads it and their
// evaluation order is unspecified.
IoError::IoError(std::string fileName, int errorNumber, std::string_view operation)
    : IoError(WithMessage{}, fileName, errorNumber, Cause(errorNumber, operation) + ": " + fileName) {}

IoError IoError::NotRegularFile(std::string fileName) {
  std::string message = "通常のファイルではありません（開く、エラー番号 " + std::to_string(EINVAL) + "）: " + fileName;
  return IoError(WithMessage{}, std::move(fileName), EINVAL, std::move(message));
}

// Keeps the error number, so tests on ErrorNumber() still work. Nothing is put between the two
// texts: a note brings its own line break.
IoError IoError::WithNote(std::string_view note) const {
  return IoError(WithMessage{}, fileName_, errorNumber_, std::string(what()) + std::string(note));
}

IoError IoError::ShortRead(std::string fileName) {
  std::string message = "ファイルの終わりを越えて読み込もうとしました: " + fileName;
  // No system call failed, hence 0, which cannot be mistaken for ENOENT by code that creates
  // missing files.
  return IoError(WithMessage{}, std::move(fileName), 0, std::move(message));
}

ConvertError::ConvertError(std::string_view textUtf8)
    : Error("'" + std::string(textUtf8) + "' は整数ではありません") {}

DateError::DateError(int year, int month, int day)
    : Error([&] {
        // Three ints of up to 11 characters, 48 bytes of UTF-8 text and the terminator need 82
        // bytes at most.
        char buffer[96];
        std::snprintf(buffer, sizeof buffer, "%d年%d月%d日は正しい日付ではありません", year, month,
                      day);
        return std::string(buffer);
      }()) {}

EncodingError::EncodingError(std::string_view textUtf8)
    : Error("「" + std::string(textUtf8) + "」には家計簿で使えない文字が含まれています") {}

namespace {
// Pads to at least four hex digits: 0xE9 gives U+00E9, 0x1F600 gives U+1F600.
std::string CodePointText(char32_t c) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "U+%04X", static_cast<unsigned>(c));
  return buffer;
}
}  // namespace

EncodingError::EncodingError(std::string_view textUtf8, std::string_view characterUtf8, char32_t codePoint)
    : Error("「" + std::string(textUtf8) + "」には家計簿で使えない文字「" + std::string(characterUtf8) + "」(" +
            CodePointText(codePoint) + ") が含まれています") {}

}  // namespace ledger
