// Cash expense and income entry, their refusals, and the overspending warning.
#include <QTest>
#include <sys/stat.h>
#include <unistd.h>

#include "ledger/cp932.h"
#include "ledger/data_files.h"
#include "ledger/record_file.h"
#include "ledger/text.h"
#include "platform/application.h"
#include "tests/main/main_fixture.h"

namespace hbmain_test {
namespace {

using ledger::MonthKind;
using platform::DialogKind;

// Expected grid text for an amount. The ledger's own cell formatter makes it, so its padding and
// separators need not be repeated here; panel captions are compared with literal yen texts
// instead.
QString Money(std::int64_t amount) { return QString::fromStdString(ledger::cp932::ToUtf8(ledger::MoneyCell(amount))); }

class EntryTest : public MainTest {
 protected:
  // The files are written before a test creates its window, because the window reads the
  // categories when it loads. 食費 becomes position 1 and 日用品 position 2; the budget tests rely on
  // these positions.
  void SetUp() override {
    MainTest::SetUp();
    WriteExpenseMajors({"食費", "日用品"});
    WriteIncomeMajors({"給与"});
  }
};

TEST_F(EntryTest, RefusalsInOrderLeaveEverythingAsTyped) {
  struct Case {
    const char* major;
    const char* amount;
    QString message;  // empty: accepted
    std::int32_t stored;
  };
  const Case cases[] = {
      {"", "500", hbmain::kMajorMissingText, 0},    {"食費", "abc", hbmain::kBadAmountText, 0},
      {"", "abc", hbmain::kMajorMissingText, 0},    {"食費", "500 ", hbmain::kBadAmountText, 0},
      {"食費", "５００", hbmain::kBadAmountText, 0}, {"食費", "", hbmain::kBadAmountText, 0},
      {"食費", " 500", {}, 500},                    {"食費", "-300", {}, -300},
      {"食費", "0", {}, 0},                         {" ", "7", {}, 7},  // a blank is a text
  };
  hbmain::MainWindow& w = CreateMain();
  int count = 0;
  for (const auto& c : cases) {
    dialogs.Clear();
    const std::string before = FileBytes("2024 6.HbP");
    TypeExpense(QString::fromUtf8(c.major), QString::fromUtf8(c.amount));
    Ui(w).Button1->Click();
    if (!c.message.isEmpty()) {
      EXPECT_EQ(dialogs.Texts(), QStringList{c.message}) << c.major << "|" << c.amount;
      EXPECT_EQ(FileBytes("2024 6.HbP"), before);
      EXPECT_EQ(Ui(w).ComboBox1->Text(), QString::fromUtf8(c.major));
      EXPECT_EQ(Ui(w).Edit1->Text(), QString::fromUtf8(c.amount));
    } else {
      EXPECT_TRUE(dialogs.Texts().isEmpty()) << c.amount;
      const auto day = ReadDayOf(2024, 6, 10, MonthKind::Expense);
      ASSERT_EQ(day.Count, ++count);
      EXPECT_EQ(day.Amount[count - 1], c.stored);
      EXPECT_EQ(Ui(w).ComboBox1->Text(), "");
      EXPECT_EQ(Ui(w).Edit1->Text(), "");
    }
  }
  // The negative amount lowered the totals: 500 - 300 + 0.
  EXPECT_EQ(Ui(w).StringGrid1->Cells(0, 1), Money(200));
  EXPECT_EQ(Ui(w).Panel16->Caption(), QStringLiteral("¥207"));  // the blank major counts only today
  EXPECT_EQ(Ui(w).Panel10->Caption(), QStringLiteral("¥200"));
}

TEST_F(EntryTest, IncomeRefusalsInTheSameOrder) {
  struct Case {
    const char* major;
    const char* amount;
    QString message;
  };
  const Case cases[] = {{"", "500", hbmain::kMajorMissingText},
                        {"", "abc", hbmain::kMajorMissingText},
                        {"給与", "abc", hbmain::kBadAmountText},
                        {"給与", "", hbmain::kBadAmountText}};
  hbmain::MainWindow& w = CreateMain();
  const std::string before = FileBytes("2024 6.HbM");
  for (const auto& c : cases) {
    dialogs.Clear();
    TypeIncome(QString::fromUtf8(c.major), QString::fromUtf8(c.amount));
    Ui(w).Button2->Click();
    EXPECT_EQ(dialogs.Texts(), QStringList{c.message}) << c.major << "|" << c.amount;
    EXPECT_EQ(Ui(w).ComboBox4->Text(), QString::fromUtf8(c.major));
    EXPECT_EQ(Ui(w).Edit2->Text(), QString::fromUtf8(c.amount));
  }
  EXPECT_EQ(FileBytes("2024 6.HbM"), before);
}

TEST_F(EntryTest, ExpenseIsStoredWithItsNamesAndShown) {
  hbmain::MainWindow& w = CreateMain();
  StateOf(w).IncomeMajorIndex = 5;
  Ui(w).ComboBox4->SetText("給与");  // the other side keeps its text
  TypeExpense("食費とても長い名前です", "1200", "外食", "");
  Ui(w).Button1->Click();
  const auto day = ReadDayOf(2024, 6, 10, MonthKind::Expense);
  ASSERT_EQ(day.Count, 1);
  EXPECT_EQ(day.MajorName[0].View(), Cp("食費とても長い").substr(0, 12));  // cut to 12 bytes
  EXPECT_EQ(day.MiddleName[0].View(), Cp("外食"));
  EXPECT_TRUE(day.MinorName[0].Empty());
  EXPECT_TRUE(day.CardName[0].Empty());
  EXPECT_EQ(Ui(w).StringGrid2->Cells(1, 1), "外食");
  EXPECT_EQ(Ui(w).StringGrid2->Cells(3, 1), Money(1200));
  EXPECT_EQ(Ui(w).ComboBox4->Text(), "給与");
  // No category has the cut name: only today's total counts it.
  EXPECT_EQ(Ui(w).Panel16->Caption(), QStringLiteral("¥1,200"));
  EXPECT_EQ(Ui(w).Panel10->Caption(), QStringLiteral("¥0"));
}

TEST_F(EntryTest, TextCodePage932CannotHoldIsRefused) {
  hbmain::MainWindow& w = CreateMain();
  const std::string before = FileBytes("2024 6.HbP");
  TypeExpense(QString::fromUtf8("食費\xF0\x9F\x8D\x99"), "100");
  Ui(w).Button1->Click();
  ASSERT_EQ(dialogs.Texts(DialogKind::ErrorBox).size(), 1);
  EXPECT_TRUE(dialogs.Texts(DialogKind::ErrorBox)[0].contains(QStringLiteral("使えない文字")));
  // The message names the character at fault.
  EXPECT_TRUE(dialogs.Texts(DialogKind::ErrorBox)[0].contains(QString::fromUtf8("「\xF0\x9F\x8D\x99」")))
      << dialogs.Texts(DialogKind::ErrorBox)[0].toStdString();
  EXPECT_EQ(FileBytes("2024 6.HbP"), before);
}

TEST_F(EntryTest, AWriteThatFailsPartWayLeavesNoPhantomEntryAndSaysSo) {
  AddEntry(2024, 6, 10, MonthKind::Expense, "食費", 300);
  hbmain::MainWindow& w = CreateMain();
  const auto before = FolderSnapshot();
  int writes = 0;
  ledger::SetFaultHook([&](ledger::FileOperation op, const std::string&, std::size_t size) -> long {
    if (op != ledger::FileOperation::Write) return 0;
    // Half the record goes, then the disk is full; putting it back works.
    const int n = writes++;
    return n == 0 ? static_cast<long>(size / 2) : n == 1 ? -ENOSPC : static_cast<long>(size);
  });
  TypeExpense("食費", "500");
  Ui(w).Button1->Click();
  ledger::SetFaultHook({});
  const QStringList errors = dialogs.Texts(DialogKind::ErrorBox);
  ASSERT_EQ(errors.size(), 1);
  EXPECT_TRUE(errors[0].contains("2024 6.HbP")) << errors[0].toStdString();
  EXPECT_TRUE(errors[0].contains(QStringLiteral("記録は書き込む前のままです"))) << errors[0].toStdString();
  EXPECT_TRUE(SameFiles(FolderSnapshot(), before));
  EXPECT_EQ(Ui(w).Edit1->Text(), "500");  // what was typed stays for another try
}

TEST_F(EntryTest, AnEntryIsSyncedBeforeItIsShown) {
  hbmain::MainWindow& w = CreateMain();
  std::vector<std::string> events;
  ledger::SetFaultHook([&](ledger::FileOperation op, const std::string& name, std::size_t size) -> long {
    // Record writes and syncs; a file made whole (the pace files) is not one.
    if (op == ledger::FileOperation::Write || op == ledger::FileOperation::Sync)
      events.push_back((op == ledger::FileOperation::Sync ? "sync " : "write ") + name);
    return op == ledger::FileOperation::Write || op == ledger::FileOperation::Create ? static_cast<long>(size) : 0;
  });
  TypeExpense("食費", "500");
  Ui(w).Button1->Click();
  ledger::SetFaultHook({});
  ASSERT_FALSE(events.empty());
  EXPECT_EQ(events.front(), "write 2024 6.HbP");
  EXPECT_NE(std::find(events.begin(), events.end(), "sync 2024 6.HbP"), events.end());

  // A sync that fails takes the entry out again and says so.
  dialogs.Clear();
  const auto before = FolderSnapshot();
  ledger::SetFaultHook([](ledger::FileOperation op, const std::string&, std::size_t size) -> long {
    return op == ledger::FileOperation::Sync ? -EIO : static_cast<long>(size);
  });
  TypeExpense("食費", "700");
  Ui(w).Button1->Click();
  ledger::SetFaultHook({});
  EXPECT_EQ(dialogs.Texts(DialogKind::ErrorBox).size(), 1);
  EXPECT_TRUE(SameFiles(FolderSnapshot(), before));
}

TEST_F(EntryTest, AReadOnlyFolderCanBeBrowsedAndAnEntryThereIsRefused) {
  AddEntry(2024, 6, 10, MonthKind::Expense, "食費", 300);
  CreateMain();
  platform::App().Reset();
  const auto before = FolderSnapshot();
  const std::string folder = DataFolder().toStdString();
  for (const auto& [name, bytes] : before) ::chmod(name.c_str(), 0444);
  ::chmod(folder.c_str(), 0555);
  dialogs.Clear();
  {
    ActingAsNobody nobody;
    ASSERT_TRUE(nobody.Active());
    hbmain::MainWindow& w = CreateMain();
    EXPECT_TRUE(dialogs.Texts(DialogKind::ErrorBox).isEmpty()) << dialogs.Texts().join("\n").toStdString();
    EXPECT_EQ(Ui(w).StringGrid2->Cells(0, 1), "食費");
    EXPECT_EQ(Ui(w).Panel16->Caption(), QStringLiteral("¥300"));
    TypeExpense("食費", "500");
    Ui(w).Button1->Click();
    const QStringList errors = dialogs.Texts(DialogKind::ErrorBox);
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].contains(QStringLiteral("アクセスが拒否されました"))) << errors[0].toStdString();
    platform::App().Reset();
  }
  ::chmod(folder.c_str(), 0700);
  for (const auto& [name, bytes] : before) ::chmod(name.c_str(), 0644);
  EXPECT_TRUE(SameFiles(FolderSnapshot(), before));
}

TEST_F(EntryTest, LookAlikesTypedByAnInputMethodAreStoredAsWindowsWritesThem) {
  hbmain::MainWindow& w = CreateMain();
  TypeExpense(QStringLiteral("旅行〜"), "1500", QStringLiteral("A−B"));
  Ui(w).Button1->Click();
  EXPECT_TRUE(dialogs.Texts(DialogKind::ErrorBox).isEmpty()) << dialogs.Texts(DialogKind::ErrorBox).join("/").toStdString();
  const ledger::DayRecord day = ReadDayOf(2024, 6, 10, ledger::MonthKind::Expense);
  ASSERT_EQ(day.UsedCount(), 1);
  EXPECT_EQ(std::string(day.MajorName[0].View()), "\x97\xB7\x8D\x73\x81\x60");
  EXPECT_EQ(std::string(day.MiddleName[0].View()), "A\x81\x7C" "B");
  EXPECT_EQ(day.Amount[0], 1500);
}

TEST_F(EntryTest, InputMethodIsOffInTheNumberFieldsOnly) {
  hbmain::MainWindow& w = CreateMain();
  w.Show();
  for (QWidget* text : std::initializer_list<QWidget*>{Ui(w).ComboBox1, Ui(w).ComboBox3, Ui(w).ComboBox4})
    EXPECT_TRUE(InputMethodOnIn(text)) << text->objectName().toStdString();
  for (QWidget* number : std::initializer_list<QWidget*>{Ui(w).Edit1, Ui(w).Edit2, Ui(w).SpinEdit1, Ui(w).SpinEdit2})
    EXPECT_FALSE(InputMethodOnIn(number));
}

TEST_F(EntryTest, ThirtiethEntryAcceptedThirtyFirstRefusedOnEachSide) {
  for (int i = 0; i < 29; ++i) {
    AddEntry(2024, 6, 10, MonthKind::Expense, "食費", 10);
    AddEntry(2024, 6, 10, MonthKind::Income, "給与", 10);
  }
  hbmain::MainWindow& w = CreateMain();
  for (bool income : {false, true}) {
    const MonthKind kind = income ? MonthKind::Income : MonthKind::Expense;
    const std::string file = ledger::MonthFileName(2024, 6, kind);
    dialogs.Clear();
    income ? TypeIncome("給与", "5") : TypeExpense("食費", "5");
    (income ? Ui(w).Button2 : Ui(w).Button1)->Click();
    EXPECT_TRUE(dialogs.Texts().isEmpty());
    EXPECT_EQ(ReadDayOf(2024, 6, 10, kind).Count, 30);
    EXPECT_EQ(Ui(w).StringGrid2->Cells(income ? 7 : 3, 30), Money(5));
    EXPECT_EQ(Ui(w).StringGrid2->TopRow(), 26);

    const std::string before = FileBytes(file);
    income ? TypeIncome("給与", "6") : TypeExpense("食費", "6");
    (income ? Ui(w).Button2 : Ui(w).Button1)->Click();
    EXPECT_EQ(dialogs.Texts(), QStringList{hbmain::kDayFullText});
    EXPECT_EQ(FileBytes(file), before);
    EXPECT_EQ((income ? Ui(w).Edit2 : Ui(w).Edit1)->Text(), "6");
  }
}

TEST_F(EntryTest, ADayWhoseCountCannotBeTrustedTakesNoEntry) {
  hbmain::MainWindow& w = CreateMain();
  for (std::int32_t count : {-1, -5, 31, 99}) {
    for (bool income : {false, true}) {
      SCOPED_TRACE(std::to_string(count) + (income ? " income" : " expense"));
      const MonthKind kind = income ? MonthKind::Income : MonthKind::Expense;
      ledger::DayRecord damaged = Entries({{income ? "給与" : "食費", "", "", "", 900}});
      damaged.Count = count;
      WriteDayOf(2024, 6, 10, kind, damaged);
      const std::string before = FileBytes(ledger::MonthFileName(2024, 6, kind));
      dialogs.Clear();
      income ? TypeIncome("給与", "555") : TypeExpense("食費", "555");
      (income ? Ui(w).Button2 : Ui(w).Button1)->Click();
      const QStringList errors = dialogs.Texts(DialogKind::ErrorBox);
      ASSERT_EQ(errors.size(), 1);
      EXPECT_TRUE(errors[0].contains(QStringLiteral("壊れている"))) << errors[0].toStdString();
      EXPECT_TRUE(errors[0].contains(QString::fromStdString(ledger::MonthFileName(2024, 6, kind))));
      EXPECT_EQ(FileBytes(ledger::MonthFileName(2024, 6, kind)), before);  // the 900 stays
      EXPECT_EQ((income ? Ui(w).Edit2 : Ui(w).Edit1)->Text(), "555");
    }
  }
}

TEST_F(EntryTest, EnterEntersOnceFromTheAmountOrTheButton) {
  hbmain::MainWindow& w = CreateMain();
  w.Show();
  TypeExpense("食費", "100");
  QTest::keyClick(Ui(w).Edit1, Qt::Key_Return);
  EXPECT_EQ(ReadDayOf(2024, 6, 10, MonthKind::Expense).Count, 1);
  TypeExpense("食費", "200");
  Ui(w).Button1->setFocus();
  QTest::keyClick(Ui(w).Button1, Qt::Key_Return);
  EXPECT_EQ(ReadDayOf(2024, 6, 10, MonthKind::Expense).Count, 2);
  TypeIncome("給与", "300");
  QTest::keyClick(Ui(w).Edit2, Qt::Key_Enter);
  EXPECT_EQ(ReadDayOf(2024, 6, 10, MonthKind::Income).Count, 1);
  // Another key does nothing.
  TypeExpense("食費", "400");
  QTest::keyClick(Ui(w).Edit1, Qt::Key_A);
  EXPECT_EQ(ReadDayOf(2024, 6, 10, MonthKind::Expense).Count, 2);
}

TEST_F(EntryTest, IncomeLeavesTodaysPanelAndScrollsItsSide) {
  for (int i = 0; i < 6; ++i) AddEntry(2024, 6, 10, MonthKind::Income, "給与", 1000);
  AddEntry(2024, 6, 10, MonthKind::Expense, "食費", 50);
  hbmain::MainWindow& w = CreateMain();
  Ui(w).Panel16->SetCaption("unchanged");
  TypeIncome("給与", "2000");
  Ui(w).Button2->Click();
  EXPECT_EQ(Ui(w).Panel16->Caption(), "unchanged");
  EXPECT_EQ(Ui(w).Panel12->Caption(), QStringLiteral("¥8,000"));
  EXPECT_EQ(Ui(w).Panel14->Caption(), QStringLiteral("¥7,950"));
  EXPECT_EQ(Ui(w).StringGrid2->TopRow(), 3);  // 7 entries: 3..7 show
  EXPECT_TRUE(dialogs.Texts().isEmpty());  // income never warns

  // Five or fewer entries on the side leave the rows where they are.
  Ui(w).StringGrid2->SetTopRow(1);
  TypeExpense("食費", "10");
  Ui(w).Button1->Click();
  EXPECT_EQ(Ui(w).StringGrid2->TopRow(), 1);
}

TEST_F(EntryTest, IncomeEntryKeepsTheExpenseSideOfTheDayListInView) {
  AddEntry(2024, 6, 10, MonthKind::Expense, "食費", 50);
  hbmain::MainWindow& w = CreateMain();
  w.Show();
  ProcessEvents();
  ASSERT_GE(Ui(w).StringGrid2->VisibleColCount(), 8);  // all eight columns fit
  TypeIncome("給与", "2000");
  Ui(w).Button2->Click();
  ProcessEvents();
  EXPECT_EQ(Ui(w).StringGrid2->LeftCol(), 0);
  EXPECT_FALSE(Ui(w).StringGrid2->CellRect(0, 1).isEmpty());
  EXPECT_FALSE(Ui(w).StringGrid2->CellRect(7, 1).isEmpty());
  EXPECT_EQ(Ui(w).StringGrid2->Cells(0, 1), "食費");
}

TEST_F(EntryTest, EntryOnAClickedDayShowsThatDaysAccountingMonth) {
  WriteClosingDay(25);
  AddEntry(2024, 6, 5, MonthKind::Expense, "食費", 700);   // accounting month May 26 .. June 25
  AddEntry(2024, 6, 27, MonthKind::Expense, "食費", 40);   // June 26 .. July 25
  AddEntry(2024, 7, 3, MonthKind::Expense, "食費", 2);
  hbmain::MainWindow& w = CreateMain();
  EXPECT_EQ(Ui(w).StringGrid1->Cells(0, 1), Money(700));
  EXPECT_EQ(Ui(w).StringGrid1->Cells(0, 2), Money(0));  // April 26 .. May 25

  Ui(w).Calendar1->ClickDay(28);
  TypeExpense("食費", "1000");
  Ui(w).Button1->Click();
  EXPECT_EQ(ReadDayOf(2024, 6, 28, MonthKind::Expense).Count, 1);
  EXPECT_EQ(Ui(w).StringGrid2->Cells(3, 1), Money(1000));
  EXPECT_EQ(Ui(w).StringGrid1->Cells(0, 1), Money(1042));
  EXPECT_EQ(Ui(w).StringGrid1->Cells(0, 2), Money(0));  // the previous row stays
  EXPECT_EQ(Ui(w).Panel10->Caption(), QStringLiteral("¥1,042"));
  EXPECT_EQ(w.WorkingDate(), (ledger::Date{2024, 6, 10}));
}

TEST_F(EntryTest, OverspendingWarningAgainstTheBudgetPace) {
  // Calendar months, 10 June, budget 30000: the pace is 10000.
  WriteExpenseMajors({"食費", "日用品", "食費"});
  WriteBudget(1, "30000");
  WriteGuidance(1, 1);
  hbmain::MainWindow& w = CreateMain();
  TypeExpense("食費", "10000");
  Ui(w).Button1->Click();
  EXPECT_TRUE(dialogs.Texts().isEmpty());
  // The duplicate name takes the entry too, but the first position's budget counts.
  EXPECT_EQ(Ui(w).Panel10->Caption(), QStringLiteral("¥20,000"));
  TypeExpense("食費", "1");
  Ui(w).Button1->Click();
  EXPECT_EQ(dialogs.Texts(), QStringList{hbmain::kOverspendText});
  EXPECT_EQ(ReadDayOf(2024, 6, 10, MonthKind::Expense).Count, 2);  // the entry stands

  struct Case {
    const char* budget;
    std::uint8_t guidance;
    const char* major;
  };
  const Case silent[] = {{"0", 1, "食費"}, {"-5", 1, "食費"}, {"30000", 0, "食費"}, {"30000", 2, "食費"},
                         {"30000", 1, "食費食費食費食費"}};  // longer than 12 bytes: no category
  for (const auto& c : silent) {
    dialogs.Clear();
    WriteBudget(1, c.budget);
    WriteGuidance(1, c.guidance);
    TypeExpense(QString::fromUtf8(c.major), "1");
    Ui(w).Button1->Click();
    EXPECT_TRUE(dialogs.Texts().isEmpty()) << c.budget << " " << int(c.guidance);
  }

  // A budget that is no number: the conversion error after the entry was
  // written, saying that it was, so that nobody enters it twice.
  dialogs.Clear();
  WriteBudget(1, "abc");
  WriteGuidance(1, 1);
  TypeExpense("食費", "1");
  Ui(w).Button1->Click();
  EXPECT_EQ(dialogs.Texts(DialogKind::ErrorBox), QStringList{QStringLiteral("'abc' は整数ではありません\n入力した内容は登録済みです。")});
  EXPECT_EQ(ReadDayOf(2024, 6, 10, MonthKind::Expense).Count, 8);
}

TEST_F(EntryTest, PaceUsesTheWorkingDateNotTheClickedDay) {
  // Closing day 25, working date 26 June: one day elapsed; budget 3000 in a
  // 30-day month gives a pace of 100.
  SetToday(QDate(2024, 6, 26));
  WriteClosingDay(25);
  WriteBudget(2, "3000");
  WriteGuidance(2, 1);
  hbmain::MainWindow& w = CreateMain();
  TypeExpense("日用品", "100");
  Ui(w).Button1->Click();
  EXPECT_TRUE(dialogs.Texts().isEmpty());
  Ui(w).Calendar1->ClickDay(30);
  TypeExpense("日用品", "1");
  Ui(w).Button1->Click();
  EXPECT_EQ(dialogs.Texts(), QStringList{hbmain::kOverspendText});
}

TEST_F(EntryTest, MissingMonthFileEndsTheEntryWithTheErrorBox) {
  hbmain::MainWindow& w = CreateMain();
  std::remove("2024 6.HbM");
  TypeExpense("食費", "100");
  Ui(w).Button1->Click();
  EXPECT_EQ(dialogs.Texts(DialogKind::ErrorBox).size(), 1);
  EXPECT_EQ(ReadDayOf(2024, 6, 10, MonthKind::Expense).Count, 0);
  EXPECT_FALSE(Exists("2024 6.HbM"));
}

}  // namespace
}  // namespace hbmain_test
