// The printed monthly report: pages of 26 rows and a summary page, laid out
// in millimetres and placed in device pixels of the printer's resolution,
// after a confirmation; printing makes missing month files as the main
// window would.
#include <QFile>
#include <QFont>
#include <QProcess>
#include <QRegularExpression>
#include <QFontMetricsF>
#include <QImage>
#include <QPageSize>
#include <QDir>
#include <QPrinter>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <functional>

#include "ledger/data_files.h"
#include "platform/application.h"
#include "platform/printer.h"
#include "reports/monthly_detail_window.h"
#include "reports/monthly_report_printing.h"
#include "tests/reports/reports_fixture.h"
#include "tests/support/private_spooler.h"

namespace reports_test {
namespace {

using hbmain::MonthlyDetailWindow;
using ledger::MonthKind;
using platform::PenStyle;
using platform::RecordingPrinter;
using Command = RecordingPrinter::Command;

// Puts a recording printer in place of the real one, so the tests can read back each text and line
// with its position, font and pen. Positions at the default resolution read as tenths of a
// millimetre: x 1570 is 157 mm.
class PrintingTest : public ReportsTest {
 protected:
  void SetUp() override {
    ReportsTest::SetUp();
    platform::SetPrinter(&printer);
  }
  void TearDown() override {
    // The printer is a member of this fixture, so it is taken out of the platform before the
    // fixture is destroyed.
    platform::SetPrinter(nullptr);
    ReportsTest::TearDown();
  }
  // The test owns the other printer and must keep it alive while it prints; TearDown clears the
  // pointer afterwards.
  void Install(RecordingPrinter& other) { platform::SetPrinter(&other); }

  // Presses "印  刷" for (year, month), answering the confirmation.
  void Print(int year, int month, platform::ModalResult answer = platform::ModalResult::Ok) {
    MonthlyDetailWindow& w = *platform::App().CreateForm<MonthlyDetailWindow>();
    w.SpinEdit1->SetValue(year);
    w.SpinEdit2->SetValue(month);
    // Queued before the click, because the confirmation appears inside it.
    dialogs.AnswerButton(answer);
    w.Button3->Click();
  }
  // count entries of one major name and amount, 30 a day from `day` on.
  static void Fill(int year, int month, int day, MonthKind kind, int count, const char* major, std::int32_t amount) {
    // Appends to a day until AppendDayEntry refuses the next entry, then writes the day and goes
    // on with the following one. 39 entries become 30 on the first day and 9 on the second.
    ledger::RecordFile file = testsupport::OpenOrCreateBlankMonthFile(ledger::MonthFileName(year, month, kind));
    while (count > 0) {
      auto record = ledger::ReadDay(file, day);
      while (count > 0 && ledger::AppendDayEntry(record, Cp(major), "", "", "", amount)) --count;
      ledger::WriteDay(file, day++, record);
    }
  }
  static void WriteIncomeMajors(std::initializer_list<const char*> names) {
    ledger::CategoryNameList list;
    // The names take the positions from the first on, and the positions after them keep the
    // default of the list.
    int k = 0;
    for (const char* name : names) list.Name[k++].Set(Cp(name));
    ledger::WriteDataRecord(ledger::files::IncomeMajors, list);
  }
  static const Command* Text(const std::vector<Command>& page, const QString& text, int nth = 0) {
    // Because of the short-circuit, nth counts down on matching texts alone: nth 1 gives the
    // second match. The result points into page and is valid as long as that vector lives.
    for (const Command& c : page)
      if (c.kind == Command::Kind::Text && c.text == text && nth-- == 0) return &c;
    return nullptr;
  }
  static std::vector<Command> Lines(const std::vector<Command>& page) {
    std::vector<Command> lines;
    std::copy_if(page.begin(), page.end(), std::back_inserter(lines),
                 [](const Command& c) { return c.kind == Command::Kind::Line; });
    return lines;
  }
  // Gives both ends of a line. For a text the tests read just the first two numbers, its left and
  // top.
  static std::vector<int> At(const Command& c) { return {c.x1, c.y1, c.x2, c.y2}; }
  // The texts at the x position of a row column, from top to bottom.
  static QStringList Column(const std::vector<Command>& page, int x) {
    QStringList texts;
    // Row texts are printed at 9 points. The size keeps out headings that share a column's x, such
    // as "月度" at 400, where the major names stand too.
    for (const Command& c : page)
      if (c.kind == Command::Kind::Text && c.x1 == x && c.font.points == 9) texts << c.text;
    return texts;
  }

  // The text at a position, or nullptr.
  static const Command* TextAt(const std::vector<Command>& page, int x, int y) {
    for (const Command& c : page)
      if (c.kind == Command::Kind::Text && c.x1 == x && c.y1 == y) return &c;
    return nullptr;
  }
  // Recognises an amount by its yen sign, U+00A5.
  static bool IsMoney(const Command& c) { return c.kind == Command::Kind::Text && c.text.contains(QChar(0xA5)); }
  static std::vector<Command> MoneyTexts(const std::vector<Command>& page) {
    std::vector<Command> texts;
    std::copy_if(page.begin(), page.end(), std::back_inserter(texts), IsMoney);
    return texts;
  }
  // How far a printed text reaches right of its x in device pixels, from the
  // font's own metrics at the printer's resolution: advance or ink.
  static double Reach(const Command& c, int pixelsPerInch) {
    QFont font(c.font.face.isEmpty() ? platform::DefaultPrintFace() : c.font.face);
    font.setPointSize(c.font.points);
    font.setBold(c.font.bold);
    font.setItalic(c.font.italic);
    // The one-pixel image is never drawn on; it carries the resolution to the font metrics. QImage
    // counts dots per metre and an inch is 0.0254 m, so 254 pixels per inch become 10000.
    QImage device(1, 1, QImage::Format_Mono);
    device.setDotsPerMeterX(static_cast<int>(std::lround(pixelsPerInch / 0.0254)));
    device.setDotsPerMeterY(static_cast<int>(std::lround(pixelsPerInch / 0.0254)));
    const QFontMetricsF metrics(font, &device);
    // The ink of a slanted last character can reach beyond its advance, so the larger of the two
    // counts.
    return std::max(metrics.horizontalAdvance(c.text), metrics.boundingRect(c.text).right());
  }
  static double End(const Command& c, int pixelsPerInch) { return c.x1 + Reach(c, pixelsPerInch); }
  // Where the text's baseline lies.
  static double Baseline(const Command& c, int pixelsPerInch) {
    QFont font(c.font.face.isEmpty() ? platform::DefaultPrintFace() : c.font.face);
    font.setPointSize(c.font.points);
    font.setBold(c.font.bold);
    font.setItalic(c.font.italic);
    QImage device(1, 1, QImage::Format_Mono);
    device.setDotsPerMeterX(static_cast<int>(std::lround(pixelsPerInch / 0.0254)));
    device.setDotsPerMeterY(static_cast<int>(std::lround(pixelsPerInch / 0.0254)));
    // y1 is the top of the text, so the baseline lies one ascent below it.
    return c.y1 + QFontMetricsF(font, &device).ascent();
  }

  RecordingPrinter printer{254, 254};  // 10 pixels per millimetre
};

TEST_F(PrintingTest, DetailPagesHoldTwentySixRowsEachAndAtLeastOne) {
  // Rows, detail pages, and pages with the summary. 26 rows still fit on one page and 27 need a
  // second; 900 rows give 34 full pages and one of 16. An empty report keeps one detail page.
  const int cases[][3] = {{0, 1, 2}, {26, 1, 2}, {27, 2, 3}, {39, 2, 3}, {52, 2, 3}, {65, 3, 4}, {900, 35, 36}};
  for (const auto& c : cases) {
    hbmain::MonthlyReport report;
    // The page count depends on the number of rows alone, so blank rows will do.
    report.rows.resize(static_cast<std::size_t>(c[0]));
    EXPECT_EQ(report.DetailPageCount(), c[1]) << c[0];
    EXPECT_EQ(hbmain::PrintConfirmationText(report.DetailPageCount() + 1),
              QStringLiteral("トータル%1ページです。（Ｂ５）　印刷してよろしいですか？").arg(c[2]))
        << c[0];
  }
}

TEST_F(PrintingTest, ConfirmedReportPrintsItsDetailPagesThenTheSummaryInOneJob) {
  // 39 rows make a full page of 26 and one of 13; the summary is the third page.
  Fill(2024, 6, 1, MonthKind::Expense, 39, "食費", 100);
  Print(2024, 6);
  ASSERT_EQ(dialogs.History().size(), 1u);
  EXPECT_EQ(dialogs.History()[0].kind, platform::DialogKind::Confirmation);
  EXPECT_EQ(dialogs.History()[0].text, "トータル3ページです。（Ｂ５）　印刷してよろしいですか？");
  EXPECT_EQ(dialogs.History()[0].buttons, (std::vector{platform::ModalResult::Ok, platform::ModalResult::Cancel}));

  EXPECT_EQ(printer.Jobs(), 1);
  EXPECT_EQ(printer.Pages(), 3);
  // Leaves out texts and lines to show the frame of the job. BeginDoc already opens the first
  // page, so three pages take two NewPage commands.
  std::vector<Command::Kind> job;
  for (const Command& c : printer.Commands())
    if (c.kind != Command::Kind::Text && c.kind != Command::Kind::Line) job.push_back(c.kind);
  EXPECT_EQ(job, (std::vector{Command::Kind::BeginDoc, Command::Kind::NewPage, Command::Kind::NewPage,
                              Command::Kind::EndDoc}));
  // x 400 is the column of the major names, which has one text for each printed row.
  EXPECT_EQ(Column(printer.Page(1), 400).size(), 26);
  // The last detail page has the 13 remaining rows, and every rule.
  EXPECT_EQ(Column(printer.Page(2), 400).size(), 13);
  EXPECT_EQ(Lines(printer.Page(2)).size(), 36u);
  ASSERT_TRUE(Text(printer.Page(2), "2"));
  EXPECT_EQ(Text(printer.Page(2), "2")->x1, 1700);  // the page number
  EXPECT_TRUE(Text(printer.Page(3), "家計簿　月次総括"));
}

TEST_F(PrintingTest, DetailPageTextsAndRulesAtTheirMillimetrePositions) {
  // With closing day 25 the entries of 26 May open the accounting month of May, so the heading
  // names month 5.
  WriteClosingDay(25);
  Add(2024, 5, 26, MonthKind::Expense, {"食費", "外食", "昼食", 1200});
  Add(2024, 5, 26, MonthKind::Expense, {"食費", "", "", 0, "ＶＩＳＡ"});  // a card purchase marker
  Add(2024, 5, 26, MonthKind::Income, {"給与", "本給", "", 250000});
  Print(2024, 5);
  const std::vector<Command> page = printer.Page(1);

  const Command* title = Text(page, "★家計簿　月次詳細★");
  ASSERT_TRUE(title);
  EXPECT_EQ(At(*title)[0], 100);
  EXPECT_EQ(At(*title)[1], 0);
  EXPECT_EQ(title->font.points, 14);
  EXPECT_TRUE(title->font.bold && title->font.underline && !title->font.italic);
  struct Placed {
    const char* text;
    int x, y;
  };
  // The heading prints the month as "5" and the rows print it padded as " 5", so the exact search
  // finds the heading.
  for (const Placed& p : {Placed{"ページＮｏ：", 1500, 100}, Placed{"1", 1700, 100}, Placed{"2024", 150, 100},
                          Placed{"年", 250, 100}, Placed{"5", 350, 100}, Placed{"月度", 400, 100}}) {
    const Command* c = Text(page, QString::fromUtf8(p.text));
    ASSERT_TRUE(c) << p.text;
    EXPECT_EQ(c->x1, p.x) << p.text;
    EXPECT_EQ(c->y1, p.y) << p.text;
    EXPECT_TRUE(c->font.points == 11 && c->font.bold && c->font.italic) << p.text;
  }
  const char* headings[] = {"月", "日", "大項目", "中項目", "小項目", "金　額"};
  // A heading is placed on its own and does not share the x of the texts below it: "大項目" stands at
  // 470, its entries at 400.
  const int headingX[] = {210, 310, 470, 770, 1070, 1390};
  for (int i = 0; i < 6; ++i) {
    const Command* c = Text(page, QString::fromUtf8(headings[i]));
    ASSERT_TRUE(c) << headings[i];
    EXPECT_EQ(c->x1, headingX[i]);
    EXPECT_EQ(c->y1, 170);
    EXPECT_TRUE(c->font.points == 11 && c->font.bold && !c->font.italic);
  }
  // Rows at y 25, 33, 41 mm: expenses of the day, then its income; the
  // marker prints the money text of 0.
  EXPECT_EQ(Column(page, 220), (QStringList{" 5", " 5", " 5"}));
  EXPECT_EQ(Column(page, 320), (QStringList{"26", "26", "26"}));
  EXPECT_EQ(Column(page, 400), (QStringList{"食費", "食費", "給与"}));
  EXPECT_EQ(Column(page, 700), (QStringList{"外食", "", "本給"}));
  EXPECT_EQ(Column(page, 1000), (QStringList{"昼食", "", ""}));
  // Amounts without their padding, each ending 1 mm left of the frame.
  QStringList amounts;
  for (const Command& c : MoneyTexts(page)) {
    amounts << c.text;
    // The frame's right edge is at 1580. Where an amount ends depends on the width of its text,
    // hence the tolerance of one pixel.
    EXPECT_NEAR(End(c, 254), 1570, 1) << c.text.toStdString();
  }
  EXPECT_EQ(amounts, (QStringList{"¥1,200", "¥0", "¥250,000"}));
  const Command* third = Text(page, QStringLiteral("¥250,000"));
  ASSERT_TRUE(third);
  // The third row lies two steps of 8 mm below the first: 25 + 16 = 41 mm.
  EXPECT_EQ(third->y1, 410);
  EXPECT_TRUE(third->font.bold && !third->font.italic);

  const std::vector<Command> lines = Lines(page);
  // Six solid rules of the frame and heading, 25 dotted ones between the 26 rows, and five column
  // rules, recorded in that order. The indexes below depend on it.
  ASSERT_EQ(lines.size(), 36u);
  const std::vector<std::vector<int>> solid3 = {{180, 150, 1580, 150}, {180, 150, 180, 2310}, {1580, 150, 1580, 2310},
                                                {180, 2310, 1580, 2310}, {180, 220, 1580, 220}, {180, 225, 1580, 225}};
  for (std::size_t i = 0; i < solid3.size(); ++i) {
    EXPECT_EQ(At(lines[i]), solid3[i]) << i;
    EXPECT_EQ(lines[i].pen.width, 3);
    EXPECT_EQ(lines[i].pen.style, PenStyle::Solid);
  }
  for (int j = 1; j <= 25; ++j) {
    const Command& dotted = lines[5 + j];
    // The first dotted rule lies at 80 + 230 = 310 and the last at 2230, one row height of 80
    // above the bottom of the frame at 2310.
    EXPECT_EQ(At(dotted), (std::vector<int>{180, 80 * j + 230, 1580, 80 * j + 230})) << j;
    EXPECT_EQ(dotted.pen.style, PenStyle::Dot);
    EXPECT_EQ(dotted.pen.width, 2);
  }
  const int columnX[] = {280, 380, 680, 980, 1280};
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(At(lines[31 + i]), (std::vector<int>{columnX[i], 150, columnX[i], 2310}));
    EXPECT_EQ(lines[31 + i].pen.style, PenStyle::Solid);
    EXPECT_EQ(lines[31 + i].pen.width, 2);
  }
}

TEST_F(PrintingTest, PositionsFollowEachAxisResolutionRoundingTiesToEven) {
  // Different resolutions for the two axes show up a position scaled with the wrong one.
  RecordingPrinter odd(600, 127);  // 23.62 and 5 pixels per millimetre
  Install(odd);
  Print(2024, 6);
  const std::vector<Command> page = odd.Page(1);
  const Command* title = Text(page, "★家計簿　月次詳細★");
  ASSERT_TRUE(title);
  // 10 mm at 600 / 25.4 = 23.622 pixels per millimetre.
  EXPECT_EQ(title->x1, 236);  // 236.22
  const Command* month = Text(page, "月");
  EXPECT_EQ(month->x1, 496);  // 21 mm: 496.06
  // 17 mm at 5 pixels per millimetre.
  EXPECT_EQ(month->y1, 85);
  // The second heading rule at 22.5 mm: 112.5 rounds to 112.
  const std::vector<Command> lines = Lines(page);
  // The x values are 18 mm = 425.2 and 158 mm = 3732.3, rounded down. Rounding halves upwards
  // would give 113 for y.
  EXPECT_EQ(At(lines[5]), (std::vector<int>{425, 112, 3732, 112}));
}

TEST_F(PrintingTest, SummaryPageTotalsPerCategoryAndTheSavingsResult) {
  // The names include a duplicate and two empty positions, so the summary must go by position and
  // not by name.
  WriteExpenseMajors({"食費", "住居", "食費", "", "", "雑費"});
  WriteIncomeMajors({"給与", "賞与"});
  Add(2024, 6, 1, MonthKind::Expense, {"食費", "", "", 1000});  // matches positions 1 and 3
  Add(2024, 6, 2, MonthKind::Expense, {"住居", "", "", 80000});
  Add(2024, 6, 3, MonthKind::Expense, {"不明", "", "", 777});  // matches nothing
  Add(2024, 6, 4, MonthKind::Expense, {"雑費", "", "", -500});
  // The expense total is 1000 twice, 80000 and -500, together 81500, without the unmatched 777.
  // The savings result is income less expense: 50000 - 81500 = -31500.
  Add(2024, 6, 25, MonthKind::Income, {"給与", "", "", 50000});
  Print(2024, 6);
  const std::vector<Command> page = printer.Page(2);
  ASSERT_FALSE(page.empty());

  const Command* title = Text(page, "家計簿　月次総括");
  ASSERT_TRUE(title);
  EXPECT_EQ(At(*title)[0], 100);
  EXPECT_TRUE(title->font.points == 14 && !title->font.bold && title->font.underline);
  struct Placed {
    QString text;
    int x, y;
  };
  // The grids have four columns, 300 apart, and rows 200 apart. Position 6 is therefore the second
  // cell of the second row: x 600, y 520.
  const Placed placed[] = {
      {"2024", 150, 100},
      {"支出大項目別トータル", 200, 170},
      {"食費", 300, 320},           // position 1: row 1, column 1
      {"住居", 600, 320},
      {"雑費", 600, 520},           // position 6: row 2, column 2
      {"収入大項目別トータル", 200, 1200},
      {"給与", 300, 1360},
      {"賞与", 600, 1360},
      {"支出トータル", 470, 2250},
      {"収入トータル", 870, 2250},
      {"当月節約結果", 1270, 2250},
  };
  for (const Placed& p : placed) {
    bool found = false;
    for (const Command& c : page)
      found = found || (c.kind == Command::Kind::Text && c.text == p.text && c.x1 == p.x && c.y1 == p.y);
    EXPECT_TRUE(found) << p.text.toStdString() << " at " << p.x << "," << p.y;
  }
  // Amounts end 1 mm left of their cell's right rule (59, 89, 119, 152 mm);
  // the totals end where their headings end.
  const double headingEnd = End(*Text(page, "支出トータル"), 254);
  struct Ending {
    QString text;
    double end;
    int y;
  };
  const Ending endings[] = {
      {"¥1,000", 580, 420},       {"¥80,000", 880, 420}, {"¥-500", 880, 620},
      {"¥50,000", 580, 1470},     {"¥1,000", 1180, 420},  // position 3
      {"¥81,500", headingEnd, 2350},                       // position 1 and 3 both count 1000
      {"¥50,000", End(*Text(page, "収入トータル"), 254), 2350},
      {"¥-31,500", End(*Text(page, "当月節約結果"), 254), 2350},
      {"¥0", 1510, 2070},  // position 16 of the income names: empty, with 0
  };
  // The same amount stands in several places, so text, row and right edge must agree in one and
  // the same command.
  for (const Ending& e : endings) {
    bool found = false;
    for (const Command& c : MoneyTexts(page))
      found = found || (c.text == e.text && c.y1 == e.y && std::abs(End(c, 254) - e.end) <= 1);
    EXPECT_TRUE(found) << e.text.toStdString() << " ending at " << e.end << "," << e.y;
  }
  EXPECT_EQ(Text(page, "食費", 1)->x1, 900);  // position 3
  // 16 expense cells, 16 income cells and three totals: an empty position prints its amount of 0
  // too.
  EXPECT_EQ(MoneyTexts(page).size(), 35u);
  for (const Command& c : page)
    if (c.kind == Command::Kind::Text && c.text != title->text) {
      EXPECT_TRUE(c.font.points == 11 && c.font.bold && c.font.italic) << c.text.toStdString();
    }

  const std::vector<Command> lines = Lines(page);
  // 14 rules for each grid. Those of the income grid start at index 14 and lie 1050 lower: the top
  // goes from 280 to 1330, the bottom from 1090 to 2140.
  ASSERT_EQ(lines.size(), 28u);
  for (const Command& line : lines) EXPECT_TRUE(line.pen.width == 3 && line.pen.style == PenStyle::Solid);
  EXPECT_EQ(At(lines[0]), (std::vector<int>{280, 280, 1520, 280}));
  EXPECT_EQ(At(lines[3]), (std::vector<int>{280, 1090, 1520, 1090}));
  EXPECT_EQ(At(lines[4]), (std::vector<int>{280, 390, 1520, 390}));
  EXPECT_EQ(At(lines[13]), (std::vector<int>{1190, 280, 1190, 1090}));
  EXPECT_EQ(At(lines[14]), (std::vector<int>{280, 1330, 1520, 1330}));
  EXPECT_EQ(At(lines[24]), (std::vector<int>{280, 2040, 1520, 2040}));
  EXPECT_EQ(At(lines[27]), (std::vector<int>{1190, 1330, 1190, 2140}));
}

TEST_F(PrintingTest, MoreThanNineHundredEntriesPrintNineHundredRowsButAllCountInTheTotals) {
  WriteExpenseMajors({"食費"});
  // 930 entries are 31 days of 30.
  Fill(2024, 6, 1, MonthKind::Expense, 930, "食費", 3000000);  // 2.79 billion: beyond 32 bits
  Print(2024, 6);
  EXPECT_EQ(dialogs.History()[0].text, "トータル36ページです。（Ｂ５）　印刷してよろしいですか？");
  EXPECT_EQ(printer.Pages(), 36);
  // The 34 pages before it hold 34 * 26 = 884 rows.
  EXPECT_EQ(Column(printer.Page(35), 400).size(), 16);  // rows 885 .. 900
  EXPECT_TRUE(Text(printer.Page(36), Money(2790000000).trimmed()));
  // There is no income, so the savings result is the negated expense total.
  EXPECT_TRUE(Text(printer.Page(36), Money(-2790000000).trimmed()));
}

TEST_F(PrintingTest, CancelPrintsNothingAndMissingMonthFilesAreMadeWithTheirDebits) {
  WriteDebitsOfEveryKind();
  // Even a cancelled print gathers its entries first, because the confirmation names the page
  // count. That is when the files of December and, at closing day 31, of January are made.
  Print(2024, 12, platform::ModalResult::Cancel);
  EXPECT_EQ(dialogs.Texts(), QStringList{"トータル2ページです。（Ｂ５）　印刷してよろしいですか？"});
  EXPECT_EQ(printer.Jobs(), 0);
  EXPECT_TRUE(printer.Commands().empty());
  // What the main window would have made: the debits stay with the month.
  for (auto [year, month] : {std::pair{2024, 12}, std::pair{2025, 1}})
    for (MonthKind kind : {MonthKind::Expense, MonthKind::Income}) EXPECT_TRUE(MadeByItsCreator(year, month, kind));
}

TEST_F(PrintingTest, DebitsOfMonthsMadeForTheReportArePrinted) {
  WriteExpenseMajors({"保険", "住居費", "通信費"});
  WriteDebitsOfEveryKind();
  Print(2024, 12);
  const std::vector<Command> page = printer.Page(1);
  // The December file is made while the report is gathered, and its debits on these four days must
  // already be among the printed rows.
  EXPECT_EQ(Column(page, 320), (QStringList{" 5", "10", "27", "31"}));
  EXPECT_TRUE(Text(page, Money(12000).trimmed()));  // the yearly debit of December
  EXPECT_TRUE(Text(page, Money(4500).trimmed()));   // the card debit
}

TEST_F(PrintingTest, DecemberWithClosingDayTwentyRunsIntoJanuaryWithAPaddedMonth) {
  // The printed period is 21 December to 20 January, so the entries of 1 and 2 fall outside it.
  WriteClosingDay(20);
  Add(1998, 12, 20, MonthKind::Expense, {"食費", "", "", 1});
  Add(1998, 12, 21, MonthKind::Expense, {"食費", "", "", 10});
  Add(1999, 1, 20, MonthKind::Income, {"給与", "", "", 20});
  Add(1999, 1, 21, MonthKind::Expense, {"食費", "", "", 2});
  Print(1998, 12);
  const std::vector<Command> page = printer.Page(1);
  EXPECT_EQ(Column(page, 220), (QStringList{"12", " 1"}));
  EXPECT_EQ(Column(page, 320), (QStringList{"21", "20"}));
  // The period heading names the month the accounting month begins in.
  for (int p : {1, 2}) {
    // Page 1 is the detail and page 2 the summary. Both show 1998 and 12, although one of the rows
    // belongs to January 1999.
    const std::vector<Command> texts = printer.Page(p);
    ASSERT_TRUE(TextAt(texts, 150, 100)) << p;
    EXPECT_EQ(TextAt(texts, 150, 100)->text, "1998") << p;
    ASSERT_TRUE(TextAt(texts, 350, 100)) << p;
    EXPECT_EQ(TextAt(texts, 350, 100)->text, "12") << p;
    EXPECT_EQ(TextAt(texts, 400, 100)->text, "月度") << p;
  }
}

// Amounts of up to 10 digits with a sign, at the resolutions of real
// printers: every one ends on the right edge of its column, inside its cell.
TEST_F(PrintingTest, EveryAmountEndsOnItsColumnsRightEdgeInsideItsCell) {
  // Zero, a single digit, both ends of the 32-bit range and ten digits with either sign, to cover
  // the narrowest and the widest texts.
  const std::int64_t values[] = {0, 7, 350000, 3745995, 2147483647, -2147483648LL, 9999999999LL, -9999999999LL};
  // The report is built by hand and given straight to the layout, as the amounts Fill writes are
  // 32-bit and cannot hold ten digits.
  hbmain::MonthlyReport report;
  report.year = 2024;
  report.month = 6;
  for (std::int64_t v : values) report.rows.push_back({" 6", " 1", "食費", "", "", Money(v)});
  for (int k = 0; k < 16; ++k) {
    // The shift by 3 moves a value to another column in the income grid: 9999999999 stands in the
    // third column of the expenses and the fourth of the income.
    report.expenseTotals[static_cast<std::size_t>(k)] = values[k % 8];
    report.incomeTotals[static_cast<std::size_t>(k)] = values[(k + 3) % 8];
  }
  report.expenseTotal = -9999999999LL;
  report.incomeTotal = 0;  // the savings result: 9999999999

  for (int ppi : {254, 300, 600, 1200}) {
    SCOPED_TRACE(ppi);
    RecordingPrinter paper(ppi, ppi);
    hbmain::MonthlyReportLayout(paper).Print(report);
    const double perMm = ppi / 25.4;
    // The tolerance is one device pixel whatever the resolution, so it tightens in millimetres as
    // the resolution rises.
    const auto near = [&](double end, double mm) { return std::abs(end - mm * perMm) <= 1; };

    const std::vector<Command> detail = MoneyTexts(paper.Page(1));
    ASSERT_EQ(detail.size(), 8u);
    for (const Command& c : detail) {
      // The amount column begins at the rule at 128 mm; half a millimetre must stay free.
      EXPECT_GE(c.x1, 128.5 * perMm) << c.text.toStdString();  // right of the column's rule
      EXPECT_TRUE(near(End(c, ppi), 157)) << c.text.toStdString() << " ends at " << End(c, ppi) / perMm;
    }

    const std::vector<Command> summary = MoneyTexts(paper.Page(2));
    ASSERT_EQ(summary.size(), 35u);
    // A text printed smaller to fit keeps the baseline of its row.
    const double rowTops[] = {42, 62, 82, 102, 147, 167, 187, 207, 235};
    int smaller = 0;
    for (const Command& c : summary) {
      // 11 points is the normal size here, so these texts were not reduced.
      if (c.font.points == 11) continue;
      ++smaller;
      // Places the same text at full size on each row in turn and compares the baselines. The
      // reduced text has a smaller ascent, so its top must lie lower for the two to meet. The
      // tolerance takes up the rounding of positions.
      Command full = c;
      full.font.points = 11;
      bool onARow = false;
      for (double top : rowTops) {
        full.y1 = static_cast<int>(std::nearbyint(top * perMm));
        onARow = onARow || std::abs(Baseline(full, ppi) - Baseline(c, ppi)) <= 1.5;
      }
      EXPECT_TRUE(onARow) << c.text.toStdString() << " " << c.font.points;
    }
    EXPECT_GT(smaller, 0);  // the widest ones need it
    // The vertical rules of the grids in millimetres, which bound four cells.
    const double rules[] = {28, 59, 89, 119, 152};
    int inCells = 0;
    for (const Command& c : summary) {
      const std::string what = c.text.toStdString();
      // The last grid row starts at 207 mm and the totals at 235 mm, so 230 mm separates them even
      // when a reduced text starts a little lower.
      if (c.y1 >= 230 * perMm) continue;  // the totals under the grids
      ++inCells;
      // Finds the cell from the left end of the text. An amount too wide for its cell would start
      // in the one before and then fail the check of its right end.
      int col = 0;
      while (col < 3 && c.x1 >= rules[col + 1] * perMm) ++col;
      EXPECT_GE(c.x1, (rules[col] + 0.5) * perMm) << what;
      EXPECT_TRUE(near(End(c, ppi), rules[col + 1] - 1)) << what << " ends at " << End(c, ppi) / perMm;
    }
    EXPECT_EQ(inCells, 32);
    // The totals end under their headings and never run into each other.
    std::vector<std::pair<double, double>> totals;
    for (const Command& c : summary)
      if (c.y1 >= 230 * perMm) totals.emplace_back(c.x1, End(c, ppi));
    ASSERT_EQ(totals.size(), 3u);
    const char* headings[] = {"支出トータル", "収入トータル", "当月節約結果"};
    for (std::size_t i = 0; i < 3; ++i) {
      EXPECT_NEAR(totals[i].second, End(*Text(paper.Page(2), QString::fromUtf8(headings[i])), ppi), 1) << i;
      // More than 1 mm must lie between the end of one total and the start of the next.
      if (i > 0) {
        EXPECT_GT(totals[i].first, totals[i - 1].second + perMm) << i;
      }
    }
    EXPECT_LT(totals[2].second, 172 * perMm);  // inside B5's printable width
  }
}

// The B5 layout goes onto the printable area whole, proportions kept,
// centred across; on B5 itself it is never enlarged.
TEST_F(PrintingTest, TheLayoutIsScaledWholeOntoThePrintableAreaOfThePaper) {
  struct Case {
    QPageSize::PageSizeId paper;
    QPageLayout::Orientation orientation;
    double margin;  // mm on every side
    double scale;
  };
  const Case cases[] = {
      {QPageSize::JisB5, QPageLayout::Portrait, 5, 172.0 / 175},  // the page number's room
      {QPageSize::JisB5, QPageLayout::Portrait, 0, 1},
      {QPageSize::JisB5, QPageLayout::Landscape, 5, 172.0 / 247},
      {QPageSize::A4, QPageLayout::Portrait, 5, 200.0 / 175},
      {QPageSize::A5, QPageLayout::Portrait, 5, 138.0 / 175},
  };
  for (const Case& c : cases) {
    const QPageLayout page(QPageSize(c.paper), c.orientation, QMarginsF(c.margin, c.margin, c.margin, c.margin),
                           QPageLayout::Millimeter);
    SCOPED_TRACE(hbmain::PaperName(page).toStdString() + " " + std::to_string(c.margin));
    const QRectF area = page.paintRect(QPageLayout::Millimeter);
    const hbmain::ReportFit fit = hbmain::FitReport(page);
    EXPECT_NEAR(fit.scale, c.scale, 1e-6);
    EXPECT_LE(hbmain::ReportWidthMm * fit.scale, area.width() + 1e-6);
    EXPECT_LE(hbmain::ReportHeightMm * fit.scale, area.height() + 1e-6);
    EXPECT_NEAR(fit.dxMm, (area.width() - hbmain::ReportWidthMm * fit.scale) / 2, 1e-6);
    EXPECT_EQ(fit.dyMm, 0);
    // The job is drawn with it; the positions themselves stay in B5 millimetres.
    RecordingPrinter paper(254, 254);
    paper.SetPageLayout(page);
    hbmain::MonthlyReportLayout(paper).Print(hbmain::MonthlyReport{});
    EXPECT_NEAR(paper.CurrentPlacement().scale, c.scale, 1e-6);
    EXPECT_NEAR(paper.CurrentPlacement().dx, fit.dxMm * 10, 0.01);
    ASSERT_TRUE(Text(paper.Page(1), "★家計簿　月次詳細★"));
    EXPECT_EQ(Text(paper.Page(1), "★家計簿　月次詳細★")->x1, 100);
  }
}

// Fails when asked for its second page.
class FailingPrinter : public RecordingPrinter {
 public:
  using RecordingPrinter::RecordingPrinter;
  // The first page comes from BeginDoc, so the job has started and printed when this is thrown.
  void NewPage() override { throw platform::PrinterError("プリンタの改ページができませんでした。"); }
};

TEST_F(PrintingTest, APrinterFailureAbortsTheJobAndShowsTheErrorBox) {
  FailingPrinter failing(254, 254);
  Install(failing);
  // Even a month without entries has a detail page and a summary, so NewPage is certain to be
  // called.
  Print(2024, 6);
  EXPECT_EQ(dialogs.Texts(platform::DialogKind::ErrorBox), QStringList{"プリンタの改ページができませんでした。"});
  // Abort is the last thing recorded and the printer is no longer printing, so the failed job is
  // not left open.
  EXPECT_EQ(failing.Commands().back().kind, Command::Kind::Abort);
  EXPECT_FALSE(failing.Printing());
}

int PdfPages(const QString& name) {
  QFile pdf(name);
  // -1 cannot equal a page count, so a file that will not open or is no PDF fails the comparison.
  if (!pdf.open(QIODevice::ReadOnly)) return -1;
  const QByteArray bytes = pdf.readAll();
  if (!bytes.startsWith("%PDF")) return -1;
  // The character after "/Page" keeps "/Type /Pages", the node of the page tree, out of the count.
  return static_cast<int>(bytes.count("/Type /Page\n") + bytes.count("/Type /Page\r") + bytes.count("/Type /Page "));
}

// Without a printer Qt prints to a PDF file that has no name.
TEST_F(PrintingTest, WithoutAPrinterTheConfirmedReportGoesToAPdfFileTheUserNames) {
  // 27 rows take two detail pages, which makes three with the summary.
  Fill(2024, 6, 1, MonthKind::Expense, 27, "食費", 100);
  QTemporaryDir out;
  auto pdf = platform::MakePdfPrinter(QString(), 300);
  platform::SetPrinter(pdf.get());
  const QString file = out.filePath(QStringLiteral("report.pdf"));
  // The answers are queued in the order of the dialogs: the confirmation, then the file name.
  dialogs.AnswerButton(platform::ModalResult::Ok);
  dialogs.AnswerSaveFile(file);
  MonthlyDetailWindow& w = *platform::App().CreateForm<MonthlyDetailWindow>();
  w.SpinEdit1->SetValue(2024);
  w.SpinEdit2->SetValue(6);
  w.Button3->Click();
  ASSERT_EQ(dialogs.History().size(), 2u);
  EXPECT_EQ(dialogs.History()[0].kind, platform::DialogKind::Confirmation);
  EXPECT_EQ(dialogs.History()[1].kind, platform::DialogKind::SaveFile);
  EXPECT_EQ(dialogs.History()[1].caption, "PDFファイルに保存");
  // The suggested name pads the month to two digits, unlike the heading on the page.
  EXPECT_EQ(dialogs.History()[1].initial, "家計簿2024年06月度.pdf");
  EXPECT_EQ(PdfPages(file), 3);
  // The next job asks again; cancelling the file dialog prints nothing.
  EXPECT_TRUE(pdf->NeedsOutputFile());
  // With the first report gone, a file found at the end could only come from the cancelled second
  // print.
  QFile::remove(file);
  dialogs.Clear();
  dialogs.AnswerButton(platform::ModalResult::Ok);
  dialogs.AnswerSaveFile(std::nullopt);
  w.Button3->Click();
  EXPECT_EQ(dialogs.History().size(), 2u);
  EXPECT_TRUE(dialogs.Texts(platform::DialogKind::ErrorBox).isEmpty());
  EXPECT_FALSE(QFile::exists(file));
  // Both answers were used, so the file dialog did appear and the print was not given up earlier.
  EXPECT_EQ(dialogs.Unanswered(), 0);
}

TEST_F(PrintingTest, APrintAfterAFailedOneWorksWithTheSamePrinter) {
  QTemporaryDir out;
  // An ordinary file stands where the path of the PDF needs a folder, so the output cannot be
  // created.
  const QString blocker = out.filePath(QStringLiteral("plain-file"));
  QFile(blocker).open(QIODevice::WriteOnly);
  auto pdf = platform::MakePdfPrinter(blocker + QStringLiteral("/report.pdf"), 300);
  platform::SetPrinter(pdf.get());
  Print(2024, 6);
  EXPECT_EQ(dialogs.Texts(platform::DialogKind::ErrorBox),
            QStringList{QStringLiteral("PDFファイル「%1/report.pdf」に書き込めませんでした。").arg(blocker)});
  // What the set-up dialog does with the device.
  const QString file = out.filePath(QStringLiteral("report.pdf"));
  // The same printer object is kept and its device is given a usable path, so the second print
  // shows whether anything of the failed job lingers.
  pdf->Device().setOutputFileName(file);
  pdf->Device().setPageSize(QPageSize(QPageSize::A4));
  dialogs.Clear();
  Print(2024, 6);
  EXPECT_TRUE(dialogs.Texts(platform::DialogKind::ErrorBox).isEmpty());
  // No entries: one detail page and the summary.
  EXPECT_EQ(PdfPages(file), 2);
  // Printing must leave the paper size chosen in the dialog as it is.
  EXPECT_EQ(pdf->Device().pageLayout().pageSize().id(), QPageSize::A4);
}

TEST_F(PrintingTest, PrinterSetUpButtonRunsTheSetUpDialogWhateverItsAnswer) {
  MonthlyDetailWindow& w = *platform::App().CreateForm<MonthlyDetailWindow>();
  // False stands for a dialog that was not accepted. The button must neither start a job nor show
  // anything further.
  dialogs.AnswerPrinterSetup(false);
  w.Button4->Click();
  ASSERT_EQ(dialogs.History().size(), 1u);
  EXPECT_EQ(dialogs.History()[0].kind, platform::DialogKind::PrinterSetup);
  EXPECT_EQ(printer.Jobs(), 0);
}

// ---- through a print spooler, as a household prints ----

// A word of a PDF page as pdftotext places it, in points from the top-left.
struct Word {
  QString text;
  double x0, y0, x1, y1;
};
struct PdfPage {
  double width = 0, height = 0;
  std::vector<Word> words;
  QRect ink;  // where the rendered page (at 72 dpi: 1 pixel a point) is dark
  // The words run together: pdftotext splits where the script changes.
  QString Text() const {
    QString text;
    for (const Word& w : words) text += w.text;
    return text;
  }
  const Word* Find(const QString& text) const {
    for (const Word& w : words)
      if (w.text == text) return &w;
    return nullptr;
  }
  bool Has(const QString& text) const {
    for (const Word& w : words)
      if (w.text.contains(text)) return true;
    return false;
  }
  int Count(const QString& text) const {
    return static_cast<int>(std::count_if(words.begin(), words.end(), [&](const Word& w) { return w.text == text; }));
  }
};

// The pages of a PDF with their words, by pdftotext.
std::vector<PdfPage> PdfWords(const QByteArray& pdf) {
  QTemporaryDir dir;
  const QString in = dir.filePath(QStringLiteral("job.pdf")), out = dir.filePath(QStringLiteral("job.html"));
  QFile file(in);
  if (!file.open(QIODevice::WriteOnly) || file.write(pdf) != pdf.size()) return {};
  file.close();
  QProcess run;
  run.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), in, out});
  if (!run.waitForFinished(60000) || run.exitCode() != 0) return {};
  QFile html(out);
  if (!html.open(QIODevice::ReadOnly)) return {};
  run.start(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("72"), QStringLiteral("-gray"),
                                         QStringLiteral("-png"), in, dir.filePath(QStringLiteral("page"))});
  if (!run.waitForFinished(60000) || run.exitCode() != 0) return {};
  const QString text = QString::fromUtf8(html.readAll());
  std::vector<PdfPage> pages;
  static const QRegularExpression tag(QStringLiteral(
      R"re(<page width="([\d.]+)" height="([\d.]+)">|<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re"));
  for (auto it = tag.globalMatch(text); it.hasNext();) {
    const auto m = it.next();
    if (!m.captured(1).isEmpty()) {
      pages.push_back({m.captured(1).toDouble(), m.captured(2).toDouble(), {}, {}});
    } else if (!pages.empty()) {
      pages.back().words.push_back({m.captured(7), m.captured(3).toDouble(), m.captured(4).toDouble(),
                                    m.captured(5).toDouble(), m.captured(6).toDouble()});
    }
  }
  const QStringList images = QDir(dir.path()).entryList({QStringLiteral("page-*.png")}, QDir::Files, QDir::Name);
  for (std::size_t i = 0; i < pages.size() && i < static_cast<std::size_t>(images.size()); ++i) {
    const QImage image(dir.filePath(images[static_cast<int>(i)]));
    QRect ink;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x)
        if (qGray(image.pixel(x, y)) < 160) ink |= QRect(x, y, 1, 1);
    pages[i].ink = ink;
  }
  return pages;
}

constexpr double kPt = 72 / 25.4;  // points per millimetre

class SpoolerPrintingTest : public PrintingTest {
 protected:
  void SetUp() override {
    PrintingTest::SetUp();
    ASSERT_TRUE(spooler.Start()) << spooler.Error().toStdString();
    // One queue with JIS B5 among its papers, one without.
    ASSERT_TRUE(spooler.AddQueue(QStringLiteral("b5pdf"), {"B5", "A4", "A5"})) << spooler.Error().toStdString();
    ASSERT_TRUE(spooler.AddQueue(QStringLiteral("a4pdf"), {"A4", "Letter"})) << spooler.Error().toStdString();
    // And one that takes custom sizes.
    ASSERT_TRUE(spooler.AddQueue(QStringLiteral("a4custom"), {"A4", "Letter"}, true)) << spooler.Error().toStdString();
  }
  void TearDown() override {
    platform::SetPrinter(nullptr);
    queue.reset();
    PrintingTest::TearDown();
    spooler.Stop();
  }
  // The printer of a queue, on the paper it starts on.
  platform::QtPrinter& UseQueue(const QString& name) {
    queue = platform::MakeQueuePrinter(name);
    platform::SetPrinter(queue.get());
    return *queue;
  }
  // The report of June 2024: 27 rows, so two detail pages, the 27th alone.
  void FillJune() {
    WriteExpenseMajors({"食費", "住居"});
    WriteIncomeMajors({"給与"});
    Fill(2024, 6, 1, MonthKind::Expense, 26, "食費", 1234);
    Add(2024, 6, 28, MonthKind::Expense, {"住居", "家賃", "六月分", 85000});
    Add(2024, 6, 25, MonthKind::Income, {"給与", "", "", 300000});
  }
  // Presses 印刷, answering the confirmation with OK; the error boxes shown.
  QStringList PressPrint() {
    dialogs.Clear();
    Print(2024, 6);
    return dialogs.Texts(platform::DialogKind::ErrorBox);
  }
  // The pages the spooler made of the last job.
  std::vector<PdfPage> Output(const QString& name) {
    const QByteArray pdf = spooler.WaitForOutput(name, queue->LastJobId());
    EXPECT_TRUE(pdf.startsWith("%PDF")) << "no output of job " << queue->LastJobId();
    if (const QByteArray keep = qgetenv("HB_KEEP_PDF"); !keep.isEmpty()) {
      // HB_KEEP_PDF=/tmp/job keeps each job's output as /tmp/job-<queue>-<id>.pdf, to look at.
      QFile copy(QStringLiteral("%1-%2-%3.pdf").arg(QString::fromLocal8Bit(keep), name).arg(queue->LastJobId()));
      if (copy.open(QIODevice::WriteOnly)) copy.write(pdf);
    }
    return PdfWords(pdf);
  }
  // Every word of every page lies inside the printable area of the paper
  // as it is fed (5 mm in from each edge), and the report is whole: the
  // last rows of a detail page and the totals.  Turned sideways, the rows
  // run down the paper.
  static void ExpectWholeReport(const std::vector<PdfPage>& pages, double widthMm, double heightMm,
                                bool sideways = false) {
    ASSERT_EQ(pages.size(), 3u);
    for (const PdfPage& page : pages) {
      EXPECT_NEAR(page.width, widthMm * kPt, 1);
      EXPECT_NEAR(page.height, heightMm * kPt, 1);
      // Word boxes reach the font's full height, a little above the ink.
      for (const Word& w : page.words) {
        EXPECT_GE(w.x0, 5 * kPt - 1) << w.text.toStdString();
        EXPECT_GE(w.y0, 5 * kPt - 1) << w.text.toStdString();
        EXPECT_LE(w.x1, page.width - 5 * kPt + 1) << w.text.toStdString();
        EXPECT_LE(w.y1, page.height - 5 * kPt + 1) << w.text.toStdString();
      }
      // The ink, to the pixel of a point, and its anti-aliased edge.
      ASSERT_FALSE(page.ink.isEmpty());
      EXPECT_GE(page.ink.left(), 5 * kPt - 1.5);
      EXPECT_GE(page.ink.top(), 5 * kPt - 1.5);
      EXPECT_LE(page.ink.right() + 1, page.width - 5 * kPt + 1.5);
      EXPECT_LE(page.ink.bottom() + 1, page.height - 5 * kPt + 1.5);
    }
    EXPECT_TRUE(pages[0].Has(QStringLiteral("月次詳細"))) << pages[0].Text().toStdString();
    EXPECT_EQ(pages[0].Count(QStringLiteral("¥1,234")), 26) << pages[0].Text().toStdString();
    EXPECT_TRUE(pages[1].Has(QStringLiteral("六月分")));
    for (const char* total : {"月次総括", "当月節約結果", "¥117,084", "¥300,000", "¥182,916"})
      EXPECT_TRUE(pages[2].Has(QString::fromUtf8(total))) << total << " in " << pages[2].Text().toStdString();
    EXPECT_EQ(pages[2].Count(QStringLiteral("トータル")), 4) << pages[2].Text().toStdString();
    double left = 1e9, right = -1e9, top = 1e9, bottom = -1e9;
    for (const Word& w : pages[0].words)
      if (w.text == QStringLiteral("¥1,234")) {
        left = std::min(left, w.x0);
        right = std::max(right, w.x1);
        top = std::min(top, w.y0);
        bottom = std::max(bottom, w.y1);
      }
    EXPECT_EQ(right - left > bottom - top, sideways) << left << " " << right << " " << top << " " << bottom;
  }

  testsupport::PrivateSpooler spooler;
  std::unique_ptr<platform::QtPrinter> queue;
};

TEST_F(SpoolerPrintingTest, AJobOnJisB5HoldsTheWholeReportWithEveryTextInsideItsRules) {
  FillJune();
  platform::QtPrinter& b5 = UseQueue(QStringLiteral("b5pdf"));
  EXPECT_EQ(b5.PageLayout().pageSize().id(), QPageSize::JisB5);
  EXPECT_TRUE(PressPrint().isEmpty());
  EXPECT_EQ(dialogs.Texts(platform::DialogKind::Confirmation),
            QStringList{"トータル3ページです。（Ｂ５）　印刷してよろしいですか？"});
  ASSERT_GT(b5.LastJobId(), 0);
  const std::vector<PdfPage> pages = Output(QStringLiteral("b5pdf"));
  ExpectWholeReport(pages, 182, 257);
  // Where a layout position lands on the paper, 5 mm in, in points.
  const hbmain::ReportFit fit = hbmain::FitReport(b5.PageLayout());
  EXPECT_NEAR(fit.scale, 172.0 / 175, 0.001);
  const auto x = [&](double mm) { return (5 + fit.dxMm + mm * fit.scale) * kPt; };
  const auto y = [&](double mm) { return (5 + fit.dyMm + mm * fit.scale) * kPt; };
  // The rows of the detail pages lie between the frame's sides and above
  // its bottom (18 to 158 mm, down to 231 mm).
  for (int p : {0, 1})
    for (const Word& w : pages[static_cast<std::size_t>(p)].words) {
      if (w.y0 < y(23)) continue;  // the title and headings
      EXPECT_GT(w.x0, x(18)) << w.text.toStdString();
      EXPECT_LT(w.x1, x(158)) << w.text.toStdString();
      EXPECT_LT(w.y1, y(231)) << w.text.toStdString();
    }
  // Amounts end in the amount column, 1 mm inside the frame.
  const Word* rent = pages[1].Find(QStringLiteral("¥85,000"));
  ASSERT_TRUE(rent);
  EXPECT_GT(rent->x0, x(128));
  EXPECT_NEAR(rent->x1, x(157), 1.5);
  const auto jobs = spooler.Jobs(QStringLiteral("b5pdf"));
  ASSERT_EQ(jobs.size(), 1u);
  EXPECT_EQ(jobs[0].id, b5.LastJobId());
  EXPECT_EQ(jobs[0].title, "家計簿　月次詳細　2024年6月度");
}

// Another paper, turned sideways or on a printer without B5: the report is
// whole on the paper the confirmation names.
TEST_F(SpoolerPrintingTest, OnAnyPaperAndOrientationTheReportIsWholeOnThePaperNamed) {
  FillJune();
  struct Case {
    const char* queue;
    std::optional<QPageSize::PageSizeId> paper;  // nullopt: the one the queue starts on
    QPageLayout::Orientation orientation;
    double widthMm, heightMm;  // the paper as it is fed
    const char* confirmation;
  };
  const Case cases[] = {
      {"b5pdf", std::nullopt, QPageLayout::Landscape, 182, 257,
       "トータル3ページです。（Ｂ５・横）　用紙に合わせて縮小します。印刷してよろしいですか？"},
      {"b5pdf", QPageSize::A5, QPageLayout::Portrait, 148, 210,
       "トータル3ページです。（Ａ５）　用紙に合わせて縮小します。印刷してよろしいですか？"},
      {"a4pdf", std::nullopt, QPageLayout::Portrait, 210, 297,
       "トータル3ページです。（Ａ４）　このプリンタにはＢ５の用紙がありません。用紙に合わせて拡大します。"
       "印刷してよろしいですか？"},
      {"a4custom", std::nullopt, QPageLayout::Portrait, 182, 257,
       "トータル3ページです。（Ｂ５）　印刷してよろしいですか？"},
      {"a4pdf", QPageSize::JisB5, QPageLayout::Landscape, 210, 297,
       "トータル3ページです。（Ａ４・横）　このプリンタにはＢ５の用紙がありません。用紙に合わせて縮小します。"
       "印刷してよろしいですか？"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.queue) + " " + c.confirmation);
    platform::QtPrinter& chosen = UseQueue(QString::fromLatin1(c.queue));
    // What the set-up dialog does with the device; B5 on a queue without it
    // is refused and leaves the queue's own paper.
    if (c.paper && !chosen.Device().setPageSize(QPageSize(*c.paper))) platform::SettlePaper(chosen.Device());
    chosen.Device().setPageOrientation(c.orientation);
    EXPECT_TRUE(PressPrint().isEmpty());
    EXPECT_EQ(dialogs.Texts(platform::DialogKind::Confirmation), QStringList{QString::fromUtf8(c.confirmation)});
    ExpectWholeReport(Output(QString::fromLatin1(c.queue)), c.widthMm, c.heightMm,
                      c.orientation == QPageLayout::Landscape);
  }
}

// A queue that cannot take the job is said in words and nothing is
// printed; once it is back, the same printer prints without a restart.
TEST_F(SpoolerPrintingTest, AQueueThatCannotTakeTheJobIsSaidAndPrintingAgainWorksOnceItIsBack) {
  FillJune();
  const QString b5 = QStringLiteral("b5pdf");
  struct Case {
    const char* what;
    std::function<bool()> breakIt, mendIt;
    QString error;
  };
  const Case cases[] = {
      {"rejecting", [&] { return spooler.Run("cupsreject", {"-r", "用紙切れ", b5}); },
       [&] { return spooler.Run("cupsaccept", {b5}); }, "プリンタ「b5pdf」は印刷を受け付けていません。（用紙切れ）"},
      {"rejecting without a reason", [&] { return spooler.Run("cupsreject", {b5}); },
       [&] { return spooler.Run("cupsaccept", {b5}); }, "プリンタ「b5pdf」は印刷を受け付けていません。（IPP 0x0506）"},
      {"removed", [&] { return spooler.Run("lpadmin", {"-x", b5}); },
       [&] { return spooler.AddQueue(b5, {"B5", "A4"}); }, "プリンタ「b5pdf」が見つかりません。（IPP 0x0406）"},
      {"no spooler", [&] { spooler.Stop(); return !spooler.Running(); }, [&] { return spooler.Start(); },
       "印刷サービス（CUPS）に接続できません。（IPP 0x0502）"},
  };
  platform::QtPrinter& onQueue = UseQueue(b5);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::size_t before = spooler.Jobs(b5).size();
    ASSERT_TRUE(c.breakIt()) << spooler.Error().toStdString();
    EXPECT_EQ(PressPrint(), QStringList{c.error});
    // Said before anything is asked or drawn.
    EXPECT_TRUE(dialogs.Texts(platform::DialogKind::Confirmation).isEmpty());
    EXPECT_FALSE(onQueue.Printing());
    ASSERT_TRUE(c.mendIt()) << spooler.Error().toStdString();
    // No job was made (a removed queue took its old ones with it).
    const std::size_t jobs = spooler.Jobs(b5).size();
    EXPECT_EQ(jobs, std::string(c.what) == "removed" ? 0u : before);
    EXPECT_TRUE(PressPrint().isEmpty());
    EXPECT_EQ(spooler.Jobs(b5).size(), jobs + 1);
    ExpectWholeReport(Output(b5), 182, 257);
  }
}

// A paused queue takes the job and holds it: that is no error, and the job
// comes out once the queue goes on.
TEST_F(SpoolerPrintingTest, APausedQueueHoldsTheJobWithoutAnError) {
  FillJune();
  const QString b5 = QStringLiteral("b5pdf");
  platform::QtPrinter& onQueue = UseQueue(b5);
  ASSERT_TRUE(spooler.Run("cupsdisable", {b5}));
  EXPECT_TRUE(PressPrint().isEmpty());
  ASSERT_EQ(spooler.Jobs(b5).size(), 1u);
  EXPECT_EQ(spooler.Jobs(b5)[0].id, onQueue.LastJobId());
  EXPECT_EQ(spooler.Jobs(b5)[0].state, 3);  // pending
  ASSERT_TRUE(spooler.Run("cupsenable", {b5}));
  ExpectWholeReport(Output(b5), 182, 257);
}

}  // namespace
}  // namespace reports_test
