// An entry never leaves a message after a saved press, and its headings and
// choice lists follow the category files as they are on disk.
#include <sys/stat.h>
#include <unistd.h>

#include "ledger/cp932.h"
#include "ledger/data_files.h"
#include "ledger/text.h"
#include "main/card_chooser_window.h"
#include "tests/main/main_fixture.h"

namespace hbmain_test {
namespace {

using ledger::MonthKind;
using platform::DialogKind;

QString Money(std::int64_t amount) { return QString::fromStdString(ledger::cp932::ToUtf8(ledger::MoneyCell(amount))); }

class EntrySafetyTest : public MainTest {
 protected:
  void SetUp() override {
    MainTest::SetUp();
    WriteExpenseMajors({"食費", "日用品"});
    WriteIncomeMajors({"給与"});
    ledger::CardTable cards;
    cards.CardName[0].Set(Cp("ＶＩＳＡ"));
    cards.CardClosingDay[0] = 15;
    cards.CardDebitDay[0] = 27;
    ledger::WriteDataRecord(ledger::files::Cards, cards);
  }

  void Press(bool card) {
    if (card) {
      WhenModal([](platform::Form& form) {
        auto* chooser = dynamic_cast<hbmain::CardChooserWindow*>(&form);
        ASSERT_TRUE(chooser);
        chooser->RadioGroup1->ClickItem(0);
      });
      TypeExpense("食費", "500");
      Ui(*main).BitBtn5->Click();
    } else {
      TypeExpense("食費", "500");
      Ui(*main).Button1->Click();
    }
  }
  int EntriesOfTheDay() { return ReadDayOf(2024, 6, 10, MonthKind::Expense).Count; }
};

// The overspending check needs "YosanP.Dat" and "KGuide.Dat": when either
// cannot be opened or made, the press is refused before anything is
// written, so the one message never follows a saved entry and pressing
// again after it saves the entry once.
TEST_F(EntrySafetyTest, PaceFilesThatCannotBeOpenedRefuseTheWholePress) {
  // A folder where no file can be made stands for a full disk: the month
  // file's record is rewritten in place, a new file needs room.
  enum class Obstacle { NoNewFiles, FifoBudgets, LinkedGuidance };
  WriteDayOf(2024, 7, 27, MonthKind::Card, {});
  const std::string folder = DataFolder().toStdString();
  for (const bool card : {false, true}) {
    for (const Obstacle obstacle : {Obstacle::NoNewFiles, Obstacle::FifoBudgets, Obstacle::LinkedGuidance}) {
      SCOPED_TRACE(testing::Message() << (card ? "card" : "cash") << " obstacle " << static_cast<int>(obstacle));
      CreateMain();
      ::unlink("YosanP.Dat");
      ::unlink("KGuide.Dat");
      if (obstacle == Obstacle::FifoBudgets) {
        ASSERT_EQ(::mkfifo("YosanP.Dat", 0644), 0);
      }
      if (obstacle == Obstacle::LinkedGuidance) {
        ASSERT_EQ(::symlink("elsewhere.Dat", "KGuide.Dat"), 0);
      }
      const int entries = EntriesOfTheDay();
      const auto before = FolderSnapshot();
      dialogs.Clear();
      if (obstacle == Obstacle::NoNewFiles) {
        for (const auto& [name, bytes] : before) ::chmod(name.c_str(), 0666);
        ::chmod(folder.c_str(), 0555);
        ActingAsNobody nobody;
        ASSERT_TRUE(nobody.Active());
        Press(card);
      } else {
        Press(card);
      }
      ::chmod(folder.c_str(), 0700);
      EXPECT_EQ(dialogs.Texts().size(), 1) << dialogs.Texts().join("|").toStdString();
      EXPECT_EQ(dialogs.Texts(DialogKind::ErrorBox).size(), 1);
      EXPECT_EQ(EntriesOfTheDay(), entries);
      EXPECT_TRUE(SameFiles(FolderSnapshot(), before));

      // Once the files can be made, one press is one entry.
      ::unlink("YosanP.Dat");
      ::unlink("KGuide.Dat");
      dialogs.Clear();
      Press(card);
      EXPECT_TRUE(dialogs.Texts().isEmpty()) << dialogs.Texts().join("|").toStdString();
      EXPECT_EQ(EntriesOfTheDay(), entries + 1);
      main->Close();
      delete main;
      main = nullptr;
    }
  }
}

// The settings program reorders, renames and deletes expense majors while
// the account book is open: after the next entry the headings are the names
// the totals were computed from, both rows, and the deleted name is no
// longer offered.  A typed name that is no category is still stored.
TEST_F(EntrySafetyTest, HeadingsAndChoicesFollowTheCategoryFiles) {
  WriteExpenseMajors({"食費", "光熱費", "交通費", "子供"});
  AddEntry(2024, 6, 3, MonthKind::Expense, "交通費", 7000);
  AddEntry(2024, 6, 4, MonthKind::Expense, "光熱費", 3000);
  AddEntry(2024, 5, 20, MonthKind::Expense, "交通費", 2000);
  hbmain::MainWindow& w = CreateMain();
  EXPECT_EQ(Ui(w).StringGrid1->Cells(2, 0), QStringLiteral("交通費"));
  EXPECT_EQ(Ui(w).ComboBox1->findText(QStringLiteral("子供")), 3);

  WriteExpenseMajors({"食費", "交通費", "水道光熱費"});
  TypeExpense("子供", "500");
  Ui(w).Button1->Click();
  EXPECT_TRUE(dialogs.Texts().isEmpty()) << dialogs.Texts().join("|").toStdString();
  EXPECT_EQ(ReadDayOf(2024, 6, 10, MonthKind::Expense).Count, 1);  // stored all the same

  const QStringList headings = {QStringLiteral("食費"), QStringLiteral("交通費"), QStringLiteral("水道光熱費"),
                                QString()};
  for (int k = 0; k < headings.size(); ++k) EXPECT_EQ(Ui(w).StringGrid1->Cells(k, 0), headings[k]) << k;
  EXPECT_EQ(Ui(w).StringGrid1->Cells(1, 1), Money(7000));
  EXPECT_EQ(Ui(w).StringGrid1->Cells(2, 1), Money(0));
  EXPECT_EQ(Ui(w).StringGrid1->Cells(3, 1), Money(0));
  EXPECT_EQ(Ui(w).StringGrid1->Cells(1, 2), Money(2000));  // the month before, by the same names
  EXPECT_EQ(Ui(w).StringGrid1->Cells(2, 2), Money(0));
  EXPECT_EQ(Ui(w).Panel16->Caption(), QString::fromStdString(ledger::cp932::ToUtf8(ledger::FormatYen(500))));
  EXPECT_EQ(Ui(w).Panel10->Caption(), QString::fromStdString(ledger::cp932::ToUtf8(ledger::FormatYen(7000))));

  EXPECT_EQ(Ui(w).ComboBox1->findText(QStringLiteral("子供")), -1);
  EXPECT_EQ(Ui(w).ComboBox1->Items()[2], QStringLiteral("水道光熱費"));
}

// Back from the settings program, before any entry: the lists offer the
// names on disk.  The headings keep naming the totals shown below them.
TEST_F(EntrySafetyTest, ChoicesFollowTheFilesWhenTheWindowIsActivatedAgain) {
  WriteExpenseMajors({"食費", "光熱費", "子供"});
  hbmain::MainWindow& w = CreateMain();
  w.Show();
  w.activateWindow();
  ProcessEvents();
  QWidget settings;
  settings.show();
  settings.activateWindow();
  ProcessEvents();
  ASSERT_FALSE(w.isActiveWindow());
  WriteExpenseMajors({"食費", "水道光熱費"});
  Ui(w).ComboBox1->SetText(QStringLiteral("子"));
  w.activateWindow();
  ProcessEvents();
  ASSERT_TRUE(w.isActiveWindow());
  EXPECT_EQ(Ui(w).ComboBox1->findText(QStringLiteral("子供")), -1);
  EXPECT_EQ(Ui(w).ComboBox1->Items()[1], QStringLiteral("水道光熱費"));
  EXPECT_EQ(Ui(w).ComboBox1->Text(), QStringLiteral("子"));  // what was typed stays
  EXPECT_EQ(Ui(w).StringGrid1->Cells(1, 0), QStringLiteral("光熱費"));
}

}  // namespace
}  // namespace hbmain_test
