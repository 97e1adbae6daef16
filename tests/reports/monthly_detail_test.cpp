// The monthly detail: the accounting month's expense and income entries day
// by day, the default period from the calendar date, and the growing grid.
#include "ledger/data_files.h"
#include "platform/application.h"
#include "reports/monthly_detail_window.h"
#include "tests/reports/reports_fixture.h"

namespace reports_test {
namespace {

using hbmain::MonthlyDetailWindow;
using ledger::MonthKind;

class MonthlyDetailTest : public ReportsTest {
 protected:
  // Tests read the period and the grid right after this call, without a click, so entries, closing
  // day and today's date have to be set up before it.
  MonthlyDetailWindow& Open() { return *platform::App().CreateForm<MonthlyDetailWindow>(); }
  // Works on the window already open, so the grid keeps the size an earlier listing gave it.
  static void Redisplay(MonthlyDetailWindow& w, int year, int month) {
    w.SpinEdit1->SetValue(year);
    w.SpinEdit2->SetValue(month);
    w.Button1->Click();
  }
  // "month/day major amount" of the listed rows.
  static QStringList Listed(const MonthlyDetailWindow& w) {
    QStringList rows;
    // Row 0 holds the headings. The listing ends at the first row without an entry number, so
    // leftovers below such a gap go unseen here; the growing grid test checks those rows itself.
    for (int r = 1; r < w.StringGrid1->RowCount() && !w.StringGrid1->Cells(0, r).isEmpty(); ++r)
      rows << w.StringGrid1->Cells(1, r).trimmed() + "/" + w.StringGrid1->Cells(2, r).trimmed() + " " +
                  w.StringGrid1->Cells(3, r) + " " + w.StringGrid1->Cells(6, r).trimmed();
    return rows;
  }
};

// With closing day 25, 10 March lies in the period from 26 February to 25 March, which is named
// after the month it begins in: 2023/2.
TEST_F(MonthlyDetailTest, ClosingDayTwentyFiveFromTenthOfMarchListsFebruaryTwentySixthOn) {
  WriteClosingDay(25);
  SetToday(QDate(2023, 3, 10));
  Add(2023, 2, 25, MonthKind::Expense, {"食費", "", "", 1});  // the month before
  // Written before the day's expenses yet expected in row 3, after both of them.
  Add(2023, 2, 26, MonthKind::Income, {"給与", "", "", 250000});
  Add(2023, 2, 26, MonthKind::Expense, {"食費", "外食", "昼食", 800});
  // Amount 0 with a card name: the name takes the place of the money text and also fills the
  // remarks. The debit of 5000 below keeps its amount and shows the name in the remarks only.
  Add(2023, 2, 26, MonthKind::Expense, {"食費", "", "", 0, "ＶＩＳＡ"});  // card purchase marker
  Add(2023, 2, 30, MonthKind::Expense, {"日用品", "", "", 120});          // a day February lacks
  Add(2023, 3, 25, MonthKind::Expense, {"通信費", "", "", 5000, "ＶＩＳＡ"});  // card debit
  Add(2023, 3, 26, MonthKind::Expense, {"食費", "", "", 2});  // the month after
  MonthlyDetailWindow& w = Open();
  EXPECT_EQ(w.Caption(), "月次詳細");
  EXPECT_EQ(w.Panel3->Caption(), "家計簿　月次詳細");
  EXPECT_EQ(w.SpinEdit1->Value(), 2023);
  EXPECT_EQ(w.SpinEdit2->Value(), 2);
  EXPECT_EQ(RowText(*w.StringGrid1, 0),
            " 件| 月| 日|   大項目名称|   中項目名称|   小項目名称|      金   　額|        備　  　考");
  // A day's expenses come before its income.
  EXPECT_EQ(RowText(*w.StringGrid1, 1), "   1|  2| 26|食費|外食|昼食|" + Money(800) + "|");
  EXPECT_EQ(RowText(*w.StringGrid1, 2), "   2|  2| 26|食費|||ＶＩＳＡ|ＶＩＳＡ");
  EXPECT_EQ(RowText(*w.StringGrid1, 3), "   3|  2| 26|給与|||" + Money(250000) + "|");
  EXPECT_EQ(RowText(*w.StringGrid1, 4), "   4|  2| 30|日用品|||" + Money(120) + "|");
  EXPECT_EQ(RowText(*w.StringGrid1, 5), "   5|  3| 25|通信費|||" + Money(5000) + "|ＶＩＳＡ");
  // An empty row 6 shows that the entries of 25 February and 26 March, one day outside the period
  // on either side, were left out.
  EXPECT_EQ(RowText(*w.StringGrid1, 6), "|||||||");
}

TEST_F(MonthlyDetailTest, IncomeRowsShowNoCardNameAndNoMarker) {
  // The same amount 0 and card name would make an expense a marker.
  Add(2024, 6, 3, MonthKind::Income, {"給与", "", "", 0, "ＶＩＳＡ"});
  MonthlyDetailWindow& w = Open();
  EXPECT_EQ(RowText(*w.StringGrid1, 1), "   1|  6|  3|給与|||" + Money(0) + "|");
}

TEST_F(MonthlyDetailTest, RedisplayOfDecemberRunsIntoJanuaryOfTheNextYear) {
  WriteClosingDay(20);
  // Closing day 20 makes the period 21 December 1998 to 20 January 1999. The amounts 1 and 2 lie
  // one day outside it, 10 and 20 on its first and last day.
  Add(1998, 12, 20, MonthKind::Expense, {"食費", "", "", 1});
  Add(1998, 12, 21, MonthKind::Expense, {"食費", "", "", 10});
  Add(1999, 1, 20, MonthKind::Income, {"給与", "", "", 20});
  Add(1999, 1, 21, MonthKind::Expense, {"食費", "", "", 2});
  MonthlyDetailWindow& w = Open();
  Redisplay(w, 1998, 12);
  EXPECT_EQ(Listed(w), (QStringList{"12/21 食費 ¥10", "1/20 給与 ¥20"}));
}

TEST_F(MonthlyDetailTest, ClosingDayThirtyOneListsTheCalendarMonthAndMakesTheNextMonthsFiles) {
  Add(2024, 6, 1, MonthKind::Expense, {"食費", "", "", 1});
  Add(2024, 6, 31, MonthKind::Income, {"給与", "", "", 2});
  Add(2024, 7, 1, MonthKind::Expense, {"食費", "", "", 3});
  MonthlyDetailWindow& w = Open();
  EXPECT_EQ(Listed(w), (QStringList{"6/1 食費 ¥1", "6/31 給与 ¥2"}));
  // Debits enter a month when its files are made, so they are written before 2030/5 is first
  // shown, and after the June listing is checked.
  WriteDebitsOfEveryKind();
  Redisplay(w, 2030, 5);
  // The new May file lists its debits at once.
  EXPECT_EQ(Listed(w), (QStringList{"5/5 住居費 ¥80,000", "5/10 保険 ¥5,000", "5/27 通信費 ¥4,500",
                                    "5/31 通信費 ¥3,000"}));
  // June is checked too, although a period ending on day 31 lists nothing from it.
  for (int month : {5, 6})
    for (MonthKind kind : {MonthKind::Expense, MonthKind::Income}) EXPECT_TRUE(MadeByItsCreator(2030, month, kind));
}

TEST_F(MonthlyDetailTest, GridGrowsForLongListingsAndNeverShrinks) {
  auto fill = [&](int month, int entries) {
    // Thirty entries a day, so 150 entries fill days 1 to 5. The amount i + 1 equals the entry's
    // row, which lets the checks below tell rows apart.
    for (int i = 0; i < entries; ++i) Add(2024, month, 1 + i / 30, MonthKind::Expense, {"食費", "", "", i + 1});
  };
  fill(3, 99);
  fill(4, 100);
  fill(5, 150);
  fill(6, 10);
  MonthlyDetailWindow& w = Open();  // June
  EXPECT_EQ(w.StringGrid1->RowCount(), MonthlyDetailWindow::InitialRows);
  Redisplay(w, 2024, 3);
  // 99 entries and the heading row.
  EXPECT_EQ(w.StringGrid1->RowCount(), 100);
  EXPECT_EQ(w.StringGrid1->Cells(0, 99), "  99");
  Redisplay(w, 2024, 4);
  EXPECT_EQ(w.StringGrid1->RowCount(), 101);
  EXPECT_EQ(w.StringGrid1->Cells(6, 100), Money(100));
  Redisplay(w, 2024, 5);
  EXPECT_EQ(w.StringGrid1->RowCount(), 151);
  EXPECT_EQ(w.StringGrid1->Cells(0, 150), " 150");
  Redisplay(w, 2024, 6);
  EXPECT_EQ(w.StringGrid1->RowCount(), 151);
  EXPECT_EQ(w.StringGrid1->Cells(6, 10), Money(10));
  // May filled these rows, so June's 10 entries must leave them blanked, not just unused.
  for (int r = 11; r <= 150; ++r) EXPECT_EQ(RowText(*w.StringGrid1, r), "|||||||") << r;
}

TEST_F(MonthlyDetailTest, DefaultPeriodFollowsTheCalendarDateNotTheWorkingDate) {
  WriteClosingDay(25);
  hbmain::MainWindow& m = CreateMain(QDate(2024, 6, 26));
  // From 26 June the period would be month 6; 10 June falls in the one begun on 26 May, hence
  // month 5.
  Ui(m).Calendar1->ClickDay(10);  // moves the calendar date only
  Add(2024, 5, 26, MonthKind::Expense, {"食費", "", "", 400});
  MonthlyDetailWindow& w = Open();
  EXPECT_EQ(w.SpinEdit2->Value(), 5);
  EXPECT_EQ(Listed(w), QStringList{"5/26 食費 ¥400"});
}

}  // namespace
}  // namespace reports_test
