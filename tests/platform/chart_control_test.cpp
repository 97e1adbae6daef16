#include <QImage>

#include "ledger/errors.h"
#include "platform/chart_control.h"
#include "tests/support/window_test.h"

namespace {

using platform::ChartControl;
using testsupport::WindowTest;

class ChartControlTest : public WindowTest {
 protected:
  // Writes series x points with value 100 * series + point.
  void Fill(int series, int points) {
    chart.ChartBeginData(1, series, points);
    for (int s = 0; s < series; ++s) {
      chart.SetThisSerie(s);
      for (int i = 0; i < points; ++i) chart.ChartSetValue(i, 100.0 * s + i);
    }
    chart.ChartEndData(1);
  }
  ChartControl chart;
};

TEST_F(ChartControlTest, WritesShowOnlyWhenTheUpdateEnds) {
  chart.ChartBeginData(1, 3, 16);
  chart.SetThisSerie(2);
  chart.ChartSetValue(15, 1234);
  chart.ChartSetLabel(15, QStringLiteral("31"));
  chart.ChartSetAxis(1, 60000);
  chart.ChartSetAxis(2, 5000);
  EXPECT_TRUE(chart.Updating());
  EXPECT_EQ(chart.SeriesCount(), 0);
  EXPECT_EQ(chart.Value(2, 15), 0);
  EXPECT_TRUE(chart.ChartEndData(1));
  EXPECT_FALSE(chart.Updating());
  EXPECT_EQ(chart.SeriesCount(), 3);
  EXPECT_EQ(chart.PointCount(), 16);
  EXPECT_EQ(chart.Value(2, 15), 1234);
  EXPECT_EQ(chart.Value(0, 15), 0);
  EXPECT_EQ(chart.Label(15), QStringLiteral("31"));
  EXPECT_TRUE(chart.AxisFixed());
  EXPECT_EQ(chart.AxisMaximum(), 60000);
  EXPECT_EQ(chart.AxisStep(), 5000);
  EXPECT_FALSE(chart.ChartEndData(1));  // none open
}

TEST_F(ChartControlTest, BeginAndEndWithoutWritesKeepTheChart) {
  Fill(3, 16);
  chart.ChartSetLabel(4, QStringLiteral("x"));
  chart.ChartBeginData(1, 3, 16);
  chart.ChartGetColor(0);
  chart.ChartEndData(1);
  EXPECT_EQ(chart.Value(2, 7), 207);
  EXPECT_EQ(chart.Label(4), QStringLiteral("x"));
  // Other sizes start from zeros and no labels.
  chart.ChartBeginData(1, 2, 31);
  chart.ChartEndData(1);
  EXPECT_EQ(chart.SeriesCount(), 2);
  EXPECT_EQ(chart.Value(1, 7), 0);
  EXPECT_EQ(chart.Label(4), QString());
}

TEST_F(ChartControlTest, WritesOutsideTheChartAreIgnored) {
  chart.ChartBeginData(1, 2, 4);
  chart.SetThisSerie(2);
  chart.ChartSetValue(0, 5);
  chart.SetThisSerie(-1);
  chart.ChartSetValue(0, 5);
  chart.SetThisSerie(0);
  chart.ChartSetValue(4, 5);
  chart.ChartSetValue(-1, 5);
  chart.ChartSetLabel(9, QStringLiteral("x"));
  chart.ChartEndData(1);
  for (int s = 0; s < 2; ++s)
    for (int i = 0; i < 4; ++i) EXPECT_EQ(chart.Value(s, i), 0);
  EXPECT_EQ(chart.Value(5, 5), 0);
  // Absurd sizes are clamped, other kinds ignored.
  EXPECT_EQ(chart.ChartBeginData(2, 1, 1), 0);
  EXPECT_FALSE(chart.Updating());
  chart.ChartBeginData(1, -3, 1 << 30);
  chart.ChartEndData(1);
  EXPECT_EQ(chart.SeriesCount(), 0);
  EXPECT_EQ(chart.PointCount(), ChartControl::MaxPoints);
}

TEST_F(ChartControlTest, ColoursAreSeriesColoursOrPointColoursInTypeFive) {
  EXPECT_NE(chart.ChartGetColor(0), chart.ChartGetColor(1));
  EXPECT_NE(chart.ChartGetColor(1), chart.ChartGetColor(2));
  for (int i = 0; i < 16; ++i) {
    EXPECT_GE(chart.ChartGetColor(i), 0) << i;  // RGB, never a system colour
    for (int j = 0; j < i; ++j) EXPECT_NE(chart.ChartGetColor(i), chart.ChartGetColor(j)) << i << " " << j;
  }
  chart.SetChartType(platform::ctColoredBar);
  EXPECT_EQ(chart.ChartType(), 5);
  EXPECT_NE(chart.ChartGetColor(15), chart.ChartGetColor(0));
}

TEST_F(ChartControlTest, UserTypeChangeFiresWithTheNewTypeSet) {
  std::vector<int> seen;
  chart.OnChangeType = [&](std::int16_t& nType, std::int16_t&) {
    seen.push_back(chart.ChartType());
    EXPECT_EQ(nType, chart.ChartType());
  };
  chart.SetChartType(platform::ctLine);  // from code: no event
  EXPECT_TRUE(seen.empty());
  chart.ChooseType(platform::ctColoredBar);
  chart.ChooseType(platform::ctColoredBar);  // no change: no event
  chart.ChooseType(platform::ctBar);
  EXPECT_EQ(seen, (std::vector<int>{5, 2}));
  // A failing handler ends in the error box, the chart goes on.
  chart.OnChangeType = [](std::int16_t&, std::int16_t&) { throw ledger::ConvertError("x"); };
  chart.ChooseType(platform::ctLine);
  EXPECT_EQ(chart.ChartType(), platform::ctLine);
  EXPECT_EQ(dialogs.Texts(platform::DialogKind::ErrorBox).size(), 1);
}

TEST_F(ChartControlTest, AxisScalesItselfWhenNotSet) {
  chart.ChartBeginData(1, 1, 3);
  chart.ChartSetValue(0, 62000);
  chart.ChartSetValue(1, -3000);
  chart.ChartEndData(1);
  EXPECT_FALSE(chart.AxisFixed());
  EXPECT_GE(chart.AxisMaximum(), 62000);
  EXPECT_LE(chart.AxisMinimum(), -3000);
  EXPECT_GT(chart.AxisStep(), 0);
  // A step that would draw a billion grid lines still draws at once.
  chart.ChartSetAxis(1, 1e9);
  chart.ChartSetAxis(2, 1);
  EXPECT_EQ(chart.AxisStep(), 1);
  chart.resize(300, 200);
  QImage image(chart.size(), QImage::Format_RGB32);
  chart.render(&image);
}

TEST_F(ChartControlTest, DrawsEveryTypeWithoutFault) {
  chart.resize(400, 250);
  Fill(3, 16);
  for (const auto& [type, text] : ChartControl::ChartTypes()) {
    EXPECT_FALSE(text.isEmpty());
    chart.SetChartType(type);
    QImage image(chart.size(), QImage::Format_RGB32);
    chart.render(&image);
    // Series 0's colour appears somewhere in bar and line charts.
    if (type != platform::ctColoredBar) {
      const QRgb want = platform::ToQColor(chart.ChartGetColor(1)).rgb();
      bool found = false;
      for (int y = 0; y < image.height() && !found; ++y)
        for (int x = 0; x < image.width() && !found; ++x) found = image.pixel(x, y) == want;
      EXPECT_TRUE(found) << type;
    }
  }
  chart.ChartBeginData(1, 0, 0);
  chart.ChartEndData(1);
  QImage empty(chart.size(), QImage::Format_RGB32);
  chart.render(&empty);
}

}  // namespace
