/*
 * Draws how a month's whole budget runs down over one accounting month, as an even planned line
 * beside the line of real spending. The constructor only builds and places the controls;
 * FormCreate then sums the budgets, sets the planned series from the total and walks the expense
 * month files day by day for the real series. BudgetTotal has to be known first, because both
 * series start from it. The second button leads on to the expense breakdown through the launcher
 * table, so this code needs no header of that window.
 */
#include "reports/savings_status_window.h"

#include <cmath>
#include <utility>
#include <vector>

#include "ledger/accounting.h"
#include "ledger/data_files.h"
#include "ledger/month_files.h"
#include "ledger/text.h"
#include "main/report_launchers.h"
#include "platform/make_controls.h"
#include "reports/report_common.h"

namespace hbmain {

namespace {

constexpr int kMargin = 8;
constexpr int kClientWidth = 640;
constexpr int kChartTop = 88;
constexpr int kChartHeight = 330;
// The lower rows hang on the chart: the legend at 88 + 330 + 8 = 426, the buttons at 426 + 32 =
// 458, the client height 458 + 30 + 8 = 496. A change of kChartHeight moves them along.
constexpr int kLegendTop = kChartTop + kChartHeight + 8;
constexpr int kButtonsTop = kLegendTop + 32;
constexpr int kClientHeight = kButtonsTop + 30 + kMargin;
constexpr platform::TColor kBudgetColour = 0x00AEFFAE;

}  // namespace

SavingsStatusWindow::SavingsStatusWindow(QWidget* owner) : platform::Form(owner) {
  SetCaption(QStringLiteral("節約状況表示"));
  SetBorderStyle(platform::BorderStyle::Single);
  SetPosition(platform::FormPosition::ScreenCenter);
  SetClientSize(kClientWidth, kClientHeight);

  Panel1 = platform::MakePanel(this, QString(), 0, 0, kClientWidth, kClientHeight);
  Panel2 =
      platform::MakePanel(Panel1, QStringLiteral("節約状況表示"), kMargin, kMargin, kClientWidth - 2 * kMargin, 32);
  Panel2->SetBold(true);
  Panel2->SetFontSize(12);
  Panel3 = platform::MakePanel(Panel1, QStringLiteral("予算総額"), kMargin, 48, 120, 30);
  Panel4 = platform::MakePanel(Panel1, QString(), kMargin + 120, 48, 200, 30);
  Panel4->SetAlignment(platform::Alignment::Right);
  for (platform::Panel* panel : {Panel3, Panel4}) {
    panel->SetColor(kBudgetColour);
    panel->SetFontColor(platform::clBlack);
  }

  ChartFX1 = new platform::ChartControl(Panel1);
  ChartFX1->SetBounds(kMargin, kChartTop, kClientWidth - 2 * kMargin, kChartHeight);
  ChartFX1->SetChartType(platform::ctLine);
  ChartFX1->SetAxisTitles(QStringLiteral("The Rest Of Budget (Yen)"), QStringLiteral("Day"));

  // The legend boxes have no colour yet; FormCreate copies it from the chart once the two series
  // exist.
  Panel5 = platform::MakePanel(Panel1, QString(), kMargin + 20, kLegendTop + 4, 16, 16);
  Label1 = platform::MakeLabel(Panel1, QStringLiteral("：予算推定残高"), kMargin + 40, kLegendTop + 4, true);
  Panel6 = platform::MakePanel(Panel1, QString(), kMargin + 220, kLegendTop + 4, 16, 16);
  Label2 = platform::MakeLabel(Panel1, QStringLiteral("：予算実質残高"), kMargin + 240, kLegendTop + 4, true);

  Button2 = new platform::Button(Panel1);
  Button2->SetCaption(QStringLiteral("支出内訳表示"));
  Button2->SetBounds(kClientWidth - kMargin - 250, kButtonsTop, 140, 30);
  Button1 = new platform::Button(Panel1);
  Button1->SetCaption(QStringLiteral("閉じる"));
  Button1->SetBounds(kClientWidth - kMargin - 100, kButtonsTop, 100, 30);
  Button1->SetCancel(true);

  Button1->OnClick = [this] { Button1Click(); };
  Button2->OnClick = [this] { Button2Click(); };
}

void SavingsStatusWindow::Button2Click() { Launch(ReportWindows().ShowExpenseBreakdown); }

void SavingsStatusWindow::FormCreate() {
  const ColourScheme& scheme = Scheme();
  Panel1->SetColor(scheme.BaseClr);
  PaintTitle(*Panel2, scheme);
  Label1->SetFontColor(scheme.FixFClr);
  Label2->SetFontColor(scheme.FixFClr);

  // Every budget counts, also those of categories without a name; a text
  // that is no whole number ends the creation here.
  const auto budgets = ledger::ReadDataRecord<ledger::BudgetTable>(ledger::files::Budgets);
  BudgetTotal = 0;
  for (const ledger::String12& budget : budgets.Budget) BudgetTotal += ledger::StrToInt(budget.View());
  Panel4->SetCaption(MoneyCellText(BudgetTotal) + QLatin1Char(' '));

  const int c = ledger::ReadClosingDay();
  ChartFX1->ChartBeginData(1, 2, kPoints);
  ChartFX1->SetDecimals(0);

  // The estimated line: even steps, ending at 0 on the last point.
  DailyStep = BudgetTotal == 0
                  ? 0
                  : static_cast<std::int64_t>(std::nearbyint(static_cast<double>(BudgetTotal) / kPoints));
  // With a total of 100000 the step is 3226 (3225.8 rounded), so points 0 and 1 are 100000 and
  // 96774. The loop leaves out the last point, where 30 steps would still give 3220; that point is
  // set to 0 on its own.
  for (int n = 0; n < kPoints - 1; ++n) {
    ChartFX1->SetThisSerie(0);
    ChartFX1->ChartSetValue(n, static_cast<double>(BudgetTotal - DailyStep * n));
  }
  ChartFX1->SetThisSerie(0);
  ChartFX1->ChartSetValue(kPoints - 1, 0);

  // The real line, over the days of the accounting month of the calendar's
  // date; both files are opened (made when missing) before either is read.
  const ledger::YearMonth first = ledger::FindAccountingMonth(CalendarDateOfMain(), c);
  std::vector<ledger::RecordFile> files;
  files.reserve(2);
  const auto open = [&](ledger::YearMonth ym) {
    files.push_back(ledger::OpenOrCreateMonthFile(ym.year, ym.month, ledger::MonthKind::Expense, ledger::OpenMode::ReadOnly));
  };
  open(first);
  // Closing day 31 makes the accounting month one calendar month, so one file is enough. Otherwise
  // it runs into the next month, and day.file picks files[0] or files[1] below. This condition has
  // to agree with what AccountingDays returns, or the index would run past the vector.
  if (c != 31) open(ledger::NextMonth(first));
  RealRemainder = BudgetTotal;
  // n is the place on the chart, counted from the start of the accounting month, while day.day is
  // the calendar day shown as its label. A month of fewer than kPoints days leaves the last points
  // of this series unset.
  int n = 0;
  for (const AccountingDay& day : AccountingDays(first, c)) {
    const ledger::DayRecord record = ledger::ReadDay(files[static_cast<std::size_t>(day.file)], day.day);
    std::int64_t spent = 0;
    for (int i = 0; i < record.UsedCount(); ++i) spent += record.Amount[static_cast<std::size_t>(i)];
    RealRemainder -= spent;
    // The cut is made in the running value itself, so overspending is not carried on: with 5000
    // left, a day of 7000 gives 0, and a further day of 1000 keeps it at 0.
    if (RealRemainder < 0) RealRemainder = 0;
    ChartFX1->SetThisSerie(1);
    ChartFX1->ChartSetValue(n, static_cast<double>(RealRemainder));
    ChartFX1->ChartSetLabel(n, QString::number(day.day));
    ++n;
  }
  for (ledger::RecordFile& file : files) file.Close();

  Panel5->SetColor(ChartFX1->ChartGetColor(0));
  Panel6->SetColor(ChartFX1->ChartGetColor(1));
  ChartFX1->ChartEndData(1);
}

}  // namespace hbmain
