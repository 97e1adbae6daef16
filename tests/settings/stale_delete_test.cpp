// Two settings windows on one data folder: a delete in one whose grid still
// shows what the other already changed removes nothing it did not show.
#include "ledger/data_files.h"
#include "platform/application.h"
#include "platform/text.h"
#include "settings/auto_debit_window.h"
#include "settings/card_windows.h"
#include "settings/program.h"
#include "tests/settings/settings_test.h"

namespace settings_test {
namespace {

using platform::ModalResult;

// Each case opens two windows on one data folder, deletes through B, keeps the file's bytes, then
// deletes through A, whose grid dates from before. Comparing whole files shows that a refused
// delete changes nothing at all, not just that the row survives.
class StaleDeleteTest : public SettingsTest {
 protected:
  // The base set-up goes first because StartUp creates its windows in the fresh data folder.
  void SetUp() override {
    SettingsTest::SetUp();
    StartUp();
  }
  // Each call makes a further window of type W with its own grid. Open both windows before either
  // one deletes, or the second would load the changed table and nothing would be out of date.
  template <class W>
  W& Open() {
    W* w = platform::App().CreateForm<W>();
    w->Show();
    return *w;
  }
  // The same question and the same refusal in every case.
  void ExpectRefusedWithTheTableShownAsStored() {
    // The whole list is compared, so a second message would fail too. Clear the dialogs before
    // checking another refusal; confirmation questions are of another kind and do not count here.
    EXPECT_EQ(Messages(), QStringList{hbsetup::kTableChangedText});
  }
};

// Monthly and yearly tables share one window but have their own grid and delete button, so both
// are tried.
TEST_F(StaleDeleteTest, MonthlyAndYearlyDebitsShownInAnOlderGridAreNotTakenForOthers) {
  ledger::MonthlyDebitTable monthly;
  monthly.Count = 2;
  monthly.Day[0] = 27;
  monthly.MajorName[0].Set(Sjis(QStringLiteral("住居")));
  monthly.MiddleName[0].Set(Sjis(QStringLiteral("家賃")));
  monthly.Amount[0] = 80000;
  monthly.Day[1] = 10;
  monthly.MajorName[1].Set(Sjis(QStringLiteral("光熱費")));
  monthly.Amount[1] = 8000;
  ledger::WriteDataRecord(ledger::files::MonthlyDebits, monthly);
  ledger::YearlyDebitTable yearly;
  yearly.Count = 2;
  // Gives 4/1 tax0 and 5/1 tax1 with equal amounts, so month and name tell the rows apart.
  for (int i = 0; i < 2; ++i) {
    yearly.Month[i] = 4 + i;
    yearly.Day[i] = 1;
    yearly.MajorName[i].Set("tax" + std::to_string(i));
    yearly.Amount[i] = 1200;
  }
  ledger::WriteDataRecord(ledger::files::YearlyDebits, yearly);
  auto& a = Open<hbsetup::AutoDebitWindow>();
  auto& b = Open<hbsetup::AutoDebitWindow>();
  // Cells are given as column, row. Row 1 shows entry 0, so B removes 家賃 here and 光熱費 moves up
  // into row 1.
  b.StringGrid1->ClickCell(2, 1);
  b.Button2->Click();
  b.StringGrid2->ClickCell(2, 1);
  b.Button4->Click();
  const Bytes monthlyAfterB = ReadFile("AutoM.Dat"), yearlyAfterB = ReadFile("AutoY.Dat");

  // A still shows 住居 家賃 in row 1, where 光熱費 is now stored.
  a.StringGrid1->ClickCell(2, 1);
  a.Button2->Click();
  EXPECT_EQ(ReadFile("AutoM.Dat"), monthlyAfterB);
  ExpectRefusedWithTheTableShownAsStored();
  // The refusal also reloads A's grid: one entry is left, so row 2 is blank.
  EXPECT_EQ(a.StringGrid1->Cells(2, 1), QStringLiteral("光熱費"));
  EXPECT_EQ(a.StringGrid1->Cells(2, 2), QString());

  dialogs.Clear();
  a.StringGrid2->ClickCell(2, 1);
  a.Button4->Click();
  EXPECT_EQ(ReadFile("AutoY.Dat"), yearlyAfterB);
  ExpectRefusedWithTheTableShownAsStored();
  EXPECT_EQ(a.StringGrid2->Cells(2, 1), QStringLiteral("tax1"));

  // Now that A shows the table as stored, its delete goes through.
  dialogs.Clear();
  a.StringGrid1->ClickCell(2, 1);
  a.Button2->Click();
  // This delete asks no question, so a successful one leaves no dialog behind.
  EXPECT_TRUE(dialogs.History().empty());
  // Two entries, less one deleted by B and one by A.
  EXPECT_EQ(ledger::ReadDataRecord<ledger::MonthlyDebitTable>(ledger::files::MonthlyDebits).Count, 0);

  // A row shown empty is no row to delete, even when another window added one there.
  b.SpinEdit1->SetValue(3);
  // The table is empty by now, so B's new entry lands in row 1, which A still shows blank.
  b.ComboBox1->SetText("x");
  b.Edit1->SetText("1");
  b.Button1->Click();
  const Bytes added = ReadFile("AutoM.Dat");
  a.StringGrid1->ClickCell(2, 1);
  a.Button2->Click();
  EXPECT_EQ(ReadFile("AutoM.Dat"), added);
  EXPECT_EQ(a.StringGrid1->Cells(2, 1), QStringLiteral("x"));
}

// Deleting VISA Card moves the others up: 楽天カード to row 1 and JCB Card to row 2.
TEST_F(StaleDeleteTest, ACardShownInAnOlderGridIsNotTakenForTheOneNowInItsPlace) {
  ledger::CardTable cards;
  cards.CardName[0].Set("VISA Card");
  cards.CardName[1].Set(Sjis(QStringLiteral("楽天カード")));
  cards.CardName[2].Set("JCB Card");
  for (int k = 0; k < 3; ++k) cards.CardDebitDay[k] = 10 + k;
  ledger::WriteDataRecord(ledger::files::Cards, cards);
  // SetUp created Form12 before the card file was written. Starting up again gives a Form12 that
  // shows the three cards.
  StartUp();
  auto& a = *hbsetup::Forms().Form12;
  auto& b = Open<hbsetup::CardSetupWindow>();
  b.StringGrid1->ClickCell(0, 1);
  b.Button3->Click();
  const Bytes afterB = ReadFile("CrCard.Dat");

  a.StringGrid1->ClickCell(0, 2);  // 楽天カード in A's grid, JCB Card on disk
  a.Button3->Click();
  EXPECT_EQ(ReadFile("CrCard.Dat"), afterB);
  ExpectRefusedWithTheTableShownAsStored();
  EXPECT_EQ(a.StringGrid1->Cells(0, 2), QStringLiteral("JCB Card"));
}

// Here the delete asks first, so the refusal has to hold even after the user has said Ok.
TEST_F(StaleDeleteTest, ACardDebitAskedAboutInAnOlderGridIsNotTakenForAnother) {
  ledger::CardTable cards;
  cards.CardName[0].Set("VISA Card");
  ledger::WriteDataRecord(ledger::files::Cards, cards);
  ledger::CardDebitTable debits;
  debits.Count = 2;
  debits.Day[0] = 10;
  debits.CardName[0].Set("VISA Card");
  debits.Amount[0] = 900;
  debits.Day[1] = 27;
  debits.MajorName[1].Set(Sjis(QStringLiteral("レジャー")));
  debits.CardName[1].Set(Sjis(QStringLiteral("楽天カード")));
  debits.Amount[1] = 1500;
  ledger::WriteDataRecord(ledger::files::CardDebits, debits);
  auto& a = Open<hbsetup::CardDebitWindow>();
  auto& b = Open<hbsetup::CardDebitWindow>();
  b.StringGrid1->ClickCell(2, 1);
  // The answer is set before the click because the question appears during it.
  dialogs.AnswerButton(ModalResult::Ok);
  b.Button3->Click();
  const Bytes afterB = ReadFile("CardM.Dat");
  dialogs.Clear();

  a.StringGrid1->ClickCell(2, 1);
  dialogs.AnswerButton(ModalResult::Ok);
  a.Button3->Click();
  // The question names the row as A shows it, day 10, although the first stored entry is now the
  // one of day 27.
  EXPECT_EQ(dialogs.Texts(platform::DialogKind::Warning),
            QStringList{QStringLiteral(" 10：VISA Cardを削除します。よろしいですか？")});
  EXPECT_EQ(ReadFile("CardM.Dat"), afterB);
  ExpectRefusedWithTheTableShownAsStored();
  EXPECT_EQ(a.StringGrid1->Cells(1, 1), QStringLiteral(" 27"));
  EXPECT_EQ(a.StringGrid1->Cells(1, 2), QString());
}

}  // namespace
}  // namespace settings_test
