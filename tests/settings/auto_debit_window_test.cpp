// The automatic-debit window: adding, deleting, averages, copying.
#include "platform/application.h"
#include "platform/text.h"
#include "settings/auto_debit_window.h"
#include "settings/program.h"
#include "tests/settings/settings_test.h"

namespace settings_test {
namespace {

using platform::ModalResult;

// Drives the automatic-debit window through its own controls and then checks what came of it: the
// grid cells, the data files on disk and the dialogs that were recorded. Open puts a new window
// into the started program, and AddMonthly works on the window that Open last made. Tests that
// need existing debits write the table files before Open, because the window shows what it finds
// when it is created. Tests of refused input compare whole files as bytes, before and after. Month
// files receive copies of new debits as the queued dialog answers decide.
class AutoDebitTest : public SettingsTest {
 protected:
  hbsetup::AutoDebitWindow& Open() {
    // StartUp runs only while Form1 is unset, so a second Open in one test makes another window in
    // the same running program and shows what the first one stored.
    if (!hbsetup::Forms().Form1) StartUp();
    window_ = platform::App().CreateForm<hbsetup::AutoDebitWindow>();
    return *window_;
  }
  // Needs Open first, as window_ is null until then. The middle and minor boxes are not touched
  // and keep what they held.
  void AddMonthly(int day, const QString& major, const QString& amount) {
    window_->SpinEdit1->SetValue(day);
    window_->ComboBox1->SetText(major);
    window_->Edit1->SetText(amount);
    window_->Button1->Click();
  }
  // Each entry's values follow from its position, so a moved row can be recognised: index 4 holds
  // day 5, name "d5" and amount 500.
  static ledger::MonthlyDebitTable FullMonthlyTable(int count) {
    ledger::MonthlyDebitTable table;
    table.Count = count;
    for (int i = 0; i < count; ++i) {
      table.Day[i] = i + 1;
      table.MajorName[i].Set("d" + std::to_string(i + 1));
      table.Amount[i] = (i + 1) * 100;
    }
    return table;
  }
  hbsetup::AutoDebitWindow* window_ = nullptr;
};

TEST_F(AutoDebitTest, AddedMonthlyDebitShowsPlainThenPaddedAfterReopening) {
  auto& window = Open();
  window.SpinEdit1->SetValue(27);
  window.ComboBox1->SetText(QStringLiteral("住居"));
  window.ComboBox2->SetText(QStringLiteral("家賃"));
  window.ComboBox3->SetText(QString());
  window.Edit1->SetText(QStringLiteral("3000"));
  window.Button1->Click();
  // Straight after an add the cells hold the bare numbers. Only a newly opened window pads them,
  // so both forms are checked.
  EXPECT_EQ(window.StringGrid1->Cells(0, 1), QStringLiteral("1"));
  EXPECT_EQ(window.StringGrid1->Cells(1, 1), QStringLiteral("27"));
  EXPECT_EQ(window.StringGrid1->Cells(2, 1), QStringLiteral("住居"));
  EXPECT_EQ(window.StringGrid1->Cells(3, 1), QStringLiteral("家賃"));
  // The money text is right-aligned in 18 characters: 12 blanks and the six of "¥3,000".
  EXPECT_EQ(window.StringGrid1->Cells(5, 1), QStringLiteral("            ¥3,000"));
  EXPECT_EQ(window.Edit1->Text(), QString());
  EXPECT_EQ(window.ComboBox1->Text(), QString());
  // Emptying the box's text after an add must not empty its list.
  EXPECT_EQ(window.ComboBox1->Items().Count(), 16);

  // The file holds names in code page 932, hence the Sjis conversion, and the amount as a number,
  // not as the typed text.
  const auto table = ledger::ReadDataRecord<ledger::MonthlyDebitTable>(ledger::files::MonthlyDebits);
  EXPECT_EQ(table.Count, 1);
  EXPECT_EQ(table.Day[0], 27);
  EXPECT_EQ(table.MajorName[0].Text(), Sjis(QStringLiteral("住居")));
  EXPECT_EQ(table.Amount[0], 3000);

  auto& again = Open();
  // The number and the day are padded to three characters when the grid is filled from the file.
  EXPECT_EQ(again.StringGrid1->Cells(0, 1), QStringLiteral("  1"));
  EXPECT_EQ(again.StringGrid1->Cells(1, 1), QStringLiteral(" 27"));
  EXPECT_EQ(again.StringGrid1->Cells(0, 0), QStringLiteral("Ｎｏ"));
  EXPECT_EQ(again.StringGrid2->Cells(6, 0), QStringLiteral("月平均引落金額"));
}

TEST_F(AutoDebitTest, TwentyFirstDebitIsRefusedInBothTables) {
  ledger::OpenOrCreateDataFile(ledger::files::MonthlyDebits).Close();
  ledger::WriteDataRecord(ledger::files::MonthlyDebits, FullMonthlyTable(20));
  ledger::YearlyDebitTable yearly;
  yearly.Count = 20;
  ledger::WriteDataRecord(ledger::files::YearlyDebits, yearly);
  // Taken before Open, so the comparison also covers opening: showing a full table must not
  // rewrite it.
  const Bytes monthlyBefore = ReadFile("AutoM.Dat");
  const Bytes yearlyBefore = ReadFile("AutoY.Dat");
  auto& window = Open();
  AddMonthly(1, "x", "1");
  // The yearly half has its own amount box and add button. Both halves refuse with the same text,
  // so the list holds it twice.
  window.Edit2->SetText("1");
  window.Button5->Click();
  EXPECT_EQ(Messages(), QStringList(2, hbsetup::kDebitsFullText));
  EXPECT_EQ(ReadFile("AutoM.Dat"), monthlyBefore);
  EXPECT_EQ(ReadFile("AutoY.Dat"), yearlyBefore);
}

TEST_F(AutoDebitTest, AnAmountThatIsNoNumberWritesNothing) {
  auto& window = Open();
  // Taken after Open, so whatever start-up does to the file does not count as a change.
  const Bytes before = ReadFile("AutoM.Dat");
  // The grid shows amounts with a comma, but the input does not take one. The typed text stays in
  // the box so that it can be corrected.
  AddMonthly(1, "x", "3,000");
  EXPECT_EQ(ErrorBoxes(), QStringList{QStringLiteral("'3,000' は整数ではありません")});
  EXPECT_EQ(ReadFile("AutoM.Dat"), before);
  EXPECT_EQ(window.Edit1->Text(), QStringLiteral("3,000"));
}

TEST_F(AutoDebitTest, ANameCodePage932CannotHoldIsRefusedAndNothingIsWritten) {
  MakeEmptyMonthFile("2024 4.HbP");
  auto& w = Open();
  const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80");
  struct Case {
    platform::ComboBox* box;
    platform::Button* add;
  };
  // Boxes 1 to 3 belong to the monthly half and its Button1, boxes 4 to 6 to the yearly half and
  // its Button5.
  const Case cases[] = {{w.ComboBox1, w.Button1}, {w.ComboBox2, w.Button1}, {w.ComboBox3, w.Button1},
                        {w.ComboBox4, w.Button5}, {w.ComboBox5, w.Button5}, {w.ComboBox6, w.Button5}};
  const Bytes monthly = ReadFile("AutoM.Dat"), yearly = ReadFile("AutoY.Dat"), month = ReadFile("2024 4.HbP");
  for (const Case& c : cases) {
    // Without clearing the record, the errors of earlier cases would add up and the size check
    // would fail from the second case on.
    dialogs.Clear();
    // Both amounts are valid, which leaves the name as the only reason for a refusal.
    w.Edit1->SetText("100");
    w.Edit2->SetText("100");
    // The text begins with characters that can be stored, so a name that is only partly unusable
    // must be refused whole, not stored cut.
    c.box->SetText(QStringLiteral("家賃") + emoji);
    c.add->Click();
    const QStringList errors = ErrorBoxes();
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].contains(QStringLiteral("家計簿で使えない文字"))) << errors[0].toStdString();
    // A month file exists, so an accepted debit would bring up the copy question. Its absence
    // shows that the name is checked before that step.
    EXPECT_TRUE(dialogs.Texts(platform::DialogKind::Confirmation).isEmpty());
    EXPECT_EQ(ReadFile("AutoM.Dat"), monthly);
    EXPECT_EQ(ReadFile("AutoY.Dat"), yearly);
    EXPECT_EQ(ReadFile("2024 4.HbP"), month);
    // The next case must have only its own box at fault.
    c.box->SetText({});
  }
}

TEST_F(AutoDebitTest, DeleteShiftsTheRowsUpWithoutAsking) {
  ledger::OpenOrCreateDataFile(ledger::files::MonthlyDebits).Close();
  ledger::WriteDataRecord(ledger::files::MonthlyDebits, FullMonthlyTable(20));
  auto& window = Open();
  // Column 2, row 5. Row 0 holds the headings, so this is the entry at index 4, "d5".
  window.StringGrid1->ClickCell(2, 5);
  window.Button2->Click();
  auto table = ledger::ReadDataRecord<ledger::MonthlyDebitTable>(ledger::files::MonthlyDebits);
  EXPECT_EQ(table.Count, 19);
  // Rows before the deleted one keep their names and later ones move up: i = 4 expects "d4", i = 5
  // expects "d6", i = 19 expects "d20".
  for (int i = 1; i <= 19; ++i) EXPECT_EQ(table.MajorName[i - 1].Text(), "d" + std::to_string(i < 5 ? i : i + 1));
  // The last slot must be cleared after the shift, or a second "d20" would stay behind the count.
  EXPECT_TRUE(table.MajorName[19].Empty());
  EXPECT_EQ(table.Amount[19], 0);
  EXPECT_EQ(window.StringGrid1->Cells(2, 5), QStringLiteral("d6"));
  EXPECT_EQ(window.StringGrid1->Cells(2, 20), QString());
  EXPECT_TRUE(dialogs.History().empty());

  // A current row below the last entry changes nothing.
  const Bytes before = ReadFile("AutoM.Dat");
  window.StringGrid1->ClickCell(2, 20);
  window.Button2->Click();
  EXPECT_EQ(ReadFile("AutoM.Dat"), before);
}

TEST_F(AutoDebitTest, DeleteWithTheStartingRowTakesTheFirstEntryEachTime) {
  ledger::OpenOrCreateDataFile(ledger::files::MonthlyDebits).Close();
  ledger::WriteDataRecord(ledger::files::MonthlyDebits, FullMonthlyTable(2));
  auto& window = Open();
  // No cell was clicked, so the first row is current. The second entry moves into it after the
  // first delete, and the next click removes that one too.
  window.Button2->Click();
  window.Button2->Click();
  EXPECT_EQ(ledger::ReadDataRecord<ledger::MonthlyDebitTable>(ledger::files::MonthlyDebits).Count, 0);
  window.Button2->Click();
  EXPECT_EQ(Messages(), QStringList{hbsetup::kNoDebitToDeleteText});
  // No yearly debit was ever written, and the yearly delete button answers with the same text.
  window.Button4->Click();
  EXPECT_EQ(Messages(), QStringList(2, hbsetup::kNoDebitToDeleteText));
}

TEST_F(AutoDebitTest, YearlyGridShowsEachMonthlyShareAndTheTotal) {
  ledger::YearlyDebitTable table;
  table.Count = 3;
  // The amounts give shares that end in exactly one half, where rounding goes to the even number:
  // 30 / 12 = 2.5 shows 2, 18 / 12 = 1.5 shows 2, and -30 / 12 = -2.5 shows -2.
  const std::int32_t amounts[3] = {30, 18, -30};
  for (int i = 0; i < 3; ++i) {
    table.Month[i] = 4;
    table.Day[i] = 10;
    table.Amount[i] = amounts[i];
  }
  ledger::OpenOrCreateDataFile(ledger::files::YearlyDebits).Close();
  ledger::WriteDataRecord(ledger::files::YearlyDebits, table);
  auto& window = Open();
  EXPECT_EQ(window.StringGrid2->Cells(0, 1), QStringLiteral("  4"));
  EXPECT_EQ(window.StringGrid2->Cells(6, 1).trimmed(), QStringLiteral("¥2"));
  EXPECT_EQ(window.StringGrid2->Cells(6, 2).trimmed(), QStringLiteral("¥2"));
  EXPECT_EQ(window.StringGrid2->Cells(6, 3), QStringLiteral("               ¥-2"));
  EXPECT_EQ(window.Panel4->Caption().trimmed(), QStringLiteral("¥2"));  // 18 / 12 = 1.5

  // Deleting all of them empties the total.
  for (int i = 0; i < 3; ++i) window.Button4->Click();
  EXPECT_EQ(window.Panel4->Caption(), QString());
  const auto after = ledger::ReadDataRecord<ledger::YearlyDebitTable>(ledger::files::YearlyDebits);
  EXPECT_EQ(after.Count, 0);
  EXPECT_EQ(after.Month[19], 0);
}

TEST_F(AutoDebitTest, AddedDebitsAreOfferedToExistingMonthFiles) {
  for (const char* name : {"2024 3.HbP", "2024 4.HbP", "2025 4.HbP"}) MakeEmptyMonthFile(name);
  auto& window = Open();
  // The questions come up during the click, so the answers are queued before it and used in order:
  // No for March 2024, Yes for April 2024, Cancel for April 2025. Only the second file gets the
  // debit.
  dialogs.AnswerButton(ModalResult::No);
  dialogs.AnswerButton(ModalResult::Yes);
  dialogs.AnswerButton(ModalResult::Cancel);
  AddMonthly(15, QStringLiteral("住居"), "80000");
  EXPECT_EQ(dialogs.Texts(platform::DialogKind::Confirmation),
            (QStringList{QStringLiteral("2024年 3月の家計簿情報に反映してよろしいですか？"),
                         QStringLiteral("2024年 4月の家計簿情報に反映してよろしいですか？"),
                         QStringLiteral("2025年 4月の家計簿情報に反映してよろしいですか？")}));
  EXPECT_EQ(dialogs.History()[0].buttons,
            (std::vector<ModalResult>{ModalResult::Yes, ModalResult::No, ModalResult::Cancel, ModalResult::All}));
  EXPECT_EQ(ReadDayOf("2024 3.HbP", 15).Count, 0);
  EXPECT_EQ(ReadDayOf("2024 4.HbP", 15).Count, 1);
  EXPECT_EQ(ReadDayOf("2024 4.HbP", 15).MajorName[0].Text(), Sjis(QStringLiteral("住居")));
  EXPECT_EQ(ReadDayOf("2025 4.HbP", 15).Count, 0);

  // A yearly debit of April goes only to the April files.
  dialogs.Clear();
  // One All answers for the remaining files too: the only question names April 2024, yet April
  // 2025 is filled as well.
  dialogs.AnswerButton(ModalResult::All);
  window.SpinEdit2->SetValue(4);
  window.SpinEdit3->SetValue(1);
  window.ComboBox4->SetText(QStringLiteral("税金"));
  window.Edit2->SetText("120000");
  window.Button5->Click();
  EXPECT_EQ(dialogs.Texts(platform::DialogKind::Confirmation),
            QStringList{QStringLiteral("2024年 4月の家計簿情報に反映してよろしいですか？")});
  EXPECT_EQ(ReadDayOf("2024 4.HbP", 1).Count, 1);
  EXPECT_EQ(ReadDayOf("2025 4.HbP", 1).Count, 1);
  EXPECT_EQ(ReadDayOf("2024 3.HbP", 1).Count, 0);
  // The monthly share of the yearly amount: 120000 / 12 = 10000.
  EXPECT_EQ(window.StringGrid2->Cells(6, 1).trimmed(), QStringLiteral("¥10,000"));
  EXPECT_EQ(window.StringGrid2->Cells(0, 1), QStringLiteral("4"));
}

TEST_F(AutoDebitTest, CascadesOfTheTwoHalvesAreIndependent) {
  SetExpenseTree({"食費", "住居"});
  ledger::WriteDataRecord(ledger::files::ExpenseMiddles, NameList({"外食", "自炊"}), 0);
  ledger::WriteDataRecord(ledger::files::ExpenseMiddles, NameList({"家賃", "修繕"}), 1);
  ledger::MinorCategoryBlock first, second;
  // Minor counts from one: this is the first minor under the second middle. The last argument of
  // WriteDataRecord picks the record, one for each major, counted from zero.
  first.Minor(2, 1).Set(Sjis(QStringLiteral("米")));
  second.Minor(2, 1).Set(Sjis(QStringLiteral("屋根")));
  ledger::WriteDataRecord(ledger::files::ExpenseMinors, first, 0);
  ledger::WriteDataRecord(ledger::files::ExpenseMinors, second, 1);
  auto& window = Open();
  // The drop-down is as long as the number of majors, and the middles of the first major are
  // listed before anything is picked.
  EXPECT_EQ(window.ComboBox1->DropDownCount(), 2);
  EXPECT_EQ(window.ComboBox2->Items()[1], QStringLiteral("自炊"));

  // A middle chosen before any major: minors under that middle of major 1.
  window.ComboBox2->Pick(1);
  EXPECT_EQ(window.ComboBox3->Items()[0], QStringLiteral("米"));

  // Choosing a major in the yearly half leaves the monthly half's positions.
  window.ComboBox4->Pick(1);
  // ChosenMajor counts from one while Pick counts from zero, so Pick(1) gives 2. The monthly half
  // stays at 1, its value with nothing picked.
  EXPECT_EQ(window.Yearly.ChosenMajor, 2);
  EXPECT_EQ(window.ComboBox5->Items()[0], QStringLiteral("家賃"));
  window.ComboBox5->Pick(1);
  EXPECT_EQ(window.ComboBox6->Items()[0], QStringLiteral("屋根"));
  EXPECT_EQ(window.Monthly.ChosenMajor, 1);
  // Picked again after the yearly half has moved to major 2. If the halves shared a position, this
  // would list "屋根" instead.
  window.ComboBox2->Pick(1);
  EXPECT_EQ(window.ComboBox3->Items()[0], QStringLiteral("米"));
}

}  // namespace
}  // namespace settings_test
