// Shared fixture of the ledger tests: each test runs in a fresh temporary
// folder that is its current folder, as the programs run in their data folder.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace ledger_test {

using Bytes = std::vector<std::uint8_t>;

class TempFolderTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  const std::string& Folder() const { return folder_; }

 private:
  std::string previous_;
  std::string folder_;
};

// Files of the current folder.
Bytes ReadFile(const std::string& name);
void WriteFile(const std::string& name, const Bytes& bytes);
bool Exists(const std::string& name);
// Names in the current folder, sorted (hidden ones included).
std::vector<std::string> Listing();

// Byte fixtures: a zero-filled buffer with values put at offsets.
Bytes Zeros(std::size_t size);
void Put32(Bytes& bytes, std::size_t offset, std::int32_t value);
// A counted text: the length byte then the text.
void PutText(Bytes& bytes, std::size_t offset, std::string_view text);
void PutRaw(Bytes& bytes, std::size_t offset, const Bytes& raw);

// Deterministic pseudo-random bytes.
Bytes Noise(std::size_t size, std::uint32_t seed);

// Permission bits do not stop root, so tests of refused writes skip then.
bool RunningAsRoot();

// Runs body in a child process as an unprivileged user (nobody) when the
// tests run as root, so permission bits count; the child's exit code, which
// is body's result.  The test sets the modes that user meets.
int RunUnprivileged(int (*body)());

// While it lives, a write that would make a file longer than `bytes` fails
// (EFBIG), as on a full disk; this stops root too.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(std::size_t bytes);
  ~FileSizeLimit();
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  std::uint64_t previous_;
  void (*previousHandler_)(int);
};

}  // namespace ledger_test
