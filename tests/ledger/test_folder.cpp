/*
 * Gives a test its own temporary working folder, plus helpers that build, read and list files
 * there. SetUp moves the process into the new folder and TearDown moves it back before deleting,
 * so the helpers can take bare file names. The byte helpers fill a buffer at given offsets, which
 * WriteFile can then put on disk. RunUnprivileged and FileSizeLimit instead change the conditions
 * a test runs under: one by forking a child that gives up root, the other by a process-wide limit
 * that its destructor restores.
 */
#include "test_folder.h"

#include <grp.h>
#include <sys/resource.h>
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>

namespace ledger_test {

void TempFolderTest::SetUp() {
  previous_ = std::filesystem::current_path().string();
  std::string pattern = (std::filesystem::temp_directory_path() / "ledger_test.XXXXXX").string();
  // mkdtemp replaces the X's in place, so pattern holds the real folder name afterwards.
  ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
  folder_ = pattern;
  ASSERT_EQ(::chdir(folder_.c_str()), 0);
}

void TempFolderTest::TearDown() {
  ASSERT_EQ(::chdir(previous_.c_str()), 0);
  // A test may have taken the write permission away.
  ::chmod(folder_.c_str(), 0700);
  std::error_code ignored;
  std::filesystem::remove_all(folder_, ignored);
}

Bytes ReadFile(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteFile(const std::string& name, const Bytes& bytes) {
  std::ofstream out(name, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

bool Exists(const std::string& name) {
  struct stat st;
  // lstat looks at the link itself, so a symbolic link with no target still counts as existing.
  return ::lstat(name.c_str(), &st) == 0;
}

std::vector<std::string> Listing() {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator("."))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

Bytes Zeros(std::size_t size) { return Bytes(size, 0); }

void Put32(Bytes& bytes, std::size_t offset, std::int32_t value) {
  const auto u = static_cast<std::uint32_t>(value);
  // Lowest byte first on any host: 0x01020304 is stored as 04 03 02 01. at() throws if the value
  // would run past the end.
  for (std::size_t i = 0; i < 4; ++i) bytes.at(offset + i) = static_cast<std::uint8_t>(u >> (8 * i));
}

void PutText(Bytes& bytes, std::size_t offset, std::string_view text) {
  bytes.at(offset) = static_cast<std::uint8_t>(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) bytes.at(offset + 1 + i) = static_cast<std::uint8_t>(text[i]);
}

void PutRaw(Bytes& bytes, std::size_t offset, const Bytes& raw) {
  for (std::size_t i = 0; i < raw.size(); ++i) bytes.at(offset + i) = raw[i];
}

Bytes Noise(std::size_t size, std::uint32_t seed) {
  std::mt19937 random(seed);
  Bytes bytes(size);
  for (auto& b : bytes) b = static_cast<std::uint8_t>(random());
  return bytes;
}

void RunUnprivileged(const std::function<void()>& body) {
  if (::geteuid() != 0) {
    body();
    return;
  }
  // The unprivileged user of the usual systems; it needs no entry in /etc/passwd.
  constexpr uid_t kNobody = 65534;
  constexpr gid_t kNogroup = 65534;
  // Output still buffered at the fork would be printed by both processes.
  std::fflush(nullptr);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The first three calls need root, so setuid has to come after them.
    const bool switched = ::chown(".", kNobody, kNogroup) == 0 && ::setgroups(0, nullptr) == 0 &&
                          ::setgid(kNogroup) == 0 && ::setuid(kNobody) == 0 && ::geteuid() == kNobody;
    if (!switched) {
      std::fprintf(stderr, "could not become an unprivileged user\n");
      std::_Exit(2);
    }
    body();
    std::fflush(nullptr);
    // Returning instead would let the child run the remaining tests as well. Failures recorded by
    // body travel to the parent as exit code 1.
    std::_Exit(::testing::Test::HasFailure() ? 1 : 0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ::chown(".", 0, 0);
  ASSERT_TRUE(WIFEXITED(status)) << "the unprivileged part ended by a signal";
  EXPECT_EQ(WEXITSTATUS(status), 0) << "the unprivileged part failed (its messages are above)";
}

FileSizeLimit::FileSizeLimit(std::size_t bytes) {
  // Without this the kernel ends the process with SIGXFSZ.
  previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
  struct rlimit limit;
  ::getrlimit(RLIMIT_FSIZE, &limit);
  previous_ = limit.rlim_cur;
  // Only the soft limit changes; a lowered hard limit could not be raised again without privilege.
  limit.rlim_cur = bytes;
  ::setrlimit(RLIMIT_FSIZE, &limit);
}

FileSizeLimit::~FileSizeLimit() {
  struct rlimit limit;
  ::getrlimit(RLIMIT_FSIZE, &limit);
  limit.rlim_cur = static_cast<rlim_t>(previous_);
  ::setrlimit(RLIMIT_FSIZE, &limit);
  std::signal(SIGXFSZ, previousHandler_);
}

}  // namespace ledger_test
