/*
 * Charts one year's expenses per month and major category from the expense month files in the
 * current folder. FormCreate loads the category names, collects the years found, fills both lists
 * and draws the first category of the earliest year. After that a click in either list runs
 * ComputeYearlyTrend, which reads the whole year again through ReadYear and passes a range of
 * categories to DrawChart. ReadYear must come before DrawChart, since the two share
 * YearMonthTotals, and both depend on the names loaded at the start.
 */
#include "reports/yearly_trend_window.h"

#include <QDir>
#include <algorithm>

#include "ledger/data_files.h"
#include "ledger/month_files.h"
#include "main/main_window.h"
#include "platform/dialogs.h"
#include "platform/text.h"
#include "reports/history_windows.h"
#include "reports/report_common.h"

namespace hbmain {

namespace {

constexpr int kMargin = 8;
constexpr int kClientWidth = 700;
constexpr int kChartTop = 88;
constexpr int kChartHeight = 380;
// Below the chart come a gap of 8, the button's 30 and the margin: 88 + 380 + 8 + 30 + 8 = 514.
constexpr int kClientHeight = kChartTop + kChartHeight + 8 + 30 + kMargin;
constexpr platform::TColor kBackColour = 0x007CE34A;
constexpr int kAxisStep = 5000;

const QString kAllMajors = QStringLiteral("全大項目");

}  // namespace

std::optional<std::vector<std::int32_t>> CollectDataYears(const QStringList& fileNames, std::size_t maxYears) {
  std::vector<std::int32_t> years;
  for (const QString& name : fileNames) {
    // A name that does not parse gives an empty id, so that test has to stand before the ones that
    // read its kind and year.
    const auto id = ledger::ParseMonthFileName(name.toStdString());
    if (!id || id->kind != ledger::MonthKind::Expense || id->year < kFirstDataYear || id->year > kLastDataYear)
      continue;
    if (years.size() >= maxYears) return std::nullopt;
    if (std::find(years.begin(), years.end(), id->year) == years.end()) years.push_back(id->year);
  }
  return years;
}

YearlyTrendWindow::YearlyTrendWindow(QWidget* owner) : platform::Form(owner) {
  SetCaption(QStringLiteral("年間の推移"));
  SetBorderStyle(platform::BorderStyle::Single);
  SetPosition(platform::FormPosition::ScreenCenter);
  SetClientSize(kClientWidth, kClientHeight);

  Panel1 = new platform::Panel(this);
  Panel1->SetBounds(0, 0, kClientWidth, kClientHeight);
  Panel1->SetColor(kBackColour);
  Panel2 = new platform::Panel(Panel1);
  Panel2->SetCaption(QStringLiteral("年間の推移"));
  Panel2->SetBounds(kMargin, kMargin, kClientWidth - 2 * kMargin, 32);
  Panel2->SetBold(true);
  Panel2->SetFontSize(12);

  Label1 = new platform::Label(Panel1);
  Label1->SetBold(true);
  Label1->SetCaption(QStringLiteral("表示年 ："));
  Label1->move(kMargin, 54);
  ComboBox1 = new platform::ComboBox(Panel1);
  ComboBox1->SetBounds(kMargin + 80, 50, 90, 26);
  Label2 = new platform::Label(Panel1);
  Label2->SetBold(true);
  Label2->SetCaption(QStringLiteral("大項目の選択 ："));
  Label2->move(kMargin + 200, 54);
  ComboBox2 = new platform::ComboBox(Panel1);
  ComboBox2->SetBounds(kMargin + 320, 50, 160, 26);

  ChartFX1 = new platform::ChartControl(Panel1);
  ChartFX1->SetBounds(kMargin, kChartTop, kClientWidth - 2 * kMargin, kChartHeight);
  ChartFX1->SetChartType(platform::ctLine);
  ChartFX1->SetAxisTitles(QStringLiteral("YEN"), QStringLiteral("MONTH"));

  Button1 = new platform::Button(Panel1);
  Button1->SetCaption(QStringLiteral("閉じる"));
  Button1->SetBounds(kClientWidth - kMargin - 100, kChartTop + kChartHeight + 8, 100, 30);
  Button1->SetCancel(true);

  ComboBox1->OnClick = [this] { ComboBox1Click(); };
  ComboBox2->OnClick = [this] { ComboBox2Click(); };
  Button1->OnClick = [this] { Button1Click(); };
}

// Returns false when there is nothing to list, and Years then keeps its former content. A folder
// without expense month files gives no message; too many years do.
bool YearlyTrendWindow::ScanDataYears() {
  // Ordinary files only, in the order the folder lists them; the mask is
  // matched without regard to case, so folders
  // copied from a case-insensitive file system are found too.
  const QStringList found = QDir::current().entryList({QStringLiteral("*.HbP")}, QDir::Files, QDir::Unsorted);
  const auto years = CollectDataYears(found, kMaxYears);
  if (!years) {
    platform::ShowMessage(QStringLiteral("年数が満杯です"));
    return false;
  }
  if (years->empty()) return false;
  Years = *years;
  // The folder listing is unsorted, and FormCreate takes Years.front() as the earliest year.
  std::sort(Years.begin(), Years.end());
  return true;
}

void YearlyTrendWindow::FormCreate() {
  PaintTitle(*Panel2, Scheme());
  names_ = ledger::ReadDataRecord<ledger::CategoryNameList>(ledger::files::ExpenseMajors);
  namedCount_ = 0;
  // Counting stops at the first empty name, so a name stored after a gap is neither listed nor
  // charted. The bound is tested first, which keeps the index inside the array when all names are
  // in use.
  while (namedCount_ < ledger::kMaxCategories && !names_.Name[static_cast<std::size_t>(namedCount_)].Empty())
    ++namedCount_;
  // Without any year both lists stay unfilled and no chart is drawn.
  if (!ScanDataYears()) return;

  ComboBox1->Items().Clear();
  ComboBox1->SetText(QString::number(Years.front()));
  for (std::int32_t year : Years) ComboBox1->Items().Add(QString::number(year));
  ComboBox1->SetDropDownCount(static_cast<int>(Years.size()));

  ComboBox2->Items().Clear();
  // The text shown is category 1, the same one that DrawChart(1, 1) draws below.
  ComboBox2->SetText(platform::FromCp932(names_.Name[0].View()));
  ComboBox2->Items().Add(kAllMajors);
  for (int k = 0; k < namedCount_; ++k)
    ComboBox2->Items().Add(platform::FromCp932(names_.Name[static_cast<std::size_t>(k)].View()));
  // One more than the named categories, for the entry that stands for all of them.
  ComboBox2->SetDropDownCount(namedCount_ + 1);

  ReadYear(Years.front());
  DrawChart(1, 1);
}

// Adds up the year by category and calendar month. An amount of 1200 in March under the second
// category goes to totals[1][2].
void YearlyTrendWindow::ReadYear(std::int32_t year) {
  // Summed apart and kept only when every month was read.
  std::array<std::array<std::int64_t, kMonths>, ledger::kMaxCategories> totals{};
  for (int m = 1; m <= kMonths; ++m) {
    // Opening creates a month file that does not exist yet, so callers must pass a year that is
    // really wanted.
    ledger::RecordFile file = ledger::OpenOrCreateMonthFile(year, m, ledger::MonthKind::Expense, ledger::OpenMode::ReadOnly);
    for (int d = 1; d <= ledger::kDaysPerMonthFile; ++d) {
      const ledger::DayRecord record = ledger::ReadDay(file, d);
      // An entry is matched by its category's name, not by a number. If its name is no longer in
      // the list, its amount appears in no total; if the name is listed twice, both rows receive
      // it.
      for (int i = 0; i < record.UsedCount(); ++i)
        for (int k = 0; k < ledger::kMaxCategories; ++k)
          if (record.MajorName[static_cast<std::size_t>(i)] == names_.Name[static_cast<std::size_t>(k)])
            totals[static_cast<std::size_t>(k)][static_cast<std::size_t>(m - 1)] +=
                record.Amount[static_cast<std::size_t>(i)];
    }
    file.Close();
  }
  YearMonthTotals = totals;
}

// Takes 1-based category numbers, both ends included, while chart series count from 0. For first 3
// and last 3 there is one series, number 0, filled from YearMonthTotals[2].
void YearlyTrendWindow::DrawChart(int first, int last) {
  // Starting at 0 keeps negative totals from lowering the maximum handed to the axis below zero.
  std::int64_t largest = 0;
  for (int k = first; k <= last; ++k)
    for (std::int64_t total : YearMonthTotals[static_cast<std::size_t>(k - 1)]) largest = std::max(largest, total);
  const ChartAxis axis = RoundAxisMaximum(largest);

  ChartFX1->ChartBeginData(1, last - first + 1, kMonths);
  ChartFX1->SetDecimals(0);
  ChartFX1->ChartSetAxis(1, static_cast<double>(axis.maximum));
  ChartFX1->ChartSetAxis(2, kAxisStep);
  for (int k = first; k <= last; ++k) {
    ChartFX1->SetThisSerie(k - first);
    ChartFX1->ChartSetSeriesLegend(k - first, platform::FromCp932(names_.Name[static_cast<std::size_t>(k - 1)].View()));
    for (int m = 1; m <= kMonths; ++m)
      ChartFX1->ChartSetValue(m - 1, static_cast<double>(YearMonthTotals[static_cast<std::size_t>(k - 1)]
                                                                        [static_cast<std::size_t>(m - 1)]));
  }
  ChartFX1->ChartEndData(1);
}

// Serves both lists, so a change of category also reads the month files again and picks up what
// was entered since.
void YearlyTrendWindow::ComputeYearlyTrend() {
  // A typo must not make the twelve month files of a year nobody chose.
  const std::optional<std::int32_t> year = platform::TryStrToInt(ComboBox1->Text());
  if (!year || *year < kFirstDataYear || *year > kLastDataYear) {
    platform::ShowMessage(platform::YearRangeText());
    return;
  }
  ReadYear(*year);

  // Any text that names no category charts all named ones, "全大項目" too.
  const std::optional<std::string> chosen = platform::ToCp932(ComboBox2->Text());
  int first = 1, last = namedCount_;
  for (int k = 1; k <= namedCount_; ++k) {
    if (chosen && names_.Name[static_cast<std::size_t>(k - 1)].Equals(*chosen)) {
      first = last = k;
      // The first match wins when two categories bear the same name.
      break;
    }
  }
  DrawChart(first, last);
}

}  // namespace hbmain
