// What the account book's everyday presses do to the files: an entry of an
// expense or an income, a card purchase, deleting and correcting an entry of
// a day.  Each operation checks in a fixed order, opens (or makes) every file
// it needs, then writes its records as one batch: after it returns or throws,
// the files hold all of the press or none of it.  No dialogs: the caller asks
// its questions before it calls and shows the result.  Texts are code page
// 932 bytes.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "ledger/accounting.h"
#include "ledger/record_file.h"
#include "ledger/records.h"
#include "ledger/table_rows.h"
#include "ledger/text.h"

namespace ledger {

enum class Side { Expense, Income };

// Why a press wrote nothing.  Every refusal but NoCardChosen has its message.
enum class Refusal {
  None,
  NoCardChosen,    // the chooser was closed without a card: nothing is shown
  MajorMissing,    // "大項目名称は入力して下さい。"
  BadAmount,       // "正しい金額を入力して下さい"
  DayFull,         // "項目数が３０件を越えますので、本日分に登録できません！"
  NoEntryClicked,  // "入力済みの項目をクリックしてください。"
  CannotCorrect,   // "この項目は修正できません。"
  EntryChanged,    // the row shown is no longer the stored entry
};
// The message of a refusal (UTF-8); empty for None and NoCardChosen.
std::string_view RefusalText(Refusal refusal);

inline constexpr std::string_view kOverspendMessage = "支出が予算を越えそうです。注意して下さい！";
// Added to the error of a budget that is no whole number: the check runs
// after the entry is saved, so the person must not enter it again.
inline constexpr std::string_view kEntrySavedNote = "\n入力した内容は登録済みです。";

// Every record of the six category files.
struct CategoryFiles {
  CategoryNameList expenseMajors, incomeMajors;
  std::array<CategoryNameList, kMaxCategories> expenseMiddles{}, incomeMiddles{};
  std::array<MinorCategoryBlock, kMaxCategories> expenseMinors{}, incomeMinors{};

  const CategoryNameList& Majors(Side side) const { return side == Side::Expense ? expenseMajors : incomeMajors; }
  // Whether every name of both trees is the same.
  bool SameNames(const CategoryFiles& other) const;
  // Whether the major names of both trees are the same.
  bool SameMajors(const CategoryFiles& other) const;
};
// Reads the six files whole; missing ones are created with their defaults
// when `create`, else a missing one is an IoError.
CategoryFiles ReadCategoryFiles(bool create);
// The same for a press: missing files are made in `made`, so a press that
// fails or is refused takes them back again.
CategoryFiles ReadCategoryFiles(WriteBatch& made);

// What was typed for an entry: the names whole, as typed (they are cut to 12
// bytes when stored), and the amount when its text is a whole number.
struct TypedEntry {
  std::string major, middle, minor;
  std::optional<std::int32_t> amount;
};
// The first two checks of every entry, before anything is read: a major name
// is given, the amount is a whole number.
Refusal CheckTypedEntry(bool majorGiven, std::optional<std::int32_t> amount);

// The entry one row of the day list shows: that row of the listed record,
// every field; nothing when the row shows no entry.
using ShownRow = std::optional<TableRow<DayRecord>>;
// The amount column of entry i (1-based) of a record on that side.
std::string DayListAmountText(const DayRecord& record, int i, Side side);
// Whether the row still shows entry r of the stored record: every field
// matches, so an entry of the same names but another amount is never taken
// for it.
bool RowShowsEntry(const ShownRow& row, const DayRecord& record, int r);

// The month of the files that take a purchase made on `purchase` with a card
// closing on cardClosingDay: the next month when the day is on or before the
// closing day, the month after that otherwise.
YearMonth DebitMonth(Date purchase, std::int32_t cardClosingDay);

// The category names the caller shows (in its headings and choice lists):
// when the files hold others, the totals of both accounting months are
// computed, so that headings and totals can change together.
struct PressContext {
  Date day;          // the day the press acts on (the calendar's)
  Date workingDate;  // the date last loaded, for the overspending pace
  const CategoryFiles* shown = nullptr;  // nullptr: nothing shown yet
};

struct EntryResult {
  Refusal refusal = Refusal::None;
  bool Written() const { return refusal == Refusal::None; }

  // The day's records as they are on disk now (after the writes), for the
  // sides that were read: both for an entry, a purchase and a deletion, the
  // corrected side for a correction.  Also filled for EntryChanged.
  bool expenseRead = false, incomeRead = false;
  DayRecord expenseDay, incomeDay;

  // After a written press: the names read, the closing day and the totals
  // computed from them; the previous accounting month's totals when asked
  // for or when the names differ from those shown.
  CategoryFiles categories;
  bool categoriesChanged = false;
  int closingDay = 31;
  PeriodTotals totals;
  bool previousTotals = false;

  // After a written expense or purchase: the overspending warning is due, or
  // the budget text stood in the way (its error message, UTF-8).
  bool overspent = false;
  std::string budgetError;
};

// A cash expense or an income on ctx.day.
EntryResult AddEntry(Side side, const PressContext& ctx, const TypedEntry& typed);
// A card purchase with card slot `card` (1..5; any other value: NoCardChosen).
EntryResult PurchaseWithCard(std::int32_t card, const PressContext& ctx, const TypedEntry& typed);

// The records of a day, both sides, from existing month files.
struct DayRecords {
  DayRecord expense, income;
};
DayRecords ReadDayRecords(Date day);

// The clicked row names an entry: NoEntryClicked when its major cell is empty.
Refusal CheckClickedRow(const ShownRow& row);
// Deletes entry `row` of a side on ctx.day when it is the entry shown.
EntryResult DeleteEntry(Side side, int row, const ShownRow& shown, const PressContext& ctx);

// Before the amount is asked: the stored entry, or why it cannot be corrected.
struct CorrectionStart {
  Refusal refusal = Refusal::None;
  std::int32_t amount = 0;  // the entry's current amount
  DayRecord record;         // the side's record as stored
};
CorrectionStart StartCorrection(Side side, int row, const ShownRow& shown, Date day);
// Replaces the amount of entry `row` when it is still the entry shown.
EntryResult CorrectAmount(Side side, int row, const ShownRow& shown, std::int32_t amount, const PressContext& ctx);

}  // namespace ledger
