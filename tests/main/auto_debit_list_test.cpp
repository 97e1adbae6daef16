// The automatic-debit list: what it lists for the month, in which order,
// the rows it makes room for, and its total.
#include <initializer_list>
#include <tuple>

#include "ledger/data_files.h"
#include "ledger/text.h"
#include "main/app_windows.h"
#include "main/auto_debit_list_window.h"
#include "main/colour_scheme.h"
#include "main/memo_windows.h"
#include "platform/application.h"
#include "platform/text.h"
#include "tests/main/main_fixture.h"

namespace hbmain_test {
namespace {

using hbmain::AutoDebitConfirmWindow;

// (day, major, amount) of a debit; yearly debits also take a month.
using Debit = std::tuple<int, const char*, std::int32_t>;

// Tests write the debit files first and call CreateList afterwards, because the list takes its
// rows from those files when it is created. Row then reads the grid of the window created last.
class AutoDebitListTest : public MainTest {
 protected:
  // Replaces the whole monthly table, whereas WriteYearly and WriteCard append to theirs. A count
  // of 0 or more is stored as given, even if it disagrees with the rows; a negative one means the
  // number of rows passed. The table holds 20 rows, so pass no more than that.
  void WriteMonthly(std::initializer_list<Debit> debits, std::int32_t count = -1) {
    ledger::MonthlyDebitTable t;
    int k = 0;
    for (const auto& [day, major, amount] : debits) {
      t.Day[k] = day;
      t.MajorName[k].Set(Cp(major));
      t.MiddleName[k].Set(Cp("中"));
      t.MinorName[k].Set(Cp("小"));
      t.Amount[k] = amount;
      ++k;
    }
    t.Count = count >= 0 ? count : k;
    ledger::WriteDataRecord(ledger::files::MonthlyDebits, t);
  }
  // Adds one debit behind those already in the file, so repeated calls accumulate. The middle and
  // minor names stay unset, which is why the expected rows have blank cells there.
  void WriteYearly(int month, int day, const char* major, std::int32_t amount) {
    auto t = ledger::ReadDataRecord<ledger::YearlyDebitTable>(ledger::files::YearlyDebits);
    // The old count is the index of the new row: on an empty table k is 0 and Count becomes 1.
    const int k = t.Count++;
    t.Month[k] = month;
    t.Day[k] = day;
    t.MajorName[k].Set(Cp(major));
    t.Amount[k] = amount;
    ledger::WriteDataRecord(ledger::files::YearlyDebits, t);
  }
  void WriteCard(int day, const char* major, const char* card, std::int32_t amount) {
    auto t = ledger::ReadDataRecord<ledger::CardDebitTable>(ledger::files::CardDebits);
    const int k = t.Count++;
    t.Day[k] = day;
    t.MajorName[k].Set(Cp(major));
    t.CardName[k].Set(Cp(card));
    t.Amount[k] = amount;
    ledger::WriteDataRecord(ledger::files::CardDebits, t);
  }
  AutoDebitConfirmWindow& CreateList() {
    CreateMain();
    list = platform::App().CreateForm<AutoDebitConfirmWindow>();
    hbmain::Windows().autoDebitConfirm = list;
    return *list;
  }
  // Returns the six cells of a grid row, where row 0 holds the headings and debits start at row 1.
  // CreateList must have run, since list is null until then.
  QStringList Row(int r) const {
    QStringList cells;
    for (int c = 0; c < 6; ++c) cells << list->StringGrid1->Cells(c, r);
    return cells;
  }
  // Formats with the ledger's own routine, so expected amounts carry the same padding and
  // separators as the cells.
  static QString Money(std::int64_t amount) { return platform::FromCp932(ledger::MoneyCell(amount)); }

  AutoDebitConfirmWindow* list = nullptr;
};

TEST_F(AutoDebitListTest, WithoutDebitFilesTheyAreCreatedAndTheListIsEmpty) {
  AutoDebitConfirmWindow& w = CreateList();
  // Even with no debits, the files are created at their full table size.
  EXPECT_EQ(FileBytes("AutoM.Dat").size(), 944u);
  EXPECT_EQ(FileBytes("AutoY.Dat").size(), 1024u);
  EXPECT_EQ(FileBytes("CardM.Dat").size(), 1464u);
  EXPECT_EQ(w.Caption(), QStringLiteral("自動引落確認"));
  EXPECT_EQ(w.Panel3->Caption(), QStringLiteral("今月の自動引落額"));
  EXPECT_EQ(Row(0), (QStringList{QStringLiteral(" 日"), QStringLiteral("   大項目名称"),
                                 QStringLiteral("   中項目名称"), QStringLiteral("   小項目名称"),
                                 QStringLiteral("     引落金額"), QStringLiteral("  備　　　　考")}));
  EXPECT_EQ(w.StringGrid1->RowCount(), 7);
  for (int r = 1; r < 7; ++r) EXPECT_EQ(Row(r), QStringList(6, QString()));
  EXPECT_EQ(w.Panel4->Caption(), QString());
}

// The files are written out of day order, yet the list goes by day, and on day 5 the monthly debit
// comes before the card one. The total is 12000 + 80000 + 3000 = 95000.
TEST_F(AutoDebitListTest, ListsTheMonthsDebitsDayByDayWithTheirTotal) {
  WriteMonthly({{5, "家賃", 80000}});
  WriteCard(5, "通信", "VISA", 3000);
  WriteYearly(6, 3, "保険", 12000);  // the calendar is in June
  WriteYearly(7, 1, "税金", 50000);  // another month: not listed, not counted
  AutoDebitConfirmWindow& w = CreateList();
  EXPECT_EQ(Row(1), (QStringList{QStringLiteral("  3"), QStringLiteral("保険"), QString(), QString(),
                                 Money(12000), QString()}));
  EXPECT_EQ(Row(2), (QStringList{QStringLiteral("  5"), QStringLiteral("家賃"), QStringLiteral("中"),
                                 QStringLiteral("小"), Money(80000), QString()}));
  EXPECT_EQ(Row(3)[0], QStringLiteral("  5"));
  EXPECT_EQ(Row(3)[1], QStringLiteral("通信"));
  EXPECT_EQ(Row(3)[5], QStringLiteral("VISA"));
  EXPECT_EQ(Row(4), QStringList(6, QString()));
  EXPECT_EQ(w.Panel4->Caption(), Money(95000));
}

TEST_F(AutoDebitListTest, RowsGrowWithTheDebitsBeyondSix) {
  // The grid has max(7, debits + 2) rows: a heading, the debits and at least one blank row. Five
  // debits still fit in 7 rows, while six already need 8.
  for (const auto& [debits, rows] : {std::pair{0, 7}, std::pair{5, 7}, std::pair{6, 8}, std::pair{10, 12}}) {
    SCOPED_TRACE(debits);
    ledger::MonthlyDebitTable t;
    for (int k = 0; k < debits; ++k) {
      t.Day[k] = k + 1;
      t.Amount[k] = 100;
    }
    t.Count = debits;
    ledger::WriteDataRecord(ledger::files::MonthlyDebits, t);
    AutoDebitConfirmWindow& w = CreateList();
    EXPECT_EQ(w.StringGrid1->RowCount(), rows);
    if (debits > 0) {
      EXPECT_EQ(Row(debits)[4], Money(100));
    }
    EXPECT_EQ(Row(debits + 1), QStringList(6, QString()));
    // Each pass builds its own main window and list, so the application is reset before the next
    // one.
    platform::App().Reset();
  }
}

TEST_F(AutoDebitListTest, SixtyDebitsAreAllListedAndTheirTotalDoesNotOverflow) {
  ledger::MonthlyDebitTable m;
  ledger::YearlyDebitTable y;
  ledger::CardDebitTable c;
  for (int k = 0; k < 20; ++k) {
    // Days run down from 31 to 12, so the list has to sort them. Three debits share each day: day
    // 12 fills rows 1 to 3 and day 31 rows 58 to 60. Day 31 is listed although June has 30 days.
    m.Day[k] = y.Day[k] = c.Day[k] = 31 - k;
    y.Month[k] = 6;
    m.Amount[k] = y.Amount[k] = c.Amount[k] = 2000000000;
  }
  m.Count = y.Count = c.Count = 20;
  ledger::WriteDataRecord(ledger::files::MonthlyDebits, m);
  ledger::WriteDataRecord(ledger::files::YearlyDebits, y);
  ledger::WriteDataRecord(ledger::files::CardDebits, c);
  AutoDebitConfirmWindow& w = CreateList();
  EXPECT_EQ(w.StringGrid1->RowCount(), 62);
  EXPECT_EQ(Row(1)[0], QStringLiteral(" 12"));
  EXPECT_EQ(Row(60)[0], QStringLiteral(" 31"));
  // 60 debits of 2000000000 each; two of them would already exceed a 32-bit sum.
  EXPECT_EQ(w.Panel4->Caption(), Money(120000000000));
  // Pins the literal text, which the comparison with Money cannot do. Only the last two groups of
  // three digits are separated, so the leading 120000 has no comma.
  EXPECT_EQ(w.Panel4->Caption().trimmed(), QStringLiteral("¥120000,000,000"));
}

// The total is 500 - 500 = 0 in the first half and -1 in the second. Only the panel is left empty:
// the negative debit still has its row and amount.
TEST_F(AutoDebitListTest, ATotalOfZeroOrLessLeavesThePanelEmpty) {
  WriteMonthly({{1, "a", 500}, {2, "b", -500}});
  EXPECT_EQ(CreateList().Panel4->Caption(), QString());
  platform::App().Reset();
  WriteMonthly({{1, "a", -1}});
  AutoDebitConfirmWindow& w = CreateList();
  EXPECT_EQ(w.Panel4->Caption(), QString());
  EXPECT_EQ(Row(1)[4], Money(-1));
}

TEST_F(AutoDebitListTest, DaysOutsideTheMonthAndCountsOutsideTheTableAreNotTrusted) {
  // Count 25 in a table of 20 reads as 20; days 0 and 32 are neither listed
  // nor counted.
  WriteMonthly({{0, "zero", 1000}, {32, "late", 1000}, {15, "ok", 700}}, 25);
  AutoDebitConfirmWindow& w = CreateList();
  EXPECT_EQ(Row(1)[1], QStringLiteral("ok"));
  // With the count read as 20, the 17 unfilled rows behind the three given are within reach too,
  // and they must not show up either.
  EXPECT_EQ(Row(2), QStringList(6, QString()));
  EXPECT_EQ(w.Panel4->Caption(), Money(700));
}

TEST_F(AutoDebitListTest, TheListStaysAsBuiltAndTheButtonShowsItModally) {
  WriteMonthly({{5, "家賃", 80000}});
  AutoDebitConfirmWindow& w = CreateList();
  // Empties the file and then moves the calendar to July; neither change may alter the list that
  // is already built.
  WriteMonthly({});
  Ui(*main).Calendar1->SetMonth(7);
  bool shown = false;
  // Must be set up before Button6 is clicked, because the modal window has to be closed from
  // inside that click. Comparing addresses proves that the existing window is shown, not a new
  // one.
  WhenModal([&](platform::Form& form) {
    shown = &form == &w;
    w.Button1->Click();
  });
  Ui(*main).Button6->Click();
  EXPECT_TRUE(shown);
  EXPECT_FALSE(w.isVisible());
  EXPECT_EQ(Row(1)[1], QStringLiteral("家賃"));
}

TEST_F(AutoDebitListTest, ANewGridColourReachesTheListAndTheMemoWindowsAtOnce) {
  AutoDebitConfirmWindow& w = CreateList();
  auto* setup = platform::App().CreateForm<hbmain::MemoSetupWindow>();
  // ApplyColourScheme is given no window, so the memo windows are registered here, as CreateList
  // does for the list.
  hbmain::Windows().memoSetup = setup;
  auto* display = platform::App().CreateForm<hbmain::MemoDisplayWindow>();
  hbmain::Windows().memoDisplay = display;
  {
    hbmain::ColourScheme scheme = main->Colours();
    // Colours are stored as 0x00BBGGRR, so 0x00123456 is red 0x56, green 0x34, blue 0x12. This one
    // is expected as the background of the grids, BaseClr as that of the panels and the setup
    // window.
    scheme.GrdBClr = 0x00123456;
    scheme.BaseClr = 0x00654321;
    main->SetColours(scheme);
  }
  hbmain::ApplyColourScheme();
  EXPECT_EQ(w.StringGrid1->viewport()->palette().color(QPalette::Base), QColor(0x56, 0x34, 0x12));
  EXPECT_EQ(w.Panel1->palette().color(QPalette::Window), QColor(0x21, 0x43, 0x65));
  EXPECT_EQ(setup->StringGrid1->viewport()->palette().color(QPalette::Base), QColor(0x56, 0x34, 0x12));
  EXPECT_EQ(setup->palette().color(QPalette::Window), QColor(0x21, 0x43, 0x65));
  EXPECT_EQ(display->Panel1->palette().color(QPalette::Window), QColor(0x21, 0x43, 0x65));
}

}  // namespace
}  // namespace hbmain_test
