#include <QApplication>
#include <QDir>
#include <QFile>
#include <QScreen>
#include <climits>

#include "ledger/errors.h"
#include "platform/application.h"
#include "platform/clock.h"
#include "platform/colors.h"
#include "platform/help.h"
#include "platform/launcher.h"
#include "platform/placement.h"
#include "platform/settings_store.h"
#include "platform/text.h"
#include "tests/support/window_test.h"

namespace {

using namespace platform;
using testsupport::WindowTest;

class ServicesTest : public WindowTest {};

// ---- settings store ----

TEST_F(ServicesTest, StoredTextsReadAsIntegersOrTheDefault) {
  struct Case {
    const char* stored;  // nullptr: missing
    int expected;
  };
  // Leading blanks, a plus sign and the hexadecimal prefixes 0x, 0X and $ are accepted; trailing
  // blanks, a prefix without digits and full-width digits give the default. Hexadecimal is read as
  // a 32-bit pattern: $8000000F is 2147483663 unsigned, and minus 4294967296 that is -2147483633.
  // The decimal text -2147483648 also yields the default.
  const Case cases[] = {
      {"16777215", 16777215},   {"-2147483633", -2147483633}, {"0x1F", 31}, {"0x", 77}, {"0X1f", 31}, {"0xZ", 77},
      {" 12", 12},              {"12 ", 77},                  {"abc", 77},  {nullptr, 77},
      {"$1F", 31},              {"$8000000F", -2147483633},   {"+5", 5},    {"", 77},
      {"-2147483648", 77},      {"1,2", 77},                  {"１２", 77},
  };
  RegIniFile store;
  for (const Case& c : cases) {
    store = RegIniFile();
    const QString name = QStringLiteral("Value");
    if (c.stored) {
      store.WriteString(kConfigSection, name, QString::fromUtf8(c.stored));
    } else {
      // The round before has written this same name, so the file is deleted to make the value
      // truly missing.
      QFile::remove(store.FilePath());
    }
    // A new object does the reading while the writer is still alive, so the value has to be in the
    // file by the time WriteString returns.
    EXPECT_EQ(RegIniFile().ReadInteger(kConfigSection, name, 77), c.expected)
        << (c.stored ? c.stored : "(missing)");
  }
}

TEST_F(ServicesTest, IntegersAreStoredAsDecimalTextInTheRedirectedFolder) {
  RegIniFile store;
  store.WriteInteger(kConfigSection, QStringLiteral("PnlBClr"), clBtnFace);
  store.WriteInteger(kConfigSection, QStringLiteral("Toppnt"), 50);
  EXPECT_TRUE(store.FilePath().startsWith(DataFolder()));
  EXPECT_EQ(RegIniFile().ReadString(kConfigSection, QStringLiteral("PnlBClr"), {}),
            QStringLiteral("-2147483633"));
  EXPECT_EQ(RegIniFile().ReadInteger(kConfigSection, QStringLiteral("Toppnt"), 0), 50);
  QFile file(store.FilePath());
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray text = file.readAll();
  EXPECT_NE(text.indexOf("[CONFIG]"), -1);
  EXPECT_NE(text.indexOf("Toppnt=50"), -1);
}

TEST_F(ServicesTest, EnvironmentVariableRedirectsTheStore) {
  // The folder set in code is cleared first, so that the environment variable decides.
  RegIniFile::SetFolder(QString());
  qputenv("TARVEL_SETTINGS_DIR", DataPath(QStringLiteral("env")).toUtf8());
  EXPECT_EQ(RegIniFile::Folder(), DataPath(QStringLiteral("env")));
  RegIniFile().WriteInteger(kConfigSection, QStringLiteral("Lftpnt"), 7);
  EXPECT_TRUE(QFile::exists(DataPath(QStringLiteral("env/Software.Tarvel.ini"))));
  qunsetenv("TARVEL_SETTINGS_DIR");
}

// ---- program start ----

TEST_F(ServicesTest, SiblingProgramIsStartedFromTheProgramsOwnFolder) {
  EXPECT_TRUE(StartProgram(QStringLiteral("Hbsetup")));
  ASSERT_EQ(launcher.started.size(), 1u);
  EXPECT_EQ(launcher.started[0].program,
            QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("Hbsetup")));
  EXPECT_EQ(launcher.started[0].args, QStringList());
  // Canonical paths are compared, so a symbolic link or another spelling of the same folder makes
  // no difference.
  EXPECT_EQ(QDir(launcher.started[0].workingFolder).canonicalPath(), QDir(DataFolder()).canonicalPath());
  launcher.result = false;
  EXPECT_FALSE(StartProgram(QStringLiteral("Hbmain")));
  for (const char* bad : {"", "../Hbmain", "/bin/sh", "sub/Hbmain", ".."})
    EXPECT_FALSE(StartProgram(QString::fromUtf8(bad))) << bad;
  // The launcher already answers false at this point, so the false results above prove little by
  // themselves. The count staying at two shows that empty names and names with a path are turned
  // down before the launcher is asked.
  EXPECT_EQ(launcher.started.size(), 2u);
}

TEST_F(ServicesTest, RealLauncherRefusesAMissingProgram) {
  SetLauncher(nullptr);
  // An executable of that name in the current folder is not used.
  QFile here(DataPath(QStringLiteral("NoSuchSibling")));
  ASSERT_TRUE(here.open(QIODevice::WriteOnly));
  here.close();
  // The owner's execute right is set so that the refusal cannot be put down to a missing
  // permission.
  here.setPermissions(QFileDevice::ExeOwner | QFileDevice::ReadOwner);
  EXPECT_FALSE(StartProgram(QStringLiteral("NoSuchSibling")));
  SetLauncher(&launcher);
}

// ---- help and beep ----

TEST_F(ServicesTest, HelpOpensAFoundFileElseTellsThatNoneIsInstalled) {
  // No such file exists at the first call, so the message appears. A file of that name in the data
  // folder is enough for the second call, although the path set here names another folder.
  App().SetHelpFile(QStringLiteral("C:\\HbTest\\Hbmain.hlp"));
  App().HelpContents();
  EXPECT_EQ(dialogs.Texts(DialogKind::Message), QStringList{kNoHelpText});
  QFile file(DataPath(QStringLiteral("HBMAIN.HLP")));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.close();
  App().HelpContents();  // the file name counts, in any letter case
  ASSERT_EQ(helpOpened.size(), 1);
  EXPECT_TRUE(helpOpened[0].endsWith(QStringLiteral("HBMAIN.HLP")));
  Beep();
  EXPECT_EQ(beeps, 1);
}

// ---- clock ----

TEST_F(ServicesTest, TodayComesFromTheFixedSource) {
  EXPECT_EQ(Today(), DefaultToday());
  SetToday(QDate(2024, 6, 9));
  EXPECT_EQ(Today().dayOfWeek(), Qt::Sunday);
}

// ---- colours ----

TEST_F(ServicesTest, ColoursConvertBothWays) {
  // Colour numbers hold blue, green and red from the high byte to the low one: 0x0039FF9C is red
  // 9C, green FF, blue 39. System colours have the top bit set and an index below it, so clBtnFace
  // is 0x8000000F, index 15, and is looked up in the application's palette. An index without an
  // entry, such as 200, gives black.
  EXPECT_EQ(ToQColor(0x00AEFFAE), QColor(0xAE, 0xFF, 0xAE));
  EXPECT_EQ(ToQColor(0x0039FF9C), QColor(0x9C, 0xFF, 0x39));
  EXPECT_EQ(FromQColor(QColor(0x9C, 0xFF, 0x39)), 0x0039FF9C);
  EXPECT_EQ(clBtnFace, -2147483633);
  EXPECT_EQ(clWindow, -2147483643);
  EXPECT_EQ(cl3DLight, -2147483626);
  EXPECT_TRUE(IsSystemColor(clBtnFace));
  EXPECT_FALSE(IsSystemColor(clWhite));
  EXPECT_EQ(ToQColor(clWindow), QApplication::palette().color(QPalette::Base));
  EXPECT_EQ(ToQColor(clBtnFace), QApplication::palette().color(QPalette::Button));
  EXPECT_EQ(ToQColor(SystemColor(200)), QColor(0, 0, 0));
}

// ---- texts ----

TEST_F(ServicesTest, IntegerTextOnQString) {
  EXPECT_EQ(TryStrToInt(QStringLiteral(" -300")), -300);
  EXPECT_EQ(TryStrToInt(QStringLiteral("５００")), std::nullopt);
  EXPECT_EQ(TryStrToInt(QStringLiteral("500 ")), std::nullopt);
  EXPECT_THROW(StrToInt(QStringLiteral("金額")), ledger::ConvertError);
  // The check above makes sure that something is thrown; this block reads the message, which
  // quotes the rejected text. Alone it would pass silently if nothing were thrown.
  try {
    StrToInt(QStringLiteral("金額"));
  } catch (const ledger::ConvertError& e) {
    EXPECT_EQ(QString::fromUtf8(e.what()), QStringLiteral("'金額' は整数ではありません"));
  }
}

TEST_F(ServicesTest, Cp932TextsRoundTrip) {
  // The single byte 5C must become the yen sign, not a backslash. Kana take two bytes each, so
  // "あいa" measures 2 + 2 + 1 = 5, and a character without a code gives no result at all.
  const std::string bytes = "\x5C\x31\x2C\x30\x30\x30\x82\xA0";  // ¥1,000 and "あ"
  EXPECT_EQ(FromCp932(bytes), QStringLiteral("¥1,000あ"));
  EXPECT_EQ(ToCp932(FromCp932(bytes)), bytes);
  EXPECT_EQ(Cp932Length(QStringLiteral("あいa")), 5u);
  EXPECT_EQ(ToCp932(QStringLiteral("😀")), std::nullopt);
}

// ---- placement ----

TEST(Placement, PositionsAreBroughtOntoTheScreen) {
  // A position is limited to the screen's size less the frame's: 1920 - 800 = 1120 and 1080 - 600
  // = 480. With two screens the right one ends at 1920 + 1280 = 3200, so x stops at 2400 there.
  const std::vector<QRect> screens{QRect(0, 0, 1920, 1080)};
  const QSize frame(800, 600);
  struct Case {
    QPoint stored, expected;
  };
  for (Case c : {Case{{50, 50}, {50, 50}}, Case{{-4000, 50}, {0, 50}}, Case{{3000, 2000}, {1120, 480}},
                 Case{{1500, 100}, {1120, 100}}, Case{{100, -30}, {100, 0}}}) {
    EXPECT_EQ(BringOnScreen(c.stored, frame, screens), c.expected) << c.stored.x() << "," << c.stored.y();
  }
  const std::vector<QRect> two{QRect(0, 0, 1920, 1080), QRect(1920, 0, 1280, 1024)};
  EXPECT_EQ(BringOnScreen({2000, 100}, frame, two), QPoint(2000, 100));
  EXPECT_EQ(BringOnScreen({3000, 100}, frame, two), QPoint(2400, 100));
  EXPECT_EQ(BringOnScreen({10, 10}, QSize(3000, 2000), screens), QPoint(0, 0));
}

// The frame leaves 1024 - 1002 = 22 and 768 - 757 = 11 pixels of play. Adding the frame's size to
// a stored INT_MAX in int arithmetic would overflow, so the limits must be worked out without
// that.
TEST(Placement, PositionsNearTheIntegerLimitsDoNotOverflow) {
  const std::vector<QRect> screens{QRect(0, 0, 1024, 768)};
  const QSize frame(1002, 757);
  struct Case {
    QPoint stored, expected;
  };
  for (Case c : {Case{{INT_MAX, INT_MAX}, {22, 11}}, Case{{INT_MIN, INT_MIN}, {0, 0}}, Case{{INT_MAX - 5, 100}, {22, 11}},
                 Case{{INT_MIN, INT_MAX}, {0, 11}}, Case{{50, 50}, {22, 11}}, Case{{22, 11}, {22, 11}}}) {
    EXPECT_EQ(BringOnScreen(c.stored, frame, screens), c.expected) << c.stored.x() << "," << c.stored.y();
  }
  // Screens far out along the axes.
  const std::vector<QRect> far{QRect(QPoint(INT_MAX - 2000, INT_MAX - 1000), QPoint(INT_MAX - 1, INT_MAX - 1))};
  EXPECT_EQ(BringOnScreen({0, 0}, QSize(800, 600), far), QPoint(INT_MAX - 2000, INT_MAX - 1000));
  EXPECT_EQ(BringOnScreen({INT_MAX, INT_MAX}, QSize(800, 600), far), QPoint(INT_MAX - 800, INT_MAX - 600));
}

TEST_F(ServicesTest, PlacementCountsTheTitleBarOfAWindowNotShownYet) {
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  QWidget window;
  // Leaves room for the title bar and borders, so that the frame still fits and the bottom right
  // corner is what limits it.
  window.resize(screen.width() - 100, screen.height() - 60);
  const QMargins frame = platform::FrameMargins(window);
  EXPECT_GT(frame.top(), frame.bottom());  // a title bar
  // QRect::right() and bottom() name the last pixel inside, hence the + 1 in the expected
  // position. The window's width and height exclude its frame, so the margins are subtracted as
  // well.
  platform::PlaceOnScreen(window, QPoint(screen.right(), screen.bottom()));
  // The whole frame, title bar included, lies on the screen.
  EXPECT_EQ(window.pos(), QPoint(screen.right() + 1 - window.width() - frame.left() - frame.right(),
                                 screen.bottom() + 1 - window.height() - frame.top() - frame.bottom()));
  // A window larger than the screen keeps its top-left corner on it.
  window.resize(screen.width() + 300, screen.height() + 300);
  platform::PlaceOnScreen(window, QPoint(400, -300));
  EXPECT_EQ(window.pos(), screen.topLeft());

  QWidget frameless(nullptr, Qt::FramelessWindowHint);
  EXPECT_TRUE(platform::FrameMargins(frameless).isNull());
}

}  // namespace
