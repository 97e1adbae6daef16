/*
 * Reads, checks and stores the start-up password and keeps the PasswordSet flag in step with it.
 * ReadPasswordFiles gathers the settings, record 0 and the hash text into one value, and
 * VerifyPassword judges typed bytes against that value without going back to the disk.
 * StorePasswordHash writes the hash, then the emptied text field, and sets the flag last. Failures
 * of the files or of libsodium leave as exceptions, so a caller must not read a plain false as a
 * file error.
 */
#include "main/password_file.h"

#include <sodium.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <optional>
#include <string_view>
#include <stdexcept>
#include <system_error>
#include <vector>

#include "ledger/data_files.h"
#include "ledger/errors.h"
#include "ledger/record_file.h"

namespace hbmain {
namespace {

// The assertion matters to StorePasswordHash, which copies a whole STRBYTES array into a buffer of
// this size.
constexpr std::size_t kHashBytes = ledger::PasswordRecord::kSize * kHashRecords;
static_assert(kHashBytes >= crypto_pwhash_STRBYTES, "the hash records must hold a hash text");

// The static keeps the first result, so sodium_init runs once and a failure makes every later call
// throw as well. Its return of 1, already initialised, counts as ready.
void EnsureSodium() {
  static const int ready = sodium_init();
  if (ready < 0) throw std::runtime_error("暗号ライブラリを初期化できません");
}

// The decimal number after `key` in the parameter field ("m=", "t=", "p=").
std::optional<std::uint64_t> HashParameter(std::string_view parameters, std::string_view key) {
  // The key is compared only at the start or just after a comma. In "m=65536,t=2,p=1" the key "t="
  // fails at 0, the comma is found at 7, and it matches at 8.
  std::size_t at = 0;
  for (;;) {
    if (parameters.substr(at, key.size()) == key) break;
    at = parameters.find(',', at);
    if (at == std::string_view::npos) return std::nullopt;
    ++at;
  }
  at += key.size();
  std::uint64_t value = 0;
  std::size_t digits = 0;
  for (; at < parameters.size() && parameters[at] >= '0' && parameters[at] <= '9'; ++at, ++digits) {
    // Nineteen digits always fit in 64 bits, so refusing a twentieth keeps the multiplication
    // below from overflowing.
    if (digits >= 19) return std::nullopt;
    value = value * 10 + static_cast<std::uint64_t>(parameters[at] - '0');
  }
  if (digits == 0) return std::nullopt;
  return value;
}

// A hand-edited cost would make the check run for minutes: anything above
// libsodium's strongest preset is a damaged file, refused before hashing.
void CheckHashParameters(const std::string& hash) {
  // "$argon2id$v=19$m=65536,t=2,p=1$salt$hash"
  std::string_view rest(hash);
  // Each pass stops in front of the '$' that ends its field, and the next pass finds that same
  // '$'. The sample above gives "argon2id", "v=19", the costs and the salt; fields that are absent
  // stay empty.
  std::string_view fields[4];
  for (auto& field : fields) {
    const std::size_t start = rest.find('$');
    if (start == std::string_view::npos) break;
    rest.remove_prefix(start + 1);
    field = rest.substr(0, rest.find('$'));
  }
  // The version field is optional in the encoded text; without it the costs move up to the second
  // field.
  const std::string_view parameters = fields[1].rfind("v=", 0) == 0 ? fields[2] : fields[1];
  const auto m = HashParameter(parameters, "m=");
  const auto t = HashParameter(parameters, "t=");
  const auto p = HashParameter(parameters, "p=");
  // The text gives memory in KiB while the libsodium limit is in bytes, hence the division by
  // 1024.
  if (!m || !t || !p || *t > crypto_pwhash_OPSLIMIT_SENSITIVE || *m > crypto_pwhash_MEMLIMIT_SENSITIVE / 1024 ||
      *p != 1)
    throw ledger::Error(std::string("パスワードファイルが壊れています（パスワードの照合方法が正しくありません）: ") +
                        ledger::files::Password.name);
}

std::string ReadHash(const ledger::RecordFile& file) {
  std::error_code ec;
  const auto size = std::filesystem::file_size(file.FileName(), ec);
  if (ec) throw ledger::IoError(file.FileName(), ec.value(), "読み込み");
  // A file holding just the text form ends before the hash records, so its size is tested before
  // the range is read.
  if (size < (kHashFirstRecord + kHashRecords) * ledger::PasswordRecord::kSize) return {};
  const std::vector<std::uint8_t> bytes = file.ReadRange(kHashFirstRecord, kHashRecords);
  const auto end = std::find(bytes.begin(), bytes.end(), std::uint8_t{0});
  std::string hash(bytes.begin(), end);
  if (end == bytes.end() || hash.rfind("$argon2", 0) != 0) return {};
  CheckHashParameters(hash);
  return hash;
}

}  // namespace

void WritePasswordSetFlag(std::uint8_t value) {
  ledger::ModifyDataRecord<ledger::SettingsRecord>(ledger::files::Settings, 0, [&](ledger::SettingsRecord& settings) {
    settings.PasswordSet = value;
    return true;
  });
}

PasswordFiles ReadPasswordFiles() {
  PasswordFiles result;
  result.settings = ledger::ReadDataRecord<ledger::SettingsRecord>(ledger::files::Settings);
  // Must be asked before the open below, which creates the file and would make the answer true.
  const bool existed = ledger::FileExists(ledger::files::Password.name);
  // Only read here, so a read-only folder can still be opened.
  ledger::RecordFile file = ledger::OpenOrCreateDataFile(ledger::files::Password, ledger::OpenMode::ReadOnly);
  if (!existed) {
    result.passwordFileCreated = true;
    WritePasswordSetFlag(0);
    // The copy read above may still carry the old flag, so it is read again after the write.
    result.settings = ledger::ReadDataRecord<ledger::SettingsRecord>(ledger::files::Settings);
  }
  result.password.record = file.Read<ledger::PasswordRecord>(0);
  result.password.hash = ReadHash(file);
  file.Close();
  return result;
}

bool VerifyPassword(const StoredPassword& stored, std::string_view typed) {
  if (stored.HasHash()) {
    EnsureSodium();
    // The salt and costs come out of the stored text itself, so hashes made with other costs still
    // verify. Zero means a match.
    return crypto_pwhash_str_verify(stored.hash.c_str(), typed.data(), typed.size()) == 0;
  }
  return stored.HasText() && stored.record.Password.View() == typed;
}

void StorePasswordHash(std::string_view password) {
  EnsureSodium();
  std::array<char, crypto_pwhash_STRBYTES> hash{};
  // Hashing comes before the file is opened, so running out of memory here leaves the stored
  // password as it was.
  if (crypto_pwhash_str(hash.data(), password.data(), password.size(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                        crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
    throw std::runtime_error("パスワードを保存できません（メモリが足りません）");

  ledger::RecordFile file = ledger::OpenOrCreateDataFile(ledger::files::Password);
  file.Lock(0);  // Close() syncs and releases it
  auto record = file.Read<ledger::PasswordRecord>(0);
  // The hash goes in first: until the text is emptied both forms accept
  // the same password, so an interrupted write never locks the user out.
  std::array<std::uint8_t, kHashBytes> hashRecords{};
  std::copy_n(hash.begin(), hash.size(), hashRecords.begin());
  file.WriteBytes(kHashFirstRecord, hashRecords);
  // The bytes are zeroed along with the length so that the old password does not remain readable
  // in the record.
  record.Password.length = 0;
  record.Password.bytes.fill(0);
  file.Write(0, record);
  file.Close();
  sodium_memzero(hash.data(), hash.size());
  // Comes after the close, so an error while writing the password file leaves the flag unchanged.
  WritePasswordSetFlag(1);
}

}  // namespace hbmain
