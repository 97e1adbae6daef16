// The colour window: its buttons, the restore of the defaults, and which
// windows follow a new colour at once.
#include "main/app_windows.h"
#include "main/card_chooser_window.h"
#include "main/colour_scheme_window.h"
#include "main/startup.h"
#include "platform/application.h"
#include "platform/settings_store.h"
#include "tests/main/main_fixture.h"

namespace hbmain_test {
namespace {

using hbmain::ColourScheme;
using hbmain::ColourSchemeWindow;
using platform::DialogKind;
using platform::TColor;

// The colour comes from the widget's palette, not from painted pixels, so the checks work on
// windows that were never shown.
QColor WindowColour(const QWidget& w) { return w.palette().color(QPalette::Window); }
// A grid paints its cells on the viewport, so the cell background is the viewport's Base colour
// and not the grid's own.
QColor GridColour(const platform::StringGrid& g) { return g.viewport()->palette().color(QPalette::Base); }

class ColourWindowTest : public MainTest {
 protected:
  ColourSchemeWindow& CreateColourWindow() {
    CreateMain();
    // The main window comes first. This fixture does not run the startup code, so the new form has
    // to be entered in Windows() by hand.
    colours = platform::App().CreateForm<ColourSchemeWindow>();
    hbmain::Windows().colourScheme = colours;
    return *colours;
  }
  static QString Stored(const char* name) {
    // Each call opens the store anew and reads what is written there. The default "(none)" tells a
    // missing key from any stored colour, since those are decimal numbers.
    return platform::RegIniFile().ReadString(platform::kConfigSection, name, QStringLiteral("(none)"));
  }
  ColourSchemeWindow* colours = nullptr;
};

TEST_F(ColourWindowTest, EachButtonChoosesItsValueStartingFromTheCurrentColour) {
  ColourSchemeWindow& c = CreateColourWindow();
  struct Case {
    platform::Button* button;
    const char* name;
    // A pointer to member lets one loop read the same field of the scheme before and after the
    // click.
    TColor ColourScheme::*field;
  };
  const Case cases[] = {
      {c.Button1, "BaseClr", &ColourScheme::BaseClr},   {c.Button2, "FixFClr", &ColourScheme::FixFClr},
      {c.Button3, "TopBClr", &ColourScheme::TopBClr},   {c.Button4, "TopFClr", &ColourScheme::TopFClr},
      {c.Button5, "PnlBClr", &ColourScheme::PnlBClr},   {c.Button6, "PnlFClr", &ColourScheme::PnlFClr},
      {c.Button7, "PayBClr", &ColourScheme::PayBClr},   {c.Button8, "PayFClr", &ColourScheme::PayFClr},
      {c.Button9, "MnnBClr", &ColourScheme::MnnBClr},   {c.Button10, "MnnFClr", &ColourScheme::MnnFClr},
      {c.Button12, "CalBClr", &ColourScheme::CalBClr},  {c.Button14, "CalFClr", &ColourScheme::CalFClr},
      {c.Button15, "GrdBClr", &ColourScheme::GrdBClr},  {c.Button16, "GrdFClr", &ColourScheme::GrdFClr},
      {c.Button17, "FGrBClr", &ColourScheme::FGrBClr},  {c.Button19, "IptBClr", &ColourScheme::IptBClr},
      {c.Button20, "IptFClr", &ColourScheme::IptFClr},
  };
  int n = 0;
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    const TColor before = main->Colours().*k.field;
    // Each round gets its own colour, from (10, 20, 30) up to (26, 36, 46) in the seventeenth. A
    // button that wrote another button's field would therefore fail the comparison.
    const QColor chosen(10 + n, 20 + n, 30 + n);
    ++n;
    // The history has to start empty in each round, because the check after the click expects
    // exactly one dialog.
    dialogs.Clear();
    dialogs.AnswerColor(chosen);
    k.button->Click();
    ASSERT_EQ(dialogs.History().size(), 1u);
    // A system colour starts the dialog at its palette colour.
    EXPECT_EQ(dialogs.History()[0].initial, platform::ToQColor(before).name());
    EXPECT_EQ(main->Colours().*k.field, platform::FromQColor(chosen));
    EXPECT_EQ(Stored(k.name), QString::number(platform::FromQColor(chosen)));
  }
  // Button18 is disabled, so it is not in the table above. No round may have stored FGrFClr or the
  // window position Toppnt as a side effect.
  EXPECT_FALSE(c.Button18->Enabled());
  EXPECT_EQ(Stored("FGrFClr"), "(none)");
  EXPECT_EQ(Stored("Toppnt"), "(none)");
}

TEST_F(ColourWindowTest, CancelWritesNothingButAppliesTheSchemeAgain) {
  ColourSchemeWindow& c = CreateColourWindow();
  // One panel in each window is painted red without touching the scheme. They can only return to
  // the TopBClr colour if the cancelled dialog still applies the scheme to both windows.
  Ui(*main).Panel21->SetColor(platform::clRed);
  c.Panel4->SetColor(platform::clRed);
  c.Button3->Click();  // the dialog is cancelled (no answer)
  EXPECT_EQ(dialogs.History().size(), 1u);
  EXPECT_EQ(main->Colours().TopBClr, 0x00A8A800);
  EXPECT_EQ(WindowColour(*Ui(*main).Panel21), platform::ToQColor(0x00A8A800));
  EXPECT_EQ(WindowColour(*c.Panel4), platform::ToQColor(0x00A8A800));
  // The settings file must not exist at all, so neither opening the two windows nor the cancel may
  // create it.
  EXPECT_FALSE(QFile::exists(platform::RegIniFile().FilePath()));
}

TEST_F(ColourWindowTest, RestoreWritesTheSeventeenDefaultsAndNotThePosition) {
  {
    platform::RegIniFile store;
    // Toppnt and FGrFClr are values the restore must leave alone, while BaseClr and GrdBClr differ
    // from their defaults and must change.
    store.WriteInteger(platform::kConfigSection, "Toppnt", 123);
    store.WriteInteger(platform::kConfigSection, "BaseClr", 255);
    store.WriteInteger(platform::kConfigSection, "GrdBClr", 65280);
    store.WriteInteger(platform::kConfigSection, "FGrFClr", 7);
  }
  ColourSchemeWindow& c = CreateColourWindow();
  // This makes sure the stored values were really loaded, or the restore would have nothing to
  // undo. 65280 is 0x00FF00, hence the pure green grid.
  ASSERT_EQ(main->Colours().BaseClr, 255);
  ASSERT_EQ(GridColour(*Ui(*main).StringGrid2), QColor(0, 255, 0));
  c.Button11->Click();
  EXPECT_TRUE(dialogs.History().empty());  // without asking
  // Colours are stored as signed decimal text: 0x00BBFFFF becomes 12320767. System colours have
  // the top bit set and so come out negative, as clWindow does with -2147483643.
  const std::pair<const char*, const char*> defaults[] = {
      {"BaseClr", "12320767"},    {"TopBClr", "11053056"}, {"TopFClr", "16777215"},    {"PnlBClr", "-2147483633"},
      {"PnlFClr", "0"},           {"PayBClr", "11468718"}, {"PayFClr", "0"},           {"MnnBClr", "11053056"},
      {"MnnFClr", "16777215"},    {"CalBClr", "16777215"}, {"CalFClr", "0"},           {"GrdBClr", "-2147483643"},
      {"GrdFClr", "0"},           {"FGrBClr", "-2147483626"}, {"FixFClr", "0"},        {"IptBClr", "12632256"},
      {"IptFClr", "0"}};
  for (const auto& [name, text] : defaults) EXPECT_EQ(Stored(name), text) << name;
  EXPECT_EQ(Stored("Toppnt"), "123");
  // Lftpnt was never stored, and the restore must not add it.
  EXPECT_EQ(Stored("Lftpnt"), "(none)");
  EXPECT_EQ(Stored("FGrFClr"), "7");
  EXPECT_EQ(main->Colours().BaseClr, 0x00BBFFFF);
  EXPECT_EQ(main->Colours().GrdBClr, platform::clWindow);
  EXPECT_EQ(StateOf(*main).Toppnt, 123);
  EXPECT_EQ(GridColour(*Ui(*main).StringGrid2), platform::ToQColor(platform::clWindow));
  EXPECT_EQ(WindowColour(*c.Panel3), platform::ToQColor(0x00BBFFFF));
}

TEST_F(ColourWindowTest, OpenWindowsFollowANewColourAndLaterWindowsTakeIt) {
  ColourSchemeWindow& c = CreateColourWindow();
  const QColor green(0, 200, 0);
  dialogs.AnswerColor(green);
  c.Button15->Click();  // GrdBClr
  // All three grids of the main window share GrdBClr, and the colour window shows it on three
  // panels of its own.
  for (platform::StringGrid* g : {Ui(*main).StringGrid1, Ui(*main).StringGrid2, Ui(*main).StringGrid3})
    EXPECT_EQ(GridColour(*g), green);
  for (platform::Panel* p : {c.Panel7, c.Panel12, c.Panel13}) EXPECT_EQ(WindowColour(*p), green);

  const QColor pink(255, 200, 220);
  dialogs.AnswerColor(pink);
  c.Button1->Click();  // BaseClr
  EXPECT_EQ(WindowColour(*main), pink);
  EXPECT_EQ(WindowColour(*c.Panel3), pink);
  EXPECT_NE(WindowColour(*c.Panel1), pink);  // the client panel keeps its own colour

  // The card chooser is created for each purchase, so it takes the new colour.
  QColor chooserBack;
  // The handler is set before the click because the chooser is open only while that click runs.
  // The colour is copied out for the check below, and it stays an invalid QColor if no chooser
  // appears.
  WhenModal([&](platform::Form& form) {
    chooserBack = WindowColour(*dynamic_cast<hbmain::CardChooserWindow&>(form).Panel1);
  });
  Ui(*main).BitBtn5->Click();
  EXPECT_EQ(chooserBack, pink);
}

TEST_F(ColourWindowTest, StartupCreatesTheWindowAndTheColourButtonShowsItModally) {
  // Here the real startup creates the windows, so the fixture's own pointers are not used.
  ASSERT_TRUE(hbmain::StartAccountBook());
  ColourSchemeWindow* created = hbmain::Windows().colourScheme.data();
  ASSERT_TRUE(created);
  std::vector<platform::Form*> shown;
  WhenModal([&](platform::Form& form) {
    shown.push_back(&form);
    EXPECT_TRUE(form.Modal());
    // The handler has to close the form itself, which ends the modal display and lets the click on
    // BitBtn16 return.
    dynamic_cast<ColourSchemeWindow&>(form).Button13->Click();  // "閉じる"
    EXPECT_FALSE(form.isVisible());
  });
  hbmain::MainWindow& w = *hbmain::Windows().Main();
  Ui(w).BitBtn16->Click();
  Ui(w).BitBtn16->Click();
  // Two presses must show the very same object, so the window is made once at startup and reused.
  EXPECT_EQ(shown, (std::vector<platform::Form*>{created, created}));
  EXPECT_EQ(created->Panel2->Caption(), QStringLiteral("表示色の変更"));
  EXPECT_EQ(WindowColour(*created->Panel2), platform::ToQColor(0x00A8A800));
}

}  // namespace
}  // namespace hbmain_test
