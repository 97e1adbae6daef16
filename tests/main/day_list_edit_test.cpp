// Deleting and correcting the entry clicked in the day list.
#include <functional>

#include "ledger/cp932.h"
#include "ledger/data_files.h"
#include "ledger/text.h"
#include "main/card_chooser_window.h"
#include "tests/main/main_fixture.h"

namespace hbmain_test {
namespace {

using ledger::DayRecord;
using ledger::MonthKind;
using platform::DialogKind;
using platform::ModalResult;

// MoneyCell returns CP932 bytes, which are turned into UTF-8 before Qt can read them. Using the
// ledger's own formatter keeps the expected cells in step with its layout.
QString Money(std::int64_t amount) { return QString::fromStdString(ledger::cp932::ToUtf8(ledger::MoneyCell(amount))); }

class DayListEditTest : public MainTest {
 protected:
  void SetUp() override {
    MainTest::SetUp();
    // The order of the names matters: it gives the column in StringGrid1, so 食費 is column 0 and
    // 日用品 is column 1 in the totals checked below.
    WriteExpenseMajors({"食費", "日用品", "交通費", "住居費"});
    WriteIncomeMajors({"給与"});
  }

  void Delete(int col, int row) {
    // The button acts on the cell clicked last, so the click has to come first. Columns 0 to 3
    // belong to the expense side and 4 to 7 to the income side. Row 1 is the first entry, so row r
    // stands for slot r - 1 of the day record.
    Ui(*main).StringGrid2->ClickCell(col, row);
    Ui(*main).Button3->Click();
  }
  void Correct(int col, int row) {
    Ui(*main).StringGrid2->ClickCell(col, row);
    Ui(*main).Button5->Click();
  }
  std::string DayBytes(int year, int month, int day, MonthKind kind) {
    // The whole record is compared, unused slots included, so text left behind past Count would be
    // noticed.
    return RecordBytes(ReadDayOf(year, month, day, kind));
  }
};

TEST_F(DayListEditTest, DeleteMovesTheLaterEntriesUp) {
  const std::string visa = Cp("ＶＩＳＡ");
  WriteDayOf(2024, 6, 10, MonthKind::Expense,
             Entries({{"食費", "外食", "", "", 100},
                      {"日用品", "洗剤", "", "", 200},
                      {"食費", "", "", visa, 0},  // a card purchase marker
                      {"交通費", "", "", "", 400},
                      {"住居費", "", "", "", 500}}));
  DayRecord full;
  // The record is filled to its limit of 30 entries. Each amount equals its row number, so a wrong
  // shift shows at once, and only the last entry has a card name, which proves that this field is
  // emptied too.
  for (int i = 1; i <= 30; ++i)
    ledger::AppendDayEntry(full, Cp("日用品"), Cp("中"), Cp("小"), i == 30 ? visa : "", i);
  WriteDayOf(2024, 6, 11, MonthKind::Expense, full);
  WriteDayOf(2024, 6, 12, MonthKind::Expense, Entries({{"食費", "", "", "", 70}}));
  WriteDayOf(2024, 6, 13, MonthKind::Income, Entries({{"給与", "本給", "", "", 1000}, {"給与", "賞与", "", "", 2000}}));
  hbmain::MainWindow& w = CreateMain();

  // Entry 2 of 5: the marker moves onto it and keeps its refusal.
  dialogs.AnswerButton(ModalResult::Ok);
  // Any column of the expense side selects the entry. The 200 goes and the rest move up one slot,
  // leaving 100 + 0 + 400 + 500 = 1,000 for the day total below.
  Delete(2, 2);
  EXPECT_BYTES(RecordBytes(ReadDayOf(2024, 6, 10, MonthKind::Expense)),
            RecordBytes(Entries({{"食費", "外食", "", "", 100},
                                 {"食費", "", "", visa, 0},
                                 {"交通費", "", "", "", 400},
                                 {"住居費", "", "", "", 500}})));
  EXPECT_EQ(Ui(w).StringGrid2->Cells(3, 2), QStringLiteral("ＶＩＳＡ"));
  // The old last row must be blanked, or the entry that moved up to row 4 would be listed twice.
  EXPECT_EQ(Ui(w).StringGrid2->Cells(0, 5), "");
  EXPECT_EQ(Ui(w).Panel16->Caption(), QStringLiteral("¥1,000"));
  EXPECT_EQ(Ui(w).StringGrid1->Cells(0, 1), Money(170));  // with the 12th's 70
  // 465 is 1 + 2 + ... + 30 from the full record of the 11th. The deleted 200 was also 日用品, so a
  // stale total would read 665.
  EXPECT_EQ(Ui(w).StringGrid1->Cells(1, 1), Money(465));
  dialogs.Clear();
  Correct(3, 2);
  EXPECT_EQ(dialogs.Texts(), QStringList{hbmain::kCannotCorrectText});

  // Row 30 of a full record: only slot 30 is emptied.
  Ui(w).Calendar1->DoubleClickDay(11);
  dialogs.Clear();
  dialogs.AnswerButton(ModalResult::Ok);
  Delete(0, 30);
  // With nothing after slot 30 there is no entry to move up, so the first 29 must keep their
  // places and amounts.
  const DayRecord after = ReadDayOf(2024, 6, 11, MonthKind::Expense);
  EXPECT_EQ(after.Count, 29);
  for (int i = 0; i < 29; ++i) EXPECT_EQ(after.Amount[i], i + 1);
  for (const auto* texts : {&after.MajorName, &after.MiddleName, &after.MinorName, &after.CardName, &after.SpareText})
    EXPECT_TRUE((*texts)[29].Empty());
  EXPECT_EQ(after.Amount[29], 0);
  EXPECT_EQ(Ui(w).StringGrid2->Cells(0, 30), "");
  EXPECT_EQ(Ui(w).StringGrid2->Cells(3, 29), Money(29));

  // The only entry: an empty side and a day total of 0.
  Ui(w).Calendar1->DoubleClickDay(12);
  dialogs.AnswerButton(ModalResult::Ok);
  Delete(3, 1);
  // After its only entry is deleted, the record has to equal a fresh DayRecord byte for byte.
  EXPECT_BYTES(DayBytes(2024, 6, 12, MonthKind::Expense), RecordBytes(DayRecord{}));
  EXPECT_EQ(Ui(w).StringGrid2->Cells(0, 1), "");
  EXPECT_EQ(Ui(w).Panel16->Caption(), QStringLiteral("¥0"));

  // An income cell deletes on the income side; the expense file is left alone.
  Ui(w).Calendar1->DoubleClickDay(13);
  // The expense side is read before the delete, so that the income delete can be shown not to
  // touch it.
  const std::string expense13 = DayBytes(2024, 6, 13, MonthKind::Expense);
  dialogs.AnswerButton(ModalResult::Ok);
  Delete(6, 1);
  EXPECT_BYTES(DayBytes(2024, 6, 13, MonthKind::Income), RecordBytes(Entries({{"給与", "賞与", "", "", 2000}})));
  EXPECT_BYTES(DayBytes(2024, 6, 13, MonthKind::Expense), expense13);
  EXPECT_EQ(Ui(w).StringGrid2->Cells(5, 1), "賞与");
  EXPECT_EQ(Ui(w).Panel12->Caption(), QStringLiteral("¥2,000"));
  // No scripted answer may be left over, which would mean that a delete did not ask its question.
  EXPECT_EQ(dialogs.Unanswered(), 0);
}

TEST_F(DayListEditTest, QuestionsAndRefusalsWriteNothing) {
  WriteDayOf(2024, 6, 10, MonthKind::Expense, Entries({{"食費", "外食", "", "", 1200}}));
  WriteDayOf(2024, 6, 10, MonthKind::Income, Entries({{"給与", "", "", "", 300000}}));
  hbmain::MainWindow& w = CreateMain();
  // The 3 is a marker value: if a refused delete wrote to this field, the check further down would
  // see it change.
  Ui(w).SpinEdit1->SetText("3");
  const auto before = FolderSnapshot();

  // The delete question names the entry; Cancel (or no answer) writes nothing.
  dialogs.AnswerButton(ModalResult::Cancel);
  Delete(1, 1);
  ASSERT_EQ(dialogs.History().size(), 1u);
  const auto& question = dialogs.History()[0];
  EXPECT_EQ(question.kind, DialogKind::Warning);
  EXPECT_EQ(question.caption, QStringLiteral("警告"));
  EXPECT_EQ(question.text, QStringLiteral("食費：外食を削除します。よろしいですか？"));
  EXPECT_EQ(question.buttons, (std::vector<ModalResult>{ModalResult::Ok, ModalResult::Cancel}));
  // No answer is queued for this question, and the scripted dialogs treat that as a cancel. An
  // empty middle name leaves the separator standing in the text.
  Delete(7, 1);  // without a middle name
  EXPECT_EQ(dialogs.Texts().last(), QStringLiteral("給与：を削除します。よろしいですか？"));
  EXPECT_EQ(Ui(w).SpinEdit1->Text(), "3");  // a refused delete sets nothing

  // The correction prompts: the separator differs by side.
  dialogs.Clear();
  dialogs.AnswerCancelInput();
  Correct(2, 1);
  Correct(4, 1);  // no answer: cancelled
  ASSERT_EQ(dialogs.History().size(), 2u);
  EXPECT_EQ(dialogs.History()[0].kind, DialogKind::InputQuery);
  EXPECT_EQ(dialogs.History()[0].caption, QStringLiteral("金額の修正"));
  EXPECT_EQ(dialogs.History()[0].text, QStringLiteral("食費　：　外食を修正してください。"));
  // The prompt starts with the amount as plain digits, without the currency sign or thousands
  // separator, so that it can be accepted as it stands.
  EXPECT_EQ(dialogs.History()[0].initial, "1200");
  EXPECT_EQ(dialogs.History()[1].text, QStringLiteral("給与:を修正してください。"));
  EXPECT_EQ(dialogs.History()[1].initial, "300000");

  // Two wrong inputs: the message after each, no third prompt.
  dialogs.Clear();
  // Neither a decimal point nor an empty input is an amount. Each prompt is followed by its
  // message, so the history holds prompt, message, prompt, message.
  dialogs.AnswerInput("1.5");
  dialogs.AnswerInput("");
  Correct(0, 1);
  EXPECT_EQ(dialogs.Texts(), (QStringList{"食費　：　外食を修正してください。", hbmain::kDigitsOnlyText,
                                          "食費　：　外食を修正してください。", hbmain::kDigitsOnlyText}));
  // Index 2 is the second prompt. It starts again from the stored amount, not from the rejected
  // 1.5.
  EXPECT_EQ(dialogs.History()[2].initial, "1200");
  // A wrong input, then Cancel.
  dialogs.Clear();
  // Full-width digits are refused as well, although they look like a number to the user.
  dialogs.AnswerInput("１２");
  dialogs.AnswerCancelInput();
  Correct(0, 1);
  EXPECT_EQ(dialogs.Texts(DialogKind::Message), QStringList{hbmain::kDigitsOnlyText});

  // A click on an empty cell of either side.
  dialogs.Clear();
  // Both sides have one entry, so row 2 is empty. The press is refused before any question, which
  // is why each gives just one text.
  Delete(0, 2);
  Correct(5, 2);
  EXPECT_EQ(dialogs.Texts(), (QStringList{hbmain::kClickEntryText, hbmain::kClickEntryText}));
  EXPECT_TRUE(SameFiles(FolderSnapshot(), before));
  // The eight are three presses of Delete and five of Correct, counting the cancelled and refused
  // ones.
  EXPECT_EQ(beeps, 8);  // every press beeps first
}

TEST_F(DayListEditTest, CorrectionRewritesTheAmountAndBothMonthsTotals) {
  // With closing day 25, the accounting month that holds 10 June begins on 26 May. The entry of 20
  // May therefore counts in the month before, which is row 2 of StringGrid1.
  WriteClosingDay(25);
  WriteDayOf(2024, 6, 10, MonthKind::Expense,
             Entries({{"食費", "外食", "", "", 1200}, {"日用品", "", "", Cp("ＪＣＢ"), 800}}));
  WriteDayOf(2024, 6, 10, MonthKind::Income, Entries({{"給与", "", "", "", 300000}}));
  AddEntry(2024, 5, 20, MonthKind::Expense, "食費", 10);  // the previous accounting month
  hbmain::MainWindow& w = CreateMain();
  EXPECT_EQ(Ui(w).StringGrid1->Cells(0, 2), Money(10));
  // The grid still shows 10 while the file now adds up to 15. Only a fresh computation of row 2
  // can bring the 15 on screen.
  AddEntry(2024, 5, 21, MonthKind::Expense, "食費", 5);  // written behind the window's back

  // Bad, then good: a card debit (amount not 0) can be corrected.
  dialogs.AnswerInput("abc");
  // A leading minus sign is accepted, so the retry after "abc" succeeds with a negative amount.
  dialogs.AnswerInput("-20");
  Correct(3, 2);
  EXPECT_EQ(dialogs.Texts(DialogKind::Message), QStringList{hbmain::kDigitsOnlyText});
  // Only the amount changes. The names and the card name of the entry stay as they were.
  EXPECT_BYTES(DayBytes(2024, 6, 10, MonthKind::Expense),
            RecordBytes(Entries({{"食費", "外食", "", "", 1200}, {"日用品", "", "", Cp("ＪＣＢ"), -20}})));
  EXPECT_EQ(Ui(w).StringGrid2->Cells(3, 2), Money(-20));
  EXPECT_EQ(Ui(w).StringGrid1->Cells(1, 1), Money(-20));
  EXPECT_EQ(Ui(w).StringGrid1->Cells(0, 2), Money(15));  // row 2 recomputed too
  // The expense total is 1,200 - 20 = 1,180, and it is the same for the day and the month because
  // the other entries belong to the previous month.
  EXPECT_EQ(Ui(w).Panel16->Caption(), QStringLiteral("¥1,180"));
  EXPECT_EQ(Ui(w).Panel10->Caption(), QStringLiteral("¥1,180"));

  // The income side; the expense side of the list stays as it was.
  dialogs.Clear();
  dialogs.AnswerInput("310000");
  Correct(7, 1);
  EXPECT_EQ(ReadDayOf(2024, 6, 10, MonthKind::Income).Amount[0], 310000);
  EXPECT_EQ(Ui(w).StringGrid2->Cells(7, 1), Money(310000));
  EXPECT_EQ(Ui(w).StringGrid2->Cells(3, 1), Money(1200));
  // This is the balance, 310,000 - 1,180 = 308,820, so an income correction has to refresh more
  // than its own side.
  EXPECT_EQ(Ui(w).Panel14->Caption(), QStringLiteral("¥308,820"));

  // The same amount again writes the record unchanged; 0 with a card name
  // makes a marker, which can no longer be corrected.
  const std::string before = FileBytes("2024 6.HbP");
  dialogs.AnswerInput("1200");
  Correct(0, 1);
  EXPECT_BYTES(FileBytes("2024 6.HbP"), before);
  // Row 2 still carries the card name ＪＣＢ. With an amount of 0 the list shows that name in the
  // amount column, and the entry counts as a marker from then on.
  dialogs.AnswerInput("0");
  Correct(0, 2);
  EXPECT_EQ(Ui(w).StringGrid2->Cells(3, 2), QStringLiteral("ＪＣＢ"));
  dialogs.Clear();
  Correct(0, 2);
  EXPECT_EQ(dialogs.Texts(), QStringList{hbmain::kCannotCorrectText});
  EXPECT_EQ(dialogs.Unanswered(), 0);
}

TEST_F(DayListEditTest, EntryNoLongerInTheFileIsRefused) {
  WriteDayOf(2024, 6, 10, MonthKind::Expense,
             Entries({{"食費", "", "", "", 1}, {"日用品", "", "", "", 2}, {"交通費", "", "", "", 3}}));
  hbmain::MainWindow& w = CreateMain();
  // Another program shortens the day, then renames its entry 2.
  WriteDayOf(2024, 6, 10, MonthKind::Expense, Entries({{"食費", "", "", "", 1}, {"住居費", "", "", "", 2}}));
  // The snapshot is taken after the outside change, since this is the state that the refused
  // delete must leave behind.
  const auto before = FolderSnapshot();

  dialogs.AnswerButton(ModalResult::Ok);
  Delete(0, 3);  // row 3 > Count
  // Only the last text is checked, so a delete may put its question before it finds the entry
  // gone. A correction must show the refusal alone, as checked below.
  EXPECT_EQ(dialogs.Texts().last(), hbmain::kEntryChangedText);
  EXPECT_TRUE(SameFiles(FolderSnapshot(), before));
  EXPECT_EQ(Ui(w).StringGrid2->Cells(0, 3), "");  // the list shows the file now
  EXPECT_EQ(Ui(w).StringGrid2->Cells(0, 2), "住居費");

  // The list is now right; make it stale again for the correction.
  WriteDayOf(2024, 6, 10, MonthKind::Expense, Entries({{"食費", "", "", "", 1}}));
  dialogs.Clear();
  Correct(0, 2);  // row 2 > Count: no prompt
  EXPECT_EQ(dialogs.Texts(), QStringList{hbmain::kEntryChangedText});
  EXPECT_EQ(Ui(w).StringGrid2->Cells(0, 1), "食費");
  WriteDayOf(2024, 6, 10, MonthKind::Expense, Entries({{"日用品", "", "", "", 1}}));  // other names at row 1
  dialogs.Clear();
  const auto renamed = FolderSnapshot();
  Correct(0, 1);
  // The row still exists in the file but under another name, so the comparison cannot stop at the
  // row number.
  EXPECT_EQ(dialogs.Texts(), QStringList{hbmain::kEntryChangedText});
  EXPECT_TRUE(SameFiles(FolderSnapshot(), renamed));
  EXPECT_EQ(Ui(w).StringGrid2->Cells(0, 1), "日用品");
}

TEST_F(DayListEditTest, AnEntryOfTheSameNamesButAnotherAmountIsNotTakenForTheClickedRow) {
  const std::string visa = Cp("ＶＩＳＡ"), jcb = Cp("ＪＣＢ");
  // In each case the first of two entries with equal names is removed, so the second moves into
  // row 1. The clicked row then matches by name but not by amount or card. In the first case the
  // list shows 食費 100 while the file has 食費 200 in that place.
  struct Case {
    const char* what;
    int col;
    MonthKind kind;
    DayRecord listed, now;  // what the list shows; what another writer left
  };
  const Case cases[] = {
      {"expense amount", 0, MonthKind::Expense,
       Entries({{"食費", "", "", "", 100}, {"食費", "", "", "", 200}}), Entries({{"食費", "", "", "", 200}})},
      {"income amount", 4, MonthKind::Income,
       Entries({{"給与", "", "", "", 100}, {"給与", "", "", "", 200}}), Entries({{"給与", "", "", "", 200}})},
      {"marker's card", 0, MonthKind::Expense,
       Entries({{"食費", "", "", visa, 0}, {"食費", "", "", jcb, 0}}), Entries({{"食費", "", "", jcb, 0}})},
      {"marker for an amount", 0, MonthKind::Expense,
       Entries({{"食費", "", "", visa, 0}, {"食費", "", "", visa, 300}}), Entries({{"食費", "", "", visa, 300}})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteDayOf(2024, 6, 10, c.kind, c.listed);
    // The window is created once, after the first case is on disk. Later cases load their entries
    // through the double click on the day.
    if (!main) CreateMain();
    Ui(*main).Calendar1->DoubleClickDay(10);
    // This write must come after the list was loaded, because the case depends on the list being
    // out of date.
    WriteDayOf(2024, 6, 10, c.kind, c.now);  // entry 1 was removed meanwhile
    const std::string now = DayBytes(2024, 6, 10, c.kind);

    dialogs.Clear();
    dialogs.AnswerButton(ModalResult::Ok);
    Delete(c.col, 1);
    EXPECT_EQ(dialogs.Texts().last(), hbmain::kEntryChangedText);
    EXPECT_BYTES(DayBytes(2024, 6, 10, c.kind), now);

    // The refused delete may have redrawn the list from the file. The old entries are therefore
    // written and loaded again, to make the list stale once more for the correction.
    WriteDayOf(2024, 6, 10, c.kind, c.listed);
    Ui(*main).Calendar1->DoubleClickDay(10);
    WriteDayOf(2024, 6, 10, c.kind, c.now);
    dialogs.Clear();
    // The answer is there in case a prompt opens by mistake: the 1 would then reach the file and
    // the byte comparison would fail.
    dialogs.AnswerInput("1");
    Correct(c.col, 1);
    EXPECT_EQ(dialogs.Texts(), QStringList{hbmain::kEntryChangedText});  // asked nothing
    EXPECT_BYTES(DayBytes(2024, 6, 10, c.kind), now);
    // The cases differ in side, so the day is emptied to keep one case's entries out of the next.
    WriteDayOf(2024, 6, 10, c.kind, DayRecord{});
  }
}

TEST_F(DayListEditTest, ADayWhoseCountCannotBeTrustedIsNeverWritten) {
  // A count above 30 is listed as 30 entries (a negative one as none).
  for (std::int32_t count : {31, 99}) {
    SCOPED_TRACE(count);
    DayRecord damaged = Entries({{"食費", "", "", "", 900}, {"日用品", "", "", "", 200}});
    // Count is overwritten after the entries are built, so the two entries are readable and only
    // the count is wrong.
    damaged.Count = count;
    WriteDayOf(2024, 6, 10, MonthKind::Expense, damaged);
    // The same damaged record goes to both sides, because the loop below clicks column 0 for
    // expenses and column 4 for income.
    WriteDayOf(2024, 6, 10, MonthKind::Income, damaged);
    if (!main) CreateMain();
    Ui(*main).Calendar1->DoubleClickDay(10);
    const auto before = FolderSnapshot();

    for (int col : {0, 4}) {
      dialogs.Clear();
      dialogs.AnswerButton(ModalResult::Ok);
      Delete(col, 1);
      // Ok and 555 would let both actions go through if the count were not checked, and the
      // snapshot comparison would then fail.
      dialogs.AnswerInput("555");
      Correct(col, 1);
      const QStringList errors = dialogs.Texts(DialogKind::ErrorBox);
      // One error box comes from the delete and one from the correction. The size is asserted so
      // that a missing refusal ends the test here.
      ASSERT_EQ(errors.size(), 2) << col;
      for (const QString& e : errors) EXPECT_TRUE(e.contains(QStringLiteral("壊れている"))) << e.toStdString();
      EXPECT_TRUE(dialogs.Texts(DialogKind::InputQuery).isEmpty());
    }
    EXPECT_TRUE(SameFiles(FolderSnapshot(), before));
  }
}

// Scripted dialogs that let a test act while the amount prompt stands open.
class DialogsWithPromptHook : public platform::ScriptedDialogs {
 public:
  // Runs when the prompt opens and before its answer is returned, so whatever it writes lands
  // between the first look at the entry and the saving of the new amount.
  std::function<void()> whilePrompting;
  std::optional<QString> InputQuery(const QString& caption, const QString& prompt, const QString& initial,
                                    bool masked) override {
    // The hook may be left unset. Calling an empty std::function would throw.
    if (whilePrompting) whilePrompting();
    return ScriptedDialogs::InputQuery(caption, prompt, initial, masked);
  }
};

TEST_F(DayListEditTest, CorrectionKeepsWhatWasAddedWhileThePromptStoodOpen) {
  WriteDayOf(2024, 6, 10, MonthKind::Expense, Entries({{"食費", "", "", "", 100}}));
  CreateMain();
  DialogsWithPromptHook hooked;
  // The program now uses a local object for its dialogs, so the fixture's own must be put back
  // before this one goes out of scope at the end of the test.
  platform::SetDialogs(&hooked);
  hooked.whilePrompting = [this] { AddEntry(2024, 6, 10, MonthKind::Expense, "住居費", 80000); };
  hooked.AnswerInput("150");
  Correct(0, 1);
  // Both changes must survive: the 150 from the prompt and the 80,000 added meanwhile. Saving the
  // copy of the day read before the prompt would drop the second entry, so the day has to be read
  // again afterwards.
  EXPECT_BYTES(DayBytes(2024, 6, 10, MonthKind::Expense),
            RecordBytes(Entries({{"食費", "", "", "", 150}, {"住居費", "", "", "", 80000}})));
  EXPECT_EQ(Ui(*main).StringGrid2->Cells(0, 2), "住居費");

  // An entry replaced meanwhile is not changed.
  hooked.whilePrompting = [this] { WriteDayOf(2024, 6, 10, MonthKind::Expense, Entries({{"交通費", "", "", "", 7}})); };
  // The entry passes the check before the prompt and is replaced while it is open, so it has to be
  // compared a second time before the 999 is written.
  hooked.AnswerInput("999");
  Correct(0, 1);
  EXPECT_BYTES(DayBytes(2024, 6, 10, MonthKind::Expense), RecordBytes(Entries({{"交通費", "", "", "", 7}})));
  // The history was not cleared between the two corrections, so this also shows that the first one
  // gave no message.
  EXPECT_EQ(hooked.Texts(DialogKind::Message), QStringList{hbmain::kEntryChangedText});
  platform::SetDialogs(&dialogs);
}

TEST_F(DayListEditTest, StaleListIsRedrawnForTheCalendarDateFirst) {
  WriteDayOf(2024, 6, 10, MonthKind::Expense, Entries({{"食費", "", "", "", 100}, {"日用品", "", "", "", 200}}));
  WriteDayOf(2024, 6, 12, MonthKind::Expense,
             Entries({{"交通費", "", "", "", 10}, {"住居費", "", "", "", 20}, {"食費", "", "", "", 30}}));
  hbmain::MainWindow& w = CreateMain();
  Ui(w).Calendar1->ClickDay(12);  // the list still shows the 10th
  const auto before = FolderSnapshot();

  // Both days have a second entry, so without a check of the date the press would hit a real entry
  // of one day while the list shows the other. The first round goes from the 10th to the 12th, the
  // second back again.
  for (bool correct : {false, true}) {
    SCOPED_TRACE(correct ? "correct" : "delete");
    dialogs.Clear();
    // Answers for both kinds of dialog are ready, yet neither may be asked for: the press only
    // redraws the list and says so.
    dialogs.AnswerButton(ModalResult::Ok);
    dialogs.AnswerInput("1");
    correct ? Correct(0, 2) : Delete(0, 2);
    EXPECT_EQ(dialogs.Texts(), QStringList{hbmain::kListRefreshedText});
    EXPECT_TRUE(SameFiles(FolderSnapshot(), before));
    EXPECT_EQ(Ui(w).StringGrid2->Cells(0, 2), correct ? "日用品" : "住居費");
    EXPECT_EQ(Ui(w).StringGrid2->Cells(0, 3), correct ? "" : "食費");
    // The totals follow the redrawn day: 10 + 20 + 30 = 60 for the 12th and 100 + 200 = 300 for
    // the 10th.
    EXPECT_EQ(Ui(w).Panel16->Caption(), correct ? QStringLiteral("¥300") : QStringLiteral("¥60"));
    Ui(w).Calendar1->ClickDay(10);  // stale the other way for the next round
  }

  // Clicked again on the redrawn list, the named entry of that day goes.
  Ui(w).Calendar1->ClickDay(12);
  dialogs.Clear();
  Delete(0, 1);  // redraws for the 12th
  // Drops the notice about the redrawn list, so that the check below sees the question alone.
  dialogs.Clear();
  dialogs.AnswerButton(ModalResult::Ok);
  Delete(0, 2);
  EXPECT_EQ(dialogs.Texts(), QStringList{QStringLiteral("住居費：を削除します。よろしいですか？")});
  EXPECT_BYTES(DayBytes(2024, 6, 12, MonthKind::Expense),
            RecordBytes(Entries({{"交通費", "", "", "", 10}, {"食費", "", "", "", 30}})));
  // The month file holds one record per day, with day d at (d - 1) * kSize. The 10th thus starts
  // at 9 * kSize, and its bytes must be the same as before the delete on the 12th.
  EXPECT_BYTES(FileBytes("2024 6.HbP").substr(9 * DayRecord::kSize, DayRecord::kSize),
            before.at("2024 6.HbP").substr(9 * DayRecord::kSize, DayRecord::kSize));
  // Neither the single clicks on the calendar nor the delete move the working date, which is still
  // the 10th.
  EXPECT_EQ(w.WorkingDate(), (ledger::Date{2024, 6, 10}));
}

TEST_F(DayListEditTest, CardPurchaseEntriesChangeOneAtATime) {
  ledger::CardTable cards;
  cards.CardName[0].Set(Cp("ＶＩＳＡ"));
  // With closing day 31 and debit day 15, a purchase on 10 June is debited on 15 July, which is
  // why the July files are read below.
  cards.CardClosingDay[0] = 31;
  cards.CardDebitDay[0] = 15;
  ledger::WriteDataRecord(ledger::files::Cards, cards);
  hbmain::MainWindow& w = CreateMain();
  // The choice of card is prepared first, because the click on BitBtn5 opens the chooser and waits
  // for it. Item 0 is the ＶＩＳＡ entered above.
  WhenModal([](platform::Form& form) { dynamic_cast<hbmain::CardChooserWindow&>(form).RadioGroup1->ClickItem(0); });
  TypeExpense("食費", "3000");
  Ui(w).BitBtn5->Click();
  // The purchase has left three traces: a marker on 10 June, a debit on 15 July and an entry in
  // the card month file. The last two are kept here for comparison.
  const std::string cardFile = FileBytes("2024 7.CrP");
  const std::string debit = DayBytes(2024, 7, 15, MonthKind::Expense);

  // Deleting the marker leaves the debit and the card month entry.
  dialogs.AnswerButton(ModalResult::Ok);
  Delete(3, 1);
  // The marker was the only entry of the day, so the count falls to 0.
  EXPECT_EQ(ReadDayOf(2024, 6, 10, MonthKind::Expense).Count, 0);
  EXPECT_BYTES(DayBytes(2024, 7, 15, MonthKind::Expense), debit);

  // Correcting the debit changes the expense file only.
  Ui(w).SpinEdit1->SetText("7");
  Ui(w).Calendar1->DoubleClickDay(15);
  dialogs.AnswerInput("2500");
  Correct(3, 1);
  // The debit and the card month file are independent once written: the amount here drops from
  // 3,000 to 2,500 while the card file keeps its bytes.
  EXPECT_EQ(ReadDayOf(2024, 7, 15, MonthKind::Expense).Amount[0], 2500);
  EXPECT_BYTES(FileBytes("2024 7.CrP"), cardFile);
}

}  // namespace
}  // namespace hbmain_test
