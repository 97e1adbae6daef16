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

// Series (or point) colours, $00BBGGRR; more than 16 repeat.
constexpr std::array<TColor, 16> kPalette = {
    0xB4771F, 0x2827D6, 0x2CA02C, 0x0E7FFF, 0xBD6794, 0x4B568C, 0xC277E3, 0x7F7F7F,
    0x22BDBC, 0xCFBE17, 0xE8C7AE, 0x9698FF, 0x8ADF98, 0x78BBFF, 0xD5B0C5, 0xD2B6F7};

TColor PaletteColour(int i) {
  const int n = static_cast<int>(kPalette.size());
  return kPalette[static_cast<std::size_t>(((i % n) + n) % n)];
}

// A step of 1, 2 or 5 times a power of ten near range / 5.
double NiceStep(double range) {
  if (!(range > 0) || !std::isfinite(range)) return 1;
  const double raw = range / 5;
  const double magnitude = std::pow(10.0, std::floor(std::log10(raw)));
  const double norm = raw / magnitude;
  const double factor = norm <= 1 ? 1 : norm <= 2 ? 2 : norm <= 5 ? 5 : 10;
  return factor * magnitude;
}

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
  if (s == shown_.series && p == shown_.points) {
    pending_ = shown_;
  } else {
    pending_ = Data{};
    pending_.series = s;
    pending_.points = p;
    pending_.values.assign(static_cast<std::size_t>(s) * static_cast<std::size_t>(p), 0.0);
    pending_.labels.assign(static_cast<std::size_t>(p), QString());
    pending_.axisMax = shown_.axisMax;
    pending_.axisStep = shown_.axisStep;
  }
  updating_ = true;
  return 1;
}

bool ChartControl::ChartEndData(int kind) {
  if (kind != 1 || !updating_) return false;
  shown_ = std::move(pending_);
  pending_ = Data{};
  updating_ = false;
  update();
  return true;
}

void ChartControl::ChartSetValue(int point, double value) {
  Data& d = Target();
  if (thisSerie_ < 0 || thisSerie_ >= d.series || point < 0 || point >= d.points) return;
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
  if (!std::isfinite(value) || value <= 0) return;
  if (what == 1) d.axisMax = value;
  if (what == 2) d.axisStep = value;
  if (!updating_) update();
}

TColor ChartControl::ChartGetColor(int i) const { return PaletteColour(i); }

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
  double lo = 0, hi = 0;
  for (double v : shown_.values) {
    if (!std::isfinite(v)) continue;
    lo = std::min(lo, v);
    hi = std::max(hi, v);
  }
  Scale s{};
  if (shown_.axisMax > 0) {
    s.max = shown_.axisMax;
    s.step = shown_.axisStep > 0 ? shown_.axisStep : NiceStep(s.max - lo);
  } else {
    if (hi <= lo) hi = lo + 1;
    s.step = shown_.axisStep > 0 ? shown_.axisStep : NiceStep(hi - lo);
    s.max = std::ceil(hi / s.step) * s.step;
    if (s.max <= 0) s.max = s.step;
  }
  s.min = lo < 0 ? std::floor(lo / s.step) * s.step : 0;
  return s;
}

double ChartControl::AxisMaximum() const { return AxisScale().max; }
double ChartControl::AxisMinimum() const { return AxisScale().min; }
double ChartControl::AxisStep() const { return AxisScale().step; }

QColor ChartControl::DrawColor(int series, int point) const {
  return ToQColor(ChartGetColor(chartType_ == ctColoredBar ? point : series));
}

void ChartControl::ChooseType(int type) {
  const int before = chartType_;
  SetChartType(type);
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
  Scale scale = AxisScale();
  // Keep the grid readable whatever step was set.
  while ((scale.max - scale.min) / scale.step > 50) scale.step *= 2;
  const int lineHeight = fm.height();

  // Widest value text decides the left margin.
  int valueWidth = 0;
  for (double v = scale.min; v <= scale.max + scale.step / 2; v += scale.step)
    valueWidth = std::max(valueWidth, fm.horizontalAdvance(QString::number(v, 'f', decimals_)));
  const int left = valueWidth + 10;
  const int top = valueTitle_.isEmpty() ? lineHeight / 2 + 6 : lineHeight * 2;
  const int right = 12;
  const int bottom = 2 * lineHeight + 10;
  const QRect plot(left, top, std::max(10, width() - left - right), std::max(10, height() - top - bottom));

  const auto yOf = [&](double v) {
    const double f = (v - scale.min) / (scale.max - scale.min);
    return plot.bottom() - f * plot.height();
  };

  // Grid and value texts.
  p.setPen(QPen(QColor(0xC8, 0xC8, 0xC8), 1, Qt::DotLine));
  for (double v = scale.min; v <= scale.max + scale.step / 2; v += scale.step) {
    const double y = yOf(v);
    p.setPen(QPen(QColor(0xC8, 0xC8, 0xC8), 1, Qt::DotLine));
    p.drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
    p.setPen(palette().color(QPalette::WindowText));
    p.drawText(QRectF(0, y - lineHeight / 2.0, left - 6, lineHeight), Qt::AlignRight | Qt::AlignVCenter,
               QString::number(v, 'f', decimals_));
  }
  p.setPen(palette().color(QPalette::WindowText));
  p.drawLine(plot.bottomLeft(), plot.bottomRight());
  p.drawLine(plot.bottomLeft(), plot.topLeft());
  if (!valueTitle_.isEmpty()) p.drawText(QPoint(4, lineHeight), valueTitle_);
  if (!pointTitle_.isEmpty())
    p.drawText(QRect(0, height() - lineHeight - 2, width() - right, lineHeight), Qt::AlignRight, pointTitle_);

  const int points = shown_.points, series = shown_.series;
  if (points == 0) return;
  const double slot = static_cast<double>(plot.width()) / points;

  // Point labels, thinned out when they would overlap.
  int every = 1;
  const int widest = std::max(fm.horizontalAdvance(QStringLiteral("00")), [&] {
    int w = 0;
    for (const QString& l : shown_.labels) w = std::max(w, fm.horizontalAdvance(l));
    return w;
  }());
  while (every < points && slot * every < widest + 4) ++every;
  for (int i = 0; i < points; i += every) {
    const QString text = Label(i).isEmpty() ? QString::number(i + 1) : Label(i);
    p.drawText(QRectF(plot.left() + slot * i - slot * (every - 1) / 2.0, plot.bottom() + 2, slot * every, lineHeight),
               Qt::AlignHCenter | Qt::AlignTop, text);
  }
  if (series == 0) return;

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
  const double group = slot * 0.8;
  const double barWidth = group / series;
  p.setPen(QPen(QColor(0x40, 0x40, 0x40), 0.5));
  for (int i = 0; i < points; ++i) {
    for (int s = 0; s < series; ++s) {
      const double x = plot.left() + slot * i + (slot - group) / 2 + barWidth * s;
      const double y = yOf(Value(s, i));
      p.setBrush(DrawColor(s, i));
      p.drawRect(QRectF(QPointF(x, std::min(y, zero)), QPointF(x + barWidth, std::max(y, zero))));
    }
  }
}

}  // namespace platform
