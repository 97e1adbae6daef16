// A year or month typed into a window's box that its press cannot use (out
// of range, or no number) is refused with a message before anything is read
// or made; the box keeps what was typed, for correcting.
#include <QTest>
#include <filesystem>
#include <functional>
#include <set>

#include "main/app_windows.h"
#include "main/memo_windows.h"
#include "platform/application.h"
#include "platform/spinedit.h"
#include "reports/history_windows.h"
#include "reports/key_search_window.h"
#include "reports/monthly_detail_window.h"
#include "reports/yearly_trend_window.h"
#include "tests/reports/reports_fixture.h"

namespace reports_test {
namespace {

// Compared whole with the text shown, so any change to a window's wording fails its case. The
// range explains the texts tried below: 202 lies under 1996 and 2501 is one past 2500.
const QString kYearText = QStringLiteral("表示年は1996年から2500年までの間で入力して下さい");
const QString kMonthText = QStringLiteral("表示月は1月から12月までの間で入力して下さい");

class TypedYearTest;

// One window box and the press that reads it. The function `open` runs inside the test body, after
// the main window exists, and hands back both through its reference parameters.
struct Case {
  const char* name;
  // Opens the window and gives the box typed into and the press that reads it.
  std::function<void(TypedYearTest&, QWidget*& box, std::function<void()>& press)> open;
  QString message;
  std::vector<const char*> typed;
  // A text the press then takes (nullptr: not tried).
  const char* good = "2025";
};
// GoogleTest finds this by argument lookup and prints the case name in failure output, since the
// struct has no stream operator of its own.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class TypedYearTest : public ReportsTest, public ::testing::WithParamInterface<Case> {
 public:
  // The press functions keep the returned reference, so the window has to stay alive until the
  // test has made its last press.
  template <typename W, typename... Args>
  W& Open(Args... args) {
    W& w = *platform::App().CreateForm<W>(nullptr, args...);
    w.Show();
    return w;
  }
  hbmain::MainWindow& Main() { return *main; }

  // Everything in the data folder, with its size.
  static std::set<std::pair<std::string, std::uintmax_t>> Folder() {
    // Relative to the current directory, which therefore has to be the data folder. Directories
    // count with size 0, so a file that is added, removed, renamed or resized makes two snapshots
    // differ.
    std::set<std::pair<std::string, std::uintmax_t>> names;
    for (const auto& item : std::filesystem::recursive_directory_iterator("."))
      names.insert({item.path().string(), item.is_regular_file() ? item.file_size() : 0});
    return names;
  }

  // Types text into the box as a user does, then leaves it for the control
  // that is pressed.
  static void Type(QWidget* box, const QString& text) {
    box->window()->activateWindow();
    box->setFocus(Qt::MouseFocusReason);
    ProcessEvents();
    // A box is one of two unrelated controls, so it is passed as a QWidget and told apart here. It
    // is emptied first because the keys would otherwise join the year already shown.
    auto* spin = dynamic_cast<platform::SpinEdit*>(box);
    if (spin)
      spin->SetText(QString());
    else
      dynamic_cast<platform::ComboBox*>(box)->SetText(QString());
    QTest::keyClicks(box, text);
    // The presses are calls, not mouse clicks, so focus is taken off the box here. Any handling
    // the box does on losing focus has then run before the press reads it.
    box->window()->setFocus(Qt::MouseFocusReason);
    ProcessEvents();
  }
  static QString TextOf(QWidget* box) {
    if (auto* spin = dynamic_cast<platform::SpinEdit*>(box)) return spin->Text();
    return dynamic_cast<platform::ComboBox*>(box)->Text();
  }
};

using T = TypedYearTest;
using Box = QWidget*&;
using Press = std::function<void()>&;
// Below the range, negative, one past the upper limit, and no number at all.
const std::vector<const char*> kYears = {"202", "-5", "2501", "abc"};
const std::vector<const char*> kMonths = {"0", "13", "abc"};

const Case kCases[] = {
    {"MainWindowDoubleClick",
     [](T& t, Box box, Press press) {
       box = Ui(t.Main()).SpinEdit2;
       // The lambda captures the fixture by reference, which holds because the press is used only
       // inside the test body.
       press = [&t] { Ui(t.Main()).Calendar1->DoubleClickDay(15); };
     },
     kYearText, kYears},
    {"KeySearchYear",
     [](T& t, Box box, Press press) {
       auto& w = t.Open<hbmain::KeySearchWindow>();
       box = w.SpinEdit1;
       press = [&w] { w.Button2->Click(); };
     },
     kYearText, kYears},
    {"KeySearchMonth",
     [](T& t, Box box, Press press) {
       auto& w = t.Open<hbmain::KeySearchWindow>();
       box = w.SpinEdit2;
       // The good text for a month box is "3", as the default "2025" is itself no month.
       press = [&w] { w.Button2->Click(); };
     },
     kMonthText, kMonths, "3"},
    {"MonthlyDetailChange",
     [](T& t, Box box, Press press) {
       auto& w = t.Open<hbmain::MonthlyDetailWindow>();
       box = w.SpinEdit1;
       press = [&w] { w.Button1->Click(); };
     },
     kYearText, kYears},
    {"MonthlyDetailChangeMonth",
     [](T& t, Box box, Press press) {
       auto& w = t.Open<hbmain::MonthlyDetailWindow>();
       box = w.SpinEdit2;
       press = [&w] { w.Button1->Click(); };
     },
     kMonthText, kMonths, "3"},
    {"MonthlyDetailPrint",  // refused before the question to print
     [](T& t, Box box, Press press) {
       auto& w = t.Open<hbmain::MonthlyDetailWindow>();
       box = w.SpinEdit1;
       // With a usable year this press would go on to the question to print, so nullptr leaves the
       // corrected text untried.
       press = [&w] { w.Button3->Click(); };
     },
     kYearText, kYears, nullptr},
    {"History",
     [](T& t, Box box, Press press) {
       auto& w = t.Open<hbmain::HistoryWindow>();
       box = w.SpinEdit1;
       press = [&w] { w.Button2->Click(); };
     },
     kYearText, kYears},
    {"HistoryMonth",
     [](T& t, Box box, Press press) {
       auto& w = t.Open<hbmain::HistoryWindow>();
       box = w.SpinEdit2;
       press = [&w] { w.Button2->Click(); };
     },
     kMonthText, kMonths, "3"},
    {"MiddleHistory",
     [](T& t, Box box, Press press) {
       auto& w = t.Open<hbmain::MiddleHistoryWindow>(1);
       box = w.SpinEdit1;
       press = [&w] { w.Button2->Click(); };
     },
     kYearText, kYears},
    {"CardUsage",
     [](T& t, Box box, Press press) {
       auto& w = t.Open<hbmain::CardUsageWindow>();
       box = w.SpinEdit1;
       press = [&w] { w.Button2->Click(); };
     },
     kYearText, kYears},
    {"YearlyTrend",
     [](T& t, Box box, Press press) {
       auto& w = t.Open<hbmain::YearlyTrendWindow>();
       // The year is typed into a combo box here, and picking the first item of the second combo
       // box is what reads it.
       box = w.ComboBox1;
       press = [&w] { w.ComboBox2->Pick(0); };
     },
     kYearText, kYears},
    // The memo calendar's own years; it makes no month file either way.
    {"MemoSetupChange",
     [](T& t, Box box, Press press) {
       auto& w = t.Open<hbmain::MemoSetupWindow>();
       // Open does not register the window, so the pointer is set by hand for code that looks the
       // window up through Windows().
       hbmain::Windows().memoSetup = &w;
       box = w.SpinEdit1;
       press = [&w] { w.Button3->Click(); };
     },
     QStringLiteral("表示年は1997年から3000年までの間で入力して下さい"), {"202", "-5", "3001", "abc"}},
};

TEST_P(TypedYearTest, IsRefusedWithAMessageAndMakesNoFile) {
  const Case& c = GetParam();
  CreateMain(QDate(2024, 6, 10));
  QWidget* box = nullptr;
  std::function<void()> press;
  c.open(*this, box, press);
  ASSERT_TRUE(box);
  for (const char* typed : c.typed) {
    SCOPED_TRACE(typed);
    const QString text = QString::fromLatin1(typed);
    Type(box, text);
    // Messages are cleared and the folder is listed after typing, so whatever differs below was
    // caused by the press. The same window serves every text, which also shows that it can still
    // be used after a refusal.
    dialogs.Clear();
    const auto before = Folder();
    const ledger::Date working = main->WorkingDate();
    press();
    // The join makes the count matter too: the same message shown twice would read "text|text" and
    // fail.
    EXPECT_EQ(dialogs.Texts().join('|').toStdString(), c.message.toStdString());
    EXPECT_EQ(Folder(), before);
    EXPECT_EQ(TextOf(box).toStdString(), typed);  // kept for correcting
    EXPECT_EQ(main->WorkingDate(), working);
  }
  if (!c.good) return;
  Type(box, QString::fromLatin1(c.good));
  dialogs.Clear();
  press();
  EXPECT_EQ(dialogs.Texts().join('|').toStdString(), "") << "a corrected text is taken";
}

// The case name ends the test name, as in IsRefusedWithAMessageAndMakesNoFile/KeySearchYear.
// GoogleTest needs it to be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(EveryYearBox, TypedYearTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace reports_test
