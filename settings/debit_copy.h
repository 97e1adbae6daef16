// Copying a newly added debit into the expense month files that already
// exist, asking the user file by file; a card debit also goes to the card
// month file of each month that took it.  No Qt: the question and the
// messages go through callbacks.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ledger/month_files.h"

namespace hbsetup {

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
  // A plain message (UTF-8): a full day left unchanged.
  std::function<void(const std::string& message)> tell;
};

// The message for a day that already holds 30 entries.
inline constexpr const char* kDayFullMessage = "項目数が３０件を越えますので、本日分に登録できません！";

// The expense month files of the current folder, sorted by name: regular
// files whose name is exactly a month file name (so no stray "x.HbP" is ever
// offered); with `month`, only the files of that month in every year.
std::vector<ledger::MonthFileId> FindExpenseMonthFiles(std::optional<std::int32_t> month = std::nullopt);

// "1997年 4月の家計簿情報に反映してよろしいですか？" for "1997 4.HbP".
std::string ReflectionQuestion(const ledger::MonthFileId& file);

struct ReflectResult {
  std::vector<std::string> changed;  // files that took the entry, in order
};

// Offers the entry to every expense month file found (of `month` only, when
// given).  cardName: empty for bank debits; for a card debit the expense
// entry carries it and, with alsoCardFiles, each month that took the entry
// also gets it (without the card name) in its card month file.  A missing
// card month file is made by its creator instead, which seeds it with the
// card debits of "CardM.Dat": the entry must be there already (it is added
// to the table first), so the new file holds it once, as the account book
// would have made it.  A day outside 1..31 is copied nowhere.
// File errors propagate (IoError); what was written before stays written.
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

}  // namespace hbsetup
