#include "ledger/entries.h"

#include <unistd.h>

#include <cerrno>
#include <initializer_list>
#include <utility>
#include <vector>

#include "ledger/budget_pace.h"
#include "ledger/cp932.h"
#include "ledger/data_files.h"
#include "ledger/errors.h"
#include "ledger/month_files.h"

namespace ledger {

std::string_view RefusalText(Refusal refusal) {
  switch (refusal) {
    case Refusal::None:
    case Refusal::NoCardChosen: return {};
    case Refusal::MajorMissing: return "大項目名称は入力して下さい。";
    case Refusal::BadAmount: return "正しい金額を入力して下さい";
    case Refusal::DayFull: return "項目数が３０件を越えますので、本日分に登録できません！";
    case Refusal::NoEntryClicked: return "入力済みの項目をクリックしてください。";
    case Refusal::CannotCorrect: return "この項目は修正できません。";
    case Refusal::EntryChanged:
      return "一覧の項目がファイルの内容と異なっていたため、一覧を更新しました。もう一度項目をクリックしてください。";
  }
  return {};
}

namespace {

// The files one press made, as a batch of their own: unless the press
// succeeds they go again (each only while it holds what was made), so a
// refused or failed press leaves the folder as it was.
using NewFiles = WriteBatch;

// Opens a data file read-only, making it with its defaults when missing.
RecordFile OpenOrMake(const DataFileLayout& layout, NewFiles& made) {
  if (!FileExists(layout.name)) {
    const auto contents = DefaultContents(layout);
    made.CreateFile(layout.name, contents, layout.permissions);
  }
  return OpenDataFile(layout, OpenMode::ReadOnly);
}

// Opens a month file, made by the creator of its kind when missing.
RecordFile OpenOrMakeMonthFile(YearMonth ym, MonthKind kind, NewFiles& made) {
  const std::string name = MonthFileName(ym.year, ym.month, kind);
  if (!FileExists(name)) CreateMonthFile(made, ym.year, ym.month, kind);
  return OpenMonthFile(ym.year, ym.month, kind);
}

void MakeMonthFiles(YearMonth ym, NewFiles& made) {
  for (const MonthKind kind : {MonthKind::Expense, MonthKind::Income}) {
    const std::string name = MonthFileName(ym.year, ym.month, kind);
    if (!FileExists(name)) CreateMonthFile(made, ym.year, ym.month, kind);
  }
}

// Makes the month files the totals of `day` read, in the order the totals
// open them, so that nothing needs making once the records are written.
void MakeTotalsFiles(Date day, int closingDay, bool withPrevious, NewFiles& made) {
  const YearMonth current = FindAccountingMonth(day, closingDay);
  MakeMonthFiles(current, made);
  MakeMonthFiles(NextMonth(current), made);
  if (withPrevious) MakeMonthFiles(PreviousMonth(current), made);
}

int FindCategoryIndex(std::string_view text, const CategoryNameList& names) {
  for (int k = 0; k < kMaxCategories; ++k)
    if (names.Name[k].View() == text) return k + 1;
  return 0;
}

// The overspending check, all but its last comparison, prepared before the
// entry is written: its files are read (made when missing) then, so the
// check after the entry needs no file and cannot fail.
struct Pace {
  bool due = false;  // a category of that name with its warning switched on
  int k = 0;
  std::string budgetText;
  int elapsed = 0;
  int days = 0;
};

Pace PreparePace(std::string_view majorText, const CategoryNameList& majors, int closingDay, Date working,
                 NewFiles& made) {
  RecordFile budgetsFile = OpenOrMake(files::Budgets, made);
  RecordFile guidanceFile = OpenOrMake(files::Guidance, made);
  const auto budgets = budgetsFile.Read<BudgetTable>(0);
  const auto guidance = guidanceFile.Read<GuidanceFlags>(0);
  budgetsFile.Close();
  guidanceFile.Close();
  Pace pace;
  pace.k = FindCategoryIndex(majorText, majors);
  if (pace.k == 0 || guidance.OverspendWarning[pace.k - 1] != 1) return pace;
  pace.due = true;
  pace.elapsed = ElapsedDays(working, closingDay);
  pace.budgetText = budgets.Budget[pace.k - 1].Text();
  pace.days = DaysInMonth(working.year, working.month);
  return pace;
}

void FinishPace(const Pace& pace, EntryResult& result) {
  if (!pace.due) return;
  const auto budget = TryStrToInt(pace.budgetText);
  if (!budget) {
    result.budgetError = std::string(ConvertError(cp932::ToUtf8(pace.budgetText)).what()) + std::string(kEntrySavedNote);
    return;
  }
  if (*budget <= 0) return;
  result.overspent = ExceedsPace(result.totals.currentExpense[pace.k - 1], *budget, pace.days, pace.elapsed);
}

MonthKind KindOf(Side side) { return side == Side::Expense ? MonthKind::Expense : MonthKind::Income; }

// The totals of a press, with the month before when asked for or when the
// major names are not those shown.
bool WithPrevious(const PressContext& ctx, const CategoryFiles& read, bool asked) {
  return asked || !ctx.shown || !ctx.shown->SameMajors(read);
}

void TakeNames(const PressContext& ctx, CategoryFiles categories, int closingDay, bool withPrevious,
               EntryResult& result) {
  result.categoriesChanged = !ctx.shown || !ctx.shown->SameNames(categories);
  result.categories = std::move(categories);
  result.closingDay = closingDay;
  result.previousTotals = withPrevious;
}

// The last steps of a press whose records are written: the totals from the
// names just read (before the commit, so a failure there undoes the press),
// the files closed and synced, both batches committed, the names taken.
void FinishPress(const PressContext& ctx, CategoryFiles categories, int closingDay, bool withPrevious,
                 std::initializer_list<RecordFile*> files, WriteBatch& batch, WriteBatch& made,
                 EntryResult& result) {
  RecomputePeriodTotals(ctx.day, closingDay, categories.expenseMajors, categories.incomeMajors, withPrevious,
                        result.totals);
  for (RecordFile* file : files) file->Close();
  batch.Commit();
  made.Commit();
  TakeNames(ctx, std::move(categories), closingDay, withPrevious, result);
}

template <std::size_t N, class R>
void ReadAll(const RecordFile& file, std::array<R, N>& out) {
  const auto bytes = file.ReadRange(0, static_cast<std::int64_t>(N));
  for (std::size_t i = 0; i < N; ++i)
    out[i].Decode(std::span<const std::uint8_t, R::kSize>(bytes.data() + i * R::kSize, R::kSize));
}

}  // namespace

bool CategoryFiles::SameMajors(const CategoryFiles& other) const {
  return expenseMajors.Name == other.expenseMajors.Name && incomeMajors.Name == other.incomeMajors.Name;
}

bool CategoryFiles::SameNames(const CategoryFiles& other) const {
  if (!SameMajors(other)) return false;
  for (int m = 0; m < kMaxCategories; ++m) {
    if (expenseMiddles[m].Name != other.expenseMiddles[m].Name) return false;
    if (incomeMiddles[m].Name != other.incomeMiddles[m].Name) return false;
    if (expenseMinors[m].Name != other.expenseMinors[m].Name) return false;
    if (incomeMinors[m].Name != other.incomeMinors[m].Name) return false;
  }
  return true;
}

namespace {

template <class Open>
CategoryFiles ReadCategoryFilesWith(Open open) {
  CategoryFiles c;
  c.expenseMajors = open(files::ExpenseMajors).template Read<CategoryNameList>(0);
  ReadAll(open(files::ExpenseMiddles), c.expenseMiddles);
  ReadAll(open(files::ExpenseMinors), c.expenseMinors);
  c.incomeMajors = open(files::IncomeMajors).template Read<CategoryNameList>(0);
  ReadAll(open(files::IncomeMiddles), c.incomeMiddles);
  ReadAll(open(files::IncomeMinors), c.incomeMinors);
  return c;
}

}  // namespace

CategoryFiles ReadCategoryFiles(bool create) {
  return ReadCategoryFilesWith([create](const DataFileLayout& layout) {
    return create ? OpenOrCreateDataFile(layout, OpenMode::ReadOnly) : OpenDataFile(layout, OpenMode::ReadOnly);
  });
}

CategoryFiles ReadCategoryFiles(WriteBatch& made) {
  return ReadCategoryFilesWith(
      [&made](const DataFileLayout& layout) { return OpenOrCreateDataFile(made, layout, OpenMode::ReadOnly); });
}

Refusal CheckTypedEntry(bool majorGiven, std::optional<std::int32_t> amount) {
  if (!majorGiven) return Refusal::MajorMissing;
  if (!amount) return Refusal::BadAmount;
  return Refusal::None;
}

std::string DayListAmountText(const DayRecord& record, int i, Side side) {
  if (side == Side::Expense && record.IsCardPurchaseMarker(i)) return record.CardName[i - 1].Text();
  return MoneyCell(record.Amount[i - 1]);
}

bool RowShowsEntry(const ShownRow& row, const DayRecord& record, int r) {
  return row && RowAt(record, r) == row;
}

YearMonth DebitMonth(Date purchase, std::int32_t cardClosingDay) {
  YearMonth month = NextMonth({purchase.year, purchase.month});
  if (purchase.day > cardClosingDay) month = NextMonth(month);
  return month;
}

EntryResult AddEntry(Side side, const PressContext& ctx, const TypedEntry& typed) {
  EntryResult result;
  result.refusal = CheckTypedEntry(!typed.major.empty(), typed.amount);
  if (!result.Written()) return result;
  CategoryFiles categories = ReadCategoryFiles(false);
  const Date d = ctx.day;
  const bool expense = side == Side::Expense;
  RecordFile expenseFile =
      OpenMonthFile(d.year, d.month, MonthKind::Expense, expense ? OpenMode::ReadWrite : OpenMode::ReadOnly);
  RecordFile incomeFile =
      OpenMonthFile(d.year, d.month, MonthKind::Income, expense ? OpenMode::ReadOnly : OpenMode::ReadWrite);
  result.expenseDay = expense ? ReadDayToChange(expenseFile, d.day) : ReadDay(expenseFile, d.day);
  result.incomeDay = expense ? ReadDay(incomeFile, d.day) : ReadDayToChange(incomeFile, d.day);
  result.expenseRead = result.incomeRead = true;
  NewFiles made;
  const int closingDay = ReadClosingDay(made);
  DayRecord& target = expense ? result.expenseDay : result.incomeDay;
  if (target.Full()) {
    result.refusal = Refusal::DayFull;
    return result;
  }

  Pace pace;
  if (expense) pace = PreparePace(typed.major, categories.expenseMajors, closingDay, ctx.workingDate, made);
  const bool withPrevious = WithPrevious(ctx, categories, false);
  MakeTotalsFiles(d, closingDay, withPrevious, made);

  // Appended to the record as it is under the lock: the other program may
  // have added to the day since it was read.
  WriteBatch batch;
  if (!ModifyDay(batch, expense ? expenseFile : incomeFile, d.day, [&](DayRecord& day) {
        if (!AppendDayEntry(day, typed.major, typed.middle, typed.minor, {}, *typed.amount)) return false;
        target = day;
        return true;
      })) {
    result.refusal = Refusal::DayFull;
    return result;
  }
  FinishPress(ctx, std::move(categories), closingDay, withPrevious, {&expenseFile, &incomeFile}, batch, made,
              result);
  if (expense) FinishPace(pace, result);
  return result;
}

EntryResult PurchaseWithCard(std::int32_t card, const PressContext& ctx, const TypedEntry& typed) {
  EntryResult result;
  if (card < 1 || card > kMaxCards) {
    result.refusal = Refusal::NoCardChosen;
    return result;
  }
  result.refusal = CheckTypedEntry(!typed.major.empty(), typed.amount);
  if (!result.Written()) return result;

  CategoryFiles categories = ReadCategoryFiles(false);
  const Date d = ctx.day;
  RecordFile expenseFile = OpenMonthFile(d.year, d.month, MonthKind::Expense);
  RecordFile incomeFile = OpenMonthFile(d.year, d.month, MonthKind::Income, OpenMode::ReadOnly);
  result.expenseDay = ReadDayToChange(expenseFile, d.day);
  result.incomeDay = ReadDay(incomeFile, d.day);
  result.expenseRead = result.incomeRead = true;
  NewFiles made;
  const int closingDay = ReadClosingDay(made);
  const auto cards = ReadDataRecord<CardTable>(files::Cards);
  const std::int32_t cardClosingDay = cards.CardClosingDay[card - 1];
  const std::int32_t debitDay = cards.CardDebitDay[card - 1];
  // The days are record numbers of the debit month's files: a slot that
  // holds another value is refused before any file is made or written.
  // A slot emptied since the choice (the settings program) is refused too.
  auto isDay = [](std::int32_t day) { return day >= 1 && day <= kDaysPerMonthFile; };
  if (cards.CardName[card - 1].Empty())
    throw IoError(files::Cards.name, EINVAL, "カード " + std::to_string(card) + " が登録されていません");
  if (!isDay(cardClosingDay) || !isDay(debitDay))
    throw IoError(files::Cards.name, EINVAL,
                  "カード " + std::to_string(card) + " の締め日・引落日が 1～31 の範囲にありません");
  if (result.expenseDay.Full()) {
    result.refusal = Refusal::DayFull;
    return result;
  }

  // A debit month file made here stays, holding its seeded debits, when the
  // purchase is then refused; a press that fails takes it away again.
  const YearMonth debitMonth = DebitMonth(d, cardClosingDay);
  NewFiles debitMonthMade;
  RecordFile debitFile = OpenOrMakeMonthFile(debitMonth, MonthKind::Expense, debitMonthMade);
  if (ReadDayToChange(debitFile, debitDay).Full()) {
    debitMonthMade.Commit();
    result.refusal = Refusal::DayFull;
    return result;
  }
  RecordFile cardFile = OpenOrMakeMonthFile(debitMonth, MonthKind::Card, debitMonthMade);
  if (ReadDayToChange(cardFile, debitDay).Full()) {
    debitMonthMade.Commit();
    result.refusal = Refusal::DayFull;
    return result;
  }

  const Pace pace = PreparePace(typed.major, categories.expenseMajors, closingDay, ctx.workingDate, made);
  const bool withPrevious = WithPrevious(ctx, categories, false);
  MakeTotalsFiles(d, closingDay, withPrevious, made);

  // The marker, the debit and the card month entry: all three or none.
  const std::string_view cardName = cards.CardName[card - 1].View();
  WriteBatch batch;
  const bool written =
      ModifyDay(batch, expenseFile, d.day,
                [&](DayRecord& day) {
                  if (!AppendDayEntry(day, typed.major, typed.middle, typed.minor, cardName, 0)) return false;
                  result.expenseDay = day;
                  return true;
                }) &&
      ModifyDay(batch, debitFile, debitDay,
                [&](DayRecord& day) {
                  return AppendDayEntry(day, typed.major, typed.middle, typed.minor, cardName, *typed.amount);
                }) &&
      ModifyDay(batch, cardFile, debitDay, [&](DayRecord& day) {
        return AppendDayEntry(day, typed.major, typed.middle, typed.minor, {}, *typed.amount);
      });
  if (!written) {
    // A day filled meanwhile by the other program.
    if (!batch.Undo())
      throw Error("引き落としの記録を取り消せませんでした（他のプログラムが同じ日に書き込みました）: " +
                  debitFile.FileName());
    debitMonthMade.Commit();
    result.refusal = Refusal::DayFull;
    return result;
  }
  FinishPress(ctx, std::move(categories), closingDay, withPrevious, {&debitFile, &cardFile, &expenseFile, &incomeFile},
              batch, made, result);
  debitMonthMade.Commit();
  FinishPace(pace, result);
  return result;
}

DayRecords ReadDayRecords(Date day) {
  RecordFile expenseFile = OpenMonthFile(day.year, day.month, MonthKind::Expense, OpenMode::ReadOnly);
  RecordFile incomeFile = OpenMonthFile(day.year, day.month, MonthKind::Income, OpenMode::ReadOnly);
  DayRecords records{ReadDay(expenseFile, day.day), ReadDay(incomeFile, day.day)};
  expenseFile.Close();
  incomeFile.Close();
  return records;
}

Refusal CheckClickedRow(const ShownRow& row) {
  return !row || std::get<0>(*row).Empty() ? Refusal::NoEntryClicked : Refusal::None;
}

EntryResult DeleteEntry(Side side, int row, const ShownRow& shown, const PressContext& ctx) {
  EntryResult result;
  result.refusal = CheckClickedRow(shown);
  if (!result.Written()) return result;
  CategoryFiles categories = ReadCategoryFiles(false);
  NewFiles made;
  const int closingDay = ReadClosingDay(made);
  const Date d = ctx.day;
  const bool expense = side == Side::Expense;
  RecordFile expenseFile =
      OpenMonthFile(d.year, d.month, MonthKind::Expense, expense ? OpenMode::ReadWrite : OpenMode::ReadOnly);
  RecordFile incomeFile =
      OpenMonthFile(d.year, d.month, MonthKind::Income, expense ? OpenMode::ReadOnly : OpenMode::ReadWrite);
  result.expenseDay = ReadDay(expenseFile, d.day);
  result.incomeDay = ReadDay(incomeFile, d.day);
  result.expenseRead = result.incomeRead = true;
  DayRecord& target = expense ? result.expenseDay : result.incomeDay;

  const bool withPrevious = WithPrevious(ctx, categories, false);
  MakeTotalsFiles(d, closingDay, withPrevious, made);
  // Checked and removed under the record's lock, on the record as it is now.
  WriteBatch batch;
  if (!ModifyDay(batch, expense ? expenseFile : incomeFile, d.day, [&](DayRecord& day) {
        target = day;
        if (RemoveShownRow(day, row, shown) != RowRemoval::Removed) return false;
        target = day;
        return true;
      })) {
    result.refusal = Refusal::EntryChanged;
    return result;
  }
  FinishPress(ctx, std::move(categories), closingDay, withPrevious, {&expenseFile, &incomeFile}, batch, made,
              result);
  return result;
}

CorrectionStart StartCorrection(Side side, int row, const ShownRow& shown, Date day) {
  CorrectionStart start;
  start.refusal = CheckClickedRow(shown);
  if (start.refusal != Refusal::None) return start;
  // Files made only to look are taken away again: the correction makes them
  // in its own batch.
  NewFiles looked;
  ReadCategoryFiles(looked);
  ReadClosingDay(looked);
  RecordFile file = OpenOrMakeMonthFile({day.year, day.month}, KindOf(side), looked);
  start.record = ReadDayToChange(file, day.day);
  file.Close();
  if (!RowShowsEntry(shown, start.record, row)) {
    start.refusal = Refusal::EntryChanged;
    return start;
  }
  if (side == Side::Expense && start.record.IsCardPurchaseMarker(row)) {
    start.refusal = Refusal::CannotCorrect;
    return start;
  }
  start.amount = start.record.Amount[row - 1];
  return start;
}

EntryResult CorrectAmount(Side side, int row, const ShownRow& shown, std::int32_t amount, const PressContext& ctx) {
  EntryResult result;
  result.refusal = CheckClickedRow(shown);
  if (!result.Written()) return result;
  NewFiles made;
  CategoryFiles categories = ReadCategoryFiles(made);
  const int closingDay = ReadClosingDay(made);
  const Date d = ctx.day;
  const bool expense = side == Side::Expense;
  RecordFile file = OpenOrMakeMonthFile({d.year, d.month}, KindOf(side), made);
  DayRecord& record = expense ? result.expenseDay : result.incomeDay;
  (expense ? result.expenseRead : result.incomeRead) = true;

  MakeTotalsFiles(d, closingDay, true, made);
  // The prompt may have stood open while the settings program added to this
  // day: change the record as it is now, and only if it still holds the entry.
  WriteBatch batch;
  if (!ModifyDay(batch, file, d.day, [&](DayRecord& day) {
        record = day;
        if (!RowShowsEntry(shown, day, row) || (expense && day.IsCardPurchaseMarker(row))) return false;
        day.Amount[row - 1] = amount;
        record = day;
        return true;
      })) {
    result.refusal = Refusal::EntryChanged;
    return result;
  }
  FinishPress(ctx, std::move(categories), closingDay, true, {&file}, batch, made, result);
  return result;
}

}  // namespace ledger
