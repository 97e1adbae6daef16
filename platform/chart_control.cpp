/*
 * Holds a table of values by series and point and paints it as bars or lines over a value axis.
 * Writers go through Target(), which is pending_ between ChartBeginData and ChartEndData and
 * shown_ otherwise; painting uses shown_, so a half-written update is not seen. AxisScale derives
 * the range from the values or the set axis, and DrawnScale widens a step that is too fine.
 * AxisTexts and paintEvent both start from that result, so texts and grid lines match.
 */
#include "platform/chart_control.h"

#include <QContextMenuEvent>
#include <QFontMetrics>
#include <QMenu>
#include <QPainter>
#include <algorithm>
#include <array>
#include <cmath>

#include "platform/guard.h"

namespace platform {

namespace {

// Series colours and point colours, $00BBGGRR; more than 16 repeat.
using Palette = std::array<TColor, 16>;
constexpr Palette kSeriesPalette = {
    0xB4771F, 0x2827D6, 0x2CA02C, 0x0E7FFF, 0xBD6794, 0x4B568C, 0xC277E3, 0x7F7F7F,
    0x22BDBC, 0xCFBE17, 0xE8C7AE, 0x9698FF, 0x8ADF98, 0x78BBFF, 0xD5B0C5, 0xD2B6F7};
constexpr Palette kPointPalette = {
    0x800000, 0x13458B, 0x0000C0, 0x008000, 0x00C0FF, 0x808000, 0x800080, 0x0080FF,
    0xEBCE87, 0xCC99FF, 0x00CC99, 0x28624F, 0x000080, 0x99FFFF, 0xB48246, 0xA0A0A0};

// Wraps in both directions: 17 gives entry 1, and -1 gives -1 + 16 = 15, where a plain remainder
// would index below the array.
TColor FromPalette(const Palette& palette, int i) {
  const int n = static_cast<int>(palette.size());
  return palette[static_cast<std::size_t>(((i % n) + n) % n)];
}

// A step of 1, 2 or 5 times a power of ten near range / 5, never finer
// than the last decimal shown: finer steps write equal texts.
double NiceStep(double range, int decimals) {
  // With range 870 and no decimals, raw is 174, magnitude 100 and norm 1.74, so the factor is 2
  // and the step 200. With range 2, the 0.5 found is raised to 1.
  const double finest = std::pow(10.0, -decimals);
  // Written as a negation so that NaN is caught too; the logarithm below needs a positive, finite
  // range.
  if (!(range > 0) || !std::isfinite(range)) return std::max(1.0, finest);
  const double raw = range / 5;
  const double magnitude = std::pow(10.0, std::floor(std::log10(raw)));
  const double norm = raw / magnitude;
  const double factor = norm <= 1 ? 1 : norm <= 2 ? 2 : norm <= 5 ? 5 : 10;
  return std::max(factor * magnitude, finest);
}

// Relative luminance of a colour (sRGB).
double Luminance(const QColor& c) {
  // Turns a gamma-coded channel into linear light. The weights below add up to 1, so black gives 0
  // and white 1.
  const auto channel = [](double v) {
    v /= 255;
    return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * channel(c.red()) + 0.7152 * channel(c.green()) + 0.0722 * channel(c.blue());
}

constexpr int kSwatch = 14;

}  // namespace

ChartControl::ChartControl(QWidget* parent) : Control<QWidget>(parent) {
  SetColor(clWhite);
  setMinimumSize(80, 60);
}

void ChartControl::SetDecimals(int decimals) {
  decimals_ = std::clamp(decimals, 0, 6);
  update();
}

void ChartControl::SetChartType(int type) {
  const auto types = ChartTypes();
  const bool known = std::any_of(types.begin(), types.end(), [type](const auto& t) { return t.first == type; });
  chartType_ = known ? type : ctBar;
  update();
}

std::vector<std::pair<int, QString>> ChartControl::ChartTypes() {
  return {{ctLine, QStringLiteral("折れ線グラフ")},
          {ctBar, QStringLiteral("棒グラフ")},
          {ctColoredBar, QStringLiteral("棒グラフ（項目別の色）")}};
}

int ChartControl::ChartBeginData(int kind, int series, int points) {
  if (kind != 1) return 0;
  const int s = std::clamp(series, 0, MaxSeries);
  const int p = std::clamp(points, 0, MaxPoints);
  // Equal sizes keep all that is shown, so a caller may rewrite single values. New sizes drop
  // values, labels and legends, while the axis settings carry over. A second begin before the end
  // discards what was written so far.
  if (s == shown_.series && p == shown_.points) {
    pending_ = shown_;
  } else {
    pending_ = Data{};
    pending_.series = s;
    pending_.points = p;
    pending_.values.assign(static_cast<std::size_t>(s) * static_cast<std::size_t>(p), 0.0);
    pending_.labels.assign(static_cast<std::size_t>(p), QString());
    pending_.legends.assign(static_cast<std::size_t>(s), QString());
    pending_.axisMax = shown_.axisMax;
    pending_.axisStep = shown_.axisStep;
  }
  updating_ = true;
  return 1;
}

bool ChartControl::ChartEndData(int kind) {
  // Without an open update pending_ is empty, and moving it would wipe the chart.
  if (kind != 1 || !updating_) return false;
  shown_ = std::move(pending_);
  pending_ = Data{};
  updating_ = false;
  update();
  return true;
}

void ChartControl::ChartSetValue(int point, double value) {
  Data& d = Target();
  // The bounds are those of the data being written, which may differ from the shown sizes.
  // SetThisSerie accepts any number, so the series is checked here.
  if (thisSerie_ < 0 || thisSerie_ >= d.series || point < 0 || point >= d.points) return;
  // Values lie series by series: with 5 points, point 2 of series 1 is at 1 * 5 + 2 = 7.
  d.values[static_cast<std::size_t>(thisSerie_) * static_cast<std::size_t>(d.points) +
           static_cast<std::size_t>(point)] = value;
  if (!updating_) update();
}

void ChartControl::ChartSetLabel(int point, const QString& text) {
  Data& d = Target();
  if (point < 0 || point >= d.points) return;
  d.labels[static_cast<std::size_t>(point)] = text;
  if (!updating_) update();
}

void ChartControl::ChartSetAxis(int what, double value) {
  Data& d = Target();
  // Zero means not set in Data, so such values are ignored and an earlier setting stays.
  if (!std::isfinite(value) || value <= 0) return;
  if (what == 1) d.axisMax = value;
  if (what == 2) d.axisStep = value;
  if (!updating_) update();
}

TColor ChartControl::ChartGetColor(int i) const {
  return chartType_ == ctColoredBar ? PointColor(i) : SeriesColor(i);
}
TColor ChartControl::SeriesColor(int series) { return FromPalette(kSeriesPalette, series); }
TColor ChartControl::PointColor(int point) { return FromPalette(kPointPalette, point); }

TColor ChartControl::TextColorOn(TColor background) {
  // The one of higher contrast; they meet at a luminance of about 0.18.
  const double l = Luminance(ToQColor(background));
  // Each side is a contrast ratio, black text on the left and white on the right. Grey 128 has a
  // luminance of about 0.216, giving 5.3 against 3.9, so black wins.
  return (l + 0.05) / 0.05 >= 1.05 / (l + 0.05) ? clBlack : clWhite;
}

void ChartControl::ChartSetSeriesLegend(int series, const QString& text) {
  Data& d = Target();
  if (series < 0 || series >= d.series) return;
  d.legends[static_cast<std::size_t>(series)] = text;
  if (!updating_) update();
}

QString ChartControl::SeriesLegend(int series) const {
  if (series < 0 || series >= shown_.series) return {};
  return shown_.legends[static_cast<std::size_t>(series)];
}

bool ChartControl::LegendShown() const {
  if (chartType_ == ctColoredBar || shown_.series < 2) return false;
  return std::any_of(shown_.legends.begin(), shown_.legends.end(), [](const QString& t) { return !t.isEmpty(); });
}

void ChartControl::SetAxisTitles(const QString& valueTitle, const QString& pointTitle) {
  valueTitle_ = valueTitle;
  pointTitle_ = pointTitle;
  update();
}

double ChartControl::Value(int series, int point) const {
  if (series < 0 || series >= shown_.series || point < 0 || point >= shown_.points) return 0;
  return shown_.values[static_cast<std::size_t>(series) * static_cast<std::size_t>(shown_.points) +
                       static_cast<std::size_t>(point)];
}

QString ChartControl::Label(int point) const {
  if (point < 0 || point >= shown_.points) return {};
  return shown_.labels[static_cast<std::size_t>(point)];
}

ChartControl::Scale ChartControl::AxisScale() const {
  // Starting both from 0 keeps zero on the axis even when all values lie on one side of it.
  double lo = 0, hi = 0;
  for (double v : shown_.values) {
    if (!std::isfinite(v)) continue;
    lo = std::min(lo, v);
    hi = std::max(hi, v);
  }
  Scale s{};
  if (shown_.axisMax > 0) {
    s.max = shown_.axisMax;
    s.step = shown_.axisStep > 0 ? shown_.axisStep : NiceStep(s.max - lo, decimals_);
  } else {
    // Holds only when there is no finite value other than 0; a range of 1 avoids a step made from
    // nothing.
    if (hi <= lo) hi = lo + 1;
    s.step = shown_.axisStep > 0 ? shown_.axisStep : NiceStep(hi - lo, decimals_);
    s.max = std::ceil(hi / s.step) * s.step;
    // With negative values only, hi is 0; one step above zero keeps max positive.
    if (s.max <= 0) s.max = s.step;
  }
  // Rounding down to a whole step puts zero on a grid line.
  s.min = lo < 0 ? std::floor(lo / s.step) * s.step : 0;
  return s;
}

double ChartControl::AxisMaximum() const { return AxisScale().max; }
double ChartControl::AxisMinimum() const { return AxisScale().min; }
double ChartControl::AxisStep() const { return AxisScale().step; }

ChartControl::Scale ChartControl::DrawnScale() const {
  Scale scale = AxisScale();
  // Keep the grid readable whatever step was set.
  if ((scale.max - scale.min) / scale.step <= 50) return scale;
  // A maximum of 1000 with step 1 would need 1000 lines; NiceStep raises the step to 200, which
  // leaves 5.
  scale.step = std::max(scale.step, NiceStep(scale.max - scale.min, decimals_));
  while ((scale.max - scale.min) / scale.step > 50) scale.step *= 2;
  // The minimum was rounded to the old step and must be a multiple of the new one, or the grid
  // could miss zero.
  if (scale.min < 0) scale.min = std::floor(scale.min / scale.step) * scale.step;
  return scale;
}

QString ChartControl::AxisText(double value) const {
  QString text = QString::number(value, 'f', decimals_);
  // True for texts like "-0.00", where one character is neither a zero nor the point: -0.004 at
  // two decimals is written 0.00.
  const bool zero = text.count(QLatin1Char('0')) + text.count(QLatin1Char('.')) == text.size() - 1;
  if (text.startsWith(QLatin1Char('-')) && zero) text.remove(0, 1);  // "-0"
  const qsizetype dot = text.indexOf(QLatin1Char('.'));
  const qsizetype end = dot < 0 ? text.size() : dot;
  const qsizetype first = text.startsWith(QLatin1Char('-')) ? 1 : 0;
  // Works from the right, so inserted commas do not shift the places still to come: -1234567 gets
  // one before 567, then one before 234. Stopping above first avoids "-,123".
  for (qsizetype i = end - 3; i > first; i -= 3) text.insert(i, QLatin1Char(','));
  return text;
}

QStringList ChartControl::AxisTexts() const {
  const Scale scale = DrawnScale();
  QStringList texts;
  // At most 50 lines: a little slack keeps the top one that rounding misses.
  const auto lines = static_cast<int>(std::floor((scale.max - scale.min) / scale.step + 1e-6));
  for (int i = 0; i <= lines; ++i) texts << AxisText(scale.min + i * scale.step);
  return texts;
}

QColor ChartControl::DrawColor(int series, int point) const {
  return ToQColor(ChartGetColor(chartType_ == ctColoredBar ? point : series));
}

void ChartControl::ChooseType(int type) {
  const int before = chartType_;
  SetChartType(type);
  // The comparison follows SetChartType because an unknown type becomes ctBar. Choosing the
  // current type fires nothing.
  if (chartType_ == before || !OnChangeType) return;
  Guard([this] {
    std::int16_t nType = static_cast<std::int16_t>(chartType_);
    std::int16_t nRes = 0;
    OnChangeType(nType, nRes);
  });
}

void ChartControl::contextMenuEvent(QContextMenuEvent* event) {
  QMenu menu(this);
  for (const auto& [type, text] : ChartTypes()) {
    QAction* action = menu.addAction(text);
    action->setCheckable(true);
    action->setChecked(type == chartType_);
    action->setData(type);
  }
  if (QAction* chosen = menu.exec(event->globalPos())) ChooseType(chosen->data().toInt());
}

void ChartControl::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing, true);
  const QFontMetrics fm(font());
  const Scale scale = DrawnScale();
  const QStringList axisTexts = AxisTexts();
  const int lineHeight = fm.height();

  // Widest value text decides the left margin, the legend the right one.
  int valueWidth = 0;
  for (const QString& t : axisTexts) valueWidth = std::max(valueWidth, fm.horizontalAdvance(t));
  const bool legend = LegendShown();
  int legendWidth = 0;
  if (legend) {
    for (const QString& t : shown_.legends) legendWidth = std::max(legendWidth, fm.horizontalAdvance(t));
    legendWidth += kSwatch + 6 + 8;
  }
  const int left = valueWidth + 10;
  const int top = valueTitle_.isEmpty() ? lineHeight / 2 + 6 : lineHeight * 2;
  const int right = 12 + legendWidth;
  const int bottom = 2 * lineHeight + 10;
  const QRect plot(left, top, std::max(10, width() - left - right), std::max(10, height() - top - bottom));

  const auto yOf = [&](double v) {
    // AxisScale gives max above 0 and min at most 0, so the divisor is positive. Screen y grows
    // downwards: on a 0 to 1000 axis, 250 in a plot 200 high lies 50 above the bottom.
    const double f = (v - scale.min) / (scale.max - scale.min);
    return plot.bottom() - f * plot.height();
  };

  // Grid and value texts.
  for (qsizetype i = 0; i < axisTexts.size(); ++i) {
    const double y = yOf(scale.min + static_cast<double>(i) * scale.step);
    p.setPen(QPen(QColor(0xC8, 0xC8, 0xC8), 1, Qt::DotLine));
    p.drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
    p.setPen(palette().color(QPalette::WindowText));
    p.drawText(QRectF(0, y - lineHeight / 2.0, left - 6, lineHeight), Qt::AlignRight | Qt::AlignVCenter,
               axisTexts[i]);
  }
  p.setPen(palette().color(QPalette::WindowText));
  p.drawLine(plot.bottomLeft(), plot.bottomRight());
  p.drawLine(plot.bottomLeft(), plot.topLeft());
  if (!valueTitle_.isEmpty()) p.drawText(QPoint(4, lineHeight), valueTitle_);
  if (!pointTitle_.isEmpty())
    p.drawText(QRect(0, height() - lineHeight - 2, width() - right, lineHeight), Qt::AlignRight, pointTitle_);

  const int points = shown_.points, series = shown_.series;
  if (legend) {
    // One row per named series: its colour as drawn, then its name.
    int y = plot.top();
    for (int s = 0; s < series; ++s) {
      const QString& name = shown_.legends[static_cast<std::size_t>(s)];
      if (name.isEmpty()) continue;
      const QColor c = DrawColor(s, 0);
      const int x = plot.right() + 10;
      const int mid = y + lineHeight / 2;
      if (chartType_ == ctLine) {
        p.setPen(QPen(c, 2));
        p.drawLine(x, mid, x + kSwatch, mid);
        p.setBrush(c);
        p.drawEllipse(QPointF(x + kSwatch / 2.0, mid), 2.5, 2.5);
      } else {
        p.setPen(QPen(QColor(0x40, 0x40, 0x40), 0.5));
        p.setBrush(c);
        p.drawRect(QRectF(x, mid - kSwatch / 2.0 + 1, kSwatch, kSwatch - 2));
      }
      p.setPen(palette().color(QPalette::WindowText));
      p.drawText(QRect(x + kSwatch + 6, y, width() - x - kSwatch - 6, lineHeight), Qt::AlignLeft | Qt::AlignVCenter,
                 name);
      y += lineHeight + 2;
    }
    p.setBrush(Qt::NoBrush);
  }
  if (points == 0) return;
  const double slot = static_cast<double>(plot.width()) / points;

  // Point labels, thinned out when they would overlap.
  int every = 1;
  // The width of two digits is a floor for the numbers that replace empty labels. With slots of 20
  // pixels and a widest label of 50, every becomes 3, since 3 * 20 is the first to reach 54.
  const int widest = std::max(fm.horizontalAdvance(QStringLiteral("00")), [&] {
    int w = 0;
    for (const QString& l : shown_.labels) w = std::max(w, fm.horizontalAdvance(l));
    return w;
  }());
  while (every < points && slot * every < widest + 4) ++every;
  for (int i = 0; i < points; i += every) {
    const QString text = Label(i).isEmpty() ? QString::number(i + 1) : Label(i);
    // The box is as wide as the slots it stands for and shifts left to stay centred on its point:
    // with slot 20 and every 3, point 3 gets 40 to 100 from the plot's left, centre 70, the middle
    // of its own slot.
    p.drawText(QRectF(plot.left() + slot * i - slot * (every - 1) / 2.0, plot.bottom() + 2, slot * every, lineHeight),
               Qt::AlignHCenter | Qt::AlignTop, text);
  }
  if (series == 0) return;

  // Set after the labels, which lie below the plot. It cuts off values beyond a set maximum.
  p.setClipRect(plot.adjusted(0, -1, 1, 1));
  const double zero = yOf(std::clamp(0.0, scale.min, scale.max));
  if (chartType_ == ctLine) {
    for (int s = 0; s < series; ++s) {
      const QColor c = DrawColor(s, 0);
      QPolygonF line;
      for (int i = 0; i < points; ++i) line << QPointF(plot.left() + slot * (i + 0.5), yOf(Value(s, i)));
      p.setPen(QPen(c, 2));
      p.drawPolyline(line);
      p.setBrush(c);
      for (const QPointF& pt : line) p.drawEllipse(pt, 2.5, 2.5);
    }
    return;
  }
  // Bars fill four fifths of a slot: with slot 100 and 2 series, each is 40 wide, starting at 10
  // and 50.
  const double group = slot * 0.8;
  const double barWidth = group / series;
  p.setPen(QPen(QColor(0x40, 0x40, 0x40), 0.5));
  for (int i = 0; i < points; ++i) {
    for (int s = 0; s < series; ++s) {
      const double x = plot.left() + slot * i + (slot - group) / 2 + barWidth * s;
      const double y = yOf(Value(s, i));
      p.setBrush(DrawColor(s, i));
      // Bars start at the zero line; ordering the ends lets negative ones hang below it.
      p.drawRect(QRectF(QPointF(x, std::min(y, zero)), QPointF(x + barWidth, std::max(y, zero))));
    }
  }
}

}  // namespace platform
