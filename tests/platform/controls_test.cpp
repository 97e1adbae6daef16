/*
 * Drives the platform widgets as a user and the program would, and checks their text, geometry,
 * ranges and events. A shared fixture gives each test a fresh form that owns the controls, and a
 * helper shows that form and focuses a control before real keys or mouse clicks are sent. Several
 * tests count handler calls, because a change made by code must stay silent while one made by the
 * user must be reported. Focus changes and deletions can pass through the event loop, so events
 * are often run before a result is checked.
 */
#include <QAbstractItemView>
#include <QApplication>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QScrollBar>
#include <QTest>

#include "ledger/errors.h"
#include "platform/calendar.h"
#include "platform/combobox.h"
#include "platform/form.h"
#include "platform/make_controls.h"
#include "platform/spinedit.h"
#include "platform/stringgrid.h"
#include "tests/support/window_test.h"

namespace {

using platform::ComboBox;
using platform::Form;
using testsupport::WindowTest;

class ControlsTest : public WindowTest {
 protected:
  // The base fixture is set up before the form and torn down after it, so the form lives wholly
  // inside the base's lifetime.
  void SetUp() override {
    WindowTest::SetUp();
    form = new Form;
    form->resize(400, 300);
  }
  void TearDown() override {
    // Deletes the controls as well, since a Qt parent owns its children; that is why most tests
    // create controls with new and do not delete them.
    delete form;
    WindowTest::TearDown();
  }
  // The form is shown before the focus is set, because a widget in a hidden window cannot have the
  // keyboard focus. Running the events lets activation and layout take effect before the caller
  // sends keys or asks for cell positions.
  void ShowAndFocus(QWidget* w) {
    form->Show();
    form->activateWindow();
    w->setFocus();
    ProcessEvents();
  }
  Form* form = nullptr;
};

// ---- controls made in one call ----

TEST_F(ControlsTest, ControlsMadeInOneCallTakeTheirPlaceAndLook) {
  platform::Label* plain = platform::MakeLabel(form, QStringLiteral("予算合計："), 12, 20);
  platform::Label* bold = platform::MakeLabel(form, QStringLiteral("予算合計："), 12, 50, true);
  EXPECT_EQ(plain->pos(), QPoint(12, 20));
  EXPECT_TRUE(bold->font().bold());
  // A bold label is sized for its bold caption, so nothing is clipped.
  EXPECT_GE(bold->width(), QFontMetrics(bold->font()).horizontalAdvance(bold->Caption()));
  EXPECT_GE(plain->width(), QFontMetrics(plain->font()).horizontalAdvance(plain->Caption()));

  platform::Panel* title = platform::MakeTitlePanel(form, QStringLiteral("締め日設定"), 8, 8, 314, 34);
  EXPECT_EQ(title->geometry(), QRect(8, 8, 314, 34));
  EXPECT_TRUE(title->font().bold());
  EXPECT_EQ(title->font().pointSize(), 12);
  EXPECT_EQ(title->Caption(), QStringLiteral("締め日設定"));
  platform::Panel* heading = platform::MakePanel(form, QStringLiteral("毎 月"), 8, 40, 300, 26, true);
  EXPECT_EQ(heading->geometry(), QRect(8, 40, 300, 26));
  EXPECT_TRUE(heading->font().bold());
  // The bold argument is left out here, so this pins the default: normal weight.
  EXPECT_FALSE(platform::MakePanel(form, QString(), 0, 0, 10, 10)->font().bold());

  platform::Button* button = platform::MakeButton(form, QStringLiteral("閉じる"), 176, 134, 96, 30);
  EXPECT_EQ(button->geometry(), QRect(176, 134, 96, 30));
  EXPECT_EQ(button->Caption(), QStringLiteral("閉じる"));
  platform::ComboBox* box = platform::MakeCombo(form, 8, 24, 132, 26);
  EXPECT_EQ(box->geometry(), QRect(8, 24, 132, 26));
  EXPECT_EQ(box->Text(), QString());
}

// ---- combo box ----

TEST_F(ControlsTest, DropDownListShowsWholeRowsAndScrollsOnlyWhenTheyDoNotFit) {
  auto* box = new ComboBox(form);
  box->SetBounds(10, 10, 132, 26);
  ShowAndFocus(box);
  const int textHeight = box->fontMetrics().height();
  // Three rows stay under the default limit of 8, eight fill it exactly and sixteen go past it, so
  // the scroll bar is expected in the last round alone.
  for (int count : {3, 8, 16}) {
    SCOPED_TRACE(count);
    box->Items().Clear();
    // Unused category slots are empty names.
    for (int i = 0; i < count; ++i) box->Items().Add(i % 2 ? QStringLiteral("食費%1").arg(i) : QString());
    box->showPopup();
    ProcessEvents();
    QAbstractItemView* list = box->view();
    ASSERT_TRUE(list->isVisible());
    // Below the box, not over it, every shown row whole with room around its text.
    EXPECT_GE(list->window()->geometry().top(), box->mapToGlobal(QPoint(0, box->height())).y() - 1);
    const QRect first = list->visualRect(list->model()->index(0, 0));
    EXPECT_GE(first.top(), 0);
    EXPECT_GE(first.height(), textHeight);
    const int shown = std::min(count, 8);
    // Even rows hold an empty name and must be as tall as the others, at least 4 pixels more than
    // the text. With 16 entries shown is 8, so rows 0 to 7 are measured.
    for (int i = 0; i < shown; ++i) EXPECT_GE(list->visualRect(list->model()->index(i, 0)).height(), textHeight + 4) << i;
    const QRect last = list->visualRect(list->model()->index(shown - 1, 0));
    // The last shown row has to end inside the viewport, or it would be cut off at the bottom.
    EXPECT_LE(last.bottom(), list->viewport()->height());
    EXPECT_EQ(list->verticalScrollBar()->isVisible(), count > 8);
    box->hidePopup();
    ProcessEvents();
  }
}

// Filling and clearing the list must leave the box's text alone, even when no entry matches it: 食費
// stays while the list grows to two entries and shrinks back to none. Both counters stay 0 because
// the changes here come from code.
TEST_F(ControlsTest, ComboBoxRefillKeepsTextAndFiresNothing) {
  auto* box = new ComboBox(form);
  int clicks = 0, changes = 0;
  box->OnClick = [&] { ++clicks; };
  box->OnChange = [&] { ++changes; };
  box->SetText(QStringLiteral("食費"));
  box->Items().Add(QStringLiteral("住居費"));
  box->Items().Add(QStringLiteral(""));
  EXPECT_EQ(box->Text(), QStringLiteral("食費"));
  EXPECT_EQ(box->Items().Count(), 2);
  box->Items().Clear();
  EXPECT_EQ(box->Text(), QStringLiteral("食費"));
  EXPECT_EQ(box->Items().Count(), 0);
  box->Items().Add(QStringLiteral("食費"));
  box->SetItemIndex(0);
  box->SetText(QString());
  EXPECT_EQ(box->Text(), QString());
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(changes, 0);
}

TEST_F(ControlsTest, ComboBoxUserPickFiresOnClickWithTheItemText) {
  auto* box = new ComboBox(form);
  for (const char* name : {"食費", "住居費", "光熱費"}) box->Items().Add(QString::fromUtf8(name));
  QString seen;
  int clicks = 0;
  // The text is read inside the handler, which proves that the box already shows the picked item
  // when OnClick runs.
  box->OnClick = [&] {
    ++clicks;
    seen = box->Text();
  };
  ShowAndFocus(box);
  // Selected by code, so it is not counted: the one click expected below comes from the Down key
  // moving from entry 0 to entry 1.
  box->SetItemIndex(0);
  QTest::keyClick(box, Qt::Key_Down);  // a pick with the keys
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(seen, QStringLiteral("住居費"));
  EXPECT_EQ(box->ItemIndex(), 1);
  box->Pick(2);  // a pick from the list
  EXPECT_EQ(clicks, 2);
  EXPECT_EQ(seen, QStringLiteral("光熱費"));
}

TEST_F(ControlsTest, ComboBoxTypingAnItemNameIsNoPick) {
  auto* box = new ComboBox(form);
  box->Items().Add(QStringLiteral("Food"));
  auto* other = new platform::Edit(form);
  int clicks = 0, changes = 0;
  box->OnClick = [&] { ++clicks; };
  box->OnChange = [&] { ++changes; };
  ShowAndFocus(box);
  QTest::keyClicks(box, QStringLiteral("Food"));
  // Return and the loss of focus are moments at which an editable QComboBox may insert the typed
  // text or report a matching entry as chosen. Neither may happen here.
  QTest::keyClick(box, Qt::Key_Return);
  other->setFocus();
  ProcessEvents();
  EXPECT_EQ(box->Text(), QStringLiteral("Food"));
  EXPECT_EQ(box->Items().Count(), 1);  // nothing inserted
  EXPECT_EQ(clicks, 0);
  // A minimum and not an exact number, so the test does not depend on how many changes the typing
  // reports.
  EXPECT_GT(changes, 0);
}

TEST_F(ControlsTest, ComboBoxDropDownCount) {
  auto* box = new ComboBox(form);
  // The drop-down test above counts on this default of 8.
  EXPECT_EQ(box->DropDownCount(), 8);
  box->SetDropDownCount(5);
  EXPECT_EQ(box->DropDownCount(), 5);
}

// ---- spin edit ----

TEST_F(ControlsTest, SpinEditValueSetOutsideTheRangeTakesTheNearerBound) {
  auto* spin = new platform::SpinEdit(form);
  spin->SetRange(1996, 2500);
  struct Case {
    int set, expected;
  };
  // A value set by code is clamped at once and the text follows: 1995 and -5 become 1996, and 2501
  // becomes 2500.
  for (Case c : {Case{2024, 2024}, Case{1995, 1996}, Case{2501, 2500}, Case{-5, 1996}, Case{1996, 1996}}) {
    spin->SetValue(c.set);
    EXPECT_EQ(spin->Value(), c.expected) << c.set;
    EXPECT_EQ(spin->Text(), QString::number(c.expected)) << c.set;
  }
}

// Value() works the number out of the text and leaves the text alone. Text that is no number gives
// the lower bound: "7 " with its trailing blank and the full-width ０７ both give 1, while a leading
// blank is accepted. "$0C" is read as hexadecimal, 12. "13" is a number but too large, so it gives
// the upper bound 12.
TEST_F(ControlsTest, SpinEditTextRules) {
  auto* spin = new platform::SpinEdit(form);
  spin->SetRange(1, 12);
  struct Case {
    const char* text;
    int value;
  };
  for (Case c : {Case{"7", 7}, Case{" 7", 7}, Case{"7 ", 1}, Case{"abc", 1}, Case{"", 1},
                 Case{"$0C", 12}, Case{"13", 12}, Case{"０７", 1}}) {
    spin->SetText(QString::fromUtf8(c.text));
    EXPECT_EQ(spin->Text(), QString::fromUtf8(c.text)) << c.text;  // the text stays as set
    EXPECT_EQ(spin->Value(), c.value) << c.text;
  }
}

TEST_F(ControlsTest, SpinEditTypedValueIsBroughtIntoRangeOnFocusLoss) {
  auto* spin = new platform::SpinEdit(form);
  auto* other = new platform::Edit(form);
  spin->SetRange(1, 12);
  spin->SetValue(5);
  ShowAndFocus(spin);
  // Emptied first, so that the box holds the typed keys alone and not the 5 as well.
  spin->SetText(QString());
  QTest::keyClicks(spin, QStringLiteral("30"));
  // While the box has the focus, 30 stays as typed. The clamp to 12 waits until the focus leaves,
  // so a half-typed number is not changed under the user's hands.
  EXPECT_EQ(spin->Text(), QStringLiteral("30"));
  other->setFocus();
  ProcessEvents();
  EXPECT_EQ(spin->Text(), QStringLiteral("12"));

  spin->setFocus();
  spin->SetText(QStringLiteral("x"));
  other->setFocus();
  ProcessEvents();
  EXPECT_EQ(spin->Text(), QStringLiteral("x"));  // no number: left as typed
  EXPECT_EQ(spin->Value(), 1);
}

// Unlike a plain spin edit, a year box keeps an out-of-range year when the focus goes, and
// Accepted() decides: it returns a year from 1996 to 2500, or nullopt after a message. So 202 is
// refused and not raised to 1996, while " 2025" passes with its leading blank.
TEST_F(ControlsTest, YearBoxKeepsATypedYearOutsideItsRangeAndRefusesIt) {
  auto* spin = new platform::SpinEdit(form);
  auto* other = new platform::Edit(form);
  platform::MakeYearBox(*spin);
  spin->SetValue(2024);
  struct Case {
    const char* typed;
    std::optional<int> accepted;
  };
  for (Case c : {Case{"202", std::nullopt}, Case{"1995", std::nullopt}, Case{"2501", std::nullopt},
                 Case{"-5", std::nullopt}, Case{"abc", std::nullopt}, Case{"", std::nullopt}, Case{"1996", 1996},
                 Case{"2500", 2500}, Case{" 2025", 2025}}) {
    SCOPED_TRACE(c.typed);
    // A refused year in the round before has left its text in the box and may have moved the
    // focus, so each round starts by focusing and emptying it.
    ShowAndFocus(spin);
    spin->SetText(QString());
    QTest::keyClicks(spin, QString::fromLatin1(c.typed));
    other->setFocus();
    ProcessEvents();
    EXPECT_EQ(spin->Text(), QString::fromLatin1(c.typed));  // not brought into the range
    // Cleared after the focus loss, so that the list holds just what Accepted() shows.
    dialogs.Clear();
    EXPECT_EQ(spin->Accepted(), c.accepted);
    if (c.accepted) {
      EXPECT_TRUE(dialogs.Texts().isEmpty());
    } else {
      EXPECT_EQ(dialogs.Texts(), QStringList{QStringLiteral("表示年は1996年から2500年までの間で入力して下さい")});
      ProcessEvents();
      EXPECT_TRUE(spin->hasFocus());  // back in the box for correcting
    }
  }
}

TEST_F(ControlsTest, SpinEditStepsStopAtTheBounds) {
  auto* spin = new platform::SpinEdit(form);
  spin->SetRange(1, 12);
  spin->SetValue(11);
  // The first step goes from 11 to 12; the second must stay there and not wrap round to 1.
  spin->stepBy(1);
  spin->stepBy(1);
  EXPECT_EQ(spin->Value(), 12);
  spin->SetText(QStringLiteral("abc"));
  // The text abc counts as the lower bound 1, so a step down from it ends at 1 too.
  spin->stepBy(-1);
  EXPECT_EQ(spin->Value(), 1);
}

// ---- calendar ----

TEST_F(ControlsTest, CalendarStartsOnTodayWithSundayFirst) {
  auto* cal = new platform::Calendar(form);
  EXPECT_EQ(cal->Date(), DefaultToday());
  // This fixes the column of each weekday; the tests below that pick cells by row and column rely
  // on it.
  EXPECT_EQ(cal->firstDayOfWeek(), Qt::Sunday);
  EXPECT_EQ(cal->locale().language(), QLocale::Japanese);
  EXPECT_EQ(cal->locale().dayName(Qt::Sunday, QLocale::ShortFormat), QStringLiteral("日"));
}

TEST_F(ControlsTest, CalendarSettersRefuseDatesThatDoNotExist) {
  auto* cal = new platform::Calendar(form);
  cal->SetDate(2023, 1, 31);
  // A refused change must leave the date whole. The day is not cut down to the 28th; 31 January
  // 2023 stays.
  EXPECT_THROW(cal->SetMonth(2), ledger::DateError);  // 31 February
  EXPECT_EQ(cal->Date(), QDate(2023, 1, 31));
  cal->SetDay(29);
  EXPECT_THROW(cal->SetMonth(2), ledger::DateError);  // 29 February of a common year
  // The year has to change first: 29 January 2023 cannot move to February, but in 2024, a leap
  // year, it can.
  cal->SetYear(2024);
  cal->SetMonth(2);
  EXPECT_EQ(cal->Date(), QDate(2024, 2, 29));
  EXPECT_THROW(cal->SetYear(2023), ledger::DateError);
  EXPECT_THROW(cal->SetDay(30), ledger::DateError);
  EXPECT_THROW(cal->SetMonth(13), ledger::DateError);
  EXPECT_THROW(cal->SetDay(0), ledger::DateError);
  EXPECT_EQ(cal->Date(), QDate(2024, 2, 29));
  // The month on show must not move either when a setter throws.
  EXPECT_EQ(cal->yearShown(), 2024);
  EXPECT_EQ(cal->monthShown(), 2);
}

TEST_F(ControlsTest, CalendarNeverChangesMonthByItself) {
  auto* cal = new platform::Calendar(form);
  cal->resize(300, 200);
  cal->SetDate(2024, 6, 10);
  int clicks = 0;
  cal->OnClick = [&] { ++clicks; };
  ShowAndFocus(cal);
  // The first cell of the grid is 26 May 2024 (weeks start on Sunday).
  auto* view = cal->findChild<QAbstractItemView*>();
  ASSERT_NE(view, nullptr);
  // Row 0 holds the day names, so the first week is row 1. 1 June 2024 is a Saturday, in column 6,
  // which puts 26 May in column 0.
  const QModelIndex first = view->model()->index(1, 0);
  QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(first).center());
  EXPECT_EQ(cal->Month(), 6);
  EXPECT_EQ(cal->monthShown(), 6);
  // Keys and wheel stay in the month too.
  QTest::keyClick(view, Qt::Key_PageDown);
  // Up goes back a week: from 10 June, two steps would reach 27 May and so leave the month.
  QTest::keyClick(view, Qt::Key_Up);
  QTest::keyClick(view, Qt::Key_Up);
  EXPECT_EQ(cal->Month(), 6);
  EXPECT_EQ(cal->monthShown(), 6);

  // A day of the month is selected by a click.
  const QModelIndex week3 = view->model()->index(3, 3);  // Wednesday 12 June
  QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(week3).center());
  EXPECT_EQ(cal->Date(), QDate(2024, 6, 12));
  // One in all: the click on 26 May and the keys have not run OnClick, just the click on the 12th.
  EXPECT_EQ(clicks, 1);
}

TEST_F(ControlsTest, CalendarPaintsTheNeighbouringMonthsDaysInItsOwnColour) {
  auto* cal = new platform::Calendar(form);  // June 2024: starts on a Saturday
  cal->SetColor(0x00E0FFFF);
  // The form gets a different colour, so a cell that took its background from the form would be
  // noticed.
  form->SetColor(0x0000FF00);
  auto* view = cal->findChild<QAbstractItemView*>();
  ASSERT_TRUE(view);
  const QColor own = platform::ToQColor(0x00E0FFFF);
  // Row 0 holds the day names; row 1 begins with 26 May, row 6 ends with 6 July.
  for (const QModelIndex& cell : {view->model()->index(1, 0), view->model()->index(1, 6), view->model()->index(6, 6)})
    EXPECT_EQ(cell.data(Qt::BackgroundRole).value<QBrush>().color(), own) << cell.row() << "," << cell.column();
}

TEST_F(ControlsTest, CalendarDoubleClickRunsOnDblClickOnTheDay) {
  auto* cal = new platform::Calendar(form);
  int doubles = 0;
  QDate seen;
  // The date is noted inside the handler, because the day has to be selected before OnDblClick
  // runs: a handler learns the day from Date().
  cal->OnDblClick = [&] {
    ++doubles;
    seen = cal->Date();
  };
  cal->DoubleClickDay(20);
  EXPECT_EQ(doubles, 1);
  EXPECT_EQ(seen, QDate(2024, 6, 20));
  cal->DoubleClickDay(31);  // June has no 31st: nothing
  EXPECT_EQ(doubles, 1);

  // Only a double click loads a day: Enter in the calendar does not.
  ShowAndFocus(cal);
  auto* days = cal->findChild<QAbstractItemView*>();
  ASSERT_TRUE(days);
  // The inner view gets the focus, as it is the widget that would act on Enter.
  days->setFocus();
  for (auto key : {Qt::Key_Return, Qt::Key_Enter}) QTest::keyClick(days, key);
  EXPECT_EQ(doubles, 1);
  const QRect cell = days->visualRect(days->currentIndex());
  ASSERT_FALSE(cell.isEmpty());
  QTest::mouseDClick(days->viewport(), Qt::LeftButton, {}, cell.center());
  EXPECT_EQ(doubles, 2);
}

// ---- string grid ----

TEST_F(ControlsTest, GridCurrentCellStartsAfterTheFixedCells) {
  auto* grid = new platform::StringGrid(form);
  grid->SetFixedCols(0);
  grid->SetColCount(8);
  grid->SetRowCount(31);
  EXPECT_EQ(grid->Col(), 0);
  // The number of fixed rows is not set here, so this also pins the default of one heading row.
  EXPECT_EQ(grid->Row(), 1);
  EXPECT_EQ(grid->TopRow(), 1);
  EXPECT_EQ(grid->LeftCol(), 0);

  auto* history = new platform::StringGrid(form);
  history->SetColCount(18);
  history->SetRowCount(4);
  // The fixed columns are set after the column count, and the current column and the first
  // scrolling one must both end up at 2, the first free column.
  history->SetFixedCols(2);
  EXPECT_EQ(history->Col(), 2);
  EXPECT_EQ(history->Row(), 1);
  EXPECT_EQ(history->LeftCol(), 2);
}

TEST_F(ControlsTest, GridCellsAndScrolling) {
  auto* grid = new platform::StringGrid(form);
  grid->SetFixedCols(0);
  grid->SetColCount(8);
  grid->SetRowCount(31);
  grid->SetDefaultRowHeight(20);
  grid->resize(300, 150);
  // The leading blanks are part of the cell's text and must come back unchanged.
  grid->SetCells(3, 30, QStringLiteral("   ¥1,000"));
  EXPECT_EQ(grid->Cells(3, 30), QStringLiteral("   ¥1,000"));
  EXPECT_EQ(grid->Cells(8, 0), QString());  // outside: empty, no crash
  // A write outside the grid must be dropped without an error, just as the read above gives an
  // empty text.
  grid->SetCells(-1, 40, QStringLiteral("x"));

  grid->SetTopRow(26);  // Count - 4 with 30 entries
  EXPECT_EQ(grid->TopRow(), 26);
  grid->SetLeftCol(4);
  EXPECT_EQ(grid->LeftCol(), 4);
  grid->SetTopRow(0);  // a fixed row cannot be the first scrolling row
  EXPECT_EQ(grid->TopRow(), 1);
  grid->SetLeftCol(4);
  // With column 4 and row 26 first, columns 0 to 3 lie left of the view and have an empty
  // rectangle. Row 0 is fixed and keeps its place.
  grid->SetTopRow(26);
  EXPECT_TRUE(grid->CellRect(0, 26).isEmpty());  // scrolled off to the left
  EXPECT_FALSE(grid->CellRect(4, 26).isEmpty());
  EXPECT_FALSE(grid->CellRect(4, 0).isEmpty());  // the heading row stays
}

TEST_F(ControlsTest, GridKeepsItsLastColumnAndRowInView) {
  auto* grid = new platform::StringGrid(form);
  grid->SetFixedCols(0);
  grid->SetColCount(8);
  grid->SetRowCount(31);
  grid->SetDefaultColWidth(40);
  grid->SetDefaultRowHeight(20);
  // Eight columns of 40 take 320 of the 380 pixels, so there is nothing to scroll sideways and a
  // LeftCol of 4 has to fall back to 0.
  grid->SetBounds(0, 0, 380, 160);
  grid->SetLeftCol(4);  // set before the grid has its size
  grid->SetTopRow(30);
  ShowAndFocus(grid);
  // All eight columns fit: no column may scroll away.
  EXPECT_EQ(grid->LeftCol(), 0);
  // Top row plus visible rows gives the row after the last visible one, so 31 means that row 30
  // sits at the bottom with no gap below it. With six rows visible, the top row would be 25.
  EXPECT_EQ(grid->TopRow() + grid->VisibleRowCount(), 31);
  // The same limits must hold when the grid is already on screen with its final size.
  grid->SetLeftCol(4);
  EXPECT_EQ(grid->LeftCol(), 0);
  EXPECT_FALSE(grid->CellRect(0, grid->TopRow()).isEmpty());
  grid->SetTopRow(30);
  EXPECT_FALSE(grid->CellRect(0, 30).isEmpty());
  EXPECT_EQ(grid->TopRow() + grid->VisibleRowCount(), 31);
  grid->SetTopRow(5);  // within range: kept
  EXPECT_EQ(grid->TopRow(), 5);

  // Columns wider than the grid: the last one may become the first visible.
  auto* wide = new platform::StringGrid(form);
  wide->SetFixedCols(0);
  wide->SetColCount(8);
  // Eight columns of 150 take 1200 pixels, and 380 hold two whole ones and part of a third, so
  // this grid does have to scroll.
  wide->SetDefaultColWidth(150);
  wide->SetBounds(0, 170, 380, 100);
  // The form is already visible, and Qt does not show a child added to a visible parent until it
  // is told to.
  wide->show();
  ProcessEvents();
  wide->SetLeftCol(4);
  EXPECT_EQ(wide->LeftCol(), 4);
  wide->SetLeftCol(7);
  EXPECT_FALSE(wide->CellRect(7, 1).isEmpty());
  // A request for 7 may be cut back a little, as long as column 7 itself is in view.
  EXPECT_GE(wide->LeftCol(), 5);
}

// An editable grid the way the category editors use it, with an OK button.
struct EditableGrid {
  // The form owns both controls; a copy of this struct copies the pointers and owns nothing.
  platform::StringGrid* grid;
  platform::Button* ok;
  int okPresses = 0;
};

// Keys go where the focus is, as a user's do.
void TypeKeys(const QString& text) {
  // The focus is looked up again for each key, because the first one can open a cell editor that
  // then takes the rest. toLatin1() limits this helper to Latin-1 text.
  for (QChar c : text) QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
}

// Row 0 is the heading, which leaves rows 1 to 5 for typing. OK is the default button, so an Enter
// the grid does not use presses it. The struct is returned by value, so the caller hooks up
// OnClick itself: its lambda must refer to the caller's own copy and counter.
EditableGrid MakeEditableGrid(Form* form) {
  EditableGrid g{new platform::StringGrid(form), new platform::Button(form)};
  g.grid->SetColCount(1);
  g.grid->SetRowCount(6);
  g.grid->SetFixedCols(0);
  g.grid->SetColWidths(0, 200);
  g.grid->SetBounds(0, 0, 240, 180);
  g.grid->SetEditing(true);
  g.ok->SetBounds(0, 200, 80, 30);
  g.ok->SetDefault(true);
  return g;
}

TEST_F(ControlsTest, EnterInACellEditorEndsTheEditAndMovesDownWithoutPressingOk) {
  EditableGrid g = MakeEditableGrid(form);
  g.ok->OnClick = [&] { ++g.okPresses; };
  ShowAndFocus(g.grid);
  TypeKeys(QStringLiteral("Alpha"));
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  TypeKeys(QStringLiteral("Beta"));
  // Enter on the keypad has a key code of its own and must act like Return.
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Enter, Qt::KeypadModifier);
  TypeKeys(QStringLiteral("Gamma"));
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  EXPECT_EQ(g.okPresses, 0);
  EXPECT_EQ(g.grid->Cells(0, 1), QStringLiteral("Alpha"));
  EXPECT_EQ(g.grid->Cells(0, 2), QStringLiteral("Beta"));
  EXPECT_EQ(g.grid->Cells(0, 3), QStringLiteral("Gamma"));
  // The edits began in row 1, and each of the three Enters moved one row down.
  EXPECT_EQ(g.grid->Row(), 4);
  EXPECT_EQ(QApplication::focusWidget(), g.grid);

  // Escape drops the edit; Enter with no editor open presses OK.
  TypeKeys(QStringLiteral("Delta"));
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
  EXPECT_EQ(g.grid->Cells(0, 4), QString());
  EXPECT_EQ(g.grid->Row(), 4);
  QTest::keyClick(g.grid, Qt::Key_Return);
  EXPECT_EQ(g.okPresses, 1);

  // Enter on the last row ends the edit there.
  g.grid->SetRow(5);
  TypeKeys(QStringLiteral("Last"));
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  EXPECT_EQ(g.grid->Cells(0, 5), QStringLiteral("Last"));
  EXPECT_EQ(g.grid->Row(), 5);
  EXPECT_EQ(g.okPresses, 1);
}

TEST_F(ControlsTest, GridCellTakesInputMethodTextFromTheFirstKey) {
  EditableGrid g = MakeEditableGrid(form);
  ShowAndFocus(g.grid);
  // Qt asks the focused widget this before it lets an input method work with it; a grid that
  // answered no could not be composed into.
  QInputMethodQueryEvent query(Qt::ImEnabled);
  QCoreApplication::sendEvent(g.grid, &query);
  EXPECT_TRUE(query.value(Qt::ImEnabled).toBool());
  EXPECT_TRUE(g.grid->testAttribute(Qt::WA_InputMethodEnabled));

  // The input method sends the composition to the focused grid: the editor
  // opens with it, and the grid keeps the focus until the composition is
  // committed (moving it would end the composition half-typed).
  for (const QString& preedit : {QStringLiteral("k"), QStringLiteral("こ"), QStringLiteral("こうつうひ")}) {
    QInputMethodEvent more(preedit, {});
    QCoreApplication::sendEvent(g.grid, &more);
    EXPECT_EQ(QApplication::focusWidget(), g.grid);
  }
  auto* editor = g.grid->viewport()->findChild<QLineEdit*>();
  ASSERT_TRUE(editor);
  EXPECT_TRUE(editor->isVisible());
  // The input method places its window at the editor's cursor, inside the cell.
  QInputMethodQueryEvent where(Qt::ImCursorRectangle);
  QCoreApplication::sendEvent(g.grid, &where);
  // CellRect counts from the viewport but the cursor rectangle from the grid, so the cell is
  // shifted by the viewport's place. The extra pixel in the check allows for a cursor right on the
  // cell's edge.
  const QRect cell = g.grid->CellRect(0, 1).translated(g.grid->viewport()->pos());
  EXPECT_TRUE(cell.adjusted(0, 0, 1, 1).intersects(where.value(Qt::ImCursorRectangle).toRect()))
      << where.value(Qt::ImCursorRectangle).toRect().x() << "," << where.value(Qt::ImCursorRectangle).toRect().y();
  QInputMethodEvent commit;
  commit.setCommitString(QStringLiteral("交通費"));
  QCoreApplication::sendEvent(g.grid, &commit);
  // With the text committed the composition is over, so the focus can now move to the editor,
  // where Enter ends the edit.
  EXPECT_EQ(QApplication::focusWidget(), editor);
  QTest::keyClick(editor, Qt::Key_Return);
  EXPECT_EQ(g.grid->Cells(0, 1), QStringLiteral("交通費"));
  EXPECT_EQ(g.grid->Row(), 2);

  // A composition cancelled before its commit leaves the cell as it was.
  g.grid->SetCells(0, 2, QStringLiteral("食費"));
  QInputMethodEvent begun(QStringLiteral("しょ"), {});
  QCoreApplication::sendEvent(g.grid, &begun);
  // An event with neither composition nor commit text tells the widget that the composition was
  // given up.
  QInputMethodEvent cancelled;
  QCoreApplication::sendEvent(g.grid, &cancelled);
  EXPECT_EQ(QApplication::focusWidget(), g.grid);
  EXPECT_EQ(g.grid->Cells(0, 2), QStringLiteral("食費"));
  // The editor may be deleted through the event loop, so events run before the search for it.
  ProcessEvents();
  EXPECT_FALSE(g.grid->viewport()->findChild<QLineEdit*>());

  // A commit without composition (a direct character) opens it too.
  QInputMethodEvent direct;
  direct.setCommitString(QStringLiteral("〜"));
  QCoreApplication::sendEvent(g.grid, &direct);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  // The committed character replaces the old 食費 and is not added to it.
  EXPECT_EQ(g.grid->Cells(0, 2), QStringLiteral("〜"));

  // A grid that cannot be typed into takes no input method.
  auto* list = new platform::StringGrid(form);
  QInputMethodQueryEvent listQuery(Qt::ImEnabled);
  QCoreApplication::sendEvent(list, &listQuery);
  EXPECT_FALSE(listQuery.value(Qt::ImEnabled).toBool());
}

// Whatever ends a composition the grid holds, its text stays in the cell
// where it was begun (or is dropped by Escape); what the input method still
// commits afterwards lands in no cell.
TEST_F(ControlsTest, GridCompositionEndsInTheCellWhereItWasBegun) {
  struct Case {
    const char* name;
    // The step that ends the composition, run on the grid and button of its own round.
    std::function<void(EditableGrid&)> end;
    QString cell2;  // the composition was begun in row 2, which held "食費"
    int row;        // the current row afterwards
  };
  const Case cases[] = {
      {"Tab to the next control", [](EditableGrid&) { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab); },
       QStringLiteral("すいどう"), 2},
      {"the focus set elsewhere", [](EditableGrid& g) { g.ok->setFocus(); }, QStringLiteral("すいどう"), 2},
      {"Enter", [](EditableGrid&) { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return); },
       QStringLiteral("すいどう"), 3},
      {"Escape", [](EditableGrid&) { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape); },
       QStringLiteral("食費"), 2},
      {"a row set by the program", [](EditableGrid& g) { g.grid->SetRow(4); }, QStringLiteral("すいどう"), 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EditableGrid g = MakeEditableGrid(form);
    g.ok->OnClick = [&] { ++g.okPresses; };
    // From the second round on the form is already visible, so the new controls have to be shown
    // by hand.
    g.grid->show();
    g.ok->show();
    ShowAndFocus(g.grid);
    g.grid->SetCells(0, 2, QStringLiteral("食費"));
    g.grid->SetRow(2);
    QInputMethodEvent composing(QStringLiteral("すいどう"), {});
    QCoreApplication::sendEvent(g.grid, &composing);
    c.end(g);
    ProcessEvents();
    EXPECT_EQ(g.grid->Row(), c.row);
    // The input method commits late into whatever has the focus now.
    g.grid->setFocus();
    // Row 1 is empty and current when the late commit arrives, so text landing in the wrong cell
    // would be seen there.
    g.grid->SetRow(1);
    QInputMethodEvent late;
    late.setCommitString(QStringLiteral("すいどう"));
    QCoreApplication::sendEvent(QApplication::focusObject(), &late);
    EXPECT_EQ(g.grid->Cells(0, 2), c.cell2);
    EXPECT_EQ(g.grid->Cells(0, 1), QString());
    // This matters most for the Enter round: the key ends the edit and moves from row 2 to 3, and
    // must not reach the default button as well.
    EXPECT_EQ(g.okPresses, 0);
    // Deleted by hand, or the old grid and default button would stay on the form beside those of
    // the next round.
    delete g.grid;
    delete g.ok;
  }
}

TEST_F(ControlsTest, GridClickMovesTheCurrentCellAndRunsOnClick) {
  auto* grid = new platform::StringGrid(form);
  grid->SetFixedCols(0);
  grid->SetColCount(16);
  grid->SetRowCount(3);
  grid->resize(600, 100);
  int clicks = 0;
  grid->OnClick = [&] { ++clicks; };
  grid->SetCol(5);  // by code: no event
  EXPECT_EQ(clicks, 0);
  grid->ClickCell(3, 2);
  EXPECT_EQ(grid->Col(), 3);
  EXPECT_EQ(grid->Row(), 2);
  grid->ClickCell(4, 0);  // a heading cell moves the column only
  EXPECT_EQ(grid->Col(), 4);
  EXPECT_EQ(grid->Row(), 2);
  // ClickCell stands for a user's click and so runs OnClick; the click on the heading counts too,
  // which makes two.
  EXPECT_EQ(clicks, 2);

  ShowAndFocus(grid);
  const QRect cell = grid->CellRect(1, 1);
  ASSERT_FALSE(cell.isEmpty());
  // A real mouse click must act like ClickCell: the cell becomes current and the count goes from 2
  // to 3.
  QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
  EXPECT_EQ(grid->Col(), 1);
  EXPECT_EQ(grid->Row(), 1);
  EXPECT_EQ(clicks, 3);
}

TEST_F(ControlsTest, GridDrawCellHookRunsForEveryVisibleCell) {
  auto* grid = new platform::StringGrid(form);
  grid->SetColCount(2);
  grid->SetRowCount(2);
  grid->resize(200, 100);
  int drawn = 0;
  grid->OnDrawCell = [&](int, int, const QRect&, platform::GridDrawState, QPainter&) { ++drawn; };
  ShowAndFocus(grid);
  // repaint() paints at once, without waiting for the event loop. Two columns by two rows make
  // four cells, and showing the form may have painted them before, so the count below is a
  // minimum.
  grid->viewport()->repaint();
  EXPECT_GE(drawn, 4);
}

}  // namespace
