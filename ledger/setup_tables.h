// What each press of the settings program does to the files, below its
// windows and without Qt.  Each operation is one batch: the table record and
// every month file it changes (files it makes included) are written under
// their locks, synced before it returns, and all put back when any write or
// sync fails, so a second press after any message never makes a second
// copy.  Questions are asked before anything is locked: the operations that
// copy into month files take the files the user chose through `choose`,
// called with no lock held.  Texts in are code page 932 bytes; messages out
// are UTF-8.  File errors are thrown (IoError, DamagedDayError), with
// everything as before the press unless the error says what was kept.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "ledger/data_files.h"
#include "ledger/debit_copy.h"
#include "ledger/records.h"

namespace ledger {

inline constexpr const char* kDebitsFullMessage = "引落情報が満杯です。どれかを削除してから追加して下さい。";
inline constexpr const char* kNoDebitToDeleteMessage = "削除する引落情報がありません。";
inline constexpr const char* kCardNameMissingMessage = "カード種類を選択または入力してください！";
inline constexpr const char* kCardsFullMessage = "これ以上登録できません！";
inline constexpr const char* kNoCardChosenMessage = "ｶｰﾄﾞの初期設定または種類の選択がされていません！";
inline constexpr const char* kCardAmountMessage = "正しい金額を入力してください！";
inline constexpr const char* kCardDebitsFullMessage = "これ以上、登録できません。";
inline constexpr const char* kNoCardDebitMessage = "設定がされていないため、削除は無効です。";
inline constexpr const char* kClickEntryMessage = "入力済みの項目をクリックしてください。";
inline constexpr const char* kClosingDayRangeMessage = "締め日は１から３１までの数で入力して下さい。";
inline constexpr const char* kBudgetNoMessage = "Ｎｏが正しくありません！！";
inline constexpr const char* kBudgetAmountMessage = "金額を正しく入力して下さい！！";
// A delete whose row another window changed or removed meanwhile.
inline constexpr const char* kTableChangedMessage =
    "ほかの画面で内容が変更されていたため、削除しませんでした。表を保存されている内容で表示し直しました。";

// What one press did.
struct SetupResult {
  enum class Outcome {
    Written,    // the batch is on disk
    Refused,    // nothing written; `message` says why
    Unchanged,  // nothing to do (a row nobody shows): nothing written, nothing to say
  };
  Outcome outcome = Outcome::Unchanged;
  std::string message;               // the refusal's message
  std::vector<std::string> changed;  // the month files written, in order
  std::vector<LeftFile> left;        // chosen month files left as they were, each with its message

  bool Written() const { return outcome == Outcome::Written; }
  bool Refused() const { return outcome == Outcome::Refused; }
};

// ---- bank debits ("AutoM.Dat", "AutoY.Dat") ----

// Adds the monthly debit (names cut to 12 bytes) and copies it into the
// expense month files chosen from all those that exist.
SetupResult AddMonthlyDebit(const DebitEntry& entry, const ChooseFiles& choose);
// Whether a table takes no more debits (kDebitsFullMessage): the windows ask
// before they convert what was typed.  A missing table is not full.
bool MonthlyDebitsFull();
bool YearlyDebitsFull();
// Adds the yearly debit of `month` and copies it into the chosen expense
// month files of that month (every year).
SetupResult AddYearlyDebit(std::int32_t month, const DebitEntry& entry, const ChooseFiles& choose);
// Removes row `row` (1-based) when it is still the row `shown` (the table the
// window shows) holds there; kTableChangedMessage when not.
SetupResult DeleteMonthlyDebit(int row, const MonthlyDebitTable& shown);
SetupResult DeleteYearlyDebit(int row, const YearlyDebitTable& shown);

// ---- cards ("CrCard.Dat", "CardM.Dat") ----

// Registers a card (name cut to 30 bytes) or changes the days of the card of
// that name.
SetupResult RegisterCard(const std::string& name, std::int32_t closingDay, std::int32_t debitDay);
// Removes slot `row` (1..5) when it still holds what `shown` shows there.
SetupResult DeleteCard(int row, const CardTable& shown);

struct CardDebitInput {
  int chosenCard = 0;                     // the slot last chosen in the window, 0 for none
  std::optional<std::string> cardText;    // the card list's text; nothing when it cannot be stored
  std::string majorName, middleName, minorName;
  std::optional<std::int32_t> amount;     // nothing when the typed text is no whole number
};
// Adds the card debit with the chosen card's debit day and copies it into
// the chosen expense month files and their card month files.
SetupResult AddCardDebit(const CardDebitInput& input, const ChooseFiles& choose);
// The refusal AddCardDebit would give for the tables as they are now, before
// any question is asked.
std::optional<std::string> CardDebitRefusal(const CardDebitInput& input);
SetupResult DeleteCardDebit(int row, const CardDebitTable& shown);

// ---- closing day, budgets, guidance ----

SetupResult SetClosingDay(std::int32_t day);
// Budget k (1..16) := the text as typed; budgetText is nothing when the text
// cannot be stored.  "YosanP.Dat" must exist.
SetupResult SetBudget(int k, const std::optional<std::string>& budgetText);
SetupResult SetGuidance(const std::array<bool, kMaxCategories>& overspendWarning, bool sundayBudgetStatus);

// ---- category names ----

enum class NameLevel { Major, Middle, Minor };
// Stores the 16 names (each cut to 12 bytes) of one level: the majors, the
// middles of `major`, or the minors of middle `middle` under `major` (the
// other middles' minors stay as they are).  The files must exist.
SetupResult SaveCategoryNames(Tree tree, NameLevel level, int major, int middle,
                              const std::array<std::string, kMaxCategories>& names);

}  // namespace ledger
