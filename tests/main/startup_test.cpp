// The start-up sequence, the main window's commands, colours and position.
#include <QDir>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <climits>
#include <set>
#include <utility>

#include <QApplication>
#include <QTest>

#include "ledger/data_files.h"
#include "ledger/text.h"
#include "ledger/cp932.h"
#include "main/app_windows.h"
#include "main/startup.h"
#include "platform/application.h"
#include "platform/help.h"
#include "platform/settings_store.h"
#include "tests/main/main_fixture.h"

namespace hbmain_test {
namespace {

using platform::DialogKind;

// Lists the current folder as a set, so a comparison does not depend on order. Hidden entries and
// folders are included, or a stray one would go unnoticed; subfolders are named but not entered.
std::set<std::string> FolderListing() {
  std::set<std::string> names;
  for (const QString& name : QDir::current().entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden))
    names.insert(name.toStdString());
  return names;
}

class StartupTest : public MainTest {};

TEST_F(StartupTest, FirstStartInAnEmptyFolder) {
  ASSERT_TRUE(hbmain::StartAccountBook());
  EXPECT_EQ(platform::App().Title(), QStringLiteral("たるべるdozav　Ver ３．６"));
  EXPECT_EQ(platform::App().HelpFile(), QStringLiteral("C:\\HbTest\\Hbmain.hlp"));
  EXPECT_TRUE(dialogs.History().empty());
  auto* splash = hbmain::Windows().splash.data();
  ASSERT_TRUE(splash);
  EXPECT_EQ(splash->ProgressBar1->Position(), 10);
  EXPECT_TRUE(hbmain::Windows().aboutBox);

  // The files the loading needs, and nothing else.  The settings store
  // folder lies in the data folder in tests; nothing is written to it.
  const std::set<std::string> expected = {
      "BITMM.Dat", "BITMP.Dat", "MITMM.Dat", "MITMP.Dat", "SITMM.Dat", "SITMP.Dat", "Kconst.Dat",
      "AutoM.Dat", "AutoY.Dat", "CardM.Dat",  // read by the month-file creators
      "2024 6.HbP", "2024 6.HbM", "2024 6.CrP", "2024 7.HbP", "2024 7.HbM", "2024 5.HbP", "2024 5.HbM",
      "HbSch.Dat", "MyHbId.Dat", "settings"};
  // Equality fails on a missing file and on an extra one alike. The month files are spelled out
  // for May, June and July 2024, so the list ties the test to a date in June 2024.
  EXPECT_EQ(FolderListing(), expected);
  // The listing names this folder but does not look inside it, so its emptiness needs a check of
  // its own.
  EXPECT_TRUE(QDir(DataPath("settings")).isEmpty());
  // The length 8 is passed because the literal contains zero bytes: built from the pointer alone,
  // the string would end after the first byte, 0x1F (31).
  EXPECT_EQ(FileBytes("Kconst.Dat"), std::string("\x1F\0\0\0\0\0\0\0", 8));
  EXPECT_EQ(FileBytes("MyHbId.Dat"), std::string(44, '\0'));
  EXPECT_EQ(FileBytes("BITMP.Dat"), std::string(208, '\0'));
  // 31 * 2076 = 64,356 zero bytes. String equality covers the length too, so a file cut short
  // fails just as one with a stray byte does.
  EXPECT_EQ(FileBytes("2024 6.HbP"), std::string(31 * 2076, '\0'));

  // Empty lists, every total the money text of 0.
  hbmain::MainWindow& w = *hbmain::Windows().Main();
  const QString zero = QString::fromStdString(ledger::cp932::ToUtf8(ledger::MoneyCell(0)));
  EXPECT_EQ(Ui(w).ComboBox1->Items().Count(), 16);
  EXPECT_EQ(Ui(w).ComboBox1->Text(), "");
  for (int k = 0; k < 16; ++k) {
    EXPECT_EQ(Ui(w).ComboBox1->Items()[k], "");
    for (int row : {1, 2}) {
      EXPECT_EQ(Ui(w).StringGrid1->Cells(k, row), zero);
      EXPECT_EQ(Ui(w).StringGrid3->Cells(k, row), zero);
    }
  }
  for (int r = 1; r <= 30; ++r)
    for (int c = 0; c < 8; ++c) EXPECT_EQ(Ui(w).StringGrid2->Cells(c, r), "");
  for (auto* panel : {Ui(w).Panel16, Ui(w).Panel10, Ui(w).Panel12, Ui(w).Panel14}) EXPECT_EQ(panel->Caption(), QStringLiteral("¥0"));
  EXPECT_FALSE(Ui(w).SpeedButton1->Enabled());
  EXPECT_FALSE(Ui(w).SpeedButton2->Enabled());
  EXPECT_EQ(w.Caption(), "dozav");
  EXPECT_EQ(Ui(w).SpinEdit2->Text(), "2024");
  EXPECT_EQ(Ui(w).SpinEdit1->Text(), "6");

  // Showing the main window hides the splash at once.
  const QPointer<platform::Form> shown = splash;
  // After Show the entry in Windows() is empty, yet the form itself still exists and is merely
  // hidden. The next test covers its deletion, with the event loop running.
  w.Show();
  EXPECT_FALSE(hbmain::Windows().splash);
  ASSERT_TRUE(shown);
  EXPECT_FALSE(shown->isVisible());
}

TEST_F(StartupTest, TheRunningEventLoopReleasesTheSplashWhenTheMainWindowIsShown) {
  ASSERT_TRUE(hbmain::StartAccountBook());
  // A QPointer turns null when its object is destroyed, so isNull() below proves a deletion and
  // not just a hidden window.
  const QPointer<platform::Form> splash = hbmain::Windows().splash.data();
  ASSERT_TRUE(splash);
  EXPECT_TRUE(splash->isVisible());
  bool mainShown = false, splashGone = false;
  // Runs inside the event loop and takes its samples before Terminate ends it. If it did not run,
  // both flags would stay false and the test would fail.
  QTimer::singleShot(300, [&] {
    mainShown = hbmain::Windows().Main()->isVisible();
    splashGone = splash.isNull();
    platform::App().Terminate();
  });
  QTimer::singleShot(5000, [] { platform::App().Terminate(); });  // never hang
  platform::App().Run();
  EXPECT_TRUE(mainShown);
  EXPECT_TRUE(splashGone);
}

TEST_F(StartupTest, SundayReminderOnlyOnASundayAndOnlyOnce) {
  // 9 June 2024 is a Sunday and 10 June a Monday, so the same steps run once with the timer
  // expected on and once with it off.
  for (const QDate& today : {QDate(2024, 6, 9), QDate(2024, 6, 10)}) {
    platform::App().Reset();
    SetToday(today);
    hbmain::MainWindow& w = CreateMain();
    EXPECT_FALSE(Ui(w).Timer1->Enabled());
    w.Show();
    EXPECT_EQ(Ui(w).Timer1->Enabled(), today.dayOfWeek() == Qt::Sunday) << today.toString().toStdString();
    EXPECT_EQ(StateOf(w).FirstShow, 0);
    EXPECT_EQ(Ui(w).Timer1->Interval(), 2000);
    // Calling the handler directly spares the wait of 2000 ms. The handler has to switch the timer
    // off itself, or the reminder would come again every two seconds.
    Ui(w).Timer1->OnTimer();
    EXPECT_FALSE(Ui(w).Timer1->Enabled());
    // FirstShow is already 0 by now, so a second Show must leave the timer off even on the Sunday.
    w.hide();
    w.Show();
    EXPECT_FALSE(Ui(w).Timer1->Enabled());
  }
}

TEST_F(StartupTest, SettingsButtonStartsTheSiblingAndCloses) {
  hbmain::MainWindow& w = CreateMain();
  w.Show();
  Ui(w).BitBtn1->Click();
  ASSERT_EQ(launcher.started.size(), 1u);
  EXPECT_EQ(launcher.started[0].program, platform::SiblingPath("Hbsetup"));
  EXPECT_TRUE(launcher.started[0].args.isEmpty());
  EXPECT_EQ(QDir(launcher.started[0].workingFolder), QDir(DataFolder()));
  EXPECT_TRUE(platform::App().Terminated());
  // Closing saved the position.
  platform::RegIniFile store;
  EXPECT_TRUE(store.ValueExists(platform::kConfigSection, "Toppnt"));
}

TEST_F(StartupTest, FailedSettingsStartKeepsTheAccountBookOpen) {
  // Set before the click, so that the launcher reports a failed start; the window must then show
  // one message and stay open.
  launcher.result = false;
  hbmain::MainWindow& w = CreateMain();
  w.Show();
  Ui(w).BitBtn1->Click();
  EXPECT_EQ(dialogs.Texts(DialogKind::Message), QStringList{hbmain::kSetupStartFailedText});
  EXPECT_FALSE(platform::App().Terminated());
  EXPECT_TRUE(w.isVisible());
}

TEST_F(StartupTest, ColoursAndPositionFromTheSettingsStore) {
  // The store is filled before CreateMain, because the window reads its colours and position while
  // it is created: the checks on them come before Show.
  platform::RegIniFile store;
  store.WriteString(platform::kConfigSection, "BaseClr", "0x0000FF00");
  store.WriteString(platform::kConfigSection, "TopBClr", "teal");
  // -2147483633 is the bit pattern 0x8000000F read as a signed 32-bit number, and must come back
  // as clBtnFace.
  store.WriteInteger(platform::kConfigSection, "PnlBClr", -2147483633);
  store.WriteInteger(platform::kConfigSection, "GrdFClr", 255);
  store.WriteInteger(platform::kConfigSection, "FGrFClr", 12345);  // never read
  store.WriteInteger(platform::kConfigSection, "Toppnt", 80);
  store.WriteInteger(platform::kConfigSection, "Lftpnt", 60);
  hbmain::MainWindow& w = CreateMain();
  EXPECT_EQ(w.Colours().BaseClr, 0x0000FF00);
  EXPECT_EQ(w.Colours().TopBClr, 0x00A8A800);  // no number: the default
  EXPECT_EQ(w.Colours().PnlBClr, platform::clBtnFace);
  EXPECT_EQ(w.Colours().GrdFClr, 255);
  EXPECT_EQ(w.Colours().FGrFClr, 0);
  EXPECT_EQ(w.Colours().IptBClr, 0x00C0C0C0);
  EXPECT_EQ(StateOf(w).Toppnt, 80);
  EXPECT_EQ(StateOf(w).Lftpnt, 60);
  EXPECT_EQ(w.palette().color(QPalette::Window), QColor(0, 255, 0));

  // "閉じる" writes the position (and the close query writes it again).
  w.Show();
  // Left is 120 and top 90. The stored values are compared with Top() and Left(), not with these
  // numbers, so the test also holds where the window system moves the window.
  w.SetLeftTop(120, 90);
  Ui(w).BitBtn18->Click();
  EXPECT_EQ(store.ReadInteger(platform::kConfigSection, "Toppnt", 0), w.Top());
  EXPECT_EQ(store.ReadInteger(platform::kConfigSection, "Lftpnt", 0), w.Left());
  EXPECT_TRUE(platform::App().Terminated());
}

// Each pair is top, then left. INT_MAX - 10 leaves room for just 10 more, so adding a window's
// height to it would overflow an int.
TEST_F(StartupTest, SavedPositionOffTheScreenIsBroughtOntoIt) {
  // Far off, and at the integer limits (no overflow on the way).
  for (auto [top, left] : {std::pair{-5000, 90000}, std::pair{INT_MAX, INT_MAX}, std::pair{INT_MIN, INT_MAX},
                           std::pair{INT_MAX - 10, INT_MIN}}) {
    platform::App().Reset();
    platform::RegIniFile store;
    store.WriteInteger(platform::kConfigSection, "Toppnt", top);
    store.WriteInteger(platform::kConfigSection, "Lftpnt", left);
    hbmain::MainWindow& w = CreateMain();
    w.Show();
    // The available area leaves out taskbars and the like. The frame's top left corner has to lie
    // inside it; the rest of the window is not checked.
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_TRUE(screen.contains(w.frameGeometry().topLeft())) << w.Left() << "," << w.Top();
  }
}

TEST_F(StartupTest, HelpButtonShowsAFreshVersionBox) {
  hbmain::MainWindow& w = CreateMain();
  QStringList modal;
  WhenModal([&](platform::Form& form) { modal << form.Caption(); });
  Ui(w).BitBtn17->Click();
  Ui(w).BitBtn17->Click();
  EXPECT_EQ(modal, (QStringList{QStringLiteral("ﾊﾞｰｼﾞｮﾝ情報"), QStringLiteral("ﾊﾞｰｼﾞｮﾝ情報")}));
  ProcessEvents();
  EXPECT_FALSE(hbmain::Windows().aboutBox);  // released after showing
}

// The version box opens on OK, its default button, so Enter closes it
// rather than pressing ヘルプ.
TEST_F(StartupTest, VersionBoxOpensOnOkSoEnterClosesIt) {
  hbmain::MainWindow& w = CreateMain();
  bool closed = false;
  platform::ModalResult result = platform::ModalResult::None;
  WhenModal([&](platform::Form& form) {
    auto* box = dynamic_cast<hbmain::AboutBox*>(&form);
    // A failed ASSERT leaves just this lambda, not the test; closed then stays false, and the
    // check after the click fails as well.
    ASSERT_TRUE(box);
    // The focus widget belongs to the active window, so the box is activated and events run before
    // focusWidget() is asked.
    form.activateWindow();
    ProcessEvents();
    QWidget* focused = QApplication::focusWidget();
    EXPECT_EQ(focused, box->OKButton);
    ASSERT_TRUE(focused);
    QTest::keyClick(focused, Qt::Key_Return);
    closed = !form.isVisible();
    // Copied out here, as the box may be gone by the time Click returns.
    result = form.GetModalResult();
  });
  Ui(w).BitBtn17->Click();
  EXPECT_TRUE(closed);
  EXPECT_EQ(result, platform::ModalResult::Ok);
  EXPECT_TRUE(helpOpened.isEmpty());
}

}  // namespace
}  // namespace hbmain_test
