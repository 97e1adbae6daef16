// The category editors: selection file, saving, cutting and navigation.
#include <QApplication>
#include <QInputMethodEvent>
#include <QTest>

#include "platform/application.h"
#include "platform/text.h"
#include "settings/category_selection.h"
#include "settings/category_windows.h"
#include "settings/menu_window.h"
#include "settings/program.h"
#include "tests/settings/settings_test.h"

namespace settings_test {
namespace {

using hbsetup::CategorySelection;
using hbsetup::Forms;
using ledger::Tree;

// Forms().Form2, Form3 and Form4 edit the expense majors, middles and minors; Form5 and Form6 edit
// the income majors and middles. Positions and grid rows count from 1 while records and Name
// entries count from 0, so major 5 has its middles in record 4, and row 3 is Name[2]. Row 0 of a
// middle or minor grid shows the name of the parent category.
class CategoryEditorTest : public SettingsTest {
 protected:
  // Both positions are written as given, without a range check here, which lets a test store
  // values such as 99 or -3.
  void WriteSelection(Tree tree, std::int32_t major, std::int32_t middle) {
    CategorySelection s;
    s.MajorIndex = major;
    s.MiddleIndex = middle;
    hbsetup::WriteSelection(tree, s, true);
  }
  CategorySelection Selection(Tree tree) { return hbsetup::ReadSelection(tree, false); }
  hbsetup::SettingsMenuWindow& Menu() { return *Forms().Form1; }
  hbsetup::EditorShownFlags& Flags() { return Menu().Flags; }
  // Ordered major, middle, minor, so one comparison tells which editors count as open: {0, 1, 0}
  // means just the middle one.
  std::vector<int> ExpenseFlags() {
    return {Flags().ExpenseMajorShown, Flags().ExpenseMiddleShown, Flags().ExpenseMinorShown};
  }
  std::vector<int> IncomeFlags() {
    return {Flags().IncomeMajorShown, Flags().IncomeMiddleShown, Flags().IncomeMinorShown};
  }
  // The input method's own sequence: a composition shows in an empty row,
  // the current cell moves to row 1 by a click (or an arrow key), and only
  // then does the input method commit; two Returns follow.
  void TypeSuidouAndMoveToRowOne(int typedRow, bool byArrow) {
    // Rows 1 to 3 hold names and the rest are empty, so a text that lands in the wrong row either
    // overwrites a known name or shows up where none was.
    ledger::WriteDataRecord(ledger::files::ExpenseMajors, NameList({"交通費", "食費", "住居"}));
    StartUp();
    Menu().Button1->Click();
    auto& editor = *Forms().Form2;
    ASSERT_TRUE(editor.isVisible());
    editor.activateWindow();
    platform::StringGrid& grid = *editor.StringGrid1;
    grid.setFocus();
    grid.ClickCell(0, typedRow);
    ProcessEvents();
    ASSERT_TRUE(InputMethodOnIn(&grid));
    // Each event replaces the composition before it and commits nothing. The focus object is
    // looked up for each event, because the focus can pass from the grid to an editor inside the
    // cell during the sequence.
    for (const QString& preedit : {QStringLiteral("す"), QStringLiteral("すい"), QStringLiteral("すいどう")}) {
      QInputMethodEvent composing(preedit, {});
      QCoreApplication::sendEvent(QApplication::focusObject(), &composing);
    }
    // One Up key moves a single row, so the arrow form reaches row 1 only when typedRow is 2. The
    // click can start from any row.
    if (byArrow)
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
    else
      QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, grid.CellRect(0, 1).center());
    // The move has to be complete before the commit is sent, or the late commit would not be
    // tested.
    EXPECT_EQ(grid.Row(), 1);
    QInputMethodEvent commit;
    commit.setCommitString(QStringLiteral("すいどう"));
    QCoreApplication::sendEvent(QApplication::focusObject(), &commit);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    // The callers read the file straight after this, so the names must have been saved by these
    // Returns: one to end an edit still open, one on the grid itself to save.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  }
};

TEST_F(CategoryEditorTest, MajorClickWritesOnlyTheMajorPositionAndTheMiddleEditorFollows) {
  std::vector<QString> majors{"食費", "住居", "光熱", "通信", "教養"};
  ledger::WriteDataRecord(ledger::files::ExpenseMajors, NameList(majors));
  ledger::OpenOrCreateDataFile(ledger::files::ExpenseMiddles).Close();
  // Record 4 holds the middles of major 5, the row clicked below.
  ledger::WriteDataRecord(ledger::files::ExpenseMiddles, NameList({"本", "映画"}), 4);
  // The start differs from both later clicks, so a position that changes, or one that wrongly
  // stays, shows in the bytes.
  WriteSelection(Tree::Expense, 1, 7);
  StartUp();
  Menu().Button1->Click();
  Forms().Form2->StringGrid1->ClickCell(0, 5);
  // Two 32-bit little-endian numbers, major then middle. The click on row 5 turns 1 into 5 and
  // leaves the 7 alone.
  EXPECT_EQ(ReadFile("PItmAd.Dat"), (Bytes{5, 0, 0, 0, 7, 0, 0, 0}));

  Forms().Form2->BitBtn2->Click();
  auto& middle = *Forms().Form3;
  EXPECT_TRUE(middle.isVisible());
  EXPECT_EQ(middle.StringGrid1->Cells(0, 0), QStringLiteral("教養"));
  EXPECT_EQ(middle.StringGrid1->Cells(0, 1), QStringLiteral("本"));
  EXPECT_EQ(middle.StringGrid1->Cells(0, 2), QStringLiteral("映画"));
  EXPECT_EQ(middle.StringGrid1->Cells(0, 3), QString());

  // A middle click writes only the middle position.
  middle.StringGrid1->ClickCell(0, 2);
  EXPECT_EQ(ReadFile("PItmAd.Dat"), (Bytes{5, 0, 0, 0, 2, 0, 0, 0}));
}

TEST_F(CategoryEditorTest, NamesTypedWithEnterFillOneRowEachAndEnterAfterwardsSaves) {
  ledger::WriteDataRecord(ledger::files::ExpenseMajors, NameList({"食費", "住居"}));
  StartUp();
  Menu().Button1->Click();
  auto& editor = *Forms().Form2;
  ASSERT_TRUE(editor.isVisible());
  editor.activateWindow();
  editor.StringGrid1->setFocus();
  // Row 3 is the first empty row below the two stored names.
  editor.StringGrid1->ClickCell(0, 3);
  ProcessEvents();
  for (const char* name : {"Alpha", "Beta", "Gamma"}) {
    // The first key opens an editor in the cell and the focus moves into it, so the focus widget
    // is asked for again before each key.
    for (const char* c = name; *c; ++c) QTest::keyClick(QApplication::focusWidget(), *c);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  }
  // Nothing saved yet: the Enters only ended the edits.
  EXPECT_EQ(ledger::ReadDataRecord<ledger::CategoryNameList>(ledger::files::ExpenseMajors).Name[2].Text(), "");
  // Each Return ended an edit and moved one row down: 3 to 4, 4 to 5, 5 to 6.
  EXPECT_EQ(editor.StringGrid1->Row(), 6);
  // With the focus back on the grid no cell editor is open, and that is the state in which Return
  // means OK.
  ASSERT_EQ(QApplication::focusWidget(), editor.StringGrid1);
  QTest::keyClick(editor.StringGrid1, Qt::Key_Return);  // no editor open: OK
  const auto saved = ledger::ReadDataRecord<ledger::CategoryNameList>(ledger::files::ExpenseMajors);
  const std::vector<std::string> expected{Sjis("食費"), Sjis("住居"), "Alpha", "Beta", "Gamma", ""};
  for (int k = 0; k < 6; ++k) EXPECT_EQ(saved.Name[k].Text(), expected[k]) << k;
  EXPECT_TRUE(ErrorBoxes().isEmpty());
  // Escape leaves the editor as "閉じる" does.
  QTest::keyClick(editor.StringGrid1, Qt::Key_Escape);
  EXPECT_FALSE(editor.isVisible());
  EXPECT_EQ(ExpenseFlags(), (std::vector<int>{0, 0, 0}));
}

TEST_F(CategoryEditorTest, MinorSaveChangesOnlyTheChosenMiddlesColumn) {
  SetExpenseTree({"a", "b", "c"});
  ledger::MinorCategoryBlock block;
  // All 256 names differ and carry their own position, so a wrong column or a swapped index is
  // visible at once.
  for (int middle = 1; middle <= 16; ++middle)
    for (int minor = 1; minor <= 16; ++minor) block.Minor(middle, minor).Set("m" + std::to_string(middle) + "-" + std::to_string(minor));
  ledger::WriteDataRecord(ledger::files::ExpenseMinors, block, 2);
  ledger::WriteDataRecord(ledger::files::ExpenseMiddles, NameList({"x1", "x2", "x3", "x4", "x5", "x6", "x7"}), 2);
  // Major 3 is record 2, where the block above was written. The way down below clicks no row, so
  // this stored selection decides what the lower editors load.
  WriteSelection(Tree::Expense, 3, 7);
  const Bytes before = ReadFile("SITMP.Dat");

  StartUp();
  Menu().Button1->Click();
  Forms().Form2->BitBtn2->Click();
  Forms().Form3->BitBtn2->Click();
  auto& minor = *Forms().Form4;
  EXPECT_EQ(minor.StringGrid1->Cells(0, 0), QStringLiteral("x7"));
  EXPECT_EQ(minor.StringGrid1->Cells(0, 4), QStringLiteral("m7-4"));
  for (int row = 1; row <= 16; ++row) minor.StringGrid1->SetCells(0, row, QStringLiteral("新%1").arg(row));
  minor.BitBtn2->Click();

  const Bytes after = ReadFile("SITMP.Dat");
  ASSERT_EQ(after.size(), before.size());
  std::vector<bool> changedField(after.size(), false);
  for (int n = 1; n <= 16; ++n) {
    // A name takes 13 bytes, one for the length and 12 for the text. Sixteen middles make a row of
    // 208 bytes, and sixteen such rows, one per minor, make a record of 3328. For middle 7 the
    // first minor lies at 6656 + 0 + 78 = 6734 and the last at 6656 + 3120 + 78 = 9854.
    const std::size_t at = 2 * 3328 + (n - 1) * 208 + (7 - 1) * 13;
    const std::string expected = Sjis(QStringLiteral("新%1").arg(n));
    // The length counts bytes of code page 932, not characters: 新1 gives 3 and 新16 gives 4.
    EXPECT_EQ(after[at], expected.size());
    EXPECT_EQ(std::string(after.begin() + static_cast<long>(at) + 1,
                          after.begin() + static_cast<long>(at + 1 + expected.size())),
              expected);
    // The whole field is marked, including the bytes after the name, so what the save leaves
    // behind a short name is not compared.
    for (std::size_t i = at; i < at + 13; ++i) changedField[i] = true;
  }
  for (std::size_t i = 0; i < after.size(); ++i)
    if (!changedField[i]) {
      // An assertion, so that a shifted record stops at its first wrong byte and does not report
      // thousands.
      ASSERT_EQ(after[i], before[i]) << "byte " << i;
    }
}

TEST_F(CategoryEditorTest, NamesAreCutToTwelveBytes) {
  struct Case {
    QString typed;
    std::string stored;
  };
  // The limit is in bytes. Seven kana are 14 bytes and lose the last one; thirteen half-width kana
  // are 13 bytes and lose one; A followed by six kana is 13 bytes, but a cut at 12 would split the
  // last kana, so 11 bytes remain.
  const std::vector<Case> cases{
      {QStringLiteral("ABCDEFGHIJKL"), "ABCDEFGHIJKL"},
      {QStringLiteral("ABCDEFGHIJKLM"), "ABCDEFGHIJKL"},
      {QStringLiteral("あいうえおかき"), Sjis(QStringLiteral("あいうえおか"))},
      {QStringLiteral("ｱｲｳｴｵｶｷｸｹｺｻｼｽ"), Sjis(QStringLiteral("ｱｲｳｴｵｶｷｸｹｺｻｼ"))},
      // A cut never halves a double-byte character.
      {QStringLiteral("Aあいうえおか"), Sjis(QStringLiteral("Aあいうえお"))},
      {QStringLiteral("携帯電話通信料"), Sjis(QStringLiteral("携帯電話通信"))},
      {QString(), ""},
  };
  StartUp();
  auto& major = *Forms().Form2;
  // Case i goes to row i + 1 and is read back from Name[i].
  for (std::size_t i = 0; i < cases.size(); ++i) major.StringGrid1->SetCells(0, static_cast<int>(i) + 1, cases[i].typed);
  major.BitBtn3->Click();
  const auto names = ledger::ReadDataRecord<ledger::CategoryNameList>(ledger::files::ExpenseMajors);
  for (std::size_t i = 0; i < cases.size(); ++i) {
    EXPECT_EQ(names.Name[i].Text(), cases[i].stored) << i;
    // The editor shows the name as stored, as every other window does.
    EXPECT_EQ(platform::ToCp932(major.StringGrid1->Cells(0, static_cast<int>(i) + 1)), cases[i].stored) << i;
  }
}

TEST_F(CategoryEditorTest, AnUntouchedNameCutInsideACharacterIsSavedBackByteForByte) {
  // One record of sixteen 13-byte names.
  Bytes bytes(208, 0);
  // Five kana make 10 bytes, A the 11th, and 0x82 the 12th. That last byte is the first half of a
  // double-byte character whose second half is gone, so the name cannot survive a trip through
  // Unicode.
  const std::string cut = Sjis(QStringLiteral("あいうえお")) + "A" + "\x82";
  bytes[0] = 12;
  std::copy(cut.begin(), cut.end(), bytes.begin() + 1);
  bytes[13] = 3;  // name 2: "xyz" followed by leftovers of a longer name
  bytes[14] = 'x', bytes[15] = 'y', bytes[16] = 'z', bytes[17] = 'Q', bytes[18] = 'R';
  WriteFile("BITMP.Dat", bytes);
  StartUp();
  Forms().Form2->BitBtn3->Click();
  EXPECT_TRUE(ErrorBoxes().isEmpty());
  // Equality covers the half character and the Q and R beyond the length of name 2. Saving must
  // therefore keep the stored bytes of a name that was not edited, and not rebuild them from the
  // grid text.
  EXPECT_EQ(ReadFile("BITMP.Dat"), bytes);
}

// A composition belongs to the cell where it was typed: the input method's
// late commit must not rename the category in row 1.
TEST_F(CategoryEditorTest, ACompositionStaysInItsCellWhenAClickMovesTheCurrentCell) {
  // The text is composed in row 6, which is empty, and belongs in Name[5]. Name[0] is the one a
  // misplaced commit would overwrite.
  TypeSuidouAndMoveToRowOne(6, false);
  const auto saved = ledger::ReadDataRecord<ledger::CategoryNameList>(ledger::files::ExpenseMajors);
  EXPECT_EQ(saved.Name[0].Text(), Sjis("交通費"));
  EXPECT_EQ(saved.Name[1].Text(), Sjis("食費"));
  EXPECT_EQ(saved.Name[5].Text(), Sjis("すいどう"));
  EXPECT_TRUE(ErrorBoxes().isEmpty()) << ErrorBoxes().join("\n").toStdString();
}

TEST_F(CategoryEditorTest, ACompositionStaysInItsCellWhenAnArrowKeyMovesTheCurrentCell) {
  // Row 2 already holds 食費, so here the composition replaces an existing name, and the neighbours
  // on both sides have to stay as they were.
  TypeSuidouAndMoveToRowOne(2, true);
  const auto saved = ledger::ReadDataRecord<ledger::CategoryNameList>(ledger::files::ExpenseMajors);
  EXPECT_EQ(saved.Name[0].Text(), Sjis("交通費"));
  EXPECT_EQ(saved.Name[1].Text(), Sjis("すいどう"));
  EXPECT_EQ(saved.Name[2].Text(), Sjis("住居"));
  EXPECT_TRUE(ErrorBoxes().isEmpty()) << ErrorBoxes().join("\n").toStdString();
}

// A first key outside the basic plane reaches the cell whole, and saving
// then names it as the character code page 932 cannot hold.
TEST_F(CategoryEditorTest, AFirstKeyOutsideTheBasicPlaneIsKeptAndNamedWhenRefused) {
  ledger::WriteDataRecord(ledger::files::ExpenseMajors, NameList({"交通費"}));
  StartUp();
  Menu().Button1->Click();
  auto& editor = *Forms().Form2;
  editor.activateWindow();
  editor.StringGrid1->setFocus();
  editor.StringGrid1->ClickCell(0, 2);
  ProcessEvents();
  const Bytes before = ReadFile("BITMP.Dat");
  // The first character is U+20BB7, a surrogate pair of two QChars in a single key text. Code that
  // took just one QChar from the key that opens the editor would leave half a character in the
  // cell.
  for (const QString& key : {QStringLiteral("𠮷"), QStringLiteral("野"), QStringLiteral("家")}) {
    // The key code is 0 and the character travels in the text alone. The first event goes to the
    // grid, the later ones to whichever widget has the focus by then.
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, key);
    QCoreApplication::sendEvent(QApplication::focusWidget(), &press);
  }
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  EXPECT_EQ(editor.StringGrid1->Cells(0, 2), QStringLiteral("𠮷野家"));
  editor.BitBtn3->Click();
  ASSERT_EQ(ErrorBoxes().size(), 1);
  // 野 and 家 exist in code page 932, so the message has to pick out the one character that does
  // not.
  EXPECT_TRUE(ErrorBoxes()[0].contains(QStringLiteral("「𠮷」(U+20BB7)"))) << ErrorBoxes()[0].toStdString();
  EXPECT_EQ(ReadFile("BITMP.Dat"), before);
}

TEST_F(CategoryEditorTest, TextThatCodePage932CannotHoldIsRefusedAndNothingIsWritten) {
  ledger::WriteDataRecord(ledger::files::ExpenseMajors, NameList({"食費"}));
  StartUp();
  const Bytes before = ReadFile("BITMP.Dat");
  // This name could be stored, yet it must not reach the file either: one bad name refuses the
  // whole save.
  Forms().Form2->StringGrid1->SetCells(0, 2, QStringLiteral("住居"));
  Forms().Form2->StringGrid1->SetCells(0, 3, QString::fromUtf8("\xF0\x9F\x98\x80"));  // an emoji
  Forms().Form2->BitBtn3->Click();
  ASSERT_EQ(ErrorBoxes().size(), 1);
  EXPECT_TRUE(ErrorBoxes()[0].contains(QStringLiteral("使えない文字")));
  EXPECT_EQ(ReadFile("BITMP.Dat"), before);
}

TEST_F(CategoryEditorTest, NavigationFlagsFollowTheTable) {
  StartUp();
  // Kept to tell a window that is shown again from one made anew. The middle pointer is compared
  // as an address and never followed, since its window is replaced below.
  auto* major = Forms().Form2.data();
  auto* firstMiddle = Forms().Form3.data();
  Menu().Button1->Click();
  EXPECT_EQ(ExpenseFlags(), (std::vector<int>{1, 0, 0}));

  major->BitBtn2->Click();  // down to the middle editor, made anew
  EXPECT_EQ(ExpenseFlags(), (std::vector<int>{0, 1, 0}));
  EXPECT_FALSE(major->isVisible());
  EXPECT_NE(Forms().Form3.data(), firstMiddle);
  EXPECT_TRUE(Forms().Form3->isVisible());

  Forms().Form3->BitBtn2->Click();  // down to the minor editor
  EXPECT_EQ(ExpenseFlags(), (std::vector<int>{0, 0, 1}));
  EXPECT_TRUE(Forms().Form4->isVisible());

  auto* middleBeforeBack = Forms().Form3.data();
  // Because the middle editor is replaced, Forms().Form3 has to be read again after each move; a
  // pointer kept from before refers to the earlier window.
  Forms().Form4->Button2->Click();  // back: the middle editor is made anew
  EXPECT_EQ(ExpenseFlags(), (std::vector<int>{0, 1, 0}));
  EXPECT_FALSE(Forms().Form4->isVisible());
  EXPECT_NE(Forms().Form3.data(), middleBeforeBack);
  EXPECT_TRUE(Forms().Form3->isVisible());

  Forms().Form3->Button2->Click();  // back: the expense major editor is only shown again
  EXPECT_EQ(ExpenseFlags(), (std::vector<int>{1, 0, 0}));
  EXPECT_EQ(Forms().Form2.data(), major);
  EXPECT_TRUE(major->isVisible());

  // Down while the lower editor counts as open does nothing at all.
  Flags().ExpenseMiddleShown = 1;
  auto* middleNow = Forms().Form3.data();
  major->BitBtn2->Click();
  EXPECT_EQ(Forms().Form3.data(), middleNow);
  EXPECT_TRUE(major->isVisible());
  EXPECT_EQ(ExpenseFlags(), (std::vector<int>{1, 1, 0}));

  // Back while the upper editor counts as open only leaves this one.
  Forms().Form3->Show();
  Forms().Form3->Button2->Click();
  EXPECT_EQ(ExpenseFlags(), (std::vector<int>{1, 0, 0}));
  EXPECT_FALSE(Forms().Form3->isVisible());

  // "閉じる" of a minor editor clears all three flags of its tree.
  Flags().ExpenseMajorShown = Flags().ExpenseMiddleShown = Flags().ExpenseMinorShown = 1;
  Forms().Form4->Show();
  Forms().Form4->Button1->Click();
  EXPECT_EQ(ExpenseFlags(), (std::vector<int>{0, 0, 0}));
  // "閉じる" of a middle editor leaves the minor flag.
  Flags().ExpenseMajorShown = Flags().ExpenseMiddleShown = Flags().ExpenseMinorShown = 1;
  Forms().Form3->Button1->Click();
  EXPECT_EQ(ExpenseFlags(), (std::vector<int>{0, 0, 1}));
}

TEST_F(CategoryEditorTest, IncomeMiddleBackMakesTheIncomeMajorEditorAnew) {
  ledger::OpenOrCreateDataFile(ledger::files::IncomeMajors).Close();
  StartUp();
  auto* major = Forms().Form5.data();
  Menu().Button2->Click();
  major->Button1->Click();  // "中項目設定"
  EXPECT_EQ(IncomeFlags(), (std::vector<int>{0, 1, 0}));
  Forms().Form6->Button3->Click();  // "戻   る"
  EXPECT_EQ(IncomeFlags(), (std::vector<int>{1, 0, 0}));
  // The income tree differs from the expense tree here: going back from the expense middles shows
  // the same major window again, while this one is replaced. The old pointer must not be used
  // after this.
  EXPECT_NE(Forms().Form5.data(), major);
  EXPECT_TRUE(Forms().Form5->isVisible());
  Forms().Form5->Button2->Click();  // "閉じる"
  EXPECT_EQ(IncomeFlags(), (std::vector<int>{0, 0, 0}));
}

TEST_F(CategoryEditorTest, TheCloseBoxLeavesAnEditorSoTheMenuOpensItAgain) {
  StartUp();
  Menu().Button1->Click();
  // The close box has to clear the shown flag as the button does. With the flag left at 1 the
  // editor would go on counting as open, and the menu press below is there to prove that it opens
  // again.
  Forms().Form2->close();
  EXPECT_FALSE(Forms().Form2->isVisible());
  EXPECT_EQ(Flags().ExpenseMajorShown, 0);
  Menu().Button1->Click();
  EXPECT_TRUE(Forms().Form2->isVisible());
}

TEST_F(CategoryEditorTest, MiddleEditorSavesToTheMajorItShowsNotALaterSelection) {
  SetExpenseTree({"食費", "住居", "光熱", "通信"});
  // Record 1 belongs to major 2 and record 3 to major 4, the two majors clicked in turn below.
  ledger::WriteDataRecord(ledger::files::ExpenseMiddles, NameList({"家賃"}), 1);
  ledger::WriteDataRecord(ledger::files::ExpenseMiddles, NameList({"電話"}), 3);
  StartUp();
  Menu().Button1->Click();
  Forms().Form2->StringGrid1->ClickCell(0, 2);
  Forms().Form2->BitBtn2->Click();
  auto& middle = *Forms().Form3;
  EXPECT_EQ(middle.StringGrid1->Cells(0, 1), QStringLiteral("家賃"));

  // The major editor is shown again from the menu and another major clicked.
  Menu().Button1->Click();
  Forms().Form2->StringGrid1->ClickCell(0, 4);
  EXPECT_EQ(Selection(Tree::Expense).MajorIndex, 4);

  middle.StringGrid1->SetCells(0, 2, QStringLiteral("管理費"));
  // The save has to go by the major the editor loaded. Going by the selection file would put 家賃
  // and 管理費 into record 3, over 電話.
  middle.BitBtn3->Click();
  const auto second = ledger::ReadDataRecord<ledger::CategoryNameList>(ledger::files::ExpenseMiddles, 1);
  const auto fourth = ledger::ReadDataRecord<ledger::CategoryNameList>(ledger::files::ExpenseMiddles, 3);
  EXPECT_EQ(second.Name[0].Text(), Sjis(QStringLiteral("家賃")));
  EXPECT_EQ(second.Name[1].Text(), Sjis(QStringLiteral("管理費")));
  EXPECT_EQ(fourth.Name[0].Text(), Sjis(QStringLiteral("電話")));
  EXPECT_TRUE(fourth.Name[1].Empty());
}

TEST_F(CategoryEditorTest, MinorEditorSavesToTheMiddleItShowsNotALaterSelection) {
  SetExpenseTree({"食費", "住居"});
  ledger::WriteDataRecord(ledger::files::ExpenseMiddles, NameList({"外食", "自炊"}), 0);
  StartUp();
  Menu().Button1->Click();
  Forms().Form2->StringGrid1->ClickCell(0, 1);
  Forms().Form2->BitBtn2->Click();
  Forms().Form3->StringGrid1->ClickCell(0, 2);
  Forms().Form3->BitBtn2->Click();
  auto& minor = *Forms().Form4;
  // Confirms that the editor loaded major 1, middle 2 before the selection is moved away from it.
  EXPECT_EQ(minor.StringGrid1->Cells(0, 0), QStringLiteral("自炊"));

  // The major editor is shown again from the menu and another major clicked.
  Menu().Button1->Click();
  Forms().Form2->StringGrid1->ClickCell(0, 2);
  ASSERT_EQ(Selection(Tree::Expense).MajorIndex, 2);

  minor.StringGrid1->SetCells(0, 1, QStringLiteral("米"));
  // Only the major was changed in the selection, so a save that followed it would land in record
  // 1. The right place is record 0, middle 2, minor 1.
  minor.BitBtn2->Click();
  const auto first = ledger::ReadDataRecord<ledger::MinorCategoryBlock>(ledger::files::ExpenseMinors, 0);
  const auto second = ledger::ReadDataRecord<ledger::MinorCategoryBlock>(ledger::files::ExpenseMinors, 1);
  EXPECT_EQ(first.Minor(2, 1).Text(), Sjis(QStringLiteral("米")));
  EXPECT_TRUE(first.Minor(1, 1).Empty());
  // Every middle of the second major is looked at, so a save to the wrong record is caught
  // whichever column it used.
  for (int middle = 1; middle <= 16; ++middle) EXPECT_TRUE(second.Minor(middle, 1).Empty()) << middle;
}

TEST_F(CategoryEditorTest, SelectionOutsideTheRangeReadsAsOne) {
  SetExpenseTree({"食費"});
  ledger::WriteDataRecord(ledger::files::ExpenseMiddles, NameList({"外食"}), 0);
  // Between them the two pairs take each position past both ends: major 99 and 0, middle -3 and
  // 17, where 16 is the last valid one.
  for (const auto& [major, middle] : std::vector<std::pair<int, int>>{{99, -3}, {0, 17}}) {
    WriteSelection(Tree::Expense, major, middle);
    // The editors read the selection when they are made, so the application is reset and started
    // again for each pair.
    platform::App().Reset();
    dialogs.Clear();
    StartUp();
    EXPECT_TRUE(ErrorBoxes().isEmpty());
    EXPECT_EQ(Forms().Form3->LoadedMajor(), 1);
    EXPECT_EQ(Forms().Form3->StringGrid1->Cells(0, 0), QStringLiteral("食費"));
    EXPECT_EQ(Forms().Form4->LoadedMiddle(), 1);
    EXPECT_EQ(Forms().Form4->StringGrid1->Cells(0, 0), QStringLiteral("外食"));
  }
}

TEST_F(CategoryEditorTest, NamesTypedButNotSavedAreLostAfterGoingDownAndBack) {
  SetExpenseTree({"食費"});
  ledger::WriteDataRecord(ledger::files::ExpenseMiddles, NameList({"外食"}), 0);
  StartUp();
  Menu().Button1->Click();
  Forms().Form2->BitBtn2->Click();
  // Put into the grid without a save, so the file still holds 外食.
  Forms().Form3->StringGrid1->SetCells(0, 1, QStringLiteral("自炊"));
  Forms().Form3->BitBtn2->Click();
  Forms().Form4->Button2->Click();
  // Going back makes the middle editor anew from the file, and the typed 自炊 went away with the old
  // window.
  EXPECT_EQ(Forms().Form3->StringGrid1->Cells(0, 1), QStringLiteral("外食"));
}

}  // namespace
}  // namespace settings_test
