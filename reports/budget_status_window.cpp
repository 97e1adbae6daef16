#include "reports/budget_status_window.h"

#include <cmath>

#include "ledger/accounting.h"
#include "ledger/data_files.h"
#include "ledger/month_files.h"
#include "ledger/text.h"
#include "main/main_window.h"
#include "platform/application.h"
#include "platform/make_controls.h"
#include "platform/text.h"
#include "reports/history_windows.h"
#include "reports/report_common.h"

namespace hbmain {

namespace {

constexpr int kColumns = 5;
constexpr int kRowHeight = 24;
constexpr int kNameWidth = 140;
constexpr int kMoneyWidth = 132;
constexpr int kMargin = 8;
constexpr int kGridLeft = kMargin;
constexpr int kGridTop = 48;
constexpr int kGridWidth = kNameWidth + 4 * kMoneyWidth + kColumns + 3;
// The grid has no scroll bars, so its height must hold the heading and one row for each possible
// category, at 25 pixels a row (24 plus 1). The totals and the client height follow from this
// value.
constexpr int kGridHeight = (ledger::kMaxCategories + 1) * (kRowHeight + 1) + 3;
constexpr int kTotalsTop = kGridTop + kGridHeight + 4;
constexpr int kClientWidth = kGridWidth + 2 * kMargin;
constexpr int kClientHeight = kTotalsTop + 28 + 12 + 32 + kMargin;
// The total panels keep their own colours, whatever the scheme.
constexpr platform::TColor kTotalsColour = 0x00C0FFC0;

const char* const kHeadings[kColumns] = {"  大項目名称", "  設定予算額", "  消費済み額", "   予算残高",
                                         " 日割り限度額"};

// The remaining budget per remaining day, rounded to the nearest yen, ties
// to even.
std::int64_t DailyLimit(std::int64_t remaining, int remainingDays) {
  // The caller passes only positive remainders, and FindBudgetPeriod counts the working date
  // itself, so the divisor is at least 1. Ties go to the even yen: 5 yen over 2 days is 2.5 and
  // gives 2, while 7 yen gives 3.5 and becomes 4.
  const double perDay = std::fabs(static_cast<double>(remaining)) / static_cast<double>(remainingDays);
  return static_cast<std::int64_t>(std::nearbyint(perDay));
}

QString TotalText(std::int64_t amount) { return MoneyCellText(amount) + QLatin1Char(' '); }

}  // namespace

BudgetPeriod FindBudgetPeriod(ledger::Date date, int closingDay) {
  // A closing day outside 1..31 is taken as 31, which makes the accounting month the calendar
  // month: 10 June then leaves 30 - 10 + 1 = 21 days.
  const int c = closingDay >= 1 && closingDay <= 31 ? closingDay : 31;
  const int daysInMonth = ledger::DaysInMonth(date.year, date.month);
  BudgetPeriod period{date.year, date.month, daysInMonth - date.day + 1};
  if (c < 31) {
    if (date.day > c) {
      // Past the closing day the period runs into the next month: 28 June with closing day 25
      // leaves 3 days of June plus 25 of July, 28 in all, and the period keeps the name of June.
      period.remainingDays = daysInMonth - date.day + 1 + c;
    } else {
      const ledger::YearMonth before = ledger::PreviousMonth({date.year, date.month});
      // Up to and including the closing day the period still belongs to the month before: 10 June
      // with closing day 25 is accounting month May with 25 - 10 + 1 = 16 days left. On the
      // closing day itself 1 day is left.
      period = {before.year, before.month, c - date.day + 1};
    }
  }
  return period;
}

BudgetStatusWindow::BudgetStatusWindow(QWidget* owner) : platform::Form(owner) {
  SetCaption(QStringLiteral("予算消費状況"));
  SetBorderStyle(platform::BorderStyle::Single);
  SetPosition(platform::FormPosition::ScreenCenter);
  SetClientSize(kClientWidth, kClientHeight);

  Panel1 = platform::MakePanel(this, QString(), 0, 0, kClientWidth, kClientHeight);
  Panel2 =
      platform::MakePanel(Panel1, QStringLiteral("予算消費状況"), kMargin, kMargin, kClientWidth - 2 * kMargin, 32);
  Panel2->SetBold(true);
  Panel2->SetFontSize(12);

  StringGrid1 = new platform::StringGrid(Panel1);
  StringGrid1->SetColCount(kColumns);
  StringGrid1->SetRowCount(ledger::kMaxCategories + 1);
  StringGrid1->SetFixedRows(1);
  StringGrid1->SetFixedCols(0);
  StringGrid1->SetDefaultRowHeight(kRowHeight);
  StringGrid1->SetColWidths(0, kNameWidth);
  for (int c = 1; c < kColumns; ++c) StringGrid1->SetColWidths(c, kMoneyWidth);
  StringGrid1->SetScrollBars(platform::ScrollStyle::None);
  StringGrid1->SetBounds(kGridLeft, kGridTop, kGridWidth, kGridHeight);
  StringGrid1->SetHint(QStringLiteral("各大項目クリックでグラフ表示"));

  // The totals stand under their columns.
  Panel3 = platform::MakePanel(Panel1, QString(), kGridLeft, kTotalsTop, kNameWidth + 2, 28);
  // Addresses of the members, so that the loop can store each new panel in its own field.
  platform::Panel** totals[] = {&Panel4, &Panel5, &Panel6, &Panel7};
  int x = kGridLeft + kNameWidth + 2;
  for (platform::Panel** panel : totals) {
    *panel = platform::MakePanel(Panel1, QString(), x, kTotalsTop, kMoneyWidth + 1, 28);
    (*panel)->SetAlignment(platform::Alignment::Right);
    // Each panel is one pixel wider than its column, and the step matches: the four start at x =
    // 150, 283, 416 and 549. A change to kMoneyWidth moves the columns and the panels together.
    x += kMoneyWidth + 1;
  }
  for (platform::Panel* panel : {Panel3, Panel4, Panel5, Panel6, Panel7}) {
    panel->SetColor(kTotalsColour);
    panel->SetFontColor(platform::clBlack);
  }

  Button1 = new platform::Button(Panel1);
  Button1->SetCaption(QStringLiteral("閉じる"));
  Button1->SetBounds(kClientWidth - kMargin - 100, kTotalsTop + 40, 100, 30);
  Button1->SetCancel(true);
  Button1->SetModalResult(platform::ModalResult::Cancel);

  Button1->OnClick = [this] { Button1Click(); };
  StringGrid1->OnClick = [this] { StringGrid1Click(); };
}

void BudgetStatusWindow::FormCreate() {
  const ColourScheme& scheme = Scheme();
  Panel1->SetColor(scheme.BaseClr);
  PaintTitle(*Panel2, scheme);
  PaintGrid(*StringGrid1, scheme);

  const auto names = ledger::ReadDataRecord<ledger::CategoryNameList>(ledger::files::ExpenseMajors);
  const auto budgets = ledger::ReadDataRecord<ledger::BudgetTable>(ledger::files::Budgets);
  const int c = ledger::ReadClosingDay();
  const BudgetPeriod period = FindBudgetPeriod(WorkingDateOfMain(), c);
  RemainingDays = period.remainingDays;

  // Both month files are opened (and made when missing) whatever c is.
  Spent.fill(0);
  // One set of totals is passed along for every day record of the scan, so it has to start at zero
  // and live outside the callback. The result is copied to the 64-bit Spent only after the scan
  // has ended.
  ledger::CategoryTotals spent{};
  ledger::ScanAccountingMonth({period.year, period.month}, c, ledger::MonthKind::Expense,
                              [&](const ledger::DayRecord& record) { ledger::SumByCategory(record, names, spent); });
  for (int k = 0; k < ledger::kMaxCategories; ++k) Spent[k] = spent[k];

  for (int col = 0; col < kColumns; ++col) StringGrid1->SetCells(col, 0, QString::fromUtf8(kHeadings[col]));
  Panel3->SetCaption(QStringLiteral("Ｔｏｔａｌ"));

  std::int64_t budgetTotal = 0, spentTotal = 0, remainingTotal = 0, limitTotal = 0;
  // Grid row k belongs to record index k - 1, because row 0 holds the headings.
  for (int k = 1; k <= ledger::kMaxCategories; ++k) {
    const ledger::String12& name = names.Name[k - 1];
    // A category without a name leaves its row blank and stays out of all four totals, even if it
    // has a budget or an amount in Spent.
    if (name.Empty()) continue;
    StringGrid1->SetCells(0, k, platform::FromCp932(name.View()));
    // A budget that is no whole number ends the filling here.
    const std::int64_t budget = ledger::StrToInt(budgets.Budget[k - 1].View());
    StringGrid1->SetCells(1, k, MoneyCellText(budget));
    budgetTotal += budget;
    StringGrid1->SetCells(2, k, MoneyCellText(Spent[k - 1]));
    spentTotal += Spent[k - 1];
    const std::int64_t remaining = budget - Spent[k - 1];
    StringGrid1->SetCells(3, k, MoneyCellText(remaining));
    remainingTotal += remaining;
    // Only categories with money left get a daily limit, so Panel7 is the sum of the rounded
    // limits and not remainingTotal divided by the days. With 16 days left, 10,000 yen remaining
    // gives 625; a second category overspent by 4,000 lowers the remaining total to 6,000, but the
    // limit total stays 625.
    if (remaining > 0) {
      const std::int64_t limit = DailyLimit(remaining, RemainingDays);
      StringGrid1->SetCells(4, k, MoneyCellText(limit));
      limitTotal += limit;
    } else {
      StringGrid1->SetCells(4, k, QString());
    }
  }

  Panel4->SetCaption(TotalText(budgetTotal));
  Panel5->SetCaption(TotalText(spentTotal));
  Panel6->SetCaption(TotalText(remainingTotal));
  Panel7->SetCaption(TotalText(limitTotal));
  if (remainingTotal < 0) Panel6->SetFontColor(platform::clRed);
}

void BudgetStatusWindow::Button1Click() {
  // Closed by its button, the window also ends the Sunday reminder.
  if (MainWindow* main = Main()) main->StopSundayReminder();
}

// The grid also fires OnClick when the current cell is moved with the keys, and HeadingClicked is
// false then, so a key move opens the history just as a mouse click does.
void BudgetStatusWindow::StringGrid1Click() {
  // A heading names the columns: it has no history to show.
  if (StringGrid1->HeadingClicked()) return;
  SelectedRow = StringGrid1->Row();
  ShowMiddleHistory();
}

void BudgetStatusWindow::ShowMiddleHistory() {
  // Owned by the application, shown modally and released when it returns;
  // also for a row without a name.
  MiddleHistoryWindow* window = platform::App().CreateForm<MiddleHistoryWindow>(nullptr, SelectedRow);
  window->ShowModal();
  window->Release();
}

}  // namespace hbmain
