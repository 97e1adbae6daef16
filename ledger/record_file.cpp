#include "ledger/record_file.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <limits>
#include <utility>

#include "ledger/errors.h"

namespace ledger {
namespace {

FaultHook& Hook() {
  static FaultHook hook;
  return hook;
}

// One pwrite, through the test hook.
ssize_t PWrite(int fd, const std::string& fileName, const std::uint8_t* data, std::size_t size, off_t offset) {
  // An allowance below size makes a short write: asked for 100 bytes and allowed 40, this writes
  // 40 and WriteAllAt comes back for the other 60. An allowance of 0 becomes ENOSPC.
  if (const FaultHook& hook = Hook()) {
    const long allowed = hook(FileOperation::Write, fileName, size);
    if (allowed < 0) {
      errno = static_cast<int>(-allowed);
      return -1;
    }
    if (static_cast<unsigned long>(allowed) < size) size = static_cast<std::size_t>(allowed);
    if (size == 0) {
      errno = ENOSPC;
      return -1;
    }
  }
  return ::pwrite(fd, data, size, offset);
}

// Writes all of `in` at offset, continuing short writes; 0 or the errno.
int WriteAllAt(int fd, const std::string& fileName, std::span<const std::uint8_t> in, off_t offset) {
  std::size_t done = 0;
  while (done < in.size()) {
    const ssize_t n = PWrite(fd, fileName, in.data() + done, in.size() - done, offset + static_cast<off_t>(done));
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    // A write that makes no progress is an error, or the loop might never end.
    if (n == 0) return EIO;
    done += static_cast<std::size_t>(n);
  }
  return 0;
}

// Reads up to out.size() bytes at offset; the count read, or -errno.
ssize_t ReadUpTo(int fd, std::span<std::uint8_t> out, off_t offset) {
  std::size_t done = 0;
  while (done < out.size()) {
    const ssize_t n = ::pread(fd, out.data() + done, out.size() - done, offset + static_cast<off_t>(done));
    if (n < 0) {
      if (errno == EINTR) continue;
      return -errno;
    }
    // End of file: the shorter count goes back to the caller. ReadBytes treats it as a short read,
    // while WriteBytes uses it to learn how much of the old record existed.
    if (n == 0) break;
    done += static_cast<std::size_t>(n);
  }
  return static_cast<ssize_t>(done);
}

int SyncFd(int fd, const std::string& fileName) {
  if (const FaultHook& hook = Hook()) {
    const long result = hook(FileOperation::Sync, fileName, 0);
    if (result < 0) return static_cast<int>(-result);
  }
  while (::fdatasync(fd) != 0) {
    if (errno == EINTR) continue;
    // A file system that cannot sync (EINVAL) keeps what the kernel has.
    if (errno == EINVAL) return 0;
    return errno;
  }
  return 0;
}

// 0 when the lock is held (or the file system has no such locks), else errno.
int LockRange(int fd, short type, off_t start, off_t length, bool wait) {
  struct flock fl {};
  fl.l_type = type;
  fl.l_whence = SEEK_SET;
  fl.l_start = start;
  fl.l_len = length;
  // These lock commands require l_pid to be 0; otherwise they fail with EINVAL, which the loop
  // takes for a file system without such locks.
  fl.l_pid = 0;
  while (::fcntl(fd, wait ? F_OFD_SETLKW : F_OFD_SETLK, &fl) != 0) {
    if (errno == EINTR) continue;
    if (errno == EINVAL || errno == ENOSYS || errno == ENOTSUP || errno == EOPNOTSUPP) return 0;
    return errno;
  }
  return 0;
}

constexpr const char* kRecordKept = "\n記録は書き込む前のままです。";
constexpr const char* kRecordLost = "\n記録を書き込む前の状態に戻せませんでした。";

}  // namespace

void SetFaultHook(FaultHook hook) { Hook() = std::move(hook); }

RecordFile::RecordFile(RecordFile&& other) noexcept
    : fileName_(std::move(other.fileName_)),
      recordSize_(other.recordSize_),
      fd_(other.fd_),
      mode_(other.mode_),
      unsynced_(other.unsynced_) {
  // The moved-from object no longer owns the descriptor, so its destructor neither syncs nor
  // closes it.
  other.fd_ = -1;
  other.unsynced_ = false;
}

RecordFile& RecordFile::operator=(RecordFile&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) {
      if (unsynced_) SyncFd(fd_, fileName_);
      ::close(fd_);
    }
    fileName_ = std::move(other.fileName_);
    recordSize_ = other.recordSize_;
    fd_ = other.fd_;
    mode_ = other.mode_;
    unsynced_ = other.unsynced_;
    other.fd_ = -1;
    other.unsynced_ = false;
  }
  return *this;
}

RecordFile::~RecordFile() {
  if (fd_ >= 0) {
    if (unsynced_) SyncFd(fd_, fileName_);
    ::close(fd_);
  }
}

RecordFile RecordFile::Open(const std::string& fileName, std::size_t recordSize, OpenMode mode) {
  const int access = mode == OpenMode::ReadOnly ? O_RDONLY : O_RDWR;
  // O_NONBLOCK: a planted FIFO must not hang the open; it is refused below.
  const int fd = ::open(fileName.c_str(), access | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) throw IoError(fileName, errno, "開く");
  struct stat st;
  int err = 0;
  if (::fstat(fd, &st) != 0)
    err = errno;
  else if (S_ISDIR(st.st_mode))
    err = EISDIR;
  else if (!S_ISREG(st.st_mode)) {
    ::close(fd);
    throw IoError::NotRegularFile(fileName);
  } else {
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) err = errno;
  }
  if (err != 0) {
    ::close(fd);
    throw IoError(fileName, err, "開く");
  }
  return RecordFile(fileName, recordSize, fd, mode);
}

void RecordFile::ReadBytes(std::int64_t k, std::span<std::uint8_t> out) const {
  if (k < 0) throw IoError::ShortRead(fileName_);
  const off_t offset = static_cast<off_t>(k) * static_cast<off_t>(recordSize_);
  const ssize_t n = ReadUpTo(fd_, out, offset);
  if (n < 0) throw IoError(fileName_, static_cast<int>(-n), "読み込み");
  if (static_cast<std::size_t>(n) < out.size()) throw IoError::ShortRead(fileName_);
}

void RecordFile::WriteBytes(std::int64_t k, std::span<const std::uint8_t> in) const {
  if (k < 0) throw IoError(fileName_, EINVAL, "書き込み");
  // Refused before the file is touched; a default-constructed or closed handle has fd_ -1 and gets
  // the same error.
  if (mode_ == OpenMode::ReadOnly || fd_ < 0) throw IoError(fileName_, EACCES, "書き込み");
  const off_t offset = static_cast<off_t>(k) * static_cast<off_t>(recordSize_);
  // What is there now, to put back when the write fails part-way.
  struct stat st;
  if (::fstat(fd_, &st) != 0) throw IoError(fileName_, errno, "書き込み");
  std::vector<std::uint8_t> before(in.size());
  const ssize_t had = ReadUpTo(fd_, before, offset);
  if (had < 0) throw IoError(fileName_, static_cast<int>(-had), "書き込み");
  // Only the bytes that existed are kept. With a 250-byte file and a 100-byte record at offset
  // 200, had is 50; after a failed write those 50 bytes go back and the file is cut to 250.
  before.resize(static_cast<std::size_t>(had));

  const int err = WriteAllAt(fd_, fileName_, in, offset);
  if (err == 0) {
    unsynced_ = true;
    return;
  }
  bool restored = WriteAllAt(fd_, fileName_, before, offset) == 0;
  if (restored && st.st_size < offset + static_cast<off_t>(in.size()))
    restored = ::ftruncate(fd_, st.st_size) == 0;
  // Set after a failure too, because the failed write and the restoring may both have changed the
  // file.
  unsynced_ = true;
  throw IoError(fileName_, err, "書き込み").WithNote(restored ? kRecordKept : kRecordLost);
}

std::vector<std::uint8_t> RecordFile::ReadRange(std::int64_t first, std::int64_t count) const {
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(count) * recordSize_);
  if (!bytes.empty()) ReadBytes(first, bytes);
  return bytes;
}

void RecordFile::Lock(std::int64_t k) const {
  if (k < 0) throw IoError(fileName_, EINVAL, "ロック");
  const int err = LockRange(fd_, F_WRLCK, static_cast<off_t>(k) * static_cast<off_t>(recordSize_),
                            static_cast<off_t>(recordSize_), true);
  // A write lock needs a descriptor open for writing; on a read-only or closed handle fcntl gives
  // EBADF, which is reported as denied access.
  if (err != 0) throw IoError(fileName_, err == EBADF ? EACCES : err, "ロック");
}

void RecordFile::Unlock(std::int64_t k) const {
  if (k < 0 || fd_ < 0) return;
  LockRange(fd_, F_UNLCK, static_cast<off_t>(k) * static_cast<off_t>(recordSize_), static_cast<off_t>(recordSize_),
            false);
}

void RecordFile::Sync() const {
  if (fd_ < 0) return;
  const int err = SyncFd(fd_, fileName_);
  if (err != 0) throw IoError(fileName_, err, "ディスクへの書き込み");
  // Cleared only after success, so a failed sync is tried again on closing.
  unsynced_ = false;
}

void RecordFile::TightenPermissions(unsigned allowed) const {
  struct stat st;
  if (fd_ < 0 || ::fstat(fd_, &st) != 0) return;
  // Nothing to do when no extra bits are set or the file belongs to another user. Mode 0644 with
  // allowed 0600 has 044 extra and becomes 0600.
  if ((st.st_mode & 07777 & ~allowed) == 0 || st.st_uid != ::geteuid()) return;
  // Best effort: read-only media keep what they have.
  (void)::fchmod(fd_, st.st_mode & 07777 & allowed);
}

void RecordFile::Close() {
  if (fd_ >= 0) {
    const int fd = fd_;
    const bool unsynced = unsynced_;
    // The members are reset before the calls that can fail: if this throws, the destructor must
    // not close the same number again.
    fd_ = -1;
    unsynced_ = false;
    const int syncError = unsynced ? SyncFd(fd, fileName_) : 0;
    // A close error is reported ahead of a sync error; EINTR is let pass, as Linux has already
    // released the descriptor by then.
    if (::close(fd) != 0 && errno != EINTR) throw IoError(fileName_, errno, "閉じる");
    if (syncError != 0) throw IoError(fileName_, syncError, "ディスクへの書き込み");
  }
}

// ---- creating files ----

bool FileExists(const std::string& fileName) {
  struct stat st;
  // lstat does not follow links, so a symbolic link with no target still counts as an existing
  // name.
  return ::lstat(fileName.c_str(), &st) == 0;
}

namespace {

// Writes the whole contents through write(); 0 or the errno.  A write that
// takes nothing is an input/output error, never a reason to spin.
int WriteAll(int fd, std::span<const std::uint8_t> contents) {
  std::size_t done = 0;
  while (done < contents.size()) {
    const ssize_t n = ::write(fd, contents.data() + done, contents.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    if (n == 0) return EIO;
    done += static_cast<std::size_t>(n);
  }
  return 0;
}

// Syncs the current folder, so a name made or removed in it lasts; 0 or
// the errno.  A folder that cannot be opened for that keeps what it has.
int SyncFolder(const std::string& fileName) {
  if (const FaultHook& hook = Hook()) {
    const long result = hook(FileOperation::FolderSync, fileName, 0);
    if (result < 0) return static_cast<int>(-result);
  }
  const int fd = ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return 0;
  int err = 0;
  while (::fsync(fd) != 0) {
    if (errno == EINTR) continue;
    if (errno != EINVAL) err = errno;
    break;
  }
  ::close(fd);
  return err;
}

// Removes the temporary name; when it stays, the error says so, for a
// leftover name is a second link to the file or a stray copy.
void RemoveTemporary(const std::string& tempName, const std::string& fileName) {
  for (int attempt = 0; attempt < 3; ++attempt) {
    // A name already gone is as good as removed; only EINTR and EBUSY are tried again, three
    // attempts in all.
    if (::unlink(tempName.c_str()) == 0 || errno == ENOENT) return;
    if (errno != EINTR && errno != EBUSY) break;
  }
  throw IoError(fileName, errno, "作成").WithNote("\n一時ファイル「" + tempName + "」を削除できませんでした。");
}

// The failure of a create, after the temporary name is cleaned up.
[[noreturn]] void FailCreate(const std::string& tempName, const std::string& fileName, int err) {
  const IoError error(fileName, err, "作成");
  if (::unlink(tempName.c_str()) != 0 && errno != ENOENT)
    throw error.WithNote("\n一時ファイル「" + tempName + "」を削除できませんでした。");
  throw error;
}

// Makes fileName with the contents unless it exists (false).  When the file
// is in place but the folder could not be synced, folderError holds the errno.
bool PlaceNewFile(const std::string& fileName, std::span<const std::uint8_t> contents, unsigned permissions,
                  int& folderError) {
  folderError = 0;
  // A fresh hidden name beside the target, created exclusively.
  static std::atomic<unsigned> counter{0};
  std::string tempName;
  int fd = -1;
  for (int attempt = 0; fd < 0; ++attempt) {
    tempName = "." + fileName + "." + std::to_string(::getpid()) + "." + std::to_string(counter++) + ".tmp";
    fd = ::open(tempName.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW,
                static_cast<mode_t>(permissions & 0777));
    if (fd < 0 && (errno != EEXIST || attempt > 100)) throw IoError(fileName, errno, "作成");
  }
  int err = 0;
  if (const FaultHook& hook = Hook()) {
    const long result = hook(FileOperation::Create, fileName, contents.size());
    if (result < 0) err = static_cast<int>(-result);
  }
  if (err == 0) err = WriteAll(fd, contents);
  if (err == 0) {
    while (::fsync(fd) != 0) {
      if (errno == EINTR) continue;
      if (errno != EINVAL) err = errno;
      break;
    }
  }
  if (err != 0) {
    ::close(fd);
    FailCreate(tempName, fileName, err);
  }
  // close() releases the descriptor even when it fails: never close it twice.
  if (::close(fd) != 0) FailCreate(tempName, fileName, errno);
  // Moved into place without replacing anything, so no second name of the
  // live file is left behind and a file made meanwhile wins.
  if (::renameat2(AT_FDCWD, tempName.c_str(), AT_FDCWD, fileName.c_str(), RENAME_NOREPLACE) == 0) {
    folderError = SyncFolder(fileName);
    return true;
  }
  err = errno;
  if (err == EEXIST) {
    RemoveTemporary(tempName, fileName);
    return false;
  }
  if (err == EINVAL || err == ENOSYS || err == ENOTSUP || err == EOPNOTSUPP) {
    // No such rename here: link() never replaces an existing name either.
    if (::link(tempName.c_str(), fileName.c_str()) == 0) {
      RemoveTemporary(tempName, fileName);
      folderError = SyncFolder(fileName);
      return true;
    }
    err = errno;
    if (err == EEXIST) {
      RemoveTemporary(tempName, fileName);
      return false;
    }
    if (err == EPERM || err == ENOTSUP || err == EOPNOTSUPP || err == EXDEV) {
      // File systems without hard links: rename, after checking the name is free.
      if (!FileExists(fileName) && ::rename(tempName.c_str(), fileName.c_str()) == 0) {
        folderError = SyncFolder(fileName);
        return true;
      }
    }
  }
  if (FileExists(fileName)) {
    RemoveTemporary(tempName, fileName);
    return false;
  }
  FailCreate(tempName, fileName, err);
}

constexpr const char* kFolderNotSynced = "\nファイルは作成しましたが、フォルダの内容をディスクに書き込めませんでした。";
constexpr const char* kBatchUndone = "\nこの操作で先に書き込んだ記録も元に戻しました。";
constexpr const char* kBatchNotUndone = "\nこの操作で先に書き込んだ記録を元に戻せませんでした。";

}  // namespace

bool CreateFileAtomically(const std::string& fileName, std::span<const std::uint8_t> contents,
                          unsigned permissions) {
  int folderError = 0;
  if (!PlaceNewFile(fileName, contents, permissions, folderError)) return false;
  if (folderError != 0) throw IoError(fileName, folderError, "ディスクへの書き込み").WithNote(kFolderNotSynced);
  return true;
}

// ---- a handler's writes ----

WriteBatch::~WriteBatch() {
  if (!writes_.empty()) Undo();
}

IoError WriteBatch::UndoAfter(const IoError& error) {
  if (writes_.empty()) return error;
  const bool undone = Undo();
  return error.WithNote(undone ? kBatchUndone : kBatchNotUndone);
}

bool WriteBatch::ModifyBytes(const RecordFile& file, std::int64_t k,
                             const std::function<bool(std::span<std::uint8_t>)>& change) {
  file.Lock(k);
  struct Unlocker {
    const RecordFile& file;
    std::int64_t k;
    ~Unlocker() { file.Unlock(k); }
  } unlocker{file, k};
  // A file removed since it was opened (a failed batch took back the file it
  // made) takes no more writes: they would be lost with it.
  struct stat st;
  if (::fstat(file.fd_, &st) == 0 && st.st_nlink == 0) throw IoError(file.FileName(), ENOENT, "書き込み");
  Written w;
  w.fileName = file.FileName();
  w.offset = k * static_cast<std::int64_t>(file.RecordSize());
  w.before.resize(file.RecordSize());
  file.ReadBytes(k, w.before);
  w.after = w.before;
  if (!change(w.after)) return false;
  if (w.after == w.before) return true;
  // The batch syncs what it wrote (Commit) or puts it back: the file need
  // not sync it again when it closes.
  const bool unsynced = file.unsynced_;
  try {
    file.WriteBytes(k, w.after);
    file.unsynced_ = unsynced;
  } catch (const IoError& e) {
    // Let go of the record first: undoing may take back a file this batch
    // made, which waits for every lock on it.
    file.Unlock(k);
    throw UndoAfter(e);
  }
  w.fd = ::fcntl(file.fd_, F_DUPFD_CLOEXEC, 0);
  if (w.fd < 0) {
    // Without a handle to undo through, undo now rather than leave it half done.
    const int err = errno;
    const bool putBack = WriteAllAt(file.fd_, w.fileName, w.before, static_cast<off_t>(w.offset)) == 0 &&
                         SyncFd(file.fd_, w.fileName) == 0;
    file.Unlock(k);
    throw UndoAfter(IoError(w.fileName, err, "書き込み").WithNote(putBack ? kRecordKept : kRecordLost));
  }
  writes_.push_back(std::move(w));
  return true;
}

bool WriteBatch::CreateFile(const std::string& fileName, std::span<const std::uint8_t> contents,
                            unsigned permissions) {
  int folderError = 0;
  bool made = false;
  try {
    made = PlaceNewFile(fileName, contents, permissions, folderError);
  } catch (const IoError& e) {
    throw UndoAfter(e);
  }
  if (!made) return false;
  Written w;
  w.created = true;
  w.fileName = fileName;
  w.after.assign(contents.begin(), contents.end());
  w.fd = ::open(fileName.c_str(), O_RDWR | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (w.fd < 0) {
    // Made but not to be reached again: it holds only what its creator wrote.
    throw UndoAfter(IoError(fileName, errno, "作成"));
  }
  writes_.push_back(std::move(w));
  if (folderError != 0) throw UndoAfter(IoError(fileName, folderError, "ディスクへの書き込み"));
  return true;
}

void WriteBatch::Commit() {
  // Each open file description once; a sync covers the whole file.  A file
  // the batch made was synced, folder included, when it was made.
  std::vector<std::pair<dev_t, ino_t>> synced;
  for (const Written& w : writes_) {
    if (w.created) continue;
    struct stat st;
    if (::fstat(w.fd, &st) == 0) {
      const std::pair<dev_t, ino_t> id{st.st_dev, st.st_ino};
      if (std::find(synced.begin(), synced.end(), id) != synced.end()) continue;
      synced.push_back(id);
    }
    const int err = SyncFd(w.fd, w.fileName);
    if (err != 0) {
      const bool undone = Undo();
      throw IoError(w.fileName, err, "ディスクへの書き込み")
          .WithNote(undone ? "\nこの操作で書き込んだ記録は元に戻しました。"
                           : "\nこの操作で書き込んだ記録を元に戻せませんでした。");
    }
  }
  for (Written& w : writes_) ::close(w.fd);
  writes_.clear();
}

namespace {

// Takes back a file the batch made: only while it still holds exactly what
// was made and the name is still that file; the whole file is locked
// meanwhile, so a writer waiting for a record finds it removed.
bool RemoveCreated(int fd, const std::string& fileName, const std::vector<std::uint8_t>& contents) {
  if (LockRange(fd, F_WRLCK, 0, 0, true) != 0) return false;
  bool removed = false;
  struct stat mine, named;
  std::vector<std::uint8_t> now(contents.size() + 1);
  const ssize_t n = ReadUpTo(fd, now, 0);
  if (n == static_cast<ssize_t>(contents.size()) && std::equal(contents.begin(), contents.end(), now.begin()) &&
      ::fstat(fd, &mine) == 0 && ::lstat(fileName.c_str(), &named) == 0 && mine.st_dev == named.st_dev &&
      mine.st_ino == named.st_ino && ::unlink(fileName.c_str()) == 0)
    removed = SyncFolder(fileName) == 0;
  LockRange(fd, F_UNLCK, 0, 0, false);
  return removed;
}

}  // namespace

bool WriteBatch::Undo() {
  bool all = true;
  for (auto it = writes_.rbegin(); it != writes_.rend(); ++it) {
    Written& w = *it;
    if (w.created) {
      if (!RemoveCreated(w.fd, w.fileName, w.after)) all = false;
      ::close(w.fd);
      continue;
    }
    const off_t offset = static_cast<off_t>(w.offset);
    const off_t length = static_cast<off_t>(w.after.size());
    if (LockRange(w.fd, F_WRLCK, offset, length, true) != 0) {
      all = false;
    } else {
      std::vector<std::uint8_t> now(w.after.size());
      const ssize_t n = ReadUpTo(w.fd, now, offset);
      // Someone else's change since then stays; ours cannot be taken out of it.
      if (n != static_cast<ssize_t>(now.size()) || now != w.after)
        all = false;
      else if (WriteAllAt(w.fd, w.fileName, w.before, offset) != 0)
        all = false;
      else if (SyncFd(w.fd, w.fileName) != 0)
        all = false;  // put back in memory only: not to be reported as done
      LockRange(w.fd, F_UNLCK, offset, length, false);
    }
    ::close(w.fd);
  }
  writes_.clear();
  return all;
}

RecordFile OpenOrCreate(const std::string& fileName, std::size_t recordSize,
                        std::span<const std::uint8_t> defaults, OpenMode mode, unsigned permissions) {
  try {
    return RecordFile::Open(fileName, recordSize, mode);
  } catch (const IoError& e) {
    if (e.ErrorNumber() != ENOENT) throw;
  }
  // False is no failure: another program made the file first, and the open below takes that one
  // instead of the defaults.
  CreateFileAtomically(fileName, defaults, permissions);
  return RecordFile::Open(fileName, recordSize, mode);
}

}  // namespace ledger
