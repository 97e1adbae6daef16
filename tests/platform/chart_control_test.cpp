/*
 * Checks the chart control by its getters and by the pixels it draws into an off-screen image,
 * without a visible window. Data goes in through an update: ChartBeginData fixes the sizes, the
 * setters write to the series chosen last, and ChartEndData makes the result readable and
 * drawable. The tests follow that cycle and then look at colours, legend, type changes and axis.
 * The pixel tests compare exact colours, so they depend on the two palettes sharing none, which is
 * itself tested here.
 */
#include <QImage>
#include <QSet>
#include <algorithm>
#include <cmath>

#include "ledger/errors.h"
#include "platform/chart_control.h"
#include "tests/support/window_test.h"

namespace {

using platform::ChartControl;
using testsupport::WindowTest;

// Supplies a chart and the drawing helpers to the tests. The chart is a member, so every test
// starts with a new, empty one.
class ChartControlTest : public WindowTest {
 protected:
  // Writes series x points with value 100 * series + point.
  void Fill(int series, int points) {
    // The whole block is one update. ChartSetValue takes no series number, so SetThisSerie must
    // come before the values of each series. Fill(3, 16), for example, stores 100 * 2 + 7 = 207 at
    // series 2, point 7.
    chart.ChartBeginData(1, series, points);
    for (int s = 0; s < series; ++s) {
      chart.SetThisSerie(s);
      for (int i = 0; i < points; ++i) chart.ChartSetValue(i, 100.0 * s + i);
    }
    chart.ChartEndData(1);
  }
  // Draws at the chart's current size, so a test must resize the chart before calling this. RGB32
  // has no transparency, which keeps the pixels comparable with rgb() of a palette colour.
  QImage Render() {
    QImage image(chart.size(), QImage::Format_RGB32);
    chart.render(&image);
    return image;
  }
  // The match is exact: a smoothed edge pixel mixed with the background does not count, so a
  // colour is found only where it was drawn in full. The scan ends at the first hit.
  static bool Has(const QImage& image, platform::TColor colour) {
    const QRgb want = platform::ToQColor(colour).rgb();
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x)
        if (image.pixel(x, y) == want) return true;
    return false;
  }
  // The first four colours of either palette met along row y from left to
  // right, each run once.
  static std::vector<platform::TColor> ColoursAlong(const QImage& image, int y) {
    // Only a colour equal to the last one met is skipped, so neighbouring bars of one colour
    // collapse into one entry even with background between them, while a colour that returns after
    // another is listed again.
    std::vector<platform::TColor> met;
    for (int x = 0; x < image.width(); ++x)
      for (int i = 0; i < 4; ++i)
        for (platform::TColor c : {ChartControl::SeriesColor(i), ChartControl::PointColor(i)})
          if (image.pixel(x, y) == platform::ToQColor(c).rgb() && (met.empty() || met.back() != c)) met.push_back(c);
    return met;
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
  // While the update is open the getters still answer from the finished chart, which here is
  // empty: no series, and 0 for a value already written.
  EXPECT_EQ(chart.SeriesCount(), 0);
  EXPECT_EQ(chart.Value(2, 15), 0);
  EXPECT_TRUE(chart.ChartEndData(1));
  EXPECT_FALSE(chart.Updating());
  EXPECT_EQ(chart.SeriesCount(), 3);
  EXPECT_EQ(chart.PointCount(), 16);
  EXPECT_EQ(chart.Value(2, 15), 1234);
  // Points that were not written in a new chart read as 0.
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
  // Asking for a colour inside an update counts as no write. Begin and end with the same sizes, 3
  // by 16, therefore leave values and labels alone.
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
  // With two series the valid numbers are 0 and 1, so 2 is the first one past the end. The write
  // must be dropped and not land in the series selected before.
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
  // Reading outside the chart gives 0 as well, so callers need no range check of their own.
  EXPECT_EQ(chart.Value(5, 5), 0);
  // Absurd sizes are clamped, other kinds ignored.
  EXPECT_EQ(chart.ChartBeginData(2, 1, 1), 0);
  EXPECT_FALSE(chart.Updating());
  // The series count is raised from -3 to 0 and the point count lowered to MaxPoints, each bound
  // applied on its own.
  chart.ChartBeginData(1, -3, 1 << 30);
  chart.ChartEndData(1);
  EXPECT_EQ(chart.SeriesCount(), 0);
  EXPECT_EQ(chart.PointCount(), ChartControl::MaxPoints);
}

TEST_F(ChartControlTest, ColoursAreSeriesColoursOrPointColoursInTypeFive) {
  for (int i = 0; i < 16; ++i) {
    EXPECT_GE(ChartControl::SeriesColor(i), 0) << i;  // RGB, never a system colour
    EXPECT_GE(ChartControl::PointColor(i), 0) << i;
    EXPECT_EQ(chart.ChartGetColor(i), ChartControl::SeriesColor(i)) << i;
    // Within a palette j < i suffices, as it meets each pair once and never compares a colour with
    // itself. Across the palettes all 256 pairs count, including equal indexes.
    for (int j = 0; j < 16; ++j) {
      if (j < i) {
        EXPECT_NE(ChartControl::SeriesColor(i), ChartControl::SeriesColor(j)) << i << " " << j;
        EXPECT_NE(ChartControl::PointColor(i), ChartControl::PointColor(j)) << i << " " << j;
      }
      EXPECT_NE(ChartControl::PointColor(i), ChartControl::SeriesColor(j)) << i << " " << j;
    }
  }
  EXPECT_EQ(ChartControl::SeriesColor(16), ChartControl::SeriesColor(0));  // more than 16 repeat
  chart.SetChartType(platform::ctColoredBar);
  EXPECT_EQ(chart.ChartType(), 5);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(chart.ChartGetColor(i), ChartControl::PointColor(i)) << i;

  // Drawn as named: four full bars of one series, crossed halfway up.
  chart.resize(400, 250);
  chart.ChartBeginData(1, 1, 4);
  for (int i = 0; i < 4; ++i) chart.ChartSetValue(i, 100);
  chart.ChartEndData(1);
  // Row 125 is half of the height 250. The four values are equal, so each bar reaches well above
  // that row and the colours appear in point order.
  EXPECT_EQ(ColoursAlong(Render(), 125),
            (std::vector<platform::TColor>{ChartControl::PointColor(0), ChartControl::PointColor(1),
                                           ChartControl::PointColor(2), ChartControl::PointColor(3)}));
  // The same data in the plain bar type: four bars in one colour leave a single entry, because
  // ColoursAlong drops a repeat of the last colour.
  chart.SetChartType(platform::ctBar);
  EXPECT_EQ(ColoursAlong(Render(), 125), std::vector<platform::TColor>{ChartControl::SeriesColor(0)});
}

TEST_F(ChartControlTest, LegendTextColourReadsOnEveryPaletteColour) {
  // Relative luminance as WCAG defines it: each channel is scaled to 0..1, its gamma is undone,
  // and the three are weighted by how bright they look to the eye.
  const auto luminance = [](platform::TColor colour) {
    const QColor c = platform::ToQColor(colour);
    const auto channel = [](double v) {
      v /= 255;
      return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(c.red()) + 0.7152 * channel(c.green()) + 0.0722 * channel(c.blue());
  };
  for (int i = 0; i < 16; ++i)
    for (platform::TColor back : {ChartControl::SeriesColor(i), ChartControl::PointColor(i)}) {
      const platform::TColor text = ChartControl::TextColorOn(back);
      ASSERT_TRUE(text == platform::clBlack || text == platform::clWhite);
      const double a = luminance(back), b = luminance(text);
      // The contrast ratio is the lighter luminance over the darker, each plus 0.05; 4.5 is the
      // WCAG AA minimum for normal text. max and min are needed because the text may be either the
      // lighter or the darker one.
      EXPECT_GE((std::max(a, b) + 0.05) / (std::min(a, b) + 0.05), 4.5) << std::hex << back;
    }
  // The bytes are blue, green, red: 0x13, 0x45, 0x8B. The luminance is about 0.098, so white gives
  // 1.05 / 0.148 = 7.1 while black gives only about 3.0, below the limit.
  EXPECT_EQ(ChartControl::TextColorOn(0x13458B), platform::clWhite);  // brown
  EXPECT_EQ(ChartControl::TextColorOn(0x800000), platform::clWhite);  // navy
  EXPECT_EQ(ChartControl::TextColorOn(0x99FFFF), platform::clBlack);  // light yellow
}

TEST_F(ChartControlTest, ALegendNamesEachSeriesInItsColourWhenThereAreSeveral) {
  chart.resize(500, 300);
  chart.SetChartType(platform::ctLine);
  Fill(3, 12);
  EXPECT_FALSE(chart.LegendShown());  // no names
  const QImage unnamed = Render();
  chart.ChartBeginData(1, 3, 12);
  // The names are written within an update of unchanged sizes, so the values from Fill stay and
  // just the legend is added.
  for (int s = 0; s < 3; ++s) chart.ChartSetSeriesLegend(s, QStringLiteral("項目%1").arg(s + 1));
  chart.ChartSetSeriesLegend(3, QStringLiteral("x"));  // no such series
  chart.ChartEndData(1);
  EXPECT_TRUE(chart.LegendShown());
  EXPECT_EQ(chart.SeriesLegend(2), QStringLiteral("項目3"));
  EXPECT_EQ(chart.SeriesLegend(3), QString());
  // The legend's swatches sit right of the plot, one row per series.
  const QImage named = Render();
  for (int s = 0; s < 3; ++s) {
    const QRgb want = platform::ToQColor(ChartControl::SeriesColor(s)).rgb();
    // Finds the right end of everything in the series colour. It must lie beyond x = 400 of 500;
    // -1 stays if the colour is missing, which fails the check too.
    int rightmost = -1;
    for (int y = 0; y < named.height(); ++y)
      for (int x = 0; x < named.width(); ++x)
        if (named.pixel(x, y) == want) rightmost = std::max(rightmost, x);
    EXPECT_GT(rightmost, 400) << s;
  }
  EXPECT_NE(named, unnamed);
  // One series, or the point colours of type five: no series legend.
  chart.SetChartType(platform::ctColoredBar);
  EXPECT_FALSE(chart.LegendShown());
  chart.SetChartType(platform::ctLine);
  // The point count is unchanged but the series count drops from 3 to 1, so even a named series
  // gets no legend here.
  chart.ChartBeginData(1, 1, 12);
  chart.ChartSetSeriesLegend(0, QStringLiteral("食費"));
  chart.ChartEndData(1);
  EXPECT_FALSE(chart.LegendShown());
}

TEST_F(ChartControlTest, UserTypeChangeFiresWithTheNewTypeSet) {
  std::vector<int> seen;
  chart.OnChangeType = [&](std::int16_t& nType, std::int16_t&) {
    // Reading the chart from inside the handler shows the order: the new type is already in place
    // when the event fires, so a handler may refill the chart for it.
    seen.push_back(chart.ChartType());
    EXPECT_EQ(nType, chart.ChartType());
  };
  chart.SetChartType(platform::ctLine);  // from code: no event
  EXPECT_TRUE(seen.empty());
  chart.ChooseType(platform::ctColoredBar);
  chart.ChooseType(platform::ctColoredBar);  // no change: no event
  chart.ChooseType(platform::ctBar);
  // Three choices leave two entries, 5 for the coloured bars and 2 for the plain ones, because
  // choosing the current type again is silent.
  EXPECT_EQ(seen, (std::vector<int>{5, 2}));
  // A failing handler ends in the error box, the chart goes on.
  chart.OnChangeType = [](std::int16_t&, std::int16_t&) { throw ledger::ConvertError("x"); };
  // The exception must not leave ChooseType. It ends in one error box, and the type chosen before
  // the handler ran is kept.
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
  // The data runs from -3,000 to 62,000, and the third point stays 0. With steps of 20,000 both
  // ends go outward to the next multiple: -20,000 below and 80,000 above.
  EXPECT_EQ(chart.AxisTexts(), (QStringList{"-20,000", "0", "20,000", "40,000", "60,000", "80,000"}));
  // A step that would draw a billion grid lines draws at most 51 of them.
  chart.ChartSetAxis(1, 1e9);
  // An axis number of 1 sets the maximum and 2 the step; outside an update both take effect at
  // once.
  chart.ChartSetAxis(2, 1);
  EXPECT_EQ(chart.AxisStep(), 1);
  EXPECT_LE(chart.AxisTexts().size(), 51);
  // AxisStep still reports the 1 that was set, but the texts use a coarser step of 500,000,000.
  // The lowest text is there because the data still reaches below zero.
  EXPECT_EQ(chart.AxisTexts(), (QStringList{"-500,000,000", "0", "500,000,000", "1,000,000,000"}));
  chart.resize(300, 200);
  const QImage image = Render();
  // Grid lines down a strip of the plot stay apart: a billion would fill it.
  int lines = 0;
  bool inLine = false;
  for (int y = 0; y < image.height(); ++y) {
    bool marked = false;
    // The strip covers x = 170 to 175 of 300, just right of the middle. Any pixel that is not pure
    // white marks the row.
    for (int x = image.width() / 2 + 20; x < image.width() / 2 + 26; ++x)
      marked = marked || image.pixel(x, y) != qRgb(255, 255, 255);
    // Counts a line when it begins: the row is marked and the one above was not. A line three rows
    // thick counts once, and a strip filled from top to bottom also counts once, which the lower
    // bound of 3 catches.
    lines += marked && !inLine;
    inLine = marked;
  }
  EXPECT_GE(lines, 3);
  EXPECT_LE(lines, 51);
}

// Whatever the values, a self-scaled axis never writes one text twice.
TEST_F(ChartControlTest, SelfScaledAxisStepsByWhatItsDecimalsShow) {
  // One self-scaled axis: the values of a single series, the decimals to show, and the texts
  // expected from bottom to top.
  struct Case {
    std::vector<double> values;
    int decimals;
    QStringList texts;
  };
  // The step may not be finer than the last decimal shown. Values 1 and 0 could be split by 0.2,
  // but with no decimals 0.2 and 0.4 would both read "0", so the step becomes 1; with one decimal
  // the same values do get 0.2.
  const Case cases[] = {
      {{0, 0, 0}, 0, {"0", "1"}},                 // a fresh household: all zero
      {{1, 0}, 0, {"0", "1"}},                    // a ¥1 budget
      {{}, 0, {"0", "1"}},                        // an empty chart
      {{3, 1}, 0, {"0", "1", "2", "3"}},
      {{1, 0}, 1, {"0.0", "0.2", "0.4", "0.6", "0.8", "1.0"}},
      {{0.03}, 2, {"0.00", "0.01", "0.02", "0.03"}},
      {{-2}, 0, {"-2", "-1", "0", "1"}},
      {{1234567}, 0, {"0", "500,000", "1,000,000", "1,500,000"}},
  };
  for (const Case& c : cases) {
    chart.SetDecimals(c.decimals);
    // The empty case asks for one series with no points, so the axis has to find a range without
    // any value to go by.
    chart.ChartBeginData(1, 1, static_cast<int>(c.values.size()));
    for (std::size_t i = 0; i < c.values.size(); ++i) chart.ChartSetValue(static_cast<int>(i), c.values[i]);
    chart.ChartEndData(1);
    const QStringList texts = chart.AxisTexts();
    EXPECT_EQ(texts, c.texts) << c.decimals << " " << texts.join(' ').toStdString();
    // A set drops repeats, so equal sizes prove that no text occurs twice, independently of the
    // expected list.
    EXPECT_EQ(QSet<QString>(texts.begin(), texts.end()).size(), texts.size());
  }
  chart.SetDecimals(0);
  // The smallest 32-bit number has no positive counterpart in 32 bits, so taking the sign off in
  // an int before grouping the digits would overflow.
  EXPECT_EQ(chart.AxisText(-2147483648.0), "-2,147,483,648");
  EXPECT_EQ(chart.AxisText(999), "999");
  // -0.2 rounds to zero and must lose its sign; "-0" would be a second text for zero.
  EXPECT_EQ(chart.AxisText(-0.2), "0");
}

TEST_F(ChartControlTest, DrawsEveryTypeWithoutFault) {
  chart.resize(400, 250);
  Fill(3, 16);
  for (const auto& [type, text] : ChartControl::ChartTypes()) {
    EXPECT_FALSE(text.isEmpty());
    chart.SetChartType(type);
    const QImage image = Render();
    // Bars and lines in series colours; type five in point colours only.
    for (int i = 0; i < 3; ++i) {
      // Comparing with the condition tests both directions: the series colour must be present in
      // the other types and absent in type five. The next line is its mirror image.
      EXPECT_EQ(Has(image, ChartControl::SeriesColor(i)), type != platform::ctColoredBar) << type << " " << i;
      EXPECT_EQ(Has(image, ChartControl::PointColor(i)), type == platform::ctColoredBar) << type << " " << i;
    }
  }
  // Without points: the axes only, no colour of either palette (but its
  // grey, which the smoothed axis lines may hit).
  chart.ChartBeginData(1, 0, 0);
  chart.ChartEndData(1);
  const QImage empty = Render();
  for (int i = 0; i < 16; ++i) {
    // Just the two palette greys are left out, one in each palette; the other colours must be
    // absent from the empty chart.
    if (ChartControl::SeriesColor(i) != 0x7F7F7F) {
      EXPECT_FALSE(Has(empty, ChartControl::SeriesColor(i))) << i;
    }
    if (ChartControl::PointColor(i) != 0xA0A0A0) {
      EXPECT_FALSE(Has(empty, ChartControl::PointColor(i))) << i;
    }
  }
  // Counts pixels darker than grey 200. More than 300 in a chart 400 wide and 250 high means the
  // axes are still drawn when there is no data.
  int dark = 0;  // the axis lines
  for (int y = 0; y < empty.height(); ++y)
    for (int x = 0; x < empty.width(); ++x) dark += qGray(empty.pixel(x, y)) < 200;
  EXPECT_GT(dark, 300);
}

}  // namespace
