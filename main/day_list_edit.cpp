// Deleting and correcting the entry clicked in the day list.  Both act only
// on the day the list shows and only on the entry the clicked row names.
#include <optional>

#include "ledger/data_files.h"
#include "ledger/month_files.h"
#include "main/main_window.h"
#include "platform/dialogs.h"
#include "platform/help.h"
#include "platform/text.h"

namespace hbmain {

using platform::FromCp932;
using platform::ShowMessage;

namespace {

struct CategoryFiles {
  ledger::CategoryNameList expenseMajors, expenseMiddles, incomeMajors, incomeMiddles;
  ledger::MinorCategoryBlock expenseMinors, incomeMinors;
};

CategoryFiles ReadCategoryFiles(bool create) {
  using namespace ledger;
  CategoryFiles c;
  c.expenseMajors = ReadDataRecord<CategoryNameList>(files::ExpenseMajors, 0, create);
  c.expenseMiddles = ReadDataRecord<CategoryNameList>(files::ExpenseMiddles, 0, create);
  c.expenseMinors = ReadDataRecord<MinorCategoryBlock>(files::ExpenseMinors, 0, create);
  c.incomeMajors = ReadDataRecord<CategoryNameList>(files::IncomeMajors, 0, create);
  c.incomeMiddles = ReadDataRecord<CategoryNameList>(files::IncomeMiddles, 0, create);
  c.incomeMinors = ReadDataRecord<MinorCategoryBlock>(files::IncomeMinors, 0, create);
  return c;
}

// The side's key column: 0 for the expense columns 0..3, 4 for the income ones.
int KeyColumn(int col) { return col <= 3 ? 0 : 4; }

// Whether entry r of the record is the one row r of that side shows: the
// three names and the amount column (or a marker's card name), so that an
// entry of the same names but another amount is never taken for it.
bool RowNamesEntry(const platform::StringGrid& grid, int c, int r, const ledger::DayRecord& record) {
  if (r < 1 || r > record.UsedCount()) return false;
  return grid.Cells(c, r) == FromCp932(record.MajorName[r - 1].View()) &&
         grid.Cells(c + 1, r) == FromCp932(record.MiddleName[r - 1].View()) &&
         grid.Cells(c + 2, r) == FromCp932(record.MinorName[r - 1].View()) &&
         grid.Cells(c + 3, r) == DayListAmountCell(record, r, c == 0);
}

// Entry r (1..Count) leaves; the entries after it move up one place with all
// their fields and the last slot is emptied.
void RemoveDayEntry(ledger::DayRecord& record, int r) {
  const int n = record.UsedCount();
  for (int i = r; i < ledger::kMaxDayEntries; ++i) {
    record.MajorName[i - 1] = record.MajorName[i];
    record.MiddleName[i - 1] = record.MiddleName[i];
    record.MinorName[i - 1] = record.MinorName[i];
    record.CardName[i - 1] = record.CardName[i];
    record.SpareText[i - 1] = record.SpareText[i];
    record.Amount[i - 1] = record.Amount[i];
  }
  const int last = ledger::kMaxDayEntries - 1;
  for (auto* texts : {&record.MajorName, &record.MiddleName, &record.MinorName, &record.CardName, &record.SpareText})
    (*texts)[last].Set({});
  record.Amount[last] = 0;
  record.Count = n - 1;
}

// The new amount, asked at most twice; nullopt when cancelled or typed wrong twice.
std::optional<std::int32_t> AskAmount(const QString& prompt, std::int32_t current) {
  for (int attempt = 0; attempt < 2; ++attempt) {
    const auto text = platform::NumberQuery(kCorrectCaption, prompt, QString::number(current));
    if (!text) return std::nullopt;
    if (const auto amount = platform::TryStrToInt(*text)) return amount;
    ShowMessage(kDigitsOnlyText);
  }
  return std::nullopt;
}

}  // namespace

void MainWindow::ShowListedDay(ledger::Date date, const ledger::DayRecord& expenseDay,
                               const ledger::DayRecord& incomeDay) {
  ExpenseDay = expenseDay;
  IncomeDay = incomeDay;
  ListedDate = date;
  ShowDayList();
  Panel16->SetCaption(FromCp932(ledger::FormatYen(TodayExpenseTotal)));
}

bool MainWindow::ListShowsCalendarDate() {
  using namespace ledger;
  const Date d = CalendarDate();
  if (d == ListedDate) return true;
  RecordFile expenseFile = OpenMonthFile(d.year, d.month, MonthKind::Expense, OpenMode::ReadOnly);
  RecordFile incomeFile = OpenMonthFile(d.year, d.month, MonthKind::Income, OpenMode::ReadOnly);
  const DayRecord expenseDay = ReadDay(expenseFile, d.day);
  const DayRecord incomeDay = ReadDay(incomeFile, d.day);
  ShowListedDay(d, expenseDay, incomeDay);
  ShowMessage(kListRefreshedText);
  return false;
}

void MainWindow::Button3Click() {
  using namespace ledger;
  platform::Beep();
  const int c = KeyColumn(StringGrid2->Col());
  const int r = StringGrid2->Row();
  if (!ListShowsCalendarDate()) return;
  if (StringGrid2->Cells(c, r).isEmpty()) {
    ShowMessage(kClickEntryText);
    return;
  }
  const QString question = StringGrid2->Cells(c, r) + QStringLiteral("：") + StringGrid2->Cells(c + 1, r) +
                           QStringLiteral("を削除します。よろしいですか？");
  if (platform::MessageDlg(platform::DialogKind::Warning, kDeleteCaption, question,
                           platform::DialogButtons::OkCancel) != platform::ModalResult::Ok)
    return;

  const CategoryFiles categories = ReadCategoryFiles(false);
  const int closingDay = ReadClosingDay();
  const Date d = CalendarDate();
  SpinEdit1->SetText(QString::number(d.month));
  SpinEdit2->SetText(QString::number(d.year));
  RecordFile expenseFile =
      OpenMonthFile(d.year, d.month, MonthKind::Expense, c == 0 ? OpenMode::ReadWrite : OpenMode::ReadOnly);
  RecordFile incomeFile =
      OpenMonthFile(d.year, d.month, MonthKind::Income, c == 0 ? OpenMode::ReadOnly : OpenMode::ReadWrite);
  DayRecord expenseDay = ReadDay(expenseFile, d.day);
  DayRecord incomeDay = ReadDay(incomeFile, d.day);
  DayRecord& side = c == 0 ? expenseDay : incomeDay;
  // Checked and removed under the record's lock, on the record as it is now.
  WriteBatch batch;
  if (!ModifyDay(batch, c == 0 ? expenseFile : incomeFile, d.day, [&](DayRecord& day) {
        side = day;
        if (!RowNamesEntry(*StringGrid2, c, r, day)) return false;
        RemoveDayEntry(day, r);
        side = day;
        return true;
      })) {
    ShowListedDay(d, expenseDay, incomeDay);
    ShowMessage(kEntryChangedText);
    return;
  }
  batch.Commit();
  expenseFile.Close();
  incomeFile.Close();

  ExpenseMajors = categories.expenseMajors;
  ExpenseMiddles = categories.expenseMiddles;
  ExpenseMinors = categories.expenseMinors;
  IncomeMajors = categories.incomeMajors;
  IncomeMiddles = categories.incomeMiddles;
  IncomeMinors = categories.incomeMinors;
  ClosingDay = closingDay;
  ExpenseDay = expenseDay;
  IncomeDay = incomeDay;
  ShowDayList();
  RecomputeCalendarTotals(false, true);
}

void MainWindow::Button5Click() {
  using namespace ledger;
  platform::Beep();
  const int c = KeyColumn(StringGrid2->Col());
  const int r = StringGrid2->Row();
  if (!ListShowsCalendarDate()) return;
  if (StringGrid2->Cells(c, r).isEmpty()) {
    ShowMessage(kClickEntryText);
    return;
  }
  const CategoryFiles categories = ReadCategoryFiles(true);
  const int closingDay = ReadClosingDay();
  const Date d = CalendarDate();
  const bool expense = c == 0;
  RecordFile file = OpenOrCreateMonthFile(d.year, d.month, expense ? MonthKind::Expense : MonthKind::Income);
  const DayRecord before = ReadDayToChange(file, d.day);
  auto refuse = [&](const DayRecord& read) {
    ShowListedDay(d, expense ? read : ExpenseDay, expense ? IncomeDay : read);
    ShowMessage(kEntryChangedText);
  };
  if (!RowNamesEntry(*StringGrid2, c, r, before)) {
    refuse(before);
    return;
  }
  if (expense && before.IsCardPurchaseMarker(r)) {
    ShowMessage(kCannotCorrectText);
    return;
  }
  const QString separator = expense ? QStringLiteral("　：　") : QStringLiteral(":");
  const QString prompt = StringGrid2->Cells(c, r) + separator + StringGrid2->Cells(c + 1, r) +
                         QStringLiteral("を修正してください。");
  const auto amount = AskAmount(prompt, before.Amount[r - 1]);
  if (!amount) return;

  // The prompt may have stood open while the settings program added to this
  // day: change the record as it is now, and only if it still holds the entry.
  DayRecord record;
  WriteBatch batch;
  if (!ModifyDay(batch, file, d.day, [&](DayRecord& day) {
        record = day;
        if (!RowNamesEntry(*StringGrid2, c, r, day) || (expense && day.IsCardPurchaseMarker(r))) return false;
        day.Amount[r - 1] = *amount;
        record = day;
        return true;
      })) {
    refuse(record);
    return;
  }
  batch.Commit();
  file.Close();

  ExpenseMajors = categories.expenseMajors;
  ExpenseMiddles = categories.expenseMiddles;
  ExpenseMinors = categories.expenseMinors;
  IncomeMajors = categories.incomeMajors;
  IncomeMiddles = categories.incomeMiddles;
  IncomeMinors = categories.incomeMinors;
  ClosingDay = closingDay;
  (expense ? ExpenseDay : IncomeDay) = record;
  ShowDayList();
  RecomputeCalendarTotals(true, true);
}

}  // namespace hbmain
