/*
 * Builds the three history windows from one shared layout and one shared computation. The base
 * constructor only places the controls from a Design; FormCreate then runs ComputeHistory(true),
 * and the change button runs ComputeHistory(false). ComputeHistory sums the entries of three
 * accounting months into HistoryTotals and fills grid, chart and swatches from there. The windows
 * differ in their Design and, for the middle categories, in ReadCategoryNames and Counts, where
 * the first must run before the second because it sets the name the second compares. While the
 * grid is drawn, legend and swatches follow the chart's current colours.
 */
#include "reports/history_windows.h"

#include <QPainter>
#include <algorithm>
#include <string>
#include <vector>

#include "ledger/accounting.h"
#include "ledger/data_files.h"
#include "main/main_window.h"
#include "platform/make_controls.h"
#include "platform/text.h"
#include "reports/report_common.h"

namespace hbmain {

namespace {

constexpr int kMargin = 8;
constexpr int kClientWidth = 860;
constexpr int kTitleTop = kMargin, kTitleHeight = 32;
constexpr int kChartTop = kTitleTop + kTitleHeight + 8;
constexpr int kChartWidth = 620, kChartHeight = 340;
// The legend starts at 8 + 620 + 8 = 636 and is 860 - 8 - 636 = 216 wide. Its heading and 16 names
// take 17 rows of 20, which is exactly the chart height of 340, so a change to one of them needs
// the other changed too.
constexpr int kLegendLeft = kMargin + kChartWidth + 8;
constexpr int kLegendNumberWidth = 28;
constexpr int kLegendWidth = kClientWidth - kMargin - kLegendLeft;
constexpr int kLegendRow = 20;
constexpr int kGridTop = kChartTop + kChartHeight + 8;
constexpr int kGridRowHeight = 20;
constexpr int kGridHeight = 4 * (kGridRowHeight + 1) + 22;  // room for the scroll bar
constexpr int kBottomTop = kGridTop + kGridHeight + 10;
constexpr int kClientHeight = kBottomTop + 30 + kMargin;
// The two extra columns are the colour swatch (0) and the month (1), so category k sits in column
// k + 1.
constexpr int kColumns = 2 + ledger::kMaxCategories;

void SetPanelColour(platform::Panel& panel, platform::TColor colour) {
  // Only a change repaints: the legend is synced on every grid cell drawn.
  if (panel.property("chartColour").isValid() && panel.property("chartColour").toInt() == colour) return;
  // The colour is remembered in a Qt dynamic property, which the test above reads back. A colour
  // set past this function would leave that memory stale and could make a later change be skipped.
  panel.setProperty("chartColour", colour);
  panel.SetColor(colour);
  // Dark point colours need white names.
  panel.SetFontColor(platform::ChartControl::TextColorOn(colour));
}

// The month before, January going back to December.
int MonthBefore(int month) { return month - 1 < 1 ? 12 : month - 1; }

}  // namespace

// A total that is itself a multiple of 10000 still gets the next one, so the highest bar stays
// below the top. 50000 gives maximum 60000 with step 5000, 99999 gives 100000 with step 5000, and
// 100000 gives 110000 with step 10000.
ChartAxis RoundAxisMaximum(std::int64_t largestTotal) {
  const std::int64_t m = std::max<std::int64_t>(50000, largestTotal);
  return {(m / 10000 + 1) * 10000, m < 100000 ? 5000 : 10000};
}

// No file is read here and neither virtual method is called: during a base constructor such a call
// would reach the base versions, not those of MiddleHistoryWindow.
HistoryChartWindow::HistoryChartWindow(const Design& design, QWidget* owner)
    : platform::Form(owner), LegendPanelColour(design.legendColour), design_(design) {
  SetCaption(design.caption);
  SetBorderStyle(platform::BorderStyle::Dialog);
  SetPosition(platform::FormPosition::ScreenCenter);
  SetClientSize(kClientWidth, kClientHeight);

  Panel1 = platform::MakePanel(this, QString(), 0, 0, kClientWidth, kClientHeight);
  Panel1->SetColor(design.backColour);
  Panel2 = platform::MakePanel(Panel1, design.title, kMargin, kTitleTop, kClientWidth - 2 * kMargin, kTitleHeight);
  Panel2->SetBold(true);
  Panel2->SetFontSize(12);

  ChartFX1 = new platform::ChartControl(Panel1);
  ChartFX1->SetBounds(kMargin, kChartTop, kChartWidth, kChartHeight);
  ChartFX1->SetChartType(platform::ctBar);

  Panel36 = platform::MakePanel(Panel1, design.heading, kLegendLeft, kChartTop, kLegendWidth, kLegendRow);
  Panel36->SetColor(design.legendColour);
  // k starts at 1 because row 0 of the legend is the heading Panel36; the arrays are indexed with
  // k - 1.
  for (int k = 1; k <= ledger::kMaxCategories; ++k) {
    const int y = kChartTop + k * kLegendRow;
    platform::Panel* number =
        platform::MakePanel(Panel1, QString::number(k), kLegendLeft, y, kLegendNumberWidth, kLegendRow);
    number->SetColor(design.legendColour);
    number->SetFontColor(platform::clRed);
    number->SetBold(true);
    platform::Panel* name = platform::MakePanel(Panel1, QString(), kLegendLeft + kLegendNumberWidth, y,
                                                kLegendWidth - kLegendNumberWidth, kLegendRow);
    name->SetAlignment(platform::Alignment::Left);
    // Coloured through the helper so that the colour is remembered, and the first sync with an
    // unchanged colour repaints nothing.
    SetPanelColour(*name, design.legendColour);
    LegendNumbers[static_cast<std::size_t>(k - 1)] = number;
    LegendNames[static_cast<std::size_t>(k - 1)] = name;
  }

  StringGrid1 = new platform::StringGrid(Panel1);
  StringGrid1->SetColCount(kColumns);
  StringGrid1->SetRowCount(1 + kHistoryPeriods);
  // Swatch and month stay in place while the categories scroll. The 16 columns of 86 alone need
  // 1376 pixels, and the grid is 844 wide.
  StringGrid1->SetFixedCols(2);
  StringGrid1->SetFixedRows(1);
  StringGrid1->SetDefaultRowHeight(kGridRowHeight);
  StringGrid1->SetColWidths(0, 24);
  StringGrid1->SetColWidths(1, 25);
  for (int c = 2; c < kColumns; ++c) StringGrid1->SetColWidths(c, 86);
  StringGrid1->SetScrollBars(platform::ScrollStyle::Horizontal);
  StringGrid1->SetTabStop(false);
  StringGrid1->SetBounds(kMargin, kGridTop, kClientWidth - 2 * kMargin, kGridHeight);

  SpinEdit1 = new platform::SpinEdit(Panel1);
  platform::MakeYearBox(*SpinEdit1);
  SpinEdit1->SetBounds(kMargin, kBottomTop, 80, 28);
  Label1 = new platform::Label(Panel1);
  Label1->SetCaption(QStringLiteral("年"));
  Label1->move(kMargin + 86, kBottomTop + 6);
  SpinEdit2 = new platform::SpinEdit(Panel1);
  platform::MakeMonthBox(*SpinEdit2);
  SpinEdit2->SetBounds(kMargin + 110, kBottomTop, 60, 28);
  Label2 = new platform::Label(Panel1);
  Label2->SetCaption(design.monthLabel);
  Label2->move(kMargin + 176, kBottomTop + 6);
  Button2 = new platform::Button(Panel1);
  Button2->SetCaption(QStringLiteral("変　更"));
  Button2->SetBounds(kMargin + 230, kBottomTop, 100, 30);
  Button1 = new platform::Button(Panel1);
  Button1->SetCaption(QStringLiteral("閉じる"));
  Button1->SetBounds(kClientWidth - kMargin - 100, kBottomTop, 100, 30);
  Button1->SetCancel(true);

  Button1->OnClick = [this] { Button1Click(); };
  Button2->OnClick = [this] { Button2Click(); };
  ChartFX1->OnChangeType = [this](std::int16_t& nType, std::int16_t& nRes) { ChartFX1ChangeType(nType, nRes); };
  StringGrid1->OnDrawCell = [this](int col, int row, const QRect& rect, platform::GridDrawState state,
                                   QPainter& canvas) { StringGrid1DrawCell(col, row, rect, state, canvas); };
}

// Also serves the card window, whose entries are counted under the same expense major names. The
// flag is not needed because the heading comes from the Design.
ledger::CategoryNameList HistoryChartWindow::ReadCategoryNames(bool) {
  return ledger::ReadDataRecord<ledger::CategoryNameList>(ledger::files::ExpenseMajors);
}

void HistoryChartWindow::Button2Click() {
  // A typo leaves the shown months as they are and makes no month file.
  if (!SpinEdit1->Accepted() || !SpinEdit2->Accepted()) return;
  // With false the typed year and month are taken as the accounting month M itself, with no shift
  // by the closing day.
  ComputeHistory(false);
}

// Entries are matched by the stored name, not by a category number, so an amount is counted under
// a category only while both names agree.
bool HistoryChartWindow::Counts(const ledger::DayRecord& record, int i, const ledger::String12& name) const {
  return record.MajorName[static_cast<std::size_t>(i)] == name;
}

// Works in a fixed order: the months in the boxes, the category names, the closing day, the totals
// of all periods, and then grid amounts and chart. On creation it also paints the scheme colours
// and chooses M; otherwise M is what the boxes hold.
void HistoryChartWindow::ComputeHistory(bool creation) {
  if (creation) {
    const ColourScheme& scheme = Scheme();
    PaintTitle(*Panel2, scheme);
    PaintGrid(*StringGrid1, scheme);
    // The working date's month before any file is read: a creation that
    // fails on a damaged file leaves no junk year for "変　更".
    const ledger::Date working = WorkingDateOfMain();
    SpinEdit1->SetValue(working.year);
    SpinEdit2->SetValue(working.month);
  }

  // Virtual call that must come before the counting loop: in MiddleHistoryWindow it also loads the
  // major name that Counts relies on.
  const ledger::CategoryNameList names = ReadCategoryNames(creation);
  StringGrid1->SetCells(1, 0, QStringLiteral("月"));
  for (int k = 1; k <= ledger::kMaxCategories; ++k) {
    const QString name = platform::FromCp932(names.Name[static_cast<std::size_t>(k - 1)].View());
    LegendNames[static_cast<std::size_t>(k - 1)]->SetCaption(name);
    StringGrid1->SetCells(k + 1, 0, name);
  }

  int c = 31;
  if (creation) {
    c = ledger::ReadClosingDay();
    // FindAccountingMonth of the working year and month with the calendar's day.
    const ledger::Date working = WorkingDateOfMain();
    const ledger::YearMonth m =
        ledger::FindAccountingMonth({working.year, working.month, CalendarDateOfMain().day}, c);
    // Replaces the provisional working month set above. From here on both ways of calling read M
    // from the boxes.
    SpinEdit1->SetValue(m.year);
    SpinEdit2->SetValue(m.month);
  }

  const int m0 = SpinEdit2->Value();
  // Rows 1 to 3 show M and the two months before it; M = 1 gives 1, 12 and 11.
  StringGrid1->SetCells(1, 1, PaddedNumber(m0, 4));
  StringGrid1->SetCells(1, 2, PaddedNumber(MonthBefore(m0), 4));
  StringGrid1->SetCells(1, 3, PaddedNumber(MonthBefore(MonthBefore(m0)), 4));
  if (!creation) c = ledger::ReadClosingDay();

  // Everything is read before anything is shown: a failed read leaves the
  // cells and the chart as they were.
  std::array<std::array<std::int64_t, kHistoryPeriods>, ledger::kMaxCategories> totals{};
  // Carries the year along, so stepping back from January reaches December of the year before,
  // which MonthBefore alone does not track.
  ledger::YearMonth ym{SpinEdit1->Value(), m0};
  for (int s = 0; s < kHistoryPeriods; ++s) {
    // The one or two month files that make up this period, each with the days to read from it.
    std::vector<std::pair<ledger::RecordFile, std::vector<int>>> files;
    const auto open = [&](ledger::YearMonth fileMonth, int firstDay, int lastDay) {
      std::vector<int> days;
      for (int d = firstDay; d <= lastDay; ++d) days.push_back(d);
      files.emplace_back(ledger::OpenOrCreateMonthFile(fileMonth.year, fileMonth.month, design_.kind, ledger::OpenMode::ReadOnly),
                         std::move(days));
    };
    // Closing day 31 makes the accounting month a calendar month in a single file. Any other day
    // spans two files: with c = 20 and M = March, the days from 21 on come from the March file and
    // days 1 to 20 from the April file.
    if (c == 31) {
      open(ym, 1, ledger::kDaysPerMonthFile);
    } else {
      open(ym, c + 1, ledger::kDaysPerMonthFile);
      open(ledger::NextMonth(ym), 1, c);
    }
    for (auto& [file, days] : files) {
      for (int d : days) {
        const ledger::DayRecord record = ledger::ReadDay(file, d);
        // Each used entry is tested against all 16 names without stopping at the first hit, so
        // categories sharing a name each receive the amount.
        for (int i = 0; i < record.UsedCount(); ++i)
          for (int k = 0; k < ledger::kMaxCategories; ++k)
            if (Counts(record, i, names.Name[static_cast<std::size_t>(k)]))
              totals[static_cast<std::size_t>(k)][static_cast<std::size_t>(s)] +=
                  record.Amount[static_cast<std::size_t>(i)];
      }
    }
    // When the closing day is not 31, this period's first file is the second file of the next
    // pass, so it is closed before it is opened again.
    for (auto& entry : files) entry.first.Close();
    ym = ledger::PreviousMonth(ym);
  }
  // Only now are the shown totals replaced; an exception in the loops above leaves the member
  // untouched.
  HistoryTotals = totals;

  // Starts at 0, so negative totals never lower the axis.
  std::int64_t largest = 0;
  for (int k = 0; k < ledger::kMaxCategories; ++k)
    for (int s = 0; s < kHistoryPeriods; ++s) {
      const std::int64_t total = HistoryTotals[static_cast<std::size_t>(k)][static_cast<std::size_t>(s)];
      StringGrid1->SetCells(k + 2, s + 1, MoneyCellText(total));
      largest = std::max(largest, total);
    }
  const ChartAxis axis = RoundAxisMaximum(largest);

  // The arguments announce three series of 16 points. Everything up to ChartEndData belongs to
  // this one update.
  ChartFX1->ChartBeginData(1, kHistoryPeriods, ledger::kMaxCategories);
  ChartFX1->SetDecimals(0);
  ChartFX1->ChartSetAxis(1, static_cast<double>(axis.maximum));
  ChartFX1->ChartSetAxis(2, static_cast<double>(axis.step));
  int shownMonth = m0;
  for (int s = 0; s < kHistoryPeriods; ++s) {
    ChartFX1->ChartSetSeriesLegend(s, QString::number(shownMonth) + design_.monthLabel);
    shownMonth = MonthBefore(shownMonth);
    // ChartSetValue names only the point, so the series has to be selected before its 16 values
    // are written.
    ChartFX1->SetThisSerie(s);
    for (int k = 0; k < ledger::kMaxCategories; ++k)
      ChartFX1->ChartSetValue(k, static_cast<double>(
                                     HistoryTotals[static_cast<std::size_t>(k)][static_cast<std::size_t>(s)]));
  }
  // Series s and grid row s + 1 stand for the same period, so the series colour becomes the swatch
  // of that row.
  for (int s = 0; s < kHistoryPeriods; ++s) SwatchColours[static_cast<std::size_t>(s)] = ChartFX1->ChartGetColor(s);
  StringGrid1->viewport()->update();
  ChartFX1->ChartEndData(1);
}

// Runs for each grid cell drawn as well as on a change of chart type, so it has to stay cheap and
// must not request a repaint of the grid itself.
void HistoryChartWindow::SyncChartLegend() {
  ChartFX1->ChartBeginData(1, kHistoryPeriods, ledger::kMaxCategories);
  // In this type the colours belong to the points, that is the categories: the names take them and
  // the swatches go neutral. In the other types the colours belong to the series, so the swatches
  // take them and the names return to the design colour.
  if (ChartFX1->ChartType() == platform::ctColoredBar) {
    for (int k = 0; k < ledger::kMaxCategories; ++k)
      SetPanelColour(*LegendNames[static_cast<std::size_t>(k)], ChartFX1->ChartGetColor(k));
    SwatchColours.fill(platform::clBtnFace);
  } else {
    for (platform::Panel* name : LegendNames) SetPanelColour(*name, LegendPanelColour);
    for (int s = 0; s < kHistoryPeriods; ++s) SwatchColours[static_cast<std::size_t>(s)] = ChartFX1->ChartGetColor(s);
  }
  ChartFX1->ChartEndData(1);
}

// The arguments are ignored; SyncChartLegend asks the chart for its type. The grid update is
// needed because the swatches are painted only while cells are drawn.
void HistoryChartWindow::ChartFX1ChangeType(std::int16_t&, std::int16_t&) {
  SyncChartLegend();
  StringGrid1->viewport()->update();
}

void HistoryChartWindow::PaintSwatches(QPainter& canvas) const {
  for (int s = 1; s <= kHistoryPeriods; ++s) {
    const QRect cell = StringGrid1->CellRect(0, s);
    // An empty rectangle means there is nothing to paint for that row.
    if (!cell.isEmpty()) canvas.fillRect(cell, platform::ToQColor(SwatchColours[static_cast<std::size_t>(s - 1)]));
  }
}

// Whichever cell is being drawn, all three swatches are painted, after the sync so that they use
// the current colours.
void HistoryChartWindow::StringGrid1DrawCell(int, int, const QRect&, platform::GridDrawState, QPainter& canvas) {
  SyncChartLegend();
  PaintSwatches(canvas);
}

// ---- the three windows ----

HistoryWindow::HistoryWindow(QWidget* owner)
    : HistoryChartWindow({QStringLiteral("履歴表示"), QStringLiteral("履    歴    表    示"),
                          QStringLiteral("大項目名称"), QStringLiteral("月"), 0x00BBFFFF, 0x00AEFFAE,
                          ledger::MonthKind::Expense},
                         owner) {}

// Touches the title only; the grid keeps the scheme colours it was given on creation.
void HistoryWindow::TakeTitleColours() { PaintTitle(*Panel2, Scheme()); }

// The heading is left empty here and filled by ReadCategoryNames on creation. SelectedRow is set
// after the base constructor has finished, so that constructor cannot use it.
MiddleHistoryWindow::MiddleHistoryWindow(std::int32_t selectedRow, QWidget* owner)
    : HistoryChartWindow({QStringLiteral("履歴表示"), QStringLiteral("履    歴    表    示"), QString(),
                          QStringLiteral("月"), 0x00AEFFAE, 0x00FFFFAE, ledger::MonthKind::Expense},
                         owner),
      SelectedRow(selectedRow) {}

ledger::CategoryNameList MiddleHistoryWindow::ReadCategoryNames(bool creation) {
  // A row outside 1 .. 16 names no category: nothing counts.
  if (SelectedRow < 1 || SelectedRow > ledger::kMaxCategories) return {};
  const auto majors = ledger::ReadDataRecord<ledger::CategoryNameList>(ledger::files::ExpenseMajors);
  // Read again on each computation, so a changed name is used for counting from the next one on,
  // while the heading is set on creation only.
  majorName_ = majors.Name[static_cast<std::size_t>(SelectedRow - 1)];
  if (creation) Panel36->SetCaption(platform::FromCp932(majorName_.View()));
  // The middle names are stored one record per major category, counted from 0: row 3 reads record
  // 2.
  return ledger::ReadDataRecord<ledger::CategoryNameList>(ledger::files::ExpenseMiddles, SelectedRow - 1);
}

bool MiddleHistoryWindow::Counts(const ledger::DayRecord& record, int i, const ledger::String12& name) const {
  // Without this test the blank names returned for such a row would still be compared with the
  // entries.
  if (SelectedRow < 1 || SelectedRow > ledger::kMaxCategories) return false;
  const auto index = static_cast<std::size_t>(i);
  // Both names must agree, since the same middle name may occur under several major categories.
  return record.MajorName[index] == majorName_ && record.MiddleName[index] == name;
}

// Overrides nothing: only the texts, the colours and the card month files set it apart from
// HistoryWindow.
CardUsageWindow::CardUsageWindow(QWidget* owner)
    : HistoryChartWindow({QStringLiteral("クレジットカード利用状況"), QStringLiteral("クレジットカードの利用状況"),
                          QStringLiteral("大 項 目 名 称"), QStringLiteral("月度"), 0x00C4C4FF, 0x00FFFFAE,
                          ledger::MonthKind::Card},
                         owner) {}

}  // namespace hbmain
