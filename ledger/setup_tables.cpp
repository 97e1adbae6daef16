/*
 * Carries out the edits of the setup tables: debits, cards, closing day, budgets, guidance flags
 * and category names. Each edit changes one fixed-size record under its lock and answers with a
 * SetupResult, while file failures surface as IoError. Adding a debit checks for room, lets the
 * user choose month files with no lock held, then puts the table row and its month-file copies
 * into one WriteBatch, so they succeed or are undone together. Deletions compare the row the
 * window showed with the stored one before removing it.
 */
#include "ledger/setup_tables.h"

#include "ledger/table_rows.h"
#include "ledger/text.h"

namespace ledger {
namespace {

SetupResult Refusal(std::string message) {
  SetupResult r;
  r.outcome = SetupResult::Outcome::Refused;
  r.message = std::move(message);
  return r;
}

SetupResult Done() {
  SetupResult r;
  r.outcome = SetupResult::Outcome::Written;
  return r;
}

// The entry as the table stores it: names cut to 12 bytes.
DebitEntry AsStored(const DebitEntry& entry) {
  // Cutting up front makes the table row and the month-file copies carry the same names. The cut
  // falls on a whole character: a 13-byte name ending in a double-byte character is stored as 11
  // bytes, not 12.
  DebitEntry stored = entry;
  String12 name;
  name.Set(entry.MajorName);
  stored.MajorName = name.Text();
  name.Set(entry.MiddleName);
  stored.MiddleName = name.Text();
  name.Set(entry.MinorName);
  stored.MinorName = name.Text();
  return stored;
}

// The rows in use of a debit table, 0 when it is missing: looking before the
// batch makes no file, the batch makes it.
template <class Table>
int UsedRows(const DataFileLayout& table) {
  if (!FileExists(table.name)) return 0;
  return ReadDataRecord<Table>(table, 0, false).UsedCount();
}

// The files the user chooses for an entry of that day; none are offered for
// a day outside 1..31, which no month file has.
std::vector<MonthFileId> Choose(const ChooseFiles& choose, std::optional<std::int32_t> month, std::int32_t day) {
  // An empty result means the entry is copied to no month file; the table row is still added. The
  // callback runs only when there is something to offer.
  if (!choose || day < 1 || day > kDaysPerMonthFile) return {};
  const std::vector<MonthFileId> offered = FindExpenseMonthFiles(month);
  if (offered.empty()) return {};
  return choose(offered);
}

// Writes the table's change and the copies in one batch.  change(Table&)
// returns false when the table is full by now.
template <class Table, class Change>
SetupResult AddAndCopy(const DataFileLayout& table, const char* fullMessage, const std::vector<MonthFileId>& chosen,
                       const DebitEntry& entry, std::string_view cardName, bool alsoCardFiles, Change&& change) {
  // Declared before the file, so on an early return or exception the file closes first and the
  // batch then undoes whatever was not committed.
  WriteBatch batch;
  RecordFile file = OpenOrCreateDataFile(batch, table);
  bool full = false;
  batch.Modify<Table>(file, 0, [&](Table& t) {
    // Checked again under the lock, because another program may have filled the table while the
    // user was choosing files.
    if (t.UsedCount() >= kMaxDebits) {
      full = true;
      return false;
    }
    // The clamped count is the zero-based index of the first free row: with 3 rows in use, row 3
    // is filled and Count becomes 4. A negative stored Count is treated as 0, so the entry goes to
    // row 0 and Count becomes 1. What change returns is not used.
    change(t, t.UsedCount());
    t.Count = t.UsedCount() + 1;
    return true;
  });
  // Leaving without Commit() also takes back a table file this batch made.
  if (full) return Refusal(fullMessage);
  ReflectResult copied;
  CopyIntoMonthFiles(batch, chosen, entry, cardName, alsoCardFiles, copied);
  // A failure while copying or syncing throws before a result is built, so Written is reported
  // only once the row and its copies are on disk.
  batch.Commit();
  file.Close();
  SetupResult r = Done();
  r.changed = std::move(copied.changed);
  r.left = std::move(copied.left);
  return r;
}

// Removes a row the window shows, under the record's lock.
template <class Table>
SetupResult DeleteShown(const DataFileLayout& dataFile, int row, const Table& shown, const char* emptyMessage,
                        const char* notShownMessage, bool create = true) {
  WriteBatch batch;
  RecordFile file = create ? OpenOrCreateDataFile(batch, dataFile) : OpenDataFile(dataFile);
  SetupResult result;
  batch.Modify<Table>(file, 0, [&](Table& stored) {
    // Tested before the row, so an empty table gives its own message whatever row was passed.
    if (emptyMessage != nullptr && TableColumns<Table>::Used(stored) < 1) {
      result = Refusal(emptyMessage);
      return false;
    }
    switch (RemoveShownRow(stored, row, shown)) {
      // Only this case returns true and writes the record back; the refusals leave the stored
      // bytes as they are.
      case RowRemoval::Removed: result = Done(); return true;
      case RowRemoval::Changed: result = Refusal(kTableChangedMessage); return false;
      case RowRemoval::NotShown: break;
    }
    // Without a message the result stays default-constructed: nothing was removed and no text is
    // set.
    if (notShownMessage != nullptr) result = Refusal(notShownMessage);
    return false;
  });
  // Reached after a refusal too, so a table file made by this batch is kept.
  batch.Commit();
  file.Close();
  return result;
}

// The first slot 1..5 holding exactly this name; 0 for none (an empty name
// never chooses a slot).
int FindCard(const CardTable& cards, const std::optional<std::string>& text) {
  if (!text || text->empty()) return 0;
  for (int k = 1; k <= kMaxCards; ++k)
    if (!cards.CardName[k - 1].Empty() && cards.CardName[k - 1].Equals(*text)) return k;
  return 0;
}

// Row i of a debit table takes the entry as stored.
template <class Table>
void PutDebit(Table& t, int i, const DebitEntry& stored) {
  // The index is zero-based. The names were already cut by AsStored, so Set() stores them whole.
  t.Day[i] = stored.Day;
  t.MajorName[i].Set(stored.MajorName);
  t.MiddleName[i].Set(stored.MiddleName);
  t.MinorName[i].Set(stored.MinorName);
  t.Amount[i] = stored.Amount;
}

// The card table and the slot of the card chosen for a card debit, or why
// the debit is refused.
struct CardChoice {
  // Empty when the debit may be added; slot is then 1..5 and points into this same copy of the
  // card table.
  std::optional<std::string> refusal;
  CardTable cards;
  int slot = 0;
};

CardChoice ChooseCard(const CardDebitInput& input) {
  const auto debits = ReadDataRecord<CardDebitTable>(files::CardDebits);
  CardChoice choice;
  choice.cards = ReadDataRecord<CardTable>(files::Cards);
  choice.slot = FindCard(choice.cards, input.cardText);
  // The first test that applies gives the message: a chosen card whose text matches no slot, with
  // amount 0, is refused for the amount, not for the card.
  if (choice.cards.CardName[0].Empty() || input.chosenCard == 0) choice.refusal = kNoCardChosenMessage;
  else if (!input.amount || *input.amount < 1) choice.refusal = kCardAmountMessage;
  else if (choice.slot == 0) choice.refusal = kNoCardChosenMessage;
  else if (debits.UsedCount() >= kMaxDebits) choice.refusal = kCardDebitsFullMessage;
  return choice;
}

// Positions are 1-based; 0 or 17 becomes 1, which keeps the record numbers and array indexes
// derived from it in bounds.
int InRange(int position) { return position >= 1 && position <= kMaxCategories ? position : 1; }

}  // namespace

// ---- bank debits ----

SetupResult AddMonthlyDebit(const DebitEntry& entry, const ChooseFiles& choose) {
  // Refuses before the user is asked to choose files; AddAndCopy repeats the test under the lock.
  if (MonthlyDebitsFull()) return Refusal(kDebitsFullMessage);
  const DebitEntry stored = AsStored(entry);
  const auto chosen = Choose(choose, std::nullopt, stored.Day);
  return AddAndCopy<MonthlyDebitTable>(files::MonthlyDebits, kDebitsFullMessage, chosen, stored, {}, false,
                                       [&](MonthlyDebitTable& t, int i) { PutDebit(t, i, stored); });
}

SetupResult AddYearlyDebit(std::int32_t month, const DebitEntry& entry, const ChooseFiles& choose) {
  if (YearlyDebitsFull()) return Refusal(kDebitsFullMessage);
  const DebitEntry stored = AsStored(entry);
  // The month narrows the files offered, where a monthly debit passes none.
  const auto chosen = Choose(choose, month, stored.Day);
  return AddAndCopy<YearlyDebitTable>(files::YearlyDebits, kDebitsFullMessage, chosen, stored, {}, false,
                                      [&](YearlyDebitTable& t, int i) {
                                        t.Month[i] = month;
                                        PutDebit(t, i, stored);
                                      });
}

// UsedCount() is clamped to 20, so a stored Count of 25 also reads as full; a missing table counts
// 0 rows and has room.
bool MonthlyDebitsFull() { return UsedRows<MonthlyDebitTable>(files::MonthlyDebits) >= kMaxDebits; }

bool YearlyDebitsFull() { return UsedRows<YearlyDebitTable>(files::YearlyDebits) >= kMaxDebits; }

SetupResult DeleteMonthlyDebit(int row, const MonthlyDebitTable& shown) {
  return DeleteShown(files::MonthlyDebits, row, shown, kNoDebitToDeleteMessage, nullptr);
}

SetupResult DeleteYearlyDebit(int row, const YearlyDebitTable& shown) {
  return DeleteShown(files::YearlyDebits, row, shown, kNoDebitToDeleteMessage, nullptr);
}

// ---- cards ----

SetupResult RegisterCard(const std::string& name, std::int32_t closingDay, std::int32_t debitDay) {
  WriteBatch batch;
  RecordFile file = OpenOrCreateDataFile(batch, files::Cards);
  // Tested after the open, so a file that cannot be opened raises IoError first. The uncommitted
  // batch removes a file it has just made.
  if (name.empty()) return Refusal(kCardNameMissingMessage);
  // Compared as it is stored, so a long name is not registered twice.
  String30 stored;
  stored.Set(name);
  bool full = false;
  batch.Modify<CardTable>(file, 0, [&](CardTable& cards) {
    int slot = 0;
    // A card already registered keeps its slot and only gets new days; otherwise the first empty
    // slot is taken, so gaps are filled before later slots.
    for (int k = 1; k <= kMaxCards && slot == 0; ++k)
      if (cards.CardName[k - 1] == stored) slot = k;
    if (slot == 0) {
      for (int k = 1; k <= kMaxCards && slot == 0; ++k)
        if (cards.CardName[k - 1].Empty()) slot = k;
      if (slot == 0) {
        // The lambda can only say whether to write, so the reason for declining travels out
        // through this flag.
        full = true;
        return false;
      }
      cards.CardName[slot - 1].Set(stored.View());
    }
    cards.CardClosingDay[slot - 1] = closingDay;
    cards.CardDebitDay[slot - 1] = debitDay;
    return true;
  });
  if (full) return Refusal(kCardsFullMessage);
  batch.Commit();
  file.Close();
  return Done();
}

SetupResult DeleteCard(int row, const CardTable& shown) {
  // No messages are given, so an empty table is not singled out and a row that is not shown passes
  // without a refusal text.
  return DeleteShown(files::Cards, row, shown, nullptr, nullptr);
}

std::optional<std::string> CardDebitRefusal(const CardDebitInput& input) { return ChooseCard(input).refusal; }

SetupResult AddCardDebit(const CardDebitInput& input, const ChooseFiles& choose) {
  // The choice is made afresh here, so an earlier CardDebitRefusal() answer is not relied on.
  CardChoice choice = ChooseCard(input);
  if (choice.refusal) return Refusal(std::move(*choice.refusal));
  const CardTable& cards = choice.cards;
  const int c = choice.slot;
  DebitEntry entry;
  // The day comes from the card's debit day, not from the input; outside 1..31 no month files are
  // offered.
  entry.Day = cards.CardDebitDay[c - 1];
  entry.MajorName = input.majorName;
  entry.MiddleName = input.middleName;
  entry.MinorName = input.minorName;
  // Dereferencing is sound because ChooseCard refuses a missing amount.
  entry.Amount = *input.amount;
  const DebitEntry stored = AsStored(entry);
  String12 cardName;
  // Card names hold up to 30 bytes in the card table but 12 in debit rows and day records, so the
  // cut form is used for both.
  cardName.Set(cards.CardName[c - 1].View());
  const auto chosen = Choose(choose, std::nullopt, stored.Day);
  return AddAndCopy<CardDebitTable>(files::CardDebits, kCardDebitsFullMessage, chosen, stored, cardName.View(), true,
                                    [&](CardDebitTable& t, int i) {
                                      PutDebit(t, i, stored);
                                      t.CardName[i] = cardName;
                                      // Sets the length to 0 only; the bytes behind it stay as
                                      // they were in the row.
                                      t.SpareText[i].Set({});
                                    });
}

SetupResult DeleteCardDebit(int row, const CardDebitTable& shown) {
  return DeleteShown(files::CardDebits, row, shown, kNoCardDebitMessage, kClickEntryMessage);
}

// ---- closing day, budgets, guidance ----

SetupResult SetClosingDay(std::int32_t day) {
  WriteBatch batch;
  RecordFile file = OpenOrCreateDataFile(batch, files::Settings);
  // Day 0 or 32 is refused here, although a stored value outside the range would be read as 31.
  if (day < 1 || day > 31) return Refusal(kClosingDayRangeMessage);
  batch.Modify<SettingsRecord>(file, 0, [&](SettingsRecord& settings) {
    settings.ClosingDay = day;
    return true;
  });
  batch.Commit();
  file.Close();
  return Done();
}

// Position k is 1-based. The size test matters because Set() cuts silently: 1234567890123 would be
// kept as 123456789012, a different amount.
SetupResult SetBudget(int k, const std::optional<std::string>& budgetText) {
  // Opens an existing file only; unlike the card and closing-day edits, this one does not create
  // it.
  RecordFile file = OpenDataFile(files::Budgets);
  if (k < 1 || k > kMaxCategories) return Refusal(kBudgetNoMessage);
  // The text is stored as typed, so it must fit whole and be a whole number.
  if (!budgetText || !TryStrToInt(*budgetText) || budgetText->size() > String12::kCapacity)
    return Refusal(kBudgetAmountMessage);
  ModifyRecord<BudgetTable>(file, 0, [&](BudgetTable& budgets) {
    budgets.Budget[k - 1].Set(*budgetText);
    return true;
  });
  file.Close();
  return Done();
}

SetupResult SetGuidance(const std::array<bool, kMaxCategories>& overspendWarning, bool sundayBudgetStatus) {
  ModifyDataRecord<GuidanceFlags>(files::Guidance, 0, [&](GuidanceFlags& flags) {
    // Every flag is overwritten, while the reserved bytes of the record go back as they were read.
    for (int k = 0; k < kMaxCategories; ++k) flags.OverspendWarning[k] = overspendWarning[k] ? 1 : 0;
    flags.SundayBudgetStatus = sundayBudgetStatus ? 1 : 0;
    return true;
  });
  return Done();
}

// ---- category names ----

SetupResult SaveCategoryNames(Tree tree, NameLevel level, int major, int middle,
                              const std::array<std::string, kMaxCategories>& names) {
  major = InRange(major);
  middle = InRange(middle);
  switch (level) {
    case NameLevel::Major:
    case NameLevel::Middle:
      // The major names are a single record, so major is ignored at that level; the middle names
      // have one record per major, record major - 1.
      ModifyDataRecord<CategoryNameList>(
          level == NameLevel::Major ? files::Majors(tree) : files::Middles(tree), level == NameLevel::Major ? 0 : major - 1,
          [&](CategoryNameList& list) {
            // All 16 positions are replaced, each name cut to 12 bytes; an empty string clears its
            // position.
            for (int k = 0; k < kMaxCategories; ++k) list.Name[k].Set(names[k]);
            return true;
          },
          false);
      break;
    case NameLevel::Minor:
      ModifyDataRecord<MinorCategoryBlock>(
          files::Minors(tree), major - 1,
          [&](MinorCategoryBlock& block) {
            // Only this middle's 16 names change, and they are not adjacent in the file: for
            // middle 3, minor 2 lies at 1 * 208 + 2 * 13 = 234. The other middles of the block are
            // written back as read.
            for (int n = 1; n <= kMaxCategories; ++n) block.Minor(middle, n).Set(names[n - 1]);
            return true;
          },
          false);
      break;
  }
  return Done();
}

}  // namespace ledger
