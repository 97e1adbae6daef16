// Card purchases: the card chooser, the debit month, the three entries of a
// purchase and every refusal writing nothing.
#include <QTest>

#include "ledger/cp932.h"
#include "ledger/data_files.h"
#include "ledger/record_file.h"
#include "ledger/text.h"
#include "main/card_chooser_window.h"
#include "tests/main/main_fixture.h"

namespace hbmain_test {
namespace {

using ledger::DayRecord;
using ledger::MonthKind;
using platform::DialogKind;

QString Money(std::int64_t amount) { return QString::fromStdString(ledger::cp932::ToUtf8(ledger::MoneyCell(amount))); }

struct Card {
  const char* name;
  std::int32_t closingDay;
  std::int32_t debitDay;
};

class CardPurchaseTest : public MainTest {
 protected:
  void TearDown() override {
    ledger::SetFaultHook({});
    MainTest::TearDown();
  }
  void SetUp() override {
    MainTest::SetUp();
    WriteExpenseMajors({"食費", "日用品"});
    WriteIncomeMajors({"給与"});
  }

  void WriteCards(std::initializer_list<Card> cards) {
    ledger::CardTable table;
    int k = 0;
    for (const Card& c : cards) {
      table.CardName[k].Set(Cp(c.name));
      table.CardClosingDay[k] = c.closingDay;
      table.CardDebitDay[k] = c.debitDay;
      ++k;
    }
    ledger::WriteDataRecord(ledger::files::Cards, table);
  }

  // The chooser answers by clicking card `slot` (1-based), or closes
  // without a choice when slot is 0.  What it showed is kept.
  void ChooseCard(int slot) {
    WhenModal([this, slot](platform::Form& form) {
      auto* chooser = dynamic_cast<hbmain::CardChooserWindow*>(&form);
      ASSERT_TRUE(chooser);
      chooserItems.clear();
      for (int i = 0; i < chooser->RadioGroup1->Items().Count(); ++i) chooserItems << chooser->RadioGroup1->Items()[i];
      chooserBaseColour = chooser->Panel1->palette().color(QPalette::Window);
      if (slot > 0)
        chooser->RadioGroup1->ClickItem(slot - 1);
      else
        chooser->Close();
      chosen = chooser->SelectedCard;
    });
  }

  void Purchase(int slot, const QString& major, const QString& amount, const QString& middle = {},
                const QString& minor = {}) {
    ChooseCard(slot);
    TypeExpense(major, amount, middle, minor);
    Ui(*main).BitBtn5->Click();
  }

  QStringList chooserItems;
  QColor chooserBaseColour;
  std::int32_t chosen = -1;
};

TEST_F(CardPurchaseTest, DebitMonthFollowsTheCardsClosingDay) {
  struct Case {
    ledger::Date purchase;
    int closingDay;
    ledger::YearMonth debit;
  };
  const Case cases[] = {
      {{2024, 6, 20}, 20, {2024, 7}},   // on the closing day: next month
      {{2024, 6, 21}, 20, {2024, 8}},   // the day after: the month after next
      {{2024, 6, 30}, 31, {2024, 7}},   // closing day 31: always next month
      {{2024, 1, 31}, 31, {2024, 2}},
      {{2024, 12, 15}, 15, {2025, 1}},  // December on or before
      {{2024, 12, 16}, 15, {2025, 2}},  // December after
      {{2024, 11, 15}, 15, {2024, 12}},
      {{2024, 11, 16}, 15, {2025, 1}},  // November after
      {{2024, 6, 1}, 1, {2024, 7}},
      {{2024, 6, 2}, 1, {2024, 8}},
  };
  for (const Case& c : cases) {
    const ledger::YearMonth got = hbmain::DebitMonth(c.purchase, c.closingDay);
    EXPECT_EQ(got, c.debit) << c.purchase.year << "/" << c.purchase.month << "/" << c.purchase.day << " closing "
                            << c.closingDay;
  }

  // The window files the debit in that month: 10 June after closing day 5.
  WriteCards({{"ＶＩＳＡ", 5, 10}});
  CreateMain();
  Purchase(1, "食費", "700");
  EXPECT_EQ(ReadDayOf(2024, 8, 10, MonthKind::Expense).Count, 1);
  EXPECT_EQ(ReadDayOf(2024, 7, 10, MonthKind::Expense).Count, 0);
}

TEST_F(CardPurchaseTest, ThreeEntriesByteForByte) {
  // 10 August, closing day 15: September (30 days), debit day 31 in record 31.
  SetToday(QDate(2024, 8, 10));
  WriteCards({{"ＡＢＣカードゴールド", 15, 31}});  // 20 bytes: the files hold 12
  hbmain::MainWindow& w = CreateMain();
  Purchase(1, "食費", "1980", "外食", "昼食");
  EXPECT_TRUE(dialogs.Texts().isEmpty());
  EXPECT_EQ(chosen, 1);

  const std::string card12 = Cp("ＡＢＣカード");
  ASSERT_EQ(card12.size(), 12u);
  EXPECT_BYTES(FileBytes("2024 8.HbP"), MonthBytes({{10, Entries({{"食費", "外食", "昼食", card12, 0}})}}));
  EXPECT_BYTES(FileBytes("2024 9.HbP"), MonthBytes({{31, Entries({{"食費", "外食", "昼食", card12, 1980}})}}));
  EXPECT_BYTES(FileBytes("2024 9.CrP"), MonthBytes({{31, Entries({{"食費", "外食", "昼食", "", 1980}})}}));
  EXPECT_BYTES(FileBytes("2024 8.CrP"), MonthBytes({}));

  // The marker shows by its card name and adds nothing; the inputs are emptied.
  EXPECT_EQ(Ui(w).StringGrid2->Cells(0, 1), "食費");
  EXPECT_EQ(Ui(w).StringGrid2->Cells(3, 1), QStringLiteral("ＡＢＣカード"));
  EXPECT_EQ(Ui(w).Panel16->Caption(), QStringLiteral("¥0"));
  EXPECT_EQ(Ui(w).StringGrid1->Cells(0, 1), Money(0));
  EXPECT_EQ(Ui(w).ComboBox1->Text(), "");
  EXPECT_EQ(Ui(w).ComboBox2->Text(), "");
  EXPECT_EQ(Ui(w).Edit1->Text(), "");
  EXPECT_EQ(StateOf(w).ListedDate, (ledger::Date{2024, 8, 10}));
}

TEST_F(CardPurchaseTest, PurchaseCountsInTheDebitDaysAccountingMonth) {
  // Closing day 31 and a card debiting on the 5th of the next month: once
  // the calendar shows July, the debit is in the current month's totals.
  WriteCards({{"ＪＣＢ", 31, 5}});
  WriteBudget(1, "3000");
  WriteGuidance(1, 1);
  hbmain::MainWindow& w = CreateMain();
  Purchase(1, "食費", "5000");
  EXPECT_TRUE(dialogs.Texts().isEmpty());  // debited in July: June's pace sees nothing
  EXPECT_EQ(Ui(w).Panel10->Caption(), QStringLiteral("¥0"));
  Ui(w).SpinEdit1->SetText("7");
  Ui(w).Calendar1->DoubleClickDay(5);
  EXPECT_EQ(Ui(w).StringGrid2->Cells(3, 1), Money(5000));
  EXPECT_EQ(Ui(w).StringGrid1->Cells(0, 1), Money(5000));
}

TEST_F(CardPurchaseTest, EachFullRecordRefusesTheWholePurchase) {
  WriteCards({{"ＶＩＳＡ", 20, 27}});  // 10 June: debited 27 July
  struct Case {
    const char* what;
    int year, month, day;
    MonthKind kind;
  };
  const Case cases[] = {
      {"purchase day", 2024, 6, 10, MonthKind::Expense},
      {"debit day expense", 2024, 7, 27, MonthKind::Expense},
      {"debit day card", 2024, 7, 27, MonthKind::Card},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    dialogs.Clear();
    WriteCards({{"ＶＩＳＡ", 20, 27}});
    for (MonthKind kind : {MonthKind::Expense, MonthKind::Card})
      testsupport::OpenOrCreateBlankMonthFile(ledger::MonthFileName(2024, 7, kind)).Close();
    for (int i = 0; i < 30; ++i) AddEntry(c.year, c.month, c.day, c.kind, "日用品", 1);
    CreateMain();
    const auto before = FolderSnapshot();
    Purchase(1, "食費", "100");
    EXPECT_EQ(dialogs.Texts(), QStringList{hbmain::kDayFullText});
    EXPECT_TRUE(SameFiles(FolderSnapshot(), before));
    EXPECT_EQ(Ui(*main).Edit1->Text(), "100");
  }

  // 29 entries on the purchase day: one purchase fills it, the next is refused.
  TearDown();
  SetUp();
  dialogs.Clear();
  WriteCards({{"ＶＩＳＡ", 20, 27}});
  for (int i = 0; i < 29; ++i) AddEntry(2024, 6, 10, MonthKind::Expense, "日用品", 1);
  CreateMain();
  Purchase(1, "食費", "100");
  EXPECT_TRUE(dialogs.Texts().isEmpty());
  EXPECT_EQ(ReadDayOf(2024, 6, 10, MonthKind::Expense).Count, 30);
  const auto before = FolderSnapshot();
  Purchase(1, "食費", "100");
  EXPECT_EQ(dialogs.Texts(), QStringList{hbmain::kDayFullText});
  EXPECT_TRUE(SameFiles(FolderSnapshot(), before));
}

TEST_F(CardPurchaseTest, ADamagedCountOnAnyOfTheThreeRecordsIsRefusedAndNothingWritten) {
  struct Case {
    const char* what;
    int year, month, day;
    MonthKind kind;
    std::int32_t count;
  };
  const Case cases[] = {
      {"purchase day", 2024, 6, 10, MonthKind::Expense, -1},
      {"debit day expense", 2024, 7, 27, MonthKind::Expense, -7},
      {"debit day card", 2024, 7, 27, MonthKind::Card, 31},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    dialogs.Clear();
    WriteCards({{"ＶＩＳＡ", 20, 27}});
    ledger::DayRecord damaged = Entries({{"日用品", "", "", "", 900}});
    damaged.Count = c.count;
    WriteDayOf(c.year, c.month, c.day, c.kind, damaged);
    for (MonthKind kind : {MonthKind::Expense, MonthKind::Card})
      testsupport::OpenOrCreateBlankMonthFile(ledger::MonthFileName(2024, 7, kind)).Close();
    CreateMain();
    const auto before = FolderSnapshot();
    Purchase(1, "食費", "100");
    const QStringList errors = dialogs.Texts(DialogKind::ErrorBox);
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].contains(QString::fromStdString(ledger::MonthFileName(c.year, c.month, c.kind))))
        << errors[0].toStdString();
    EXPECT_TRUE(SameFiles(FolderSnapshot(), before));
  }
}

// The three writes go marker, debit, card file; a failure of any of them
// leaves none, so pressing again after it makes exactly one purchase.
TEST_F(CardPurchaseTest, AFailingWriteUndoesThePurchaseAndARetryDoesNotDoubleIt) {
  SetToday(QDate(2024, 8, 10));
  WriteCards({{"ＪＣＢ", 15, 27}});
  CreateMain();
  std::vector<std::string> order;
  ledger::SetFaultHook([&](ledger::FileOperation op, const std::string& name, std::size_t size) -> long {
    if (op == ledger::FileOperation::Write) order.push_back(name);
    return static_cast<long>(size);
  });
  Purchase(1, "食費", "100");
  EXPECT_EQ(order, (std::vector<std::string>{"2024 8.HbP", "2024 9.HbP", "2024 9.CrP"}));
  WriteDayOf(2024, 9, 27, MonthKind::Expense, {});
  WriteDayOf(2024, 9, 27, MonthKind::Card, {});
  WriteDayOf(2024, 8, 10, MonthKind::Expense, {});

  for (const std::size_t failing : {std::size_t{0}, std::size_t{1}, std::size_t{2}}) {
    SCOPED_TRACE(failing);
    dialogs.Clear();
    std::size_t writes = 0;
    ledger::SetFaultHook([&](ledger::FileOperation op, const std::string&, std::size_t size) -> long {
      if (op != ledger::FileOperation::Write) return 0;
      // Half of the failing write goes, then the disk is full.
      const std::size_t n = writes++;
      if (n == failing) return static_cast<long>(size / 2);
      if (n == failing + 1) return -ENOSPC;
      return static_cast<long>(size);
    });
    const auto before = FolderSnapshot();
    Purchase(1, "食費", "100");
    const QStringList errors = dialogs.Texts(DialogKind::ErrorBox);
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].contains(QStringLiteral("ディスクの空き容量が足りません"))) << errors[0].toStdString();
    EXPECT_TRUE(SameFiles(FolderSnapshot(), before));

    ledger::SetFaultHook({});
    dialogs.Clear();
    Purchase(1, "食費", "100");
    EXPECT_TRUE(dialogs.Texts().isEmpty());
    EXPECT_EQ(ReadDayOf(2024, 9, 27, MonthKind::Expense).Count, 1);
    EXPECT_EQ(ReadDayOf(2024, 9, 27, MonthKind::Card).Count, 1);
    EXPECT_EQ(ReadDayOf(2024, 8, 10, MonthKind::Expense).Count, 1);
    WriteDayOf(2024, 9, 27, MonthKind::Expense, {});
    WriteDayOf(2024, 9, 27, MonthKind::Card, {});
    WriteDayOf(2024, 8, 10, MonthKind::Expense, {});
  }
}

TEST_F(CardPurchaseTest, CardDayOutsideOneToThirtyOneIsAnInputOutputError) {
  const Card bad[] = {{"ＶＩＳＡ", 0, 10}, {"ＶＩＳＡ", 32, 10}, {"ＶＩＳＡ", -1, 10},
                      {"ＶＩＳＡ", 15, 0}, {"ＶＩＳＡ", 15, 32}, {"ＶＩＳＡ", 15, -2147483647 - 1}};
  CreateMain();
  for (const Card& c : bad) {
    SCOPED_TRACE(c.closingDay);
    SCOPED_TRACE(c.debitDay);
    // Slot 1 is fine; the purchase uses slot 2.
    WriteCards({{"ＪＣＢ", 15, 10}, c});
    dialogs.Clear();
    const auto before = FolderSnapshot();
    Purchase(2, "食費", "100");
    const QStringList errors = dialogs.Texts(DialogKind::ErrorBox);
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].contains("CrCard.Dat")) << errors[0].toStdString();
    EXPECT_TRUE(SameFiles(FolderSnapshot(), before));  // no debit month file made either
  }

  // A slot emptied while the chooser stood open.
  WriteCards({{"ＪＣＢ", 15, 10}, {"ＶＩＳＡ", 15, 10}});
  dialogs.Clear();
  WhenModal([this](platform::Form& form) {
    dynamic_cast<hbmain::CardChooserWindow&>(form).RadioGroup1->ClickItem(1);
    WriteCards({{"ＪＣＢ", 15, 10}});
  });
  auto before = FolderSnapshot();
  TypeExpense("食費", "100");
  Ui(*main).BitBtn5->Click();
  EXPECT_EQ(dialogs.Texts(DialogKind::ErrorBox).size(), 1);
  auto after = FolderSnapshot();
  before.erase("CrCard.Dat");
  after.erase("CrCard.Dat");
  EXPECT_TRUE(SameFiles(after, before));
}

TEST_F(CardPurchaseTest, TypedNameCodePage932CannotHoldIsRefusedAndNothingIsWritten) {
  WriteCards({{"ＶＩＳＡ", 20, 27}});
  CreateMain();
  const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80");
  const QString names[][3] = {{"食費" + emoji, "", ""}, {"食費", emoji, ""}, {"食費", "", emoji}};
  for (const auto& n : names) {
    dialogs.Clear();
    const auto before = FolderSnapshot();
    Purchase(1, n[0], "100", n[1], n[2]);
    const QStringList errors = dialogs.Texts(DialogKind::ErrorBox);
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].contains(QStringLiteral("家計簿で使えない文字"))) << errors[0].toStdString();
    EXPECT_TRUE(SameFiles(FolderSnapshot(), before));  // no debit month file made either
    EXPECT_EQ(Ui(*main).Edit1->Text(), "100");
  }
}

TEST_F(CardPurchaseTest, NewDebitMonthIsSeededBeforeThePurchaseIsAppended) {
  // 10 June after closing day 5: August, whose files do not exist yet.
  WriteCards({{"ＶＩＳＡ", 5, 27}});
  ledger::MonthlyDebitTable monthly;
  monthly.Count = 1;
  monthly.Day[0] = 27;
  monthly.MajorName[0].Set(Cp("住居費"));
  monthly.Amount[0] = 80000;
  ledger::WriteDataRecord(ledger::files::MonthlyDebits, monthly);
  ledger::YearlyDebitTable yearly;
  yearly.Count = 2;
  yearly.Month = {6, 8};
  yearly.Day = {27, 27};
  yearly.MajorName[0].Set(Cp("税金"));  // June's: not in August
  yearly.MajorName[1].Set(Cp("保険"));
  yearly.Amount = {1000, 30000};
  ledger::WriteDataRecord(ledger::files::YearlyDebits, yearly);
  ledger::CardDebitTable cardDebits;
  cardDebits.Count = 1;
  cardDebits.Day[0] = 27;
  cardDebits.MajorName[0].Set(Cp("通信費"));
  cardDebits.CardName[0].Set(Cp("ＶＩＳＡ"));
  cardDebits.Amount[0] = 5000;
  ledger::WriteDataRecord(ledger::files::CardDebits, cardDebits);
  CreateMain();
  ASSERT_FALSE(Exists("2024 8.HbP"));
  ASSERT_FALSE(Exists("2024 8.CrP"));

  Purchase(1, "食費", "2500");
  const std::string visa = Cp("ＶＩＳＡ");
  EXPECT_BYTES(FileBytes("2024 8.HbP"), MonthBytes({{27, Entries({{"保険", "", "", "", 30000},
                                                               {"住居費", "", "", "", 80000},
                                                               {"通信費", "", "", visa, 5000},
                                                               {"食費", "", "", visa, 2500}})}}));
  EXPECT_BYTES(FileBytes("2024 8.CrP"),
            MonthBytes({{27, Entries({{"通信費", "", "", visa, 5000}, {"食費", "", "", "", 2500}})}}));
}

TEST_F(CardPurchaseTest, ChooserWithNoCardsTwoCardsOrNoChoice) {
  hbmain::MainWindow& w = CreateMain();
  const auto untouched = FolderSnapshot();

  // No card registered (the file is created empty): the message, an empty
  // chooser, and nothing once it is closed.
  Purchase(0, "食費", "100");
  EXPECT_EQ(dialogs.Texts(), QStringList{hbmain::kNoCardText});
  EXPECT_TRUE(chooserItems.isEmpty());
  EXPECT_EQ(chosen, hbmain::kNoCardChosen);
  auto afterNoCard = FolderSnapshot();
  EXPECT_EQ(afterNoCard.erase("CrCard.Dat"), 1u);
  EXPECT_BYTES(FileBytes("CrCard.Dat"), std::string(196, '\0'));
  EXPECT_TRUE(SameFiles(afterNoCard, untouched));

  // Cards in slots 1 and 2 (slot 4 behind an empty slot 3 is not offered).
  WriteCards({{"ＶＩＳＡ", 15, 10}, {"楽天カード　ゴールドプレミアム", 20, 27}, {"", 0, 0}, {"ＡＭＥＸ", 1, 1}});
  // Closed without a choice: no message at all, even with no category typed.
  dialogs.Clear();
  const auto before = FolderSnapshot();
  Purchase(0, "", "");
  EXPECT_EQ(chooserItems, (QStringList{"ＶＩＳＡ", "楽天カード　ゴールドプレミアム"}));
  EXPECT_EQ(chosen, hbmain::kNoCardChosen);
  EXPECT_TRUE(dialogs.Texts().isEmpty());
  EXPECT_TRUE(SameFiles(FolderSnapshot(), before));

  // The category is looked at only after the choice.
  Purchase(2, "", "100");
  EXPECT_EQ(dialogs.Texts(), QStringList{hbmain::kMajorMissingText});
  dialogs.Clear();
  Purchase(2, "食費", "1,000");
  EXPECT_EQ(dialogs.Texts(), QStringList{hbmain::kBadAmountText});
  EXPECT_TRUE(SameFiles(FolderSnapshot(), before));

  // The second card: its closing day 20 and debit day 27.
  dialogs.Clear();
  Purchase(2, "食費", "0");
  EXPECT_EQ(chosen, 2);
  const auto debit = ReadDayOf(2024, 7, 27, MonthKind::Expense);
  ASSERT_EQ(debit.Count, 1);
  EXPECT_EQ(debit.CardName[0].View(), Cp("楽天カード　ゴールドプレミアム").substr(0, 12));
  EXPECT_EQ(debit.Amount[0], 0);
  EXPECT_EQ(Ui(w).StringGrid2->Cells(3, 1), QStringLiteral("楽天カード　"));  // its first 12 bytes
}

}  // namespace
}  // namespace hbmain_test

namespace hbmain_test {
namespace {

// The chooser has no Cancel button; Escape closes it all the same, also the
// empty one shown when no card is registered.
TEST_F(CardPurchaseTest, EscapeClosesTheChooser) {
  CreateMain();
  ledger::ReadDataRecord<ledger::CardTable>(ledger::files::Cards);  // as the chooser makes it
  for (const bool cards : {false, true}) {
    SCOPED_TRACE(cards);
    if (cards) WriteCards({{"ＶＩＳＡ", 15, 10}});
    dialogs.Clear();
    bool closed = false;
    WhenModal([&](platform::Form& form) {
      auto* chooser = dynamic_cast<hbmain::CardChooserWindow*>(&form);
      ASSERT_TRUE(chooser);
      form.activateWindow();
      ProcessEvents();
      QTest::keyClick(&form, Qt::Key_Escape);
      closed = !form.isVisible();
      chosen = chooser->SelectedCard;
    });
    const auto before = FolderSnapshot();
    TypeExpense("食費", "100");
    Ui(*main).BitBtn5->Click();
    EXPECT_TRUE(closed);
    EXPECT_EQ(chosen, hbmain::kNoCardChosen);
    EXPECT_EQ(dialogs.Texts(), cards ? QStringList{} : QStringList{hbmain::kNoCardText});
    EXPECT_TRUE(SameFiles(FolderSnapshot(), before));
  }
}

}  // namespace
}  // namespace hbmain_test
