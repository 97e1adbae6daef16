// Credit cards and card debits.
#include "platform/application.h"
#include "platform/text.h"
#include "settings/card_windows.h"
#include "settings/program.h"
#include "tests/settings/settings_test.h"

namespace settings_test {
namespace {

using hbsetup::Forms;
using platform::ModalResult;

// Exercises the window that registers cards and the window that enters card debits, which meet in
// the stored card table: the first writes names and days, the second offers the names and takes a
// debit's day from the chosen card. An added debit goes into its own table and, if the dialog
// answer allows, into the expense file and the card file of a month. StartUp comes first in each
// test, because cards are registered through Form12. A debit window opened before a card is
// registered needs RefreshCardDebitView to offer it.
class CardSetupTest : public SettingsTest {
 protected:
  hbsetup::CardSetupWindow& Window() { return *Forms().Form12; }
  // Reports nothing itself; whether the card was accepted shows in the dialogs and in the card
  // file.
  void Register(const QString& name, int closing, int debit) {
    Window().Edit1->SetText(name);
    Window().SpinEdit1->SetValue(closing);
    Window().SpinEdit2->SetValue(debit);
    Window().Button1->Click();
  }
  ledger::CardTable Cards() { return ledger::ReadDataRecord<ledger::CardTable>(ledger::files::Cards); }
};

TEST_F(CardSetupTest, RadioItemsFillTheNameAndOtherEmptiesIt) {
  StartUp();
  auto& w = Window();
  // -1 means that no item is selected at the start.
  EXPECT_EQ(w.RadioGroup1->ItemIndex(), -1);
  ASSERT_EQ(w.RadioGroup1->Items().Count(), 9);
  const QStringList brands{"Million Card", "Master Card", "VISA Card",     "JCB Card",  "UC Card",
                           "Nicos Card",   "American Exp.", "Orico Card"};
  for (int i = 0; i < 8; ++i) {
    w.RadioGroup1->ClickItem(i);
    EXPECT_EQ(w.Edit1->Text(), brands[i]);
  }
  // The ninth item stands for a card not in the list, so it empties the name for typing.
  w.RadioGroup1->ClickItem(8);
  EXPECT_EQ(w.Edit1->Text(), QString());
  EXPECT_EQ(w.RadioGroup1->Items()[8], QStringLiteral("その他"));
}

TEST_F(CardSetupTest, RegisteringAKnownNameChangesOnlyItsDays) {
  StartUp();
  Register("VISA Card", 15, 10);
  Register("JCB Card", 5, 27);
  // The name is already in the first slot, so only its days change; the card neither moves nor
  // takes up a third slot.
  Register("VISA Card", 20, 5);
  auto cards = Cards();
  EXPECT_EQ(cards.CardName[0].Text(), "VISA Card");
  EXPECT_EQ(cards.CardClosingDay[0], 20);
  EXPECT_EQ(cards.CardDebitDay[0], 5);
  EXPECT_EQ(cards.CardName[1].Text(), "JCB Card");
  EXPECT_TRUE(cards.CardName[2].Empty());
  EXPECT_EQ(Window().StringGrid1->Cells(0, 1), QStringLiteral("VISA Card"));
  // Days are right-aligned in seven characters. Unused rows stay empty and do not show a zero.
  EXPECT_EQ(Window().StringGrid1->Cells(1, 1), QStringLiteral("     20"));
  EXPECT_EQ(Window().StringGrid1->Cells(2, 2), QStringLiteral("     27"));
  EXPECT_EQ(Window().StringGrid1->Cells(1, 3), QString());
  EXPECT_EQ(Window().StringGrid1->Cells(0, 0), QStringLiteral("カードの種類"));
}

TEST_F(CardSetupTest, EmptyNameAndSixthCardAreRefused) {
  StartUp();
  Register("", 1, 1);
  EXPECT_EQ(Messages(), QStringList{hbsetup::kCardNameMissingText});
  // Five cards fill the table, so the sixth fails for lack of room and not because of its name or
  // days.
  for (int i = 1; i <= 5; ++i) Register(QStringLiteral("Card%1").arg(i), i, i);
  const Bytes before = ReadFile("CrCard.Dat");
  Register("Card6", 6, 6);
  // Only the last message counts here, since the one about the empty name is still in the list.
  EXPECT_EQ(Messages().last(), hbsetup::kCardsFullText);
  EXPECT_EQ(ReadFile("CrCard.Dat"), before);
}

TEST_F(CardSetupTest, ANameCodePage932CannotHoldIsRefusedAndNothingIsWritten) {
  StartUp();
  Register("VISA Card", 15, 27);
  const Bytes before = ReadFile("CrCard.Dat");
  // The text starts with a registered name. If it were cut at the character that cannot be stored,
  // it would match "VISA Card" and overwrite its days 15 and 27.
  Register(QString::fromUtf8("VISA Card\xF0\x9F\x98\x80"), 10, 5);
  const QStringList errors = ErrorBoxes();
  ASSERT_EQ(errors.size(), 1);
  EXPECT_TRUE(errors[0].contains(QStringLiteral("家計簿で使えない文字"))) << errors[0].toStdString();
  EXPECT_EQ(ReadFile("CrCard.Dat"), before);
}

TEST_F(CardSetupTest, ALongNameIsStoredCutAndNotRegisteredTwice) {
  StartUp();
  const QString longName = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ01234567");  // 34 bytes
  Register(longName, 10, 20);
  // The stored name is the first 30 bytes: 26 letters and "0123". The search must compare the cut
  // form, or the full 34 bytes would never match and the card would be added again.
  Register(longName, 11, 21);
  auto cards = Cards();
  EXPECT_EQ(cards.CardName[0].Text(), "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123");
  EXPECT_EQ(cards.CardClosingDay[0], 11);
  EXPECT_TRUE(cards.CardName[1].Empty());
}

TEST_F(CardSetupTest, DeleteMovesTheLaterCardsUp) {
  StartUp();
  Register("A", 1, 2);
  Register("B", 3, 4);
  Register("C", 5, 6);
  // Row 2 is the second card, "B", as row 0 holds the headings.
  Window().StringGrid1->ClickCell(0, 2);
  Window().Button3->Click();
  auto cards = Cards();
  EXPECT_EQ(cards.CardName[0].Text(), "A");
  EXPECT_EQ(cards.CardName[1].Text(), "C");
  EXPECT_EQ(cards.CardClosingDay[1], 5);
  EXPECT_EQ(cards.CardDebitDay[1], 6);
  // The slots behind the remaining cards must be cleared, days included, so no trace of "C" stays
  // in its old place.
  for (int k = 2; k < 5; ++k) {
    EXPECT_TRUE(cards.CardName[k].Empty());
    EXPECT_EQ(cards.CardClosingDay[k], 0);
  }
  EXPECT_EQ(Window().StringGrid1->Cells(1, 3), QString());
  EXPECT_TRUE(dialogs.History().empty());

  // Without a click the current row is 1.
  Window().StringGrid1->SetRow(1);
  Window().Button3->Click();
  EXPECT_EQ(Cards().CardName[0].Text(), "C");
}

class CardDebitTest : public SettingsTest {
 protected:
  // Goes through the registration window, so it needs StartUp but not Open.
  void RegisterCard(const QString& name, int closing, int debit) {
    auto& w = *Forms().Form12;
    w.Edit1->SetText(name);
    w.SpinEdit1->SetValue(closing);
    w.SpinEdit2->SetValue(debit);
    w.Button1->Click();
  }
  hbsetup::CardDebitWindow& Open() {
    window_ = platform::App().CreateForm<hbsetup::CardDebitWindow>();
    window_->Show();
    return *window_;
  }
  // Counts from zero. Picking sets the chosen card, while changing the box's text alone does not.
  void ChooseCard(int index) { window_->ComboBox4->Pick(index); }
  // Leaves the card as it is, so a test can try an add with no card, a picked card or a changed
  // card text.
  void Add(const QString& major, const QString& amount) {
    window_->ComboBox1->SetText(major);
    window_->Edit1->SetText(amount);
    window_->Button2->Click();
  }
  ledger::CardDebitTable Debits() {
    return ledger::ReadDataRecord<ledger::CardDebitTable>(ledger::files::CardDebits);
  }
  hbsetup::CardDebitWindow* window_ = nullptr;
};

TEST_F(CardDebitTest, AddChecksComeInTheirOrder) {
  StartUp();
  auto& w = Open();
  const Bytes before = ReadFile("CardM.Dat");
  // The amount is invalid as well, so getting the card message shows that the card is checked
  // before the amount.
  Add("x", "0");  // no card registered
  EXPECT_EQ(Messages().last(), hbsetup::kNoCardChosenText);

  RegisterCard("VISA Card", 15, 27);
  RegisterCard("JCB Card", 10, 4);
  // The window was opened before these cards existed and has to read them again.
  w.RefreshCardDebitView();
  Add("x", "100");  // registered but none chosen
  EXPECT_EQ(Messages().last(), hbsetup::kNoCardChosenText);

  ChooseCard(0);
  // Picking a card fills in its debit day, 27, not its closing day, 15.
  EXPECT_EQ(w.Edit2->Text(), QStringLiteral("27"));
  // The card stays chosen after a refusal, so each of these amounts gets as far as the amount
  // check without another pick.
  for (const QString& amount : {QStringLiteral("0"), QStringLiteral("-100"), QStringLiteral("abc"), QString()}) {
    Add("x", amount);
    EXPECT_EQ(Messages().last(), hbsetup::kCardAmountText) << amount.toStdString();
  }
  // A card text changed after the choice names no card.
  w.ComboBox4->SetText(QStringLiteral("Diners"));
  Add("x", "100");
  EXPECT_EQ(Messages().last(), hbsetup::kNoCardChosenText);
  w.ComboBox4->SetText(QString());
  Add("x", "100");
  EXPECT_EQ(Messages().last(), hbsetup::kNoCardChosenText);
  // Two refusals without a chosen card, four for the amounts and two for the changed card text.
  EXPECT_EQ(Messages().size(), 8);
  EXPECT_EQ(ReadFile("CardM.Dat"), before);

  // A full table.
  ledger::CardDebitTable full;
  full.Count = 20;
  // Written while the window is open, so the add must go by the count in the file and not by what
  // the window showed earlier.
  ledger::WriteDataRecord(ledger::files::CardDebits, full);
  // The text names the chosen card again, which leaves the full table as the only reason to
  // refuse.
  w.ComboBox4->SetText(QStringLiteral("VISA Card"));
  Add("x", "100");
  EXPECT_EQ(Messages().last(), hbsetup::kCardDebitsFullText);
  EXPECT_EQ(Debits().Count, 20);
}

TEST_F(CardDebitTest, AChosenEmptySlotIsNoCard) {
  StartUp();
  RegisterCard("VISA Card", 15, 27);
  auto& w = Open();
  ChooseCard(3);  // an empty slot's empty text
  // 0 stands for no card; real cards count from one.
  EXPECT_EQ(w.ChosenCard, 0);
  Add("x", "100");
  EXPECT_EQ(Messages(), QStringList{hbsetup::kNoCardChosenText});
  EXPECT_EQ(Debits().Count, 0);
}

TEST_F(CardDebitTest, ANameCodePage932CannotHoldIsRefusedAndNothingIsWritten) {
  MakeEmptyMonthFile("2024 5.HbP");
  StartUp();
  RegisterCard("VISA Card", 15, 27);
  auto& w = Open();
  const Bytes debits = ReadFile("CardM.Dat"), month = ReadFile("2024 5.HbP");
  for (platform::ComboBox* box : {w.ComboBox1, w.ComboBox2, w.ComboBox3}) {
    dialogs.Clear();
    // Without a chosen card the add would stop at the card check and never reach the names.
    ChooseCard(0);
    box->SetText(QString::fromUtf8("\xF0\x9F\x98\x80"));
    w.Edit1->SetText("100");
    w.Button2->Click();
    const QStringList errors = ErrorBoxes();
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].contains(QStringLiteral("家計簿で使えない文字"))) << errors[0].toStdString();
    EXPECT_TRUE(dialogs.Texts(platform::DialogKind::Confirmation).isEmpty());
    EXPECT_EQ(ReadFile("CardM.Dat"), debits);
    EXPECT_EQ(ReadFile("2024 5.HbP"), month);
    // The refusal comes before any copying, so the missing card file is not created either.
    EXPECT_FALSE(Exists("2024 5.CrP"));
    box->SetText({});
  }
}

TEST_F(CardDebitTest, AddedDebitIsCopiedWithTheCardToExpenseFilesAndWithoutToCardFiles) {
  SetExpenseTree({"通信"});
  MakeEmptyMonthFile("2024 5.HbP");
  MakeEmptyMonthFile("2024 6.HbP");
  StartUp();
  RegisterCard("VISA Card", 15, 27);
  auto& w = Open();
  ChooseCard(0);
  // There is one question for each month, not for each file: Yes covers the expense file and the
  // card file of May, No leaves both of June alone.
  dialogs.AnswerButton(ModalResult::Yes);
  dialogs.AnswerButton(ModalResult::No);
  w.ComboBox1->Pick(0);
  w.ComboBox2->SetText(QStringLiteral("携帯"));
  Add(QStringLiteral("通信"), "4500");
  EXPECT_TRUE(ErrorBoxes().isEmpty()) << ErrorBoxes().join("\n").toStdString();

  const auto debits = Debits();
  ASSERT_EQ(debits.Count, 1);
  // The debit's day comes from the card's debit day.
  EXPECT_EQ(debits.Day[0], 27);
  EXPECT_EQ(debits.CardName[0].Text(), "VISA Card");
  EXPECT_EQ(debits.MajorName[0].Text(), Sjis(QStringLiteral("通信")));
  EXPECT_EQ(debits.MiddleName[0].Text(), Sjis(QStringLiteral("携帯")));
  EXPECT_EQ(debits.Amount[0], 4500);
  EXPECT_EQ(w.StringGrid1->Cells(0, 1), QStringLiteral("  1"));
  EXPECT_EQ(w.StringGrid1->Cells(1, 1), QStringLiteral(" 27"));
  EXPECT_EQ(w.StringGrid1->Cells(6, 1), QStringLiteral("VISA Card"));
  EXPECT_EQ(w.Edit3->Text().trimmed(), QStringLiteral("¥4,500"));
  EXPECT_EQ(w.ComboBox4->Text(), QString());

  const auto expenseDay = ReadDayOf("2024 5.HbP", 27);
  ASSERT_EQ(expenseDay.Count, 1);
  EXPECT_EQ(expenseDay.CardName[0].Text(), "VISA Card");
  EXPECT_EQ(expenseDay.Amount[0], 4500);
  // The card file was missing: made by its creator as the account book
  // would make it, it holds the card debit once, with its card name.
  ASSERT_EQ(ReadFile("2024 5.CrP").size(), 31u * 2076u);
  const auto cardDay = ReadDayOf("2024 5.CrP", 27);
  ASSERT_EQ(cardDay.Count, 1);
  EXPECT_EQ(cardDay.CardName[0].Text(), "VISA Card");
  EXPECT_EQ(cardDay.MiddleName[0].Text(), Sjis(QStringLiteral("携帯")));
  EXPECT_EQ(cardDay.Amount[0], 4500);
  EXPECT_EQ(ReadDayOf("2024 6.HbP", 27).Count, 0);
  // Answering No must not create the month's card file.
  EXPECT_FALSE(Exists("2024 6.CrP"));

  // The choice stays but the list's text was emptied: a second add is refused.
  dialogs.Clear();
  Add(QStringLiteral("通信"), "4500");
  EXPECT_EQ(Messages(), QStringList{hbsetup::kNoCardChosenText});
  EXPECT_EQ(Debits().Count, 1);
}

TEST_F(CardDebitTest, DeleteAsksWithTheDayAndTheCardThenShiftsUp) {
  StartUp();
  RegisterCard("VISA Card", 15, 5);
  RegisterCard("JCB Card", 15, 12);
  auto& w = Open();
  ChooseCard(0);
  Add("a", "100");
  ChooseCard(1);
  Add("b", "200");
  ASSERT_EQ(Debits().Count, 2);
  // The total covers both entries: 100 + 200 = 300.
  EXPECT_EQ(w.Edit3->Text().trimmed(), QStringLiteral("¥300"));

  dialogs.AnswerButton(ModalResult::Cancel);
  w.Button3->Click();  // the current row is 1
  ASSERT_EQ(dialogs.History().size(), 1u);
  EXPECT_EQ(dialogs.History()[0].kind, platform::DialogKind::Warning);
  // The question names the entry in the current row: its day, padded to three characters, and its
  // card.
  EXPECT_EQ(dialogs.History()[0].text, QStringLiteral("  5：VISA Cardを削除します。よろしいですか？"));
  EXPECT_EQ(Debits().Count, 2);

  // After the first entry is gone, the second moves up with its own day and card.
  dialogs.AnswerButton(ModalResult::Ok);
  w.Button3->Click();
  auto debits = Debits();
  ASSERT_EQ(debits.Count, 1);
  EXPECT_EQ(debits.CardName[0].Text(), "JCB Card");
  EXPECT_EQ(debits.Day[0], 12);

  // A row past the entries is refused, even when its first cell was typed into.
  w.StringGrid1->ClickCell(0, 2);
  // The typed number makes the row look like an entry, but only one debit is left, so the check
  // must go by the count and not by the cell.
  w.StringGrid1->SetCells(0, 2, QStringLiteral("  2"));
  dialogs.Clear();
  w.Button3->Click();
  EXPECT_EQ(Messages(), QStringList{hbsetup::kClickEntryText});

  dialogs.AnswerButton(ModalResult::Ok);
  w.StringGrid1->ClickCell(0, 1);
  w.Button3->Click();
  EXPECT_EQ(Debits().Count, 0);
  // With no entries the total is blank, not "¥0".
  EXPECT_EQ(w.Edit3->Text(), QString());
  dialogs.Clear();
  // An empty table gets its own message, not the request to click an entry.
  w.Button3->Click();
  EXPECT_EQ(Messages(), QStringList{hbsetup::kNoCardDebitText});
}

}  // namespace
}  // namespace settings_test
