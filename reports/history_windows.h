// The history charts: what was spent per category in an accounting month M
// and the two before it, as a chart of three series over the 16 categories,
// a legend of the category names and a grid of money texts.  One design on
// three sources:
//   HistoryWindow        expense major categories, expense month files;
//   MiddleHistoryWindow  the middle categories of one expense major category;
//   CardUsageWindow      expense major categories, card month files.
// HistoryWindow and CardUsageWindow are created at start-up and kept; they
// compute when created and on "変　更" only.  MiddleHistoryWindow is created
// for one showing from the budget consumption status.
#pragma once

#include <QString>
#include <array>
#include <cstdint>

#include "ledger/month_files.h"
#include "ledger/records.h"
#include "platform/chart_control.h"
#include "platform/controls.h"
#include "platform/form.h"
#include "platform/spinedit.h"
#include "platform/stringgrid.h"

namespace hbmain {

// The value axis of the history charts: the first multiple of 10000 above
// the largest total (at least 50000 counts), with grid lines every 5000
// below 100000 and every 10000 from there on.
struct ChartAxis {
  std::int64_t maximum = 0;
  std::int64_t step = 0;
};
ChartAxis RoundAxisMaximum(std::int64_t largestTotal);

constexpr int kHistoryPeriods = 3;  // M, M - 1, M - 2

class HistoryChartWindow : public platform::Form {
 public:
  platform::Panel* Panel1;        // back panel
  platform::Panel* Panel2;        // title
  platform::Button* Button1;      // "閉じる"
  platform::ChartControl* ChartFX1;
  platform::Panel* Panel36;       // heading over the legend
  // Panel4 .. Panel19: legend numbers "1" .. "16"; Panel20 .. Panel35: the
  // legend names of categories 1 .. 16.
  std::array<platform::Panel*, ledger::kMaxCategories> LegendNumbers{};
  std::array<platform::Panel*, ledger::kMaxCategories> LegendNames{};
  platform::StringGrid* StringGrid1;
  platform::SpinEdit* SpinEdit1;  // year of M
  platform::Label* Label1;        // "年"
  platform::SpinEdit* SpinEdit2;  // month of M
  platform::Label* Label2;
  platform::Button* Button2;      // "変　更"

  // HistoryTotals[k - 1][s - 1]: category k, period s (1 = M).  64-bit:
  // sums of 32-bit amounts.
  std::array<std::array<std::int64_t, kHistoryPeriods>, ledger::kMaxCategories> HistoryTotals{};
  // The colours the three grid swatches (column 0, rows 1 .. 3) are painted in.
  std::array<platform::TColor, kHistoryPeriods> SwatchColours{};
  // The colour of the legend panels as designed, and of the names outside type 5.
  const platform::TColor LegendPanelColour;

  void Button1Click() { Close(); }
  void Button2Click();
  void ChartFX1ChangeType(std::int16_t& nType, std::int16_t& nRes);
  void StringGrid1DrawCell(int col, int row, const QRect& rect, platform::GridDrawState state, QPainter& canvas);
  // Legend and swatches from the chart's colours for its type.
  void SyncChartLegend();

 protected:
  struct Design {
    QString caption, title, heading, monthLabel;
    platform::TColor backColour, legendColour;
    ledger::MonthKind kind;
  };
  HistoryChartWindow(const Design& design, QWidget* owner);
  void FormCreate() override { ComputeHistory(true); }

  // The 16 category names (also sets the heading on creation where it shows one).
  virtual ledger::CategoryNameList ReadCategoryNames(bool creation);
  // Whether entry i (0-based) of the record counts for the category named name.
  virtual bool Counts(const ledger::DayRecord& record, int i, const ledger::String12& name) const;

 private:
  void ComputeHistory(bool creation);
  void PaintSwatches(QPainter& canvas) const;
  const Design design_;
};

class HistoryWindow : public HistoryChartWindow {
 public:
  explicit HistoryWindow(QWidget* owner = nullptr);
  // Title colours again, when the colour scheme changes.
  void TakeTitleColours();
};

class MiddleHistoryWindow : public HistoryChartWindow {
 public:
  // selectedRow: the expense major category (1 .. 16) whose middle
  // categories are shown.
  explicit MiddleHistoryWindow(std::int32_t selectedRow, QWidget* owner = nullptr);
  const std::int32_t SelectedRow;

 protected:
  ledger::CategoryNameList ReadCategoryNames(bool creation) override;
  bool Counts(const ledger::DayRecord& record, int i, const ledger::String12& name) const override;

 private:
  ledger::String12 majorName_;
};

class CardUsageWindow : public HistoryChartWindow {
 public:
  explicit CardUsageWindow(QWidget* owner = nullptr);
};

using TForm8 = HistoryWindow;
using TForm9 = MiddleHistoryWindow;
using TForm18 = CardUsageWindow;

}  // namespace hbmain
