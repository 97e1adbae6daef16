// The set-up tool's window against stand-in chart libraries placed in a
// program folder of the test's own.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <ostream>
#include <string>

#include "platform/application.h"
#include "regtool/register_chart_window.h"
#include "tests/support/window_test.h"

namespace regtool_test {
namespace {

using regsetup::RegisterChartWindow;

class RegisterChartTest : public testsupport::WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    ASSERT_TRUE(QDir().mkpath(ProgramFolder()));
    // OpenWindow bypasses CreateStartupWindow, which would set the title. Message captions are
    // compared with it, so it is set here.
    platform::App().SetTitle(regsetup::kApplicationTitle);
  }

  QString ProgramFolder() const { return DataPath(QStringLiteral("bin")); }
  QString LibraryPath() const { return QDir(ProgramFolder()).filePath(regsetup::kChartLibraryName); }

  static void PlaceLibrary(const char* built, const QString& path) {
    // QFile::copy refuses to overwrite, so an older file at that path has to go first.
    QFile::remove(path);
    ASSERT_TRUE(QFile::copy(QString::fromUtf8(built), path));
  }

  RegisterChartWindow& OpenWindow() {
    auto* window = platform::App().CreateForm<RegisterChartWindow>(nullptr, nullptr, ProgramFolder());
    window->Show();
    return *window;
  }

  QStringList Messages() const { return dialogs.Texts(platform::DialogKind::Message); }

  // Whether the process still holds the library at path.
  static bool StillLoaded(const QString& path) {
    // RTLD_NOLOAD returns a handle only if the library is already in the process, and never loads
    // it. A handle obtained this way adds a reference, so it is closed again; otherwise the check
    // itself would keep the library loaded.
    void* handle = ::dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_NOLOAD);
    if (!handle) return false;
    ::dlclose(handle);
    return true;
  }
};

TEST_F(RegisterChartTest, StartsWithItsConfirmationAsTheMainWindow) {
  // The title from SetUp is cleared, so the first check below shows that CreateStartupWindow sets
  // it.
  platform::App().SetTitle(QString());
  RegisterChartWindow* window = regsetup::CreateStartupWindow();
  EXPECT_EQ(platform::App().Title(), QStringLiteral("たるべるdozavVer2.xレジストリ設定"));
  EXPECT_EQ(platform::App().MainForm(), window);
  EXPECT_EQ(window->Caption(), QStringLiteral("レジストリの設定"));
  EXPECT_EQ(window->Label1->Caption(), QStringLiteral("必要なレジストリの設定を行います。よろしいですか？"));
  EXPECT_EQ(window->Button1->Caption(), QStringLiteral("ＯＫ"));
  EXPECT_EQ(window->Button2->Caption(), QStringLiteral("Ｃａｎｃｅｌ"));
  EXPECT_EQ(window->GetBorderStyle(), platform::BorderStyle::Single);
}

// A library that cannot be loaded from the program's folder: the user is
// told, and the window stays for another try.
enum class Unloadable { Absent, OnlyInCurrentFolder, NotALibrary };

class LibraryNotFoundTest : public RegisterChartTest,
                            public ::testing::WithParamInterface<Unloadable> {};

TEST_P(LibraryNotFoundTest, IsReportedAndTheWindowStaysOpen) {
  switch (GetParam()) {
    case Unloadable::Absent: break;
    // A library that would register well lies in the data folder, one level above the program
    // folder. It must be passed over, with the same message as when there is none.
    case Unloadable::OnlyInCurrentFolder:
      PlaceLibrary(FAKE_CFX_OK, DataPath(regsetup::kChartLibraryName));
      break;
    // Here the file exists under the right name but cannot be loaded, which is reported as not
    // found too. The block's end closes the file, so its bytes are written before the window looks
    // at it.
    case Unloadable::NotALibrary: {
      QFile file(LibraryPath());
      ASSERT_TRUE(file.open(QIODevice::WriteOnly));
      file.write("MZ not a shared library");
      break;
    }
  }
  RegisterChartWindow& window = OpenWindow();
  window.Button1->Click();
  EXPECT_EQ(Messages(), QStringList{QStringLiteral("CFX32.OCXが見つかりません")});
  EXPECT_EQ(dialogs.History().front().caption, regsetup::kApplicationTitle);
  EXPECT_FALSE(platform::App().Terminated());
  EXPECT_TRUE(window.isVisible());
}

INSTANTIATE_TEST_SUITE_P(Cases, LibraryNotFoundTest,
                         ::testing::Values(Unloadable::Absent, Unloadable::OnlyInCurrentFolder,
                                           Unloadable::NotALibrary),
                         [](const ::testing::TestParamInfo<Unloadable>& param) {
                           switch (param.param) {
                             case Unloadable::Absent: return std::string("Absent");
                             case Unloadable::OnlyInCurrentFolder: return std::string("OnlyInCurrentFolder");
                             // This value leaves the switch for the last return, so each path
                             // yields a name without a default case.
                             case Unloadable::NotALibrary: break;
                           }
                           return std::string("NotALibrary");
                         });

TEST_F(RegisterChartTest, OkAgainAfterPlacingTheLibraryRegistersIt) {
  RegisterChartWindow& window = OpenWindow();
  window.Button1->Click();
  EXPECT_FALSE(platform::App().Terminated());
  PlaceLibrary(FAKE_CFX_OK, LibraryPath());
  // The same window is used again: a failed attempt is not remembered, and the second click looks
  // for the library afresh.
  window.Button1->Click();
  EXPECT_EQ(Messages(), (QStringList{QStringLiteral("CFX32.OCXが見つかりません"),
                                     QStringLiteral("CFX32.OCXを導入しました")}));
  EXPECT_TRUE(platform::App().Terminated());
}

// A found library ends the program whatever its registration answered, and
// is unloaded before that.
struct FoundCase {
  // Becomes the test's name suffix, so it has to be made of plain letters, digits or underscores.
  const char* name;
  const char* library;
  const char* message;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in failure output
// in place of the struct's raw bytes.
void PrintTo(const FoundCase& found, std::ostream* out) { *out << found.name; }

class FoundLibraryTest : public RegisterChartTest,
                         public ::testing::WithParamInterface<FoundCase> {};

TEST_P(FoundLibraryTest, ReportsTheOutcomeAndEndsTheProgram) {
  PlaceLibrary(GetParam().library, LibraryPath());
  RegisterChartWindow& window = OpenWindow();
  window.Button1->Click();
  EXPECT_EQ(Messages(), QStringList{QString::fromUtf8(GetParam().message)});
  // Counts dialogs of each kind, so an extra error box beside the message would fail the test.
  EXPECT_EQ(dialogs.History().size(), 1u);
  EXPECT_TRUE(platform::App().Terminated());
  EXPECT_FALSE(StillLoaded(LibraryPath()));
}

// The status is judged by its sign, as with an HRESULT: zero and positive values count as success,
// negative ones as failure. A library that loads but lacks the entry point is also a failed
// installation, not a missing file.
INSTANTIATE_TEST_SUITE_P(
    Cases, FoundLibraryTest,
    ::testing::Values(FoundCase{"StatusZero", FAKE_CFX_OK, "CFX32.OCXを導入しました"},
                      FoundCase{"PositiveStatus", FAKE_CFX_POSITIVE, "CFX32.OCXを導入しました"},
                      FoundCase{"NegativeStatus", FAKE_CFX_FAILING, "CFX32.OCXの導入に失敗しました"},
                      FoundCase{"NoEntryPoint", FAKE_CFX_NO_ENTRY, "CFX32.OCXの導入に失敗しました"}),
    [](const ::testing::TestParamInfo<FoundCase>& param) { return std::string(param.param.name); });

TEST_F(RegisterChartTest, CancelEndsTheProgramWithoutLoadingTheLibrary) {
  // A working library is in place, so finding it not loaded afterwards is the effect of Cancel and
  // not of its absence.
  PlaceLibrary(FAKE_CFX_OK, LibraryPath());
  RegisterChartWindow& window = OpenWindow();
  window.Button2->Click();
  EXPECT_TRUE(dialogs.History().empty());
  EXPECT_TRUE(platform::App().Terminated());
  EXPECT_FALSE(StillLoaded(LibraryPath()));
}

}  // namespace
}  // namespace regtool_test
