/*
 * Finds the expense month files in the current folder and copies one debit into those the user
 * agrees to, along with the matching card files. ReflectIntoMonthFiles gathers both changes of a
 * month in one WriteBatch and commits them together, month by month. The rounding and money text
 * functions at the end stand apart from this and share no state with it.
 */
#include "settings/debit_copy.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <system_error>

#include "ledger/errors.h"
#include "ledger/text.h"

namespace hbsetup {

std::vector<ledger::MonthFileId> FindExpenseMonthFiles(std::optional<std::int32_t> month) {
  std::vector<std::pair<std::string, ledger::MonthFileId>> found;
  std::error_code ec;
  std::filesystem::directory_iterator it(".", ec);
  if (ec) throw ledger::IoError(".", ec.value(), "フォルダの検索");
  for (const auto& item : it) {
    // A file whose status cannot be read counts as not regular and is passed over instead of
    // ending the search.
    std::error_code statusError;
    // Links are not followed: only files that are what they say.
    if (!item.is_regular_file(statusError) || item.is_symlink(statusError)) continue;
    const std::string name = item.path().filename().string();
    const auto id = ledger::ParseMonthFileName(name);
    if (!id || id->kind != ledger::MonthKind::Expense) continue;
    if (month && id->month != *month) continue;
    found.emplace_back(name, *id);
  }
  // The folder gives its entries in no fixed order. Months below 10 are padded with a space, which
  // sorts before digits, so "1997 4.HbP" comes before "199710.HbP".
  std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<ledger::MonthFileId> ids;
  ids.reserve(found.size());
  for (auto& f : found) ids.push_back(f.second);
  return ids;
}

std::string ReflectionQuestion(const ledger::MonthFileId& file) {
  const std::string name = ledger::MonthFileName(file.year, file.month, file.kind);
  // Cuts at fixed places, four characters of year and two of month, so the padding space shows in
  // the question.
  return name.substr(0, 4) + "年" + name.substr(4, 2) + "月の家計簿情報に反映してよろしいですか？";
}

namespace {

// Appends to the day's record of an open month file, under the record's
// lock; false when the day is full.
bool AppendToDay(ledger::WriteBatch& batch, const ledger::RecordFile& file, const DebitEntry& entry,
                 std::string_view cardName) {
  return ledger::ModifyDay(batch, file, entry.Day, [&](ledger::DayRecord& day) {
    return ledger::AppendDayEntry(day, entry.MajorName, entry.MiddleName, entry.MinorName, cardName, entry.Amount);
  });
}

}  // namespace

ReflectResult ReflectIntoMonthFiles(std::optional<std::int32_t> month, const DebitEntry& entry,
                                    std::string_view cardName, bool alsoCardFiles, const ReflectHooks& hooks) {
  ReflectResult result;
  // Checked before the first question, so the user is not asked about a day no file can hold.
  if (entry.Day < 1 || entry.Day > ledger::kDaysPerMonthFile) return result;
  bool askEach = true;
  for (const ledger::MonthFileId& id : FindExpenseMonthFiles(month)) {
    if (askEach) {
      const ReflectAnswer answer = hooks.ask(ReflectionQuestion(id));
      if (answer == ReflectAnswer::No) continue;
      if (answer == ReflectAnswer::Cancel) break;
      // All also accepts the present file. Cancel ends the loop but keeps the months already
      // committed.
      if (answer == ReflectAnswer::All) askEach = false;
    }
    const std::string expenseName = ledger::MonthFileName(id.year, id.month, ledger::MonthKind::Expense);
    const std::string cardFileName = ledger::MonthFileName(id.year, id.month, ledger::MonthKind::Card);
    // The expense file and its card file change together: a failure on the
    // card file takes the debit out of the expense file again.
    ledger::WriteBatch batch;
    ledger::RecordFile expense = ledger::RecordFile::Open(expenseName, ledger::DayRecord::kSize);
    const bool took = AppendToDay(batch, expense, entry, cardName);
    // The batch is dropped without a commit and the card file is not touched; the next month is
    // still offered.
    if (!took) {
      expense.Close();
      hooks.tell(kDayFullMessage);
      continue;
    }
    // A missing card file is made by its creator, seeded with every card
    // debit of the table, this one included: it takes nothing more.
    enum class CardFile { Left, Made, Took, Full } cardFile = CardFile::Left;
    std::optional<ledger::RecordFile> card;
    if (alsoCardFiles) {
      if (ledger::CreateMonthFile(id.year, id.month, ledger::MonthKind::Card)) {
        cardFile = CardFile::Made;
      } else {
        card = ledger::RecordFile::Open(cardFileName, ledger::DayRecord::kSize);
        cardFile = AppendToDay(batch, *card, entry, {}) ? CardFile::Took : CardFile::Full;
      }
    }
    // Names enter the result only after this, so a month whose commit throws is not listed as
    // changed. A full card day does not hold back the expense entry: that is committed and the
    // user is told.
    batch.Commit();
    expense.Close();
    if (card) card->Close();
    result.changed.push_back(expenseName);
    if (cardFile == CardFile::Full) hooks.tell(kDayFullMessage);
    if (cardFile == CardFile::Made || cardFile == CardFile::Took) result.changed.push_back(cardFileName);
  }
  return result;
}

std::int64_t RoundHalfEven(std::int64_t numerator, std::int64_t denominator) {
  std::int64_t q = numerator / denominator;  // truncated toward zero
  const std::int64_t r = numerator % denominator;
  const std::int64_t twice = (r < 0 ? -r : r) * 2;
  const std::int64_t away = numerator < 0 ? -1 : 1;
  // 30 / 12 leaves q = 2 and an exact half, and 2 is even, so it stays 2; 42 / 12 leaves 3 and a
  // half and becomes 4. For -42 the quotient is -3 and the step -1, giving -4.
  if (twice > denominator || (twice == denominator && q % 2 != 0)) q += away;
  return q;
}

std::int64_t MonthlyAverage(std::int32_t amount) { return RoundHalfEven(amount, 12); }

std::int64_t MonthlyAverageTotal(const std::vector<std::int32_t>& amounts) {
  // Summed in 64 bits, as yearly amounts may together exceed 32. Two debits of 6 give 12 / 12 = 1,
  // while their separate shares would each round to 0.
  std::int64_t sum = 0;
  for (std::int32_t a : amounts) sum += a;
  return RoundHalfEven(sum, 12);
}

std::string MoneyCellText(std::int64_t amount) {
  return ledger::RightAlignMoney(ledger::FormatYenDigits(std::to_string(amount)));
}

}  // namespace hbsetup
