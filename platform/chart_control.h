// A small chart: S series of P points each, drawn as bars or lines over a
// value axis with grid lines.  The windows talk to it in the terms they were
// written against: pick a series (ThisSerie), open an update with
// ChartBeginData, write values and labels, set the axis, close the update
// with ChartEndData.  What is written between begin and end shows once the
// update ends; a begin and end with no writes leaves the chart as it was.
//
// A chart of more than one series with named series shows a legend of
// the names beside the plot, each with its colour (not in ctColoredBar,
// where the colours belong to the points).  A value axis that scales itself
// steps by amounts its decimals can show; its texts group thousands.
//
// The user changes the chart type from the context menu; OnChangeType then
// fires with ChartType already giving the new type.
#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "platform/controls.h"

class QContextMenuEvent;
class QPainter;

namespace platform {

// Chart types.  In ColoredBar every point has its own colour (the series
// share it), so ChartGetColor then names point colours.
constexpr int ctLine = 1, ctBar = 2, ctColoredBar = 5;

// nType: the new type; nRes: a result the handler may set (unused here).
using ChangeTypeEvent = std::function<void(std::int16_t& nType, std::int16_t& nRes)>;

class ChartControl : public Control<QWidget> {
 public:
  explicit ChartControl(QWidget* parent = nullptr);

  // The 0-based series that later ChartSetValue calls write to.
  int ThisSerie() const { return thisSerie_; }
  void SetThisSerie(int series) { thisSerie_ = series; }
  // Decimal places of the value axis texts (0 to 6).
  int Decimals() const { return decimals_; }
  void SetDecimals(int decimals);
  // Setting the type from code fires nothing; an unknown type reads as ctBar.
  int ChartType() const { return chartType_; }
  void SetChartType(int type);
  // The types the context menu offers, with their menu texts.
  static std::vector<std::pair<int, QString>> ChartTypes();

  // Opens an update of series x points (kind 1; other kinds are ignored and
  // return 0).  Sizes are clamped to 0..MaxSeries / 0..MaxPoints.  When the
  // sizes equal the shown ones the update starts from the shown values and
  // labels; otherwise from zeros and no labels.  Returns 1.
  int ChartBeginData(int kind, int series, int points);
  // Closes the update and shows what was written.  False when none was open.
  bool ChartEndData(int kind);
  // Writes point of ThisSerie.  Outside an update it changes the shown chart
  // at once.  A point or series outside the chart is ignored.
  void ChartSetValue(int point, double value);
  // The label drawn under point (empty: its number from 1).
  void ChartSetLabel(int point, const QString& text);
  // what 1: the value axis maximum; what 2: the step between grid lines.
  // Without them the axis scales itself.
  void ChartSetAxis(int what, double value);
  // The colour in which series i is drawn, or point i when the type is
  // ctColoredBar, as $00BBGGRR.
  TColor ChartGetColor(int i) const;
  // The two palettes: series colours and point colours (ctColoredBar).
  static TColor SeriesColor(int series);
  static TColor PointColor(int point);
  // Black or white, whichever reads better on background.
  static TColor TextColorOn(TColor background);
  // The name of series in the legend (empty: not in the legend).
  void ChartSetSeriesLegend(int series, const QString& text);
  QString SeriesLegend(int series) const;
  // True when the legend of series names is drawn.
  bool LegendShown() const;

  // Axis titles (value axis, point axis).
  void SetAxisTitles(const QString& valueTitle, const QString& pointTitle);
  QString ValueTitle() const { return valueTitle_; }
  QString PointTitle() const { return pointTitle_; }

  // What is shown (after the last ChartEndData).
  int SeriesCount() const { return shown_.series; }
  int PointCount() const { return shown_.points; }
  // 0 outside the chart.
  double Value(int series, int point) const;
  QString Label(int point) const;
  bool AxisFixed() const { return shown_.axisMax > 0; }
  // The axis in use: the set maximum and step, or the chart's own scaling.
  double AxisMaximum() const;
  double AxisMinimum() const;
  double AxisStep() const;
  // The value axis texts from the minimum up, as drawn.
  QStringList AxisTexts() const;
  // A value as the axis writes it: the decimals, thousands grouped.
  QString AxisText(double value) const;
  bool Updating() const { return updating_; }

  // As the user's choice of a type from the context menu: sets the type and
  // fires OnChangeType (inside the guard).
  void ChooseType(int type);

  ChangeTypeEvent OnChangeType;

  static constexpr int MaxSeries = 64;
  static constexpr int MaxPoints = 1024;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;

 private:
  struct Data {
    int series = 0, points = 0;
    std::vector<double> values;  // [series * points + point]
    std::vector<QString> labels;
    std::vector<QString> legends;  // per series
    double axisMax = 0, axisStep = 0;  // 0: not set
  };
  Data& Target() { return updating_ ? pending_ : shown_; }
  struct Scale {
    double min, max, step;
  };
  Scale AxisScale() const;
  // The scale with a step the grid can draw.
  Scale DrawnScale() const;
  QColor DrawColor(int series, int point) const;

  Data shown_, pending_;
  bool updating_ = false;
  int thisSerie_ = 0;
  int decimals_ = 0;
  int chartType_ = ctBar;
  QString valueTitle_, pointTitle_;
};

}  // namespace platform
