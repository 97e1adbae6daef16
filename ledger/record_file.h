// A file of fixed-size records in the current folder, read and written whole
// at their index with positioned reads and writes, so every handle sees the
// last write at once.  Failures raise IoError naming the file.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "ledger/records.h"

namespace ledger {

class RecordFile {
 public:
  RecordFile() = default;
  RecordFile(RecordFile&& other) noexcept;
  RecordFile& operator=(RecordFile&& other) noexcept;
  RecordFile(const RecordFile&) = delete;
  RecordFile& operator=(const RecordFile&) = delete;
  ~RecordFile();

  // Opens an existing file for reading and writing; IoError when it cannot
  // (a missing file included).
  static RecordFile Open(const std::string& fileName, std::size_t recordSize);

  const std::string& FileName() const { return fileName_; }
  std::size_t RecordSize() const { return recordSize_; }
  bool IsOpen() const { return fd_ >= 0; }

  // Whole records at index k; a file too short for the record is an IoError.
  void ReadBytes(std::int64_t k, std::span<std::uint8_t> out) const;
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

  void Close();

 private:
  RecordFile(std::string fileName, std::size_t recordSize, int fd)
      : fileName_(std::move(fileName)), recordSize_(recordSize), fd_(fd) {}
  std::string fileName_;
  std::size_t recordSize_ = 0;
  int fd_ = -1;
};

// Whether a file of that name exists in the current folder (any kind).
bool FileExists(const std::string& fileName);

// Creates fileName with the given contents only when it does not exist: the
// bytes go to a temporary file in the same folder that is then linked into
// place, so a failure never leaves a half-written file and an existing file
// is never replaced.  Returns false when the file already existed.
bool CreateFileAtomically(const std::string& fileName, std::span<const std::uint8_t> contents);

// Opens fileName; when it does not exist, creates it with `defaults` first.
// Any other failure to open is an IoError and leaves the file as it was.
RecordFile OpenOrCreate(const std::string& fileName, std::size_t recordSize,
                        std::span<const std::uint8_t> defaults);

}  // namespace ledger
