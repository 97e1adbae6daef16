// The history charts: three accounting months per category as grid, chart
// and legend, by major category, by middle category and of card usage.
#include <QPointer>
#include <QFontMetrics>
#include <QImage>
#include <filesystem>

#include "ledger/data_files.h"
#include "main/app_windows.h"
#include "main/colour_scheme.h"
#include "main/startup.h"
#include "platform/application.h"
#include "reports/budget_status_window.h"
#include "reports/history_windows.h"
#include "reports/report_windows.h"
#include "tests/reports/reports_fixture.h"

namespace reports_test {
namespace {

using hbmain::CardUsageWindow;
using hbmain::HistoryChartWindow;
using hbmain::HistoryWindow;
using hbmain::MiddleHistoryWindow;
using ledger::MonthKind;

// Drives the history windows end to end: each test writes category and month files, creates a
// window and reads back what its grid, chart and legend hold. Creation already computes and draws,
// so the date, the closing day, the categories and the entries have to be in place before Open. A
// later change reaches the figures through a click on Button2. Grid and chart hold the same
// numbers turned by an offset: series s at point k stands in column k + 2, row s + 1. Tests of
// modal showings install a WhenModal callback that records the form and closes it.
class HistoryChartsTest : public ReportsTest {
 protected:
  // The first argument of CreateForm is nullptr here, and the rest go to the window's constructor,
  // such as the one-based major of MiddleHistoryWindow.
  template <typename W, typename... Args>
  W& Open(Args... args) {
    return *platform::App().CreateForm<W>(nullptr, args...);
  }
  // Reads the colour from the palette, so a panel can be checked without being shown or painted.
  static QColor PanelColour(const platform::Panel& panel) { return panel.palette().color(QPalette::Window); }
};

TEST_F(HistoryChartsTest, AxisIsTheNextMultipleOfTenThousandWithItsStep) {
  // The maximum lies strictly above the largest value and is at least 60000: 95000 gives 100000,
  // but 100000 itself gives 110000. The step is 5000 up to a maximum of 100000 and 10000 in the
  // larger cases. The last case needs more than 32 bits for its maximum.
  const struct {
    std::int64_t largest, maximum, step;
  } cases[] = {
      {-5, 60000, 5000},          {0, 60000, 5000},          {50000, 60000, 5000},
      {95000, 100000, 5000},      {99999, 100000, 5000},     {100000, 110000, 10000},
      {190000, 200000, 10000},    {1234567, 1240000, 10000}, {4294967294LL, 4294970000LL, 10000},
  };
  // The streamed value tells which row of the table failed.
  for (const auto& c : cases) {
    const hbmain::ChartAxis axis = hbmain::RoundAxisMaximum(c.largest);
    EXPECT_EQ(axis.maximum, c.maximum) << c.largest;
    EXPECT_EQ(axis.step, c.step) << c.largest;
  }
}

TEST_F(HistoryChartsTest, CalendarMonthsBackOverTheYearEnd) {
  SetToday(QDate(2024, 1, 15));
  // The first name returns as the third category, so its amounts are expected in columns 2 and 4.
  WriteExpenseMajors({"食費", "住居費", "食費"});
  AddExpense(2024, 1, 31, "食費", 1000);  // day 31 counts
  AddExpense(2024, 1, 2, "住居費", 95000);
  AddExpense(2023, 12, 5, "食費", 300);
  AddExpense(2023, 11, 30, "住居費", 70);
  AddExpense(2023, 11, 30, "雑費", 5);  // matches no category
  AddExpense(2023, 10, 1, "食費", 999);  // before the three months

  HistoryWindow& w = Open<HistoryWindow>();
  EXPECT_EQ(w.Caption(), "履歴表示");
  EXPECT_EQ(w.Panel2->Caption(), "履    歴    表    示");
  EXPECT_EQ(w.Panel36->Caption(), "大項目名称");
  EXPECT_EQ(w.Label2->Caption(), "月");
  EXPECT_EQ(w.SpinEdit1->Value(), 2024);
  EXPECT_EQ(w.SpinEdit2->Value(), 1);
  // Column 0 holds the colour swatch, column 1 the month and columns 2 to 17 the sixteen
  // categories; row 0 is the heading and rows 1 to 3 are the months.
  EXPECT_EQ(w.StringGrid1->ColCount(), 18);
  EXPECT_EQ(w.StringGrid1->RowCount(), 4);
  EXPECT_EQ(w.StringGrid1->Cells(1, 0), "月");
  EXPECT_EQ(w.StringGrid1->Cells(2, 0), "食費");
  // Column 5 is the fourth category, which has no name.
  EXPECT_EQ(w.StringGrid1->Cells(5, 0), "");
  // Months are padded with blanks to four characters, so the comparison includes the leading
  // blanks.
  EXPECT_EQ(w.StringGrid1->Cells(1, 1), "   1");
  EXPECT_EQ(w.StringGrid1->Cells(1, 2), "  12");
  EXPECT_EQ(w.StringGrid1->Cells(1, 3), "  11");
  // A name two categories share counts in both.
  EXPECT_EQ(w.StringGrid1->Cells(2, 1), Money(1000));
  EXPECT_EQ(w.StringGrid1->Cells(4, 1), Money(1000));
  EXPECT_EQ(w.StringGrid1->Cells(3, 1), Money(95000));
  EXPECT_EQ(w.StringGrid1->Cells(2, 2), Money(300));
  EXPECT_EQ(w.StringGrid1->Cells(3, 3), Money(70));
  EXPECT_EQ(w.StringGrid1->Cells(2, 3), Money(0));
  // A category without a name still shows a zero amount rather than an empty cell, and the entry
  // of 雑費 does not fall into it.
  EXPECT_EQ(w.StringGrid1->Cells(17, 3), Money(0));
  EXPECT_EQ(w.LegendNames[0]->Caption(), "食費");
  EXPECT_EQ(w.LegendNumbers[15]->Caption(), "16");

  // The sizes are asserted, not merely expected, because the checks below index into these series
  // and points.
  ASSERT_EQ(w.ChartFX1->SeriesCount(), 3);
  ASSERT_EQ(w.ChartFX1->PointCount(), 16);
  // Series 0 is the latest month and point 1 the second category, the same figure as cell (3, 1)
  // of the grid.
  EXPECT_EQ(w.ChartFX1->Value(0, 1), 95000);
  EXPECT_EQ(w.ChartFX1->Value(1, 0), 300);
  EXPECT_EQ(w.ChartFX1->Value(2, 1), 70);
  // The largest value over the three months is 95000, which rounds up to 100000 and keeps the step
  // of 5000.
  EXPECT_EQ(w.ChartFX1->AxisMaximum(), 100000);
  EXPECT_EQ(w.ChartFX1->AxisStep(), 5000);
  // The grid's swatches have to follow the chart's own colours, or the rows could not be matched
  // to the bars.
  for (int s = 0; s < 3; ++s) EXPECT_EQ(w.SwatchColours[s], w.ChartFX1->ChartGetColor(s));
  // The chart's legend names the three months, the latest first.
  EXPECT_TRUE(w.ChartFX1->LegendShown());
  EXPECT_EQ(w.ChartFX1->SeriesLegend(0), "1月");
  EXPECT_EQ(w.ChartFX1->SeriesLegend(1), "12月");
  EXPECT_EQ(w.ChartFX1->SeriesLegend(2), "11月");
  // Only the three months read were made; no later month with closing day 31.
  EXPECT_TRUE(Exists("202311.HbP"));
  // File names pad a one-digit month with a blank, hence "2024 2" beside "202311".
  EXPECT_FALSE(Exists("2024 2.HbP"));
}

TEST_F(HistoryChartsTest, DefaultMonthFollowsTheClosingDay) {
  // An accounting month starts on the day after the closing day and bears the name of the month it
  // starts in. With closing day 20, 20 May still belongs to April and 21 May opens May; 20 January
  // goes back over the year end to December. Closing day 31 leaves the calendar month as it is.
  const struct {
    int closingDay;
    QDate today;
    int year, month;
  } cases[] = {
      {20, QDate(2024, 5, 20), 2024, 4},  // the closing day itself
      {20, QDate(2024, 5, 21), 2024, 5},
      {20, QDate(2024, 1, 20), 2023, 12},
      {31, QDate(2024, 1, 31), 2024, 1},
      {20, QDate(2011, 3, 25), 2011, 3},  // beyond the old 2010 limit
  };
  for (const auto& c : cases) {
    // Both settings are written before Open, since the window picks its default month when it is
    // created.
    WriteClosingDay(c.closingDay);
    SetToday(c.today);
    HistoryWindow& w = Open<HistoryWindow>();
    EXPECT_EQ(w.SpinEdit1->Value(), c.year) << c.today.toString().toStdString();
    EXPECT_EQ(w.SpinEdit2->Value(), c.month) << c.today.toString().toStdString();
  }
  // Day 21 of May with closing day 20: period 1 reaches into June, whose
  // file is made.
  EXPECT_TRUE(Exists("2024 6.HbP"));
}

TEST_F(HistoryChartsTest, ThreeAccountingMonthsAcrossTheYearEnd) {
  WriteClosingDay(25);
  WriteExpenseMajors({"食費"});
  SetToday(QDate(2024, 1, 26));  // accounting month January 2024: 26 Jan .. 25 Feb
  // The amounts differ in their digits, so a total shows which entries went into it: 1 + 2 = 3, 10
  // + 20 = 30 and 100 + 200 = 300. One entry moved across a boundary would spoil two totals, and
  // either 5000 just outside the range would stand out.
  AddExpense(2024, 2, 25, "食費", 1);      // M
  AddExpense(2024, 1, 26, "食費", 2);      // M
  AddExpense(2024, 1, 25, "食費", 10);     // M - 1: 26 Dec .. 25 Jan
  AddExpense(2023, 12, 26, "食費", 20);    // M - 1
  AddExpense(2023, 12, 25, "食費", 100);   // M - 2: 26 Nov .. 25 Dec
  AddExpense(2023, 11, 26, "食費", 200);   // M - 2
  AddExpense(2023, 11, 25, "食費", 5000);  // before
  AddExpense(2024, 2, 26, "食費", 5000);   // after
  HistoryWindow& w = Open<HistoryWindow>();
  // The first index is the category and the second counts months backwards from the chosen one,
  // both from zero.
  EXPECT_EQ(w.HistoryTotals[0][0], 3);
  EXPECT_EQ(w.HistoryTotals[0][1], 30);
  EXPECT_EQ(w.HistoryTotals[0][2], 300);
  // The second row is labelled 12 although its period runs on to 25 January, because the starting
  // month gives the name.
  EXPECT_EQ(w.StringGrid1->Cells(1, 2), "  12");

  // "変　更" computes again for the spin edits, reading the closing day anew.
  WriteClosingDay(31);
  w.SpinEdit1->SetValue(2023);
  w.SpinEdit2->SetValue(12);
  w.Button2->Click();
  // With closing day 31 the same entries regroup by calendar month: December has 20 + 100 = 120,
  // November 200 + 5000 = 5200, and October has none.
  EXPECT_EQ(w.HistoryTotals[0][0], 120);   // December 2023
  EXPECT_EQ(w.HistoryTotals[0][1], 5200);  // November
  EXPECT_EQ(w.HistoryTotals[0][2], 0);     // October
  EXPECT_EQ(w.StringGrid1->Cells(1, 1), "  12");
}

TEST_F(HistoryChartsTest, TotalsBeyondThirtyTwoBitsAndAFailedReadKeepsTheShownValues) {
  SetToday(QDate(2024, 6, 10));
  WriteExpenseMajors({"住居費"});
  // Each amount is the largest signed 32-bit value. Their sum, 6442450941, exceeds even the
  // unsigned 32-bit range, so both the total and the chart have to carry it in a wider type.
  for (int d = 1; d <= 3; ++d) AddExpense(2024, 6, d, "住居費", 2147483647);
  HistoryWindow& w = Open<HistoryWindow>();
  EXPECT_EQ(w.HistoryTotals[0][0], 3LL * 2147483647);
  EXPECT_EQ(w.StringGrid1->Cells(2, 1), Money(3LL * 2147483647));
  // 6442450941 rounded up to the next multiple of ten thousand.
  EXPECT_EQ(w.ChartFX1->AxisMaximum(), 6442460000.0);

  // A month file cut short: the error box, the cells and chart stay.
  std::filesystem::resize_file("2024 4.HbP", 100);
  // This entry would raise June to 6442450942 if the new figures were shown. The unchanged cell
  // below therefore proves that a failure in the oldest month, April, holds back the other months
  // too.
  AddExpense(2024, 6, 9, "住居費", 1);
  w.Button2->Click();
  EXPECT_EQ(dialogs.Texts(platform::DialogKind::ErrorBox).size(), 1);
  EXPECT_EQ(w.StringGrid1->Cells(2, 1), Money(3LL * 2147483647));
  // The chart is checked apart from the grid, since it keeps its own copy of the values.
  EXPECT_EQ(w.ChartFX1->Value(0, 0), 3.0 * 2147483647);
}

// A ten-digit amount is drawn smaller until it fits its 86-pixel cell:
// cut off at the cell's edge it would lose its yen sign.
TEST_F(HistoryChartsTest, TenDigitAmountsFitTheirCellsInEveryHistoryGrid) {
  SetToday(QDate(2024, 6, 10));
  WriteExpenseMajors({"住居費"});
  WriteExpenseMiddles(1, {"家賃"});
  // One expense serves two windows: the history counts it by its major and the middle history by
  // its middle, so both show it in column 2. The card window reads the separate card file written
  // next.
  Add(2024, 6, 1, MonthKind::Expense, {"住居費", "家賃", "", 2000074999});
  Add(2024, 6, 1, MonthKind::Card, {"住居費", "", "", 2000074999});
  HistoryWindow& history = Open<HistoryWindow>();
  MiddleHistoryWindow& middle = Open<MiddleHistoryWindow>(1);
  CardUsageWindow& card = Open<CardUsageWindow>();
  // All three windows are handled through their common base, so the same checks hold for each
  // grid.
  for (HistoryChartWindow* w : std::initializer_list<HistoryChartWindow*>{&history, &middle, &card}) {
    SCOPED_TRACE(w->Caption().toStdString());
    platform::StringGrid& grid = *w->StringGrid1;
    ASSERT_EQ(grid.Cells(2, 1), Money(2000074999));
    // The cell text is padded; the blanks are cut off so that only the visible characters are
    // measured.
    const QString shown = grid.Cells(2, 1).trimmed();
    ASSERT_EQ(shown, QStringLiteral("¥2000,074,999"));
    // The room is the part of the cell that TextRect leaves for text, which may be narrower than
    // the cell.
    const int room = platform::StringGrid::TextRect(QRect(0, 0, grid.ColWidths(2), grid.RowHeights(1))).width();
    // This confirms the starting condition: if the amount fitted in the grid's ordinary font, the
    // next check would pass without any shrinking.
    EXPECT_GT(QFontMetrics(grid.viewport()->font()).horizontalAdvance(shown), room);  // too wide as it is
    EXPECT_LE(QFontMetrics(grid.TextFont(2, 1)).horizontalAdvance(shown), room);
    // The smaller font belongs to one cell only; the row below, with its short amount, is not
    // affected.
    EXPECT_EQ(grid.TextFont(2, 2), grid.viewport()->font());  // ¥0 keeps the grid's size
    // The columns keep their widths.
    EXPECT_EQ(grid.ColWidths(0), 24);
    EXPECT_EQ(grid.ColWidths(1), 25);
    for (int c = 2; c < 18; ++c) EXPECT_EQ(grid.ColWidths(c), 86) << c;
  }
}

TEST_F(HistoryChartsTest, TypeFiveColoursTheLegendNamesWithThePointColours) {
  HistoryWindow& w = Open<HistoryWindow>();
  // A TColor keeps red in its lowest byte and blue in its third, so ToQColor has to convert it
  // before it can be compared with a palette colour.
  const QColor designed = platform::ToQColor(0x00AEFFAE);
  EXPECT_EQ(PanelColour(*w.LegendNames[3]), designed);
  // Choosing the type on the chart is all the test does; the window has to notice it and recolour
  // its legend by itself.
  w.ChartFX1->ChooseType(platform::ctColoredBar);
  // The point colours, not those of the series, with names that read on them.
  for (int k = 0; k < 16; ++k) {
    EXPECT_EQ(PanelColour(*w.LegendNames[k]), platform::ToQColor(platform::ChartControl::PointColor(k))) << k;
    EXPECT_EQ(w.LegendNames[k]->palette().color(QPalette::WindowText),
              platform::ToQColor(platform::ChartControl::TextColorOn(platform::ChartControl::PointColor(k))))
        << k;
  }
  // A fixed colour is checked as well, because the loop above compares the panels only with the
  // chart's own helper functions.
  EXPECT_EQ(w.LegendNames[1]->palette().color(QPalette::WindowText), QColor(Qt::white));  // on brown
  // With a colour for each point a series has no single colour to show, so the month swatches fall
  // back to the button face.
  for (platform::TColor swatch : w.SwatchColours) EXPECT_EQ(swatch, platform::clBtnFace);
  EXPECT_EQ(PanelColour(*w.LegendNumbers[3]), designed);  // numbers never change
  // Leaving the coloured type has to bring back the panel colour, the text colour and the
  // swatches.
  w.ChartFX1->ChooseType(platform::ctLine);
  for (int k = 0; k < 16; ++k) {
    EXPECT_EQ(PanelColour(*w.LegendNames[k]), designed) << k;
    EXPECT_EQ(w.LegendNames[k]->palette().color(QPalette::WindowText), QColor(Qt::black)) << k;
  }
  for (int s = 0; s < 3; ++s) EXPECT_EQ(w.SwatchColours[s], platform::ChartControl::SeriesColor(s));
  // Syncing the legend leaves the plotted values alone.
  EXPECT_EQ(w.ChartFX1->SeriesCount(), 3);
  // The grid paints the swatches while drawing.
  w.ChartFX1->ChooseType(platform::ctBar);
  // The window is shown and pending events are run before the picture is taken, so that the grid
  // has its layout.
  w.Show();
  ProcessEvents();
  const QImage image = w.StringGrid1->viewport()->grab().toImage();
  // Row 2 is the second month, so its swatch carries the colour of series 1.
  const QRect swatch = w.StringGrid1->CellRect(0, 2);
  EXPECT_EQ(QColor(image.pixel(swatch.center())), platform::ToQColor(w.ChartFX1->ChartGetColor(1)));
}

TEST_F(HistoryChartsTest, MiddleHistoryCountsTheMiddlesOfTheSelectedMajor) {
  SetToday(QDate(2024, 6, 10));
  WriteExpenseMajors({"食費", "交際費"});
  // Slot 2 is left empty between two names, so names have to keep their slot: 贈答 stays third, in
  // column 4.
  WriteExpenseMiddles(2, {"飲み会", "", "贈答"});
  WriteExpenseMiddles(1, {"飲み会"});
  Add(2024, 6, 1, MonthKind::Expense, {"交際費", "飲み会", "", 3000});
  // The middle has the same name but the major differs. Counted by mistake, it would show as
  // 103000 and also lift the axis above 60000.
  Add(2024, 6, 2, MonthKind::Expense, {"食費", "飲み会", "", 100000});  // another major
  Add(2024, 6, 3, MonthKind::Expense, {"交際費", "", "", 40});          // every empty middle slot
  Add(2024, 5, 3, MonthKind::Expense, {"交際費", "贈答", "", 500});
  // The argument is the one-based number of the major, here 交際費.
  MiddleHistoryWindow& w = Open<MiddleHistoryWindow>(2);
  EXPECT_EQ(w.Caption(), "履歴表示");
  EXPECT_EQ(w.Panel36->Caption(), "交際費");
  EXPECT_EQ(w.LegendNames[2]->Caption(), "贈答");
  EXPECT_EQ(w.StringGrid1->Cells(2, 1), Money(3000));
  // Slot 2 stands in column 3 and slot 16 in column 17. Both are empty, so both match the entry
  // without a middle and show its 40.
  EXPECT_EQ(w.StringGrid1->Cells(3, 1), Money(40));
  EXPECT_EQ(w.StringGrid1->Cells(17, 1), Money(40));
  EXPECT_EQ(w.StringGrid1->Cells(4, 2), Money(500));
  // The largest value is 3000, so the lower limit of the axis applies.
  EXPECT_EQ(w.ChartFX1->AxisMaximum(), 60000);
  EXPECT_EQ(PanelColour(*w.Panel1), platform::ToQColor(0x00AEFFAE));
}

TEST_F(HistoryChartsTest, BudgetStatusRowOpensTheMiddleHistoryOfThatRow) {
  SetToday(QDate(2024, 6, 10));
  WriteExpenseMajors({"食費", "交際費"});
  // A QPointer turns null when its object is destroyed, which lets the test see the release at the
  // end.
  std::vector<QPointer<platform::Form>> shown;
  QString heading;
  // The callback copies the heading while the form still exists, and closes the form so that the
  // click below can return.
  WhenModal([&](platform::Form& f) {
    shown.push_back(&f);
    if (auto* m = dynamic_cast<MiddleHistoryWindow*>(&f)) heading = m->Panel36->Caption();
    f.Close();
  });
  auto* budget = platform::App().CreateForm<hbmain::BudgetStatusWindow>();
  // Row 2 of the budget grid is the second major; row 0 is the heading.
  budget->StringGrid1->ClickCell(0, 2);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(heading, "交際費");
  EXPECT_EQ(budget->SelectedRow, 2);
  // Pending events run first, so that a deletion left to the event loop has taken place before the
  // pointer is read.
  ProcessEvents();
  EXPECT_FALSE(shown[0]) << "released";
}

TEST_F(HistoryChartsTest, CardUsageCountsCardMonthFilesAndMakesMissingOnesWithTheCardDebits) {
  SetToday(QDate(2024, 6, 10));
  WriteExpenseMajors({"食費", "通信費"});
  ledger::CardDebitTable debits;
  debits.Count = 1;
  debits.Day[0] = 5;
  debits.MajorName[0].Set(Cp("通信費"));
  debits.CardName[0].Set("VISA");
  debits.Amount[0] = 7000;
  ledger::WriteDataRecord(ledger::files::CardDebits, debits);
  // This makes June's card file ahead of the window, without the debit, so June differs from the
  // two months the window makes itself.
  Add(2024, 6, 4, MonthKind::Card, {"食費", "", "", 1200});
  AddExpense(2024, 6, 4, "食費", 999);  // expenses do not count here

  CardUsageWindow& w = Open<CardUsageWindow>();
  EXPECT_EQ(w.Caption(), "クレジットカード利用状況");
  EXPECT_EQ(w.Panel2->Caption(), "クレジットカードの利用状況");
  EXPECT_EQ(w.Panel36->Caption(), "大 項 目 名 称");
  EXPECT_EQ(w.Label2->Caption(), "月度");
  EXPECT_EQ(w.StringGrid1->Cells(2, 1), Money(1200));
  EXPECT_EQ(w.StringGrid1->Cells(3, 1), Money(0));  // June's file was there, without the debit
  // May and April were missing: made with the card debit, which counts at once.
  EXPECT_EQ(w.StringGrid1->Cells(3, 2), Money(7000));
  EXPECT_EQ(w.StringGrid1->Cells(3, 3), Money(7000));
  for (const char* name : {"2024 5.CrP", "2024 4.CrP"}) {
    ASSERT_TRUE(Exists(name));
    // A month file holds 31 day records whatever the length of the month; April has them too.
    EXPECT_EQ(std::filesystem::file_size(name), 31u * ledger::DayRecord::kSize) << name;
    // In "2024 5.CrP" the character at index 5, after the year and the blank, is the digit of the
    // month.
    ledger::RecordFile file = ledger::OpenMonthFile(2024, name[5] - '0', MonthKind::Card);
    const ledger::DayRecord day5 = ledger::ReadDay(file, 5);
    ASSERT_EQ(day5.Count, 1) << name;
    EXPECT_EQ(day5.CardName[0].View(), "VISA") << name;
    EXPECT_EQ(day5.Amount[0], 7000) << name;
  }
}

TEST_F(HistoryChartsTest, StartUpKeepsBothChartsAndTheButtonsShowThem) {
  SetToday(QDate(2024, 6, 10));
  ASSERT_TRUE(hbmain::StartAccountBook());
  HistoryWindow* history = hbmain::KeptHistory();
  CardUsageWindow* card = hbmain::KeptCardUsage();
  ASSERT_TRUE(history);
  ASSERT_TRUE(card);
  EXPECT_EQ(history->SpinEdit2->Value(), 6);

  // Plain pointers are enough here, since these windows outlive their showing and only their
  // identity is compared.
  std::vector<platform::Form*> shown;
  WhenModal([&](platform::Form& f) {
    shown.push_back(&f);
    f.Close();
  });
  hbmain::MainWindow& m = *hbmain::Windows().Main();
  // The same button is used again after the other one, to show that closing the history does not
  // release it.
  Ui(m).BitBtn7->Click();
  Ui(m).BitBtn6->Click();
  Ui(m).BitBtn7->Click();
  ASSERT_EQ(shown.size(), 3u);
  EXPECT_EQ(shown[0], history);
  EXPECT_EQ(shown[1], card);
  EXPECT_EQ(shown[2], history);

  // A colour change reaches the history chart's title only.
  const QColor gridBefore = history->StringGrid1->viewport()->palette().color(QPalette::Base);
  const QColor cardTitleBefore = PanelColour(*card->Panel2);
  {
    // A copy of the scheme is changed and handed back, so every other colour keeps its present
    // value.
    hbmain::ColourScheme scheme = m.Colours();
    // The low byte is red, so this value is compared with QColor(255, 0, 0) below.
    scheme.TopBClr = 0x000000FF;
    scheme.GrdBClr = 0x0000FF00;
    m.SetColours(scheme);
  }
  hbmain::ApplyColourScheme();
  EXPECT_EQ(PanelColour(*history->Panel2), QColor(255, 0, 0));
  // The scheme's grid colour did change, to green, yet the history grid has to stay as it was.
  EXPECT_EQ(history->StringGrid1->viewport()->palette().color(QPalette::Base), gridBefore);
  EXPECT_EQ(PanelColour(*card->Panel2), cardTitleBefore);
}

}  // namespace
}  // namespace reports_test
