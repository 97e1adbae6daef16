// The main window opening the report windows: start-up creation of the key
// search, the command buttons, the Sunday reminder and the colour scheme.
#include <QPointer>

#include "main/app_windows.h"
#include "main/colour_scheme.h"
#include "main/startup.h"
#include "platform/application.h"
#include "reports/report_windows.h"
#include "tests/reports/reports_fixture.h"

namespace reports_test {
namespace {

using hbmain::BudgetStatusWindow;
using hbmain::KeySearchWindow;
using hbmain::MonthlyDetailWindow;

// Checks the way from the main window to the report windows: its buttons, the Sunday timer and the
// colour scheme. RecordModals has to be called before a click that shows a form modally; it notes
// the form and closes it, and the click then returns. The key search is one kept object that is
// shown again and again, whereas the detail and budget windows are made for one showing and
// released. The QPointers in shown let a test tell the two apart.
class LaunchersTest : public ReportsTest {
 protected:
  // Records each modal form and closes it.
  void RecordModals() {
    WhenModal([this](platform::Form& f) {
      shown.push_back(&f);
      f.Close();
    });
  }
  std::vector<QPointer<platform::Form>> shown;
};

TEST_F(LaunchersTest, StartUpCreatesTheKeySearchFromTheLoadedWorkingDate) {
  // With closing day 20, 10 June still belongs to the accounting month of May, hence the 5
  // expected below.
  WriteClosingDay(20);
  SetToday(QDate(2024, 6, 10));
  ASSERT_TRUE(hbmain::StartAccountBook());
  KeySearchWindow* search = hbmain::KeptKeySearch();
  ASSERT_TRUE(search);
  EXPECT_EQ(search->SpinEdit1->Value(), 2024);
  EXPECT_EQ(search->SpinEdit2->Value(), 5);

  // Installed after start-up, so that only the forms opened by the two clicks are counted.
  RecordModals();
  Ui(*hbmain::Windows().Main()).BitBtn3->Click();
  Ui(*hbmain::Windows().Main()).BitBtn3->Click();
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[0], search);
  EXPECT_EQ(shown[1], search);
}

TEST_F(LaunchersTest, DetailAndBudgetButtonsOpenAFreshWindowEachTimeAndReleaseIt) {
  hbmain::MainWindow& m = CreateMain(QDate(2024, 6, 10));
  RecordModals();
  Ui(m).BitBtn2->Click();
  Ui(m).BitBtn4->Click();
  Ui(m).BitBtn2->Click();
  ASSERT_EQ(shown.size(), 3u);
  // The types are checked before events are processed, while the closed forms still exist.
  EXPECT_TRUE(dynamic_cast<MonthlyDetailWindow*>(shown[0].data()));
  EXPECT_TRUE(dynamic_cast<BudgetStatusWindow*>(shown[1].data()));
  EXPECT_NE(shown[0], shown[2]);
  ProcessEvents();
  for (const auto& form : shown) EXPECT_FALSE(form) << "released";
}

TEST_F(LaunchersTest, SundayReminderTurnsItselfOffAndOpensTheBudgetStatus) {
  hbmain::MainWindow& m = CreateMain(QDate(2024, 6, 9));
  // Starts as true, so the last check fails if the callback never runs.
  bool timerOnWhileShown = true;
  WhenModal([&](platform::Form& f) {
    shown.push_back(&f);
    // Read while the form is open: the timer has to be off before the modal showing starts, or it
    // could fire again behind the form.
    timerOnWhileShown = Ui(m).Timer1->Enabled();
    f.Close();
  });
  Ui(m).Timer1->SetEnabled(true);
  // Calls the handler directly instead of waiting for the interval.
  m.Timer1Timer();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_TRUE(dynamic_cast<BudgetStatusWindow*>(shown[0].data()));
  EXPECT_FALSE(timerOnWhileShown);
}

TEST_F(LaunchersTest, ColourChangeReachesTheKeySearchAtOnce) {
  hbmain::MainWindow& m = CreateMain(QDate(2024, 6, 10));
  // The window has to exist before the change, so that the new colours reach it through
  // ApplyColourScheme and not through its creation.
  hbmain::CreateKeySearch();
  KeySearchWindow& search = *hbmain::KeptKeySearch();
  {
    hbmain::ColourScheme scheme = m.Colours();
    // Green, blue and red go to three different parts, so a mix-up of fields or of the byte order
    // would show.
    scheme.GrdBClr = 0x0000FF00;
    scheme.BaseClr = 0x00FF0000;
    scheme.FixFClr = 0x000000FF;
    m.SetColours(scheme);
  }
  hbmain::ApplyColourScheme();
  EXPECT_EQ(search.StringGrid1->viewport()->palette().color(QPalette::Base), QColor(0, 255, 0));
  EXPECT_EQ(search.Panel2->palette().color(QPalette::Window), QColor(0, 0, 255));
  EXPECT_EQ(search.Label4->palette().color(QPalette::WindowText), QColor(255, 0, 0));
  // A window made for one showing takes the scheme when it is created.
  BudgetStatusWindow* budget = platform::App().CreateForm<BudgetStatusWindow>();
  EXPECT_EQ(budget->StringGrid1->viewport()->palette().color(QPalette::Base), QColor(0, 255, 0));
}

}  // namespace
}  // namespace reports_test
