// Copying a newly added debit into the expense month files that already
// exist; a card debit also goes to the card month file of each month that
// took it.  The files are chosen first (the user is asked per file, with no
// lock held), then the table and every chosen file are written in one
// batch.  No Qt: questions and messages go through callbacks or come back
// as texts.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ledger/month_files.h"
#include "ledger/record_file.h"

namespace ledger {

// One debit as the month files take it; names are code page 932 bytes.
struct DebitEntry {
  std::int32_t Day = 0;
  std::string MajorName, MiddleName, MinorName;
  std::int32_t Amount = 0;
};

enum class ReflectAnswer { Yes, No, Cancel, All };

struct ReflectHooks {
  // The per-file question (UTF-8); its answer.
  std::function<ReflectAnswer(const std::string& question)> ask;
  // A plain message (UTF-8): a file left as it was, and why.
  std::function<void(const std::string& message)> tell;
};

// The message for a day that already holds 30 entries.
inline constexpr const char* kDayFullMessage = "項目数が３０件を越えますので、本日分に登録できません！";

// The expense month files of the current folder, sorted by name: entries
// whose name is exactly a month file name (so no stray "x.HbP" is ever
// offered), folders left out; with `month`, only the files of that month in
// every year.  A link or other non-file of such a name is offered too: it is
// refused when written, with a message saying why.
std::vector<MonthFileId> FindExpenseMonthFiles(std::optional<std::int32_t> month = std::nullopt);

// "1997年 4月の家計簿情報に反映してよろしいですか？" for "1997 4.HbP".
std::string ReflectionQuestion(const MonthFileId& file);

// Asks about each offered file in order: No leaves it, Cancel stops asking
// (the files chosen so far stay chosen), All takes it and the rest unasked.
std::vector<MonthFileId> ChooseMonthFiles(const std::vector<MonthFileId>& offered,
                                          const std::function<ReflectAnswer(const std::string&)>& ask);

// The files chosen for a press, from those offered (called with no lock held).
using ChooseFiles = std::function<std::vector<MonthFileId>(const std::vector<MonthFileId>& offered)>;

// A chosen file the entry did not go into, and the message that says so
// (the file's name and the reason; a full day has the message of its own).
struct LeftFile {
  std::string fileName;
  std::string message;
};

struct ReflectResult {
  std::vector<std::string> changed;  // files that took the entry, in order
  std::vector<LeftFile> left;        // chosen files left as they were, in order
};

// Writes the entry into each chosen expense month file as part of `batch`
// (nothing is committed here).  cardName: empty for bank debits; for a card
// debit the expense entry carries it and, with alsoCardFiles, each month
// that took the entry also gets it (without the card name) in its card month
// file.  A missing card month file is made by its creator within the batch,
// seeded with the card debits of "CardM.Dat": the entry must be there
// already (written first in the same batch), so the new file holds it once,
// as the account book would have made it.  A full day, a damaged day, a
// link or other non-file and a file too short are left as they are and
// listed in `left`; the other files still take the entry.  Other file
// errors propagate (IoError) and the batch is undone.
void CopyIntoMonthFiles(WriteBatch& batch, const std::vector<MonthFileId>& chosen, const DebitEntry& entry,
                        std::string_view cardName, bool alsoCardFiles, ReflectResult& result);

// Offers the entry to every expense month file found (of `month` only, when
// given): asks first, then writes the chosen files in one batch and commits
// it, then tells each left file's message.  A day outside 1..31 is offered
// nowhere.  File errors propagate (IoError) with nothing written.
ReflectResult ReflectIntoMonthFiles(std::optional<std::int32_t> month, const DebitEntry& entry,
                                    std::string_view cardName, bool alsoCardFiles, const ReflectHooks& hooks);

// Rounds numerator / denominator (denominator > 0) to the nearest whole
// number, a half to the even neighbour; exact.
std::int64_t RoundHalfEven(std::int64_t numerator, std::int64_t denominator);
// A yearly debit's share of one month.
std::int64_t MonthlyAverage(std::int32_t amount);
// The share of all yearly debits together: their exact sum, rounded once.
std::int64_t MonthlyAverageTotal(const std::vector<std::int32_t>& amounts);

// Money text of a grid cell: the decimal text through FormatYenDigits, then
// RightAlignMoney (code page 932 bytes).
std::string MoneyCellText(std::int64_t amount);

}  // namespace ledger
