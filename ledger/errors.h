// Errors that end an event handler and are shown in the error box.
// what() is UTF-8 Japanese text, ready to show.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace ledger {

class Error : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A file could not be opened, created, read or written (including a file
// shorter than the record read).  Names the file, the cause in Japanese and
// the system's error number in parentheses.
class IoError : public Error {
 public:
  IoError(std::string fileName, int errorNumber, std::string_view operation);
  // A read that met the end of the file before the whole record.
  static IoError ShortRead(std::string fileName);
  // Something other than a file (a FIFO, a device) in place of a file.
  static IoError NotRegularFile(std::string fileName);

  // The same error with a sentence added to its message.
  IoError WithNote(std::string_view note) const;

  const std::string& FileName() const { return fileName_; }
  int ErrorNumber() const { return errorNumber_; }  // 0 for a short read

 private:
  struct WithMessage {};
  IoError(WithMessage, std::string fileName, int errorNumber, std::string message);
  std::string fileName_;
  int errorNumber_;
};

// A text that is no whole number: "'%s' は整数ではありません".
class ConvertError : public Error {
 public:
  // textUtf8: the refused text as the user sees it.
  explicit ConvertError(std::string_view textUtf8);
};

// A year, month and day that do not form a date.
class DateError : public Error {
 public:
  DateError(int year, int month, int day);
};

// Typed text that code page 932 cannot hold.
class EncodingError : public Error {
 public:
  explicit EncodingError(std::string_view textUtf8);
  // Names the first character that cannot be stored.
  EncodingError(std::string_view textUtf8, std::string_view characterUtf8, char32_t codePoint);
};

}  // namespace ledger
