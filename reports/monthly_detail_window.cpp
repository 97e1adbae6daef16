/*
 * Builds a window of fixed size whose grid lists the entries of one accounting month, and passes
 * that month on to the printer. The constructor makes the controls and wires the buttons;
 * FormCreate then colours them, derives the month from the calendar date and fills the list.
 * Opening and redisplay take the same path: EmptyListRows blanks the grid, the closing day is
 * read, and FillMonthlyDetail reads the month files and writes one row per entry. The blanking
 * must come first, because filling overwrites only the rows it needs.
 */
#include "reports/monthly_detail_window.h"

#include "ledger/accounting.h"
#include "ledger/data_files.h"
#include "ledger/month_files.h"
#include "platform/make_controls.h"
#include "platform/printer.h"
#include "platform/text.h"
#include "reports/monthly_report_printing.h"
#include "reports/report_common.h"

namespace hbmain {

namespace {

constexpr int kColumns = 8;
constexpr int kRowHeight = 22;
constexpr int kColumnWidths[kColumns] = {48, 40, 40, 124, 124, 124, 150, 140};
// The columns add up to 790 and the extras to 30, so this gives 820. kClientWidth adds a margin of
// 8 on each side, 836, and the grid's bounds take the same 16 off again. The columns therefore fit
// without a horizontal scroll bar, which the grid is not given; change widths only in the table.
constexpr int ListWidth() {
  int width = kColumns + 2 + 20;  // grid lines, frame, vertical scroll bar
  for (int w : kColumnWidths) width += w;
  return width;
}
constexpr int kClientWidth = ListWidth() + 16;
constexpr int kClientHeight = 600;

const char* const kHeadings[kColumns] = {" 件",           " 月",           " 日",
                                         "   大項目名称", "   中項目名称", "   小項目名称",
                                         "      金   　額", "        備　  　考"};

}  // namespace

MonthlyDetailWindow::MonthlyDetailWindow(QWidget* owner) : platform::Form(owner) {
  SetCaption(QStringLiteral("月次詳細"));
  SetBorderStyle(platform::BorderStyle::Single);
  SetPosition(platform::FormPosition::ScreenCenter);
  SetClientSize(kClientWidth, kClientHeight);

  Panel2 = new platform::Panel(this);
  Panel2->SetBounds(0, 0, kClientWidth, kClientHeight);
  Panel3 = new platform::Panel(Panel2);
  Panel3->SetCaption(QStringLiteral("家計簿　月次詳細"));
  Panel3->SetBounds(8, 8, kClientWidth - 16, 32);
  Panel3->SetBold(true);
  Panel3->SetFontSize(12);

  SpinEdit1 = new platform::SpinEdit(Panel2);
  platform::MakeYearBox(*SpinEdit1);
  SpinEdit1->SetBounds(8, 50, 80, 28);
  Label1 = platform::MakeLabel(Panel2, QStringLiteral("年"), 92, 56);
  SpinEdit2 = new platform::SpinEdit(Panel2);
  platform::MakeMonthBox(*SpinEdit2);
  SpinEdit2->SetBounds(116, 50, 56, 28);
  Label2 = platform::MakeLabel(Panel2, QStringLiteral("月度"), 176, 56);
  Button1 = platform::MakeButton(Panel2, QStringLiteral("変  更"), 224, 49, 96, 30);
  Button3 = platform::MakeButton(Panel2, QStringLiteral("印  刷"), kClientWidth - 312, 49, 96, 30);
  Button4 = platform::MakeButton(Panel2, QStringLiteral("印刷設定"), kClientWidth - 208, 49, 96, 30);
  Button2 = platform::MakeButton(Panel2, QStringLiteral("閉じる"), kClientWidth - 104, 49, 96, 30);
  Button2->SetCancel(true);
  // Closing needs no OnClick below: the button carries its modal result itself.
  Button2->SetModalResult(platform::ModalResult::Cancel);

  StringGrid1 = new platform::StringGrid(Panel2);
  StringGrid1->SetColCount(kColumns);
  StringGrid1->SetRowCount(InitialRows);
  StringGrid1->SetFixedRows(1);
  StringGrid1->SetFixedCols(0);
  StringGrid1->SetDefaultRowHeight(kRowHeight);
  for (int c = 0; c < kColumns; ++c) StringGrid1->SetColWidths(c, kColumnWidths[c]);
  StringGrid1->SetScrollBars(platform::ScrollStyle::Vertical);
  StringGrid1->SetBounds(8, 88, kClientWidth - 16, kClientHeight - 88 - 8);
  StringGrid1->SetTabStop(false);

  Button1->OnClick = [this] { Button1Click(); };
  Button3->OnClick = [this] { Button3Click(); };
  Button4->OnClick = [this] { Button4Click(); };
}

void MonthlyDetailWindow::FormCreate() {
  const ColourScheme& scheme = Scheme();
  Panel2->SetColor(scheme.BaseClr);
  PaintTitle(*Panel3, scheme);
  PaintGrid(*StringGrid1, scheme);
  for (platform::Label* label : {Label1, Label2}) label->SetFontColor(scheme.FixFClr);

  // Needed on a new grid too, since this is also what writes the heading row.
  EmptyListRows();
  const int c = ledger::ReadClosingDay();
  // Which accounting month a date belongs to depends on the closing day, so c is read first; the
  // same c then selects the days listed.
  const ledger::YearMonth period = ledger::FindAccountingMonth(CalendarDateOfMain(), c);
  SpinEdit1->SetValue(period.year);
  SpinEdit2->SetValue(period.month);
  FillMonthlyDetail(SpinEdit1->Value(), SpinEdit2->Value(), c);
}

void MonthlyDetailWindow::Button1Click() {
  // A typo leaves the list as it is and makes no month file.
  if (!SpinEdit1->Accepted() || !SpinEdit2->Accepted()) return;
  EmptyListRows();
  // Read on every click, so a closing day changed since the window opened applies to the
  // redisplay.
  const int c = ledger::ReadClosingDay();
  FillMonthlyDetail(SpinEdit1->Value(), SpinEdit2->Value(), c);
}

void MonthlyDetailWindow::EmptyListRows() {
  for (int col = 0; col < kColumns; ++col) StringGrid1->SetCells(col, 0, QString::fromUtf8(kHeadings[col]));
  // Runs to the present row count, not to InitialRows: a month of 150 entries leaves 151 rows, and
  // a shorter month listed next must not show the old ones below its own.
  for (int row = 1; row < StringGrid1->RowCount(); ++row)
    for (int col = 0; col < kColumns; ++col) StringGrid1->SetCells(col, row, QString());
}

void MonthlyDetailWindow::FillMonthlyDetail(std::int32_t year, std::int32_t month, int closingDay) {
  const ledger::YearMonth first{year, month};
  const ledger::YearMonth next = ledger::NextMonth(first);
  // All four are opened (and made when missing) whatever the closing day,
  // in the order expense and income of the first month, then of the next.
  struct MonthFiles {
    ledger::RecordFile expense, income;
  };
  auto open = [](ledger::YearMonth ym) {
    MonthFiles f;
    f.expense = ledger::OpenOrCreateMonthFile(ym.year, ym.month, ledger::MonthKind::Expense, ledger::OpenMode::ReadOnly);
    f.income = ledger::OpenOrCreateMonthFile(ym.year, ym.month, ledger::MonthKind::Income, ledger::OpenMode::ReadOnly);
    return f;
  };
  // Index 0 is the first month and 1 the next, the order d.file relies on below. A braced list is
  // evaluated from left to right, which keeps the order of opening described above.
  const MonthFiles files[2] = {open(first), open(next)};

  int n = 0;
  // Serves both kinds of entry. The captured n runs on across days and kinds, so the whole list is
  // numbered in one sequence; i is the entry's place in its day record, from 0.
  auto addRow = [&](const AccountingDay& d, const ledger::DayRecord& record, int i, const QString& amount,
                    const QString& remark) {
    // Row 0 holds the headings, so entry n sits in row n and needs n + 1 rows: entry 100 finds 100
    // rows and grows the grid to 101.
    ++n;
    // The grid grows as the listing needs it, so every entry is visible.
    if (StringGrid1->RowCount() < n + 1) StringGrid1->SetRowCount(n + 1);
    StringGrid1->SetCells(0, n, PaddedNumber(n, 4));
    StringGrid1->SetCells(1, n, PaddedNumber(d.month, 3));
    StringGrid1->SetCells(2, n, PaddedNumber(d.day, 3));
    StringGrid1->SetCells(3, n, platform::FromCp932(record.MajorName[i].View()));
    StringGrid1->SetCells(4, n, platform::FromCp932(record.MiddleName[i].View()));
    StringGrid1->SetCells(5, n, platform::FromCp932(record.MinorName[i].View()));
    StringGrid1->SetCells(6, n, amount);
    StringGrid1->SetCells(7, n, remark);
  };

  // Within a day the expenses come first, then the income, each in record order.
  for (const AccountingDay& d : AccountingDays(first, closingDay)) {
    const ledger::DayRecord spent = ledger::ReadDay(files[d.file].expense, d.day);
    const ledger::DayRecord earned = ledger::ReadDay(files[d.file].income, d.day);
    for (int i = 0; i < spent.UsedCount(); ++i) {
      const QString card = platform::FromCp932(spent.CardName[i].View());
      // The marker test counts entries from 1, the arrays from 0, hence i + 1. A marker entry
      // shows its card name in the amount column instead of money; the remark column takes the
      // card name of any expense.
      addRow(d, spent, i, spent.IsCardPurchaseMarker(i + 1) ? card : MoneyCellText(spent.Amount[i]), card);
    }
    for (int i = 0; i < earned.UsedCount(); ++i) addRow(d, earned, i, MoneyCellText(earned.Amount[i]), QString());
  }
}

void MonthlyDetailWindow::Button3Click() {
  // The report of the spin boxes' year and month; it reads the files, not the grid.
  if (!SpinEdit1->Accepted() || !SpinEdit2->Accepted()) return;
  PrintMonthlyReport(SpinEdit1->Value(), SpinEdit2->Value());
}

void MonthlyDetailWindow::Button4Click() { platform::ExecutePrinterSetup(); }

}  // namespace hbmain
