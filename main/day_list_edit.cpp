// Deleting and correcting the entry clicked in the day list.  Both act only
// on the day the list shows and only on the entry the clicked row names; the
// decisions and the writes are the model's (ledger/entries.h).
#include <optional>

#include "ledger/entries.h"
#include "main/main_window.h"
#include "platform/dialogs.h"
#include "platform/help.h"
#include "platform/text.h"

namespace hbmain {

using platform::FromCp932;
using platform::ShowMessage;

namespace {

// The side's key column: 0 for the expense columns 0..3, 4 for the income ones.
int KeyColumn(int col) { return col <= 3 ? 0 : 4; }
ledger::Side SideOf(int c) { return c == 0 ? ledger::Side::Expense : ledger::Side::Income; }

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

ledger::ShownRow MainWindow::ClickedRow(int c, int r) const {
  // The list shows the listed records row for row.
  return ledger::RowAt(c == 0 ? ExpenseDay : IncomeDay, r);
}

void MainWindow::ShowListedDay(ledger::Date date, const ledger::DayRecord& expenseDay,
                               const ledger::DayRecord& incomeDay) {
  ExpenseDay = expenseDay;
  IncomeDay = incomeDay;
  ListedDate = date;
  ShowDayList();
  Panel16->SetCaption(FromCp932(ledger::FormatYen(TodayExpenseTotal)));
}

bool MainWindow::ListShowsCalendarDate() {
  const ledger::Date d = CalendarDate();
  if (d == ListedDate) return true;
  const ledger::DayRecords records = ledger::ReadDayRecords(d);
  ShowListedDay(d, records.expense, records.income);
  ShowMessage(kListRefreshedText);
  return false;
}

void MainWindow::Button3Click() {
  platform::Beep();
  const int c = KeyColumn(StringGrid2->Col());
  const int r = StringGrid2->Row();
  if (!ListShowsCalendarDate()) return;
  const ledger::ShownRow shown = ClickedRow(c, r);
  if (const ledger::Refusal refusal = ledger::CheckClickedRow(shown); refusal != ledger::Refusal::None) {
    ShowMessage(QString::fromUtf8(ledger::RefusalText(refusal)));
    return;
  }
  const QString question = StringGrid2->Cells(c, r) + QStringLiteral("：") + StringGrid2->Cells(c + 1, r) +
                           QStringLiteral("を削除します。よろしいですか？");
  if (platform::MessageDlg(platform::DialogKind::Warning, kDeleteCaption, question,
                           platform::DialogButtons::OkCancel) != platform::ModalResult::Ok)
    return;

  const ledger::Date d = CalendarDate();
  SpinEdit1->SetText(QString::number(d.month));
  SpinEdit2->SetText(QString::number(d.year));
  const ledger::EntryResult result = ledger::DeleteEntry(SideOf(c), r, shown, Context());
  if (!result.Written()) {
    if (result.expenseRead && result.incomeRead) ShowListedDay(d, result.expenseDay, result.incomeDay);
    ShowMessage(QString::fromUtf8(ledger::RefusalText(result.refusal)));
    return;
  }
  ExpenseDay = result.expenseDay;
  IncomeDay = result.incomeDay;
  ShowDayList();
  TakePress(result, true);
}

void MainWindow::Button5Click() {
  platform::Beep();
  const int c = KeyColumn(StringGrid2->Col());
  const int r = StringGrid2->Row();
  if (!ListShowsCalendarDate()) return;
  const ledger::ShownRow shown = ClickedRow(c, r);
  const ledger::Side side = SideOf(c);
  const bool expense = side == ledger::Side::Expense;
  const ledger::Date d = CalendarDate();
  // The side that was not read is redrawn as the window holds it.
  auto refuse = [&](ledger::Refusal refusal, const ledger::DayRecord& read) {
    if (refusal == ledger::Refusal::EntryChanged)
      ShowListedDay(d, expense ? read : ExpenseDay, expense ? IncomeDay : read);
    ShowMessage(QString::fromUtf8(ledger::RefusalText(refusal)));
  };
  const ledger::CorrectionStart start = ledger::StartCorrection(side, r, shown, d);
  if (start.refusal != ledger::Refusal::None) {
    refuse(start.refusal, start.record);
    return;
  }
  const QString separator = expense ? QStringLiteral("　：　") : QStringLiteral(":");
  const QString prompt = StringGrid2->Cells(c, r) + separator + StringGrid2->Cells(c + 1, r) +
                         QStringLiteral("を修正してください。");
  const auto amount = AskAmount(prompt, start.amount);
  if (!amount) return;

  const ledger::EntryResult result = ledger::CorrectAmount(side, r, shown, *amount, Context());
  if (!result.Written()) {
    refuse(result.refusal, expense ? result.expenseDay : result.incomeDay);
    return;
  }
  (expense ? ExpenseDay : IncomeDay) = expense ? result.expenseDay : result.incomeDay;
  ShowDayList();
  TakePress(result, true);
}

}  // namespace hbmain
