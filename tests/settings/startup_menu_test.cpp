// Start-up of the settings program and its menu.
#include <QDir>

#include "platform/application.h"
#include "platform/launcher.h"
#include "settings/budget_windows.h"
#include "settings/card_windows.h"
#include "settings/category_selection.h"
#include "settings/category_windows.h"
#include "settings/menu_window.h"
#include "settings/program.h"
#include "tests/settings/settings_test.h"

namespace settings_test {
namespace {

using hbsetup::Forms;

// Unlike a fixture that starts up in SetUp, this leaves StartUp to each test, so a test can also
// look at a folder where nothing has been created.
class StartupTest : public SettingsTest {};

TEST_F(StartupTest, EmptyFolderGetsExactlyTheElevenFilesWithDefaults) {
  StartUp();
  EXPECT_TRUE(ErrorBoxes().isEmpty()) << ErrorBoxes().join("\n").toStdString();
  EXPECT_EQ(platform::App().Title(), QStringLiteral("たるべるdozav　初期設定　Ver3.5"));

  const std::vector<const ledger::DataFileLayout*> expected{
      &ledger::files::ExpenseMajors, &hbsetup::files::ExpenseSelection, &ledger::files::ExpenseMiddles,
      &ledger::files::ExpenseMinors, &ledger::files::IncomeMajors,      &hbsetup::files::IncomeSelection,
      &ledger::files::IncomeMiddles, &ledger::files::IncomeMinors,      &ledger::files::Settings,
      &ledger::files::Guidance,      &ledger::files::Cards};
  std::vector<std::string> names;
  for (const auto* dataFile : expected) {
    names.push_back(dataFile->name);
    // The bytes are compared with the defaults of the file's own layout, and the name is printed
    // on failure because the loop covers all eleven.
    EXPECT_EQ(ReadFile(dataFile->name), ledger::DefaultContents(*dataFile)) << dataFile->name;
  }
  // Listing() is sorted while the expected files are not. Comparing complete lists also catches a
  // file that should not have been created.
  std::sort(names.begin(), names.end());
  auto listing = Listing();  // the redirected settings store's folder aside
  listing.erase(std::remove(listing.begin(), listing.end(), std::string("settings")), listing.end());
  EXPECT_EQ(listing, names);

  // The defaults spelled out where they are not all zero.
  EXPECT_EQ(ReadFile("PItmAd.Dat"), (Bytes{1, 0, 0, 0, 1, 0, 0, 0}));
  EXPECT_EQ(ReadFile("Kconst.Dat"), (Bytes{31, 0, 0, 0, 0, 0, 0, 0}));
  // That is 53248 bytes. Literal values are checked as well because DefaultContents would follow a
  // wrong layout and still agree with the file.
  EXPECT_EQ(ReadFile("SITMM.Dat").size(), 16u * 3328u);
}

// These four tables are not among the eleven made at start-up; they appear when their windows are
// first opened.
TEST_F(StartupTest, OpeningTheOnDemandWindowsCreatesTheirTables) {
  StartUp();
  // Set before the clicks, since a modal window holds up the click that opens it until it is
  // closed.
  WhenModal([](platform::Form& form) { form.Close(); });
  Forms().Form1->Button4->Click();
  Forms().Form1->Button5->Click();
  Forms().Form1->Button10->Click();
  ProcessEvents();
  for (const auto* dataFile : {&ledger::files::MonthlyDebits, &ledger::files::YearlyDebits, &ledger::files::Budgets,
                           &ledger::files::CardDebits})
    EXPECT_EQ(ReadFile(dataFile->name), ledger::DefaultContents(*dataFile)) << dataFile->name;
  EXPECT_TRUE(ErrorBoxes().isEmpty()) << ErrorBoxes().join("\n").toStdString();
}

// StartUp is left out on purpose: it would create the major file whose absence is tested.
TEST_F(StartupTest, MiddleEditorWithoutItsMajorFileOpensEmptyAndSavesNothing) {
  // A middle editor opens its major file without creating it.
  hbsetup::Forms() = {};
  // StartUp did not run, so the title is set by hand.
  platform::App().SetTitle(hbsetup::kApplicationTitle);
  auto* middle = platform::App().CreateForm<hbsetup::ExpenseMiddleWindow>();
  // Exactly one error box, and the failed open must not leave a new file behind.
  EXPECT_EQ(ErrorBoxes().size(), 1);
  EXPECT_FALSE(Exists("PItmAd.Dat"));
  // The window still exists, empty, and refuses to save what it did not load.
  middle->BitBtn3->Click();
  EXPECT_FALSE(Exists("MITMP.Dat"));
}

// The flag, not the window's visibility, decides whether the menu opens a major editor.
TEST_F(StartupTest, MenuOpensEachMajorEditorOnceUntilItIsLeft) {
  StartUp();
  auto& menu = *Forms().Form1;
  menu.Show();
  menu.Button1->Click();
  EXPECT_TRUE(Forms().Form2->isVisible());
  // Hide() does not reset this flag, so the second click finds it still 1 and leaves Form2 hidden.
  EXPECT_EQ(menu.Flags.ExpenseMajorShown, 1);
  // Hidden without leaving it by its buttons: the menu now does nothing at all.
  Forms().Form2->Hide();
  menu.Button1->Click();
  EXPECT_FALSE(Forms().Form2->isVisible());

  menu.Button2->Click();
  EXPECT_TRUE(Forms().Form5->isVisible());
  EXPECT_EQ(menu.Flags.IncomeMajorShown, 1);

  // Three windows are opened in a row without closing any, and all must be visible together.
  menu.Button3->Click();
  menu.Button6->Click();
  menu.Button9->Click();
  EXPECT_TRUE(Forms().Form8->isVisible());
  EXPECT_TRUE(Forms().Form11->isVisible());
  EXPECT_TRUE(Forms().Form12->isVisible());
  menu.Button11->Click();  // "予備" does nothing
  EXPECT_TRUE(dialogs.History().empty());
}

// The launcher of the fixture records the start instead of running a program, so path, arguments
// and folder can be checked.
TEST_F(StartupTest, StartingTheAccountBookClosesTheSettingsProgram) {
  StartUp();
  auto& menu = *Forms().Form1;
  menu.Show();
  EXPECT_EQ(menu.Button7->Caption(), QStringLiteral("家計簿起動"));
  menu.Button7->Click();
  // Asserted rather than expected, because the lines below index the first entry.
  ASSERT_EQ(launcher.started.size(), 1u);
  EXPECT_TRUE(launcher.started[0].program.endsWith(QStringLiteral("/Hbmain")));
  // The sibling of this program, not a file of the data folder.
  EXPECT_EQ(launcher.started[0].program, platform::SiblingPath(QStringLiteral("Hbmain")));
  EXPECT_NE(launcher.started[0].program, QDir(DataFolder()).absoluteFilePath(QStringLiteral("Hbmain")));
  EXPECT_TRUE(launcher.started[0].args.isEmpty());
  // The program comes from beside this one, but it is started in the data folder.
  EXPECT_EQ(launcher.started[0].workingFolder, DataFolder());
  EXPECT_TRUE(platform::App().Terminated());
}

TEST_F(StartupTest, AFailedStartOfTheAccountBookKeepsTheProgramOpen) {
  StartUp();
  auto& menu = *Forms().Form1;
  menu.Show();
  // Must be set before the click, which asks the launcher at once.
  launcher.result = false;
  menu.Button7->Click();
  EXPECT_EQ(Messages(), QStringList{hbsetup::kAccountBookStartFailedText});
  // The program ends only after a successful start; on failure the user gets one message and keeps
  // the menu.
  EXPECT_FALSE(platform::App().Terminated());
  EXPECT_TRUE(menu.isVisible());
}

TEST_F(StartupTest, CloseButtonEndsTheProgram) {
  StartUp();
  Forms().Form1->Show();
  Forms().Form1->Button8->Click();
  EXPECT_TRUE(platform::App().Terminated());
}

}  // namespace
}  // namespace settings_test
