/*
 * Copies one debit entry into existing expense month files of the current folder and, on request,
 * into the matching card files. ReflectIntoMonthFiles runs the whole path: find the files, ask
 * about them, append through one WriteBatch, commit, then report the files that were left. A file
 * that cannot take the entry is listed and the work goes on, while other I/O errors are thrown
 * before the commit. The rounding functions at the end are independent of this and compute monthly
 * averages.
 */
#include "ledger/debit_copy.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <optional>
#include <system_error>

#include "ledger/errors.h"
#include "ledger/text.h"

namespace ledger {

// The filter compares the month alone, so month 3 finds the March files of every year; without a
// month, all expense files are returned.
std::vector<MonthFileId> FindExpenseMonthFiles(std::optional<std::int32_t> month) {
  std::vector<std::pair<std::string, MonthFileId>> found;
  std::error_code ec;
  std::filesystem::directory_iterator it(".", ec);
  if (ec) throw IoError(".", ec.value(), "フォルダの検索");
  for (const auto& item : it) {
    std::error_code statusError;
    // A folder is no file to offer; a link is offered and refused when written.
    if (!item.is_symlink(statusError) && item.is_directory(statusError)) continue;
    const std::string name = item.path().filename().string();
    const auto id = ParseMonthFileName(name);
    if (!id || id->kind != MonthKind::Expense) continue;
    if (month && id->month != *month) continue;
    found.emplace_back(name, *id);
  }
  // Directory order is unspecified. File names begin with the year and month digits, so sorting by
  // name makes the questions come in date order.
  std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<MonthFileId> ids;
  ids.reserve(found.size());
  for (auto& f : found) ids.push_back(f.second);
  return ids;
}

// Takes the digits from the file name, which keeps the leading zero: a name starting with 202403
// asks about 2024年03月.
std::string ReflectionQuestion(const MonthFileId& file) {
  const std::string name = MonthFileName(file.year, file.month, file.kind);
  return name.substr(0, 4) + "年" + name.substr(4, 2) + "月の家計簿情報に反映してよろしいですか？";
}

// All accepts the current file and the rest without further questions. Cancel stops asking but
// keeps what was already accepted: for files A, B and C, accepting A and cancelling at B returns A
// alone.
std::vector<MonthFileId> ChooseMonthFiles(const std::vector<MonthFileId>& offered,
                                          const std::function<ReflectAnswer(const std::string&)>& ask) {
  std::vector<MonthFileId> chosen;
  bool askEach = true;
  for (const MonthFileId& id : offered) {
    if (askEach) {
      const ReflectAnswer answer = ask(ReflectionQuestion(id));
      if (answer == ReflectAnswer::No) continue;
      if (answer == ReflectAnswer::Cancel) break;
      if (answer == ReflectAnswer::All) askEach = false;
    }
    chosen.push_back(id);
  }
  return chosen;
}

namespace {

std::string LeftMessage(const std::string& fileName, const std::string& reason) {
  return "「" + fileName + "」には反映できませんでした。\n" + reason;
}

// Opens a chosen month file; nothing when it is no file to write into (a
// link, a FIFO, a folder), which is then listed as left.
std::optional<RecordFile> OpenChosen(const std::string& fileName, ReflectResult& result) {
  try {
    return RecordFile::Open(fileName, DayRecord::kSize);
  } catch (const IoError& e) {
    const int err = e.ErrorNumber();
    // These numbers mean the name is the wrong kind of file, which concerns this file only.
    // Anything else is rethrown and ends the whole copy.
    if (err != ELOOP && err != EINVAL && err != EISDIR) throw;
    result.left.push_back({fileName, LeftMessage(fileName, e.what())});
    return std::nullopt;
  }
}

enum class Appended { Took, Left };

// Appends to the day's record under its lock.  A full day, a damaged day and
// a file too short for the day are left (listed); nothing was written then.
Appended AppendToDay(WriteBatch& batch, const RecordFile& file, const DebitEntry& entry, std::string_view cardName,
                     ReflectResult& result) {
  try {
    // A false result from AppendDayEntry comes back through ModifyDay and is reported as a full
    // day; damage arrives as an exception and is reported with its reason.
    if (ModifyDay(batch, file, entry.Day, [&](DayRecord& day) {
          return AppendDayEntry(day, entry.MajorName, entry.MiddleName, entry.MinorName, cardName, entry.Amount);
        }))
      return Appended::Took;
    result.left.push_back({file.FileName(), kDayFullMessage});
  } catch (const DamagedDayError& e) {
    result.left.push_back({file.FileName(), LeftMessage(file.FileName(), e.what())});
  } catch (const IoError& e) {
    if (e.ErrorNumber() != 0) throw;  // only a short read is a damaged file
    result.left.push_back({file.FileName(), LeftMessage(file.FileName(), e.what())});
  }
  return Appended::Left;
}

}  // namespace

// The card file is touched only after the expense file took the entry. The reverse does not hold:
// when the card file is left, the expense change stays in the batch and both outcomes are listed.
void CopyIntoMonthFiles(WriteBatch& batch, const std::vector<MonthFileId>& chosen, const DebitEntry& entry,
                        std::string_view cardName, bool alsoCardFiles, ReflectResult& result) {
  if (entry.Day < 1 || entry.Day > kDaysPerMonthFile) return;
  for (const MonthFileId& id : chosen) {
    const std::string expenseName = MonthFileName(id.year, id.month, MonthKind::Expense);
    std::optional<RecordFile> expense = OpenChosen(expenseName, result);
    if (!expense || AppendToDay(batch, *expense, entry, cardName, result) == Appended::Left) continue;
    result.changed.push_back(expenseName);
    if (!alsoCardFiles) continue;
    const std::string cardFileName = MonthFileName(id.year, id.month, MonthKind::Card);
    // A missing card file is made by its creator, seeded with every card
    // debit of the table, this one included: it takes nothing more.
    if (CreateMonthFile(batch, id.year, id.month, MonthKind::Card)) {
      result.changed.push_back(cardFileName);
      continue;
    }
    // Reached only when the card file already existed, so the entry is not added twice. It is
    // appended with an empty card name, unlike the expense entry.
    std::optional<RecordFile> card = OpenChosen(cardFileName, result);
    if (card && AppendToDay(batch, *card, entry, {}, result) == Appended::Took)
      result.changed.push_back(cardFileName);
  }
}

// The day is checked before any question is asked, and all answers are in before the batch begins.
// The messages follow the commit, so an exception during copying skips both.
ReflectResult ReflectIntoMonthFiles(std::optional<std::int32_t> month, const DebitEntry& entry,
                                    std::string_view cardName, bool alsoCardFiles, const ReflectHooks& hooks) {
  ReflectResult result;
  if (entry.Day < 1 || entry.Day > kDaysPerMonthFile) return result;
  const std::vector<MonthFileId> chosen = ChooseMonthFiles(FindExpenseMonthFiles(month), hooks.ask);
  WriteBatch batch;
  CopyIntoMonthFiles(batch, chosen, entry, cardName, alsoCardFiles, result);
  batch.Commit();
  for (const LeftFile& left : result.left) hooks.tell(left.message);
  return result;
}

// Ties go to the even quotient: 18/12 gives q = 1 with remainder 6, a tie on an odd q, so 2; 30/12
// is a tie on q = 2 and stays 2. The denominator must be positive, since it is compared with a
// doubled absolute remainder.
std::int64_t RoundHalfEven(std::int64_t numerator, std::int64_t denominator) {
  std::int64_t q = numerator / denominator;  // truncated toward zero
  const std::int64_t r = numerator % denominator;
  const std::int64_t twice = (r < 0 ? -r : r) * 2;
  // The sign comes from the numerator because q may be 0: -7/12 truncates to 0, twice the
  // remainder is 14, and the result is -1.
  const std::int64_t away = numerator < 0 ? -1 : 1;
  if (twice > denominator || (twice == denominator && q % 2 != 0)) q += away;
  return q;
}

std::int64_t MonthlyAverage(std::int32_t amount) { return RoundHalfEven(amount, 12); }

// Rounds once, after summing in 64 bits, so the result can differ from the sum of MonthlyAverage
// values: amounts 6 and 6 give 1 here, but 0 each when rounded separately.
std::int64_t MonthlyAverageTotal(const std::vector<std::int32_t>& amounts) {
  std::int64_t sum = 0;
  for (std::int32_t a : amounts) sum += a;
  return RoundHalfEven(sum, 12);
}

// Alignment comes last because the padding depends on the length of the formatted text.
std::string MoneyCellText(std::int64_t amount) { return RightAlignMoney(FormatYenDigits(std::to_string(amount))); }

}  // namespace ledger
