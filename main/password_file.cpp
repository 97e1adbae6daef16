#include "main/password_file.h"

#include <sodium.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <stdexcept>
#include <system_error>
#include <vector>

#include "ledger/data_files.h"
#include "ledger/errors.h"
#include "ledger/record_file.h"

namespace hbmain {
namespace {

constexpr std::size_t kHashBytes = ledger::PasswordRecord::kSize * kHashRecords;
static_assert(kHashBytes >= crypto_pwhash_STRBYTES, "the hash records must hold a hash text");

void EnsureSodium() {
  static const int ready = sodium_init();
  if (ready < 0) throw std::runtime_error("暗号ライブラリを初期化できません");
}

std::string ReadHash(const ledger::RecordFile& file) {
  std::error_code ec;
  const auto size = std::filesystem::file_size(file.FileName(), ec);
  if (ec) throw ledger::IoError(file.FileName(), ec.value(), "読み込み");
  if (size < (kHashFirstRecord + kHashRecords) * ledger::PasswordRecord::kSize) return {};
  const std::vector<std::uint8_t> bytes = file.ReadRange(kHashFirstRecord, kHashRecords);
  const auto end = std::find(bytes.begin(), bytes.end(), std::uint8_t{0});
  std::string hash(bytes.begin(), end);
  if (end == bytes.end() || hash.rfind("$argon2", 0) != 0) return {};
  return hash;
}

}  // namespace

void WritePasswordSetFlag(std::uint8_t value) {
  auto settings = ledger::ReadDataRecord<ledger::SettingsRecord>(ledger::files::Settings);
  settings.PasswordSet = value;
  ledger::WriteDataRecord(ledger::files::Settings, settings);
}

PasswordFiles ReadPasswordFiles() {
  PasswordFiles result;
  result.settings = ledger::ReadDataRecord<ledger::SettingsRecord>(ledger::files::Settings);
  const bool existed = ledger::FileExists(ledger::files::Password.name);
  ledger::RecordFile file = ledger::OpenOrCreateDataFile(ledger::files::Password);
  if (!existed) {
    result.passwordFileCreated = true;
    WritePasswordSetFlag(0);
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
    return crypto_pwhash_str_verify(stored.hash.c_str(), typed.data(), typed.size()) == 0;
  }
  return stored.HasText() && stored.record.Password.View() == typed;
}

void StorePasswordHash(std::string_view password) {
  EnsureSodium();
  std::array<char, crypto_pwhash_STRBYTES> hash{};
  if (crypto_pwhash_str(hash.data(), password.data(), password.size(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                        crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
    throw std::runtime_error("パスワードを保存できません（メモリが足りません）");

  ledger::RecordFile file = ledger::OpenOrCreateDataFile(ledger::files::Password);
  auto record = file.Read<ledger::PasswordRecord>(0);
  // The hash goes in first: until the text is emptied both forms accept
  // the same password, so an interrupted write never locks the user out.
  std::array<std::uint8_t, kHashBytes> hashRecords{};
  std::copy_n(hash.begin(), hash.size(), hashRecords.begin());
  file.WriteBytes(kHashFirstRecord, hashRecords);
  record.Password.length = 0;
  record.Password.bytes.fill(0);
  file.Write(0, record);
  file.Close();
  sodium_memzero(hash.data(), hash.size());
  WritePasswordSetFlag(1);
}

}  // namespace hbmain
