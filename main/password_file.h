// The start-up password in "MyHbId.Dat".  Record 0 keeps its fixed
// layout; a password set here is kept only as a salted Argon2id hash
// (libsodium crypto_pwhash_str) in the three records after it, with the text
// field of record 0 empty.  A file whose record 0 holds the text form (as
// older data folders have it) is still accepted.
#pragma once

#include <string>
#include <string_view>

#include "ledger/records.h"

namespace hbmain {

struct StoredPassword {
  ledger::PasswordRecord record;
  std::string hash;  // the crypto_pwhash_str text, empty when none is stored

  bool HasHash() const { return !hash.empty(); }
  bool HasText() const { return !record.Password.Empty(); }
  bool IsSet() const { return HasHash() || HasText(); }
};

struct PasswordFiles {
  ledger::SettingsRecord settings;  // "Kconst.Dat" as it stands after the read
  StoredPassword password;
  bool passwordFileCreated = false;
};

// Reads "Kconst.Dat" (created with its default when missing) and
// "MyHbId.Dat".  A missing password file is created with no password and
// PasswordSet is cleared in "Kconst.Dat".
PasswordFiles ReadPasswordFiles();

// Whether the code page 932 bytes typed are the password: the hash when one
// is stored, else the text form (case and width count).
bool VerifyPassword(const StoredPassword& stored, std::string_view typed);

// Stores the salted hash of the password bytes, empties (and zeroes) the
// text field, carries the reserved fields over, and sets PasswordSet in
// "Kconst.Dat" (read again just before it is written).
void StorePasswordHash(std::string_view password);

// Sets or clears PasswordSet, keeping every other byte of "Kconst.Dat".
void WritePasswordSetFlag(std::uint8_t value);

// Records 1 .. 3 of the file hold the hash text, zero-padded.
inline constexpr int kHashFirstRecord = 1;
inline constexpr int kHashRecords = 3;

}  // namespace hbmain
