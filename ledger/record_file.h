// A file of fixed-size records in the current folder, read and written whole
// at their index with positioned reads and writes, so every handle sees the
// last write at once.  Failures raise IoError naming the file.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "ledger/errors.h"
#include "ledger/records.h"

namespace ledger {

// A handler that only reads opens read-only, so a read-only folder can be
// browsed; writing through such a handle is an access error.
enum class OpenMode { ReadOnly, ReadWrite };

class RecordFile {
 public:
  RecordFile() = default;
  RecordFile(RecordFile&& other) noexcept;
  RecordFile& operator=(RecordFile&& other) noexcept;
  RecordFile(const RecordFile&) = delete;
  RecordFile& operator=(const RecordFile&) = delete;
  // Syncs what was written (errors unreported here: Close() reports them).
  ~RecordFile();

  // Opens an existing file; IoError when it cannot (a missing file included).
  // A symbolic link in place of the file is refused (ELOOP), nothing is read
  // or written through it; the folder itself may be a link.
  static RecordFile Open(const std::string& fileName, std::size_t recordSize,
                         OpenMode mode = OpenMode::ReadWrite);

  const std::string& FileName() const { return fileName_; }
  std::size_t RecordSize() const { return recordSize_; }
  bool IsOpen() const { return fd_ >= 0; }
  OpenMode Mode() const { return mode_; }

  // Whole records at index k; a file too short for the record is an IoError.
  void ReadBytes(std::int64_t k, std::span<std::uint8_t> out) const;
  // Short writes are continued; when the write fails the bytes that were
  // there go back (a file it lengthened is cut back) and the IoError says
  // whether the record is as it was.
  void WriteBytes(std::int64_t k, std::span<const std::uint8_t> in) const;
  // Reads records first .. first + count - 1 in one go.
  std::vector<std::uint8_t> ReadRange(std::int64_t first, std::int64_t count) const;

  template <class R>
  R Read(std::int64_t k) const {
    std::array<std::uint8_t, R::kSize> bytes;
    ReadBytes(k, bytes);
    return DecodeRecord<R>(bytes);
  }
  template <class R>
  void Write(std::int64_t k, const R& record) const {
    const auto bytes = EncodeRecord(record);
    WriteBytes(k, bytes);
  }

  // Waits for an advisory write lock on record k's bytes, shared by both
  // programs (open-file-description locks).  Held until Unlock(k) or until
  // the file is closed: close before any dialog.
  void Lock(std::int64_t k) const;
  void Unlock(std::int64_t k) const;

  // Forces what was written to the disk (fdatasync); IoError when it cannot.
  void Sync() const;

  // Takes away mode bits outside `allowed` (a file left too open); best
  // effort, for read-only media keep what they have.
  void TightenPermissions(unsigned allowed) const;

  // Syncs what was written, then closes.
  void Close();

 private:
  friend class WriteBatch;
  RecordFile(std::string fileName, std::size_t recordSize, int fd, OpenMode mode)
      : fileName_(std::move(fileName)), recordSize_(recordSize), fd_(fd), mode_(mode) {}
  std::string fileName_;
  std::size_t recordSize_ = 0;
  int fd_ = -1;
  OpenMode mode_ = OpenMode::ReadWrite;
  mutable bool unsynced_ = false;
};

// Whether a file of that name exists in the current folder (any kind).
bool FileExists(const std::string& fileName);

// Creates fileName with the given contents only when it does not exist: the
// bytes go to a temporary file in the same folder that is then moved into
// place without replacing anything, so a failure never leaves a half-written
// file and an existing file is never replaced.  `permissions` are the mode
// bits of the new file (the umask applies).  Returns false when the file
// already existed.  A temporary name that cannot be removed is reported.
bool CreateFileAtomically(const std::string& fileName, std::span<const std::uint8_t> contents,
                          unsigned permissions = 0666);

// Opens fileName; when it does not exist, creates it with `defaults` first.
// Any other failure to open is an IoError and leaves the file as it was.
RecordFile OpenOrCreate(const std::string& fileName, std::size_t recordSize,
                        std::span<const std::uint8_t> defaults, OpenMode mode = OpenMode::ReadWrite,
                        unsigned permissions = 0666);

// Tests inject faults into the file layer: the hook is asked before every
// write and sync of a record file, before a new file's contents are written
// (Create, size = the contents) and before the folder is synced after a file
// was made or taken back (FolderSync).  For a write it returns how many
// bytes may go (fewer than asked is a short write) or -errno to fail; for
// the others 0 (or any count) to go on, -errno to fail.  An empty hook
// removes it.
enum class FileOperation { Write, Sync, Create, FolderSync };
using FaultHook = std::function<long(FileOperation operation, const std::string& fileName, std::size_t size)>;
void SetFaultHook(FaultHook hook);

// The record writes of one handler.  Each record is changed under its lock
// (read, change, write back); when a later write fails the earlier ones are
// undone, so a retry never doubles an entry.  Commit() syncs every file
// written before the handler reports success; a batch destroyed without
// Commit() undoes its writes.  An undo puts a record back only while it
// still holds what this batch wrote, so it never drops another writer's work.
// Files the batch makes belong to it too: undone, it removes them again
// (while they hold just what was made), so a failed press leaves no file.
class WriteBatch {
 public:
  WriteBatch() = default;
  WriteBatch(const WriteBatch&) = delete;
  WriteBatch& operator=(const WriteBatch&) = delete;
  ~WriteBatch();

  // Locks record k, reads it and lets change() edit the bytes; writes them
  // back when it returns true.  False when change() declined.  The lock is
  // held only from the read to the write.
  bool ModifyBytes(const RecordFile& file, std::int64_t k,
                   const std::function<bool(std::span<std::uint8_t>)>& change);

  // The same on a decoded record: change(R&) returns whether to write.
  template <class R, class F>
  bool Modify(const RecordFile& file, std::int64_t k, F&& change) {
    return ModifyBytes(file, k, [&](std::span<std::uint8_t> bytes) {
      if (bytes.size() != R::kSize) return false;
      R record = DecodeRecord<R>(std::span<const std::uint8_t, R::kSize>(bytes.data(), R::kSize));
      if (!change(record)) return false;
      const auto encoded = EncodeRecord(record);
      std::copy(encoded.begin(), encoded.end(), bytes.begin());
      return true;
    });
  }

  // Makes fileName with the contents, as CreateFileAtomically does, when it
  // does not exist (false when it did: nothing is made then); undoing the
  // batch removes it again.
  bool CreateFile(const std::string& fileName, std::span<const std::uint8_t> contents,
                  unsigned permissions = 0666);

  // Syncs each file written; when a sync fails everything is undone and the
  // IoError says so.  After Commit() nothing is undone.
  void Commit();
  // Puts back the records written so far, latest first; false when one of
  // them could not be put back.
  bool Undo();

  std::size_t Size() const { return writes_.size(); }

 private:
  // Undoes what was written and adds to the error whether that worked.
  IoError UndoAfter(const IoError& error);

  struct Written {
    bool created = false;  // a file this batch made (after: its contents)
    int fd = -1;           // a duplicate of the file's descriptor
    std::string fileName;
    std::int64_t offset = 0;
    std::vector<std::uint8_t> before, after;
  };
  std::vector<Written> writes_;
};

// One record changed under its lock and synced: a batch of one.
template <class R, class F>
bool ModifyRecord(const RecordFile& file, std::int64_t k, F&& change) {
  WriteBatch batch;
  const bool changed = batch.Modify<R>(file, k, std::forward<F>(change));
  batch.Commit();
  return changed;
}

}  // namespace ledger
