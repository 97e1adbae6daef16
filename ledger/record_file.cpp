#include "ledger/record_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>

#include "ledger/errors.h"

namespace ledger {

RecordFile::RecordFile(RecordFile&& other) noexcept
    : fileName_(std::move(other.fileName_)), recordSize_(other.recordSize_), fd_(other.fd_) {
  other.fd_ = -1;
}

RecordFile& RecordFile::operator=(RecordFile&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) ::close(fd_);
    fileName_ = std::move(other.fileName_);
    recordSize_ = other.recordSize_;
    fd_ = other.fd_;
    other.fd_ = -1;
  }
  return *this;
}

RecordFile::~RecordFile() {
  if (fd_ >= 0) ::close(fd_);
}

RecordFile RecordFile::Open(const std::string& fileName, std::size_t recordSize) {
  const int fd = ::open(fileName.c_str(), O_RDWR | O_CLOEXEC);
  if (fd < 0) throw IoError(fileName, errno, "開く");
  struct stat st;
  int err = 0;
  if (::fstat(fd, &st) != 0)
    err = errno;
  else if (S_ISDIR(st.st_mode))
    err = EISDIR;
  else if (!S_ISREG(st.st_mode))
    err = EINVAL;
  if (err != 0) {
    ::close(fd);
    throw IoError(fileName, err, "開く");
  }
  return RecordFile(fileName, recordSize, fd);
}

void RecordFile::ReadBytes(std::int64_t k, std::span<std::uint8_t> out) const {
  if (k < 0) throw IoError::ShortRead(fileName_);
  const off_t offset = static_cast<off_t>(k) * static_cast<off_t>(recordSize_);
  std::size_t done = 0;
  while (done < out.size()) {
    const ssize_t n = ::pread(fd_, out.data() + done, out.size() - done, offset + static_cast<off_t>(done));
    if (n < 0) {
      if (errno == EINTR) continue;
      throw IoError(fileName_, errno, "読み込み");
    }
    if (n == 0) throw IoError::ShortRead(fileName_);
    done += static_cast<std::size_t>(n);
  }
}

void RecordFile::WriteBytes(std::int64_t k, std::span<const std::uint8_t> in) const {
  if (k < 0) throw IoError(fileName_, EINVAL, "書き込み");
  const off_t offset = static_cast<off_t>(k) * static_cast<off_t>(recordSize_);
  std::size_t done = 0;
  while (done < in.size()) {
    const ssize_t n = ::pwrite(fd_, in.data() + done, in.size() - done, offset + static_cast<off_t>(done));
    if (n < 0) {
      if (errno == EINTR) continue;
      throw IoError(fileName_, errno, "書き込み");
    }
    done += static_cast<std::size_t>(n);
  }
}

std::vector<std::uint8_t> RecordFile::ReadRange(std::int64_t first, std::int64_t count) const {
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(count) * recordSize_);
  if (!bytes.empty()) ReadBytes(first, bytes);
  return bytes;
}

void RecordFile::Close() {
  if (fd_ >= 0) {
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0 && errno != EINTR) throw IoError(fileName_, errno, "閉じる");
  }
}

bool FileExists(const std::string& fileName) {
  struct stat st;
  return ::lstat(fileName.c_str(), &st) == 0;
}

namespace {

void WriteAll(int fd, std::span<const std::uint8_t> contents, const std::string& fileName) {
  std::size_t done = 0;
  while (done < contents.size()) {
    const ssize_t n = ::write(fd, contents.data() + done, contents.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      throw IoError(fileName, errno, "作成");
    }
    done += static_cast<std::size_t>(n);
  }
}

}  // namespace

bool CreateFileAtomically(const std::string& fileName, std::span<const std::uint8_t> contents) {
  // A fresh hidden name beside the target, created exclusively with the usual
  // mode (the umask applies).
  static std::atomic<unsigned> counter{0};
  std::string tempName;
  int fd = -1;
  for (int attempt = 0; fd < 0; ++attempt) {
    tempName = "." + fileName + "." + std::to_string(::getpid()) + "." + std::to_string(counter++) + ".tmp";
    fd = ::open(tempName.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0 && (errno != EEXIST || attempt > 100)) throw IoError(fileName, errno, "作成");
  }
  try {
    WriteAll(fd, contents, fileName);
    if (::fsync(fd) != 0) throw IoError(fileName, errno, "作成");
  } catch (...) {
    ::close(fd);
    ::unlink(tempName.c_str());
    throw;
  }
  // close() releases the descriptor even when it fails: never close it twice.
  if (::close(fd) != 0) {
    const int err = errno;
    ::unlink(tempName.c_str());
    throw IoError(fileName, err, "作成");
  }
  // link() never replaces an existing name, so a file made meanwhile wins.
  if (::link(tempName.c_str(), fileName.c_str()) != 0) {
    const int err = errno;
    if (err == EEXIST) {
      ::unlink(tempName.c_str());
      return false;
    }
    if (err == EPERM || err == ENOTSUP || err == EOPNOTSUPP || err == EXDEV) {
      // File systems without hard links: rename, after checking the name is free.
      if (!FileExists(fileName) && ::rename(tempName.c_str(), fileName.c_str()) == 0) return true;
    }
    ::unlink(tempName.c_str());
    if (err == EEXIST || FileExists(fileName)) return false;
    throw IoError(fileName, err, "作成");
  }
  ::unlink(tempName.c_str());
  return true;
}

RecordFile OpenOrCreate(const std::string& fileName, std::size_t recordSize,
                        std::span<const std::uint8_t> defaults) {
  try {
    return RecordFile::Open(fileName, recordSize);
  } catch (const IoError& e) {
    if (e.ErrorNumber() != ENOENT) throw;
  }
  CreateFileAtomically(fileName, defaults);
  return RecordFile::Open(fileName, recordSize);
}

}  // namespace ledger
