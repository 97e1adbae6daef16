/*
 * Narrows Qt's calendar to the month of date_, the date the accessors report. Dates set by code
 * are checked in SetDate and go through Apply, which silences signals. Days picked by the user
 * arrive through Qt's signals or ClickDay and DoubleClickDay, pass UserSelected, and only then
 * reach the handlers through Guard.
 */
#include "platform/calendar.h"

#include <QAbstractItemView>
#include <QKeyEvent>
#include <QLocale>
#include <QSignalBlocker>
#include <QTextCharFormat>

#include "ledger/errors.h"
#include "platform/clock.h"
#include "platform/guard.h"
#include "platform/keys.h"

namespace platform {

Calendar::Calendar(QWidget* parent) : Control<QCalendarWidget>(parent) {
  setLocale(QLocale(QLocale::Japanese, QLocale::Japan));
  setFirstDayOfWeek(Qt::Sunday);
  setNavigationBarVisible(false);
  setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
  setHorizontalHeaderFormat(QCalendarWidget::ShortDayNames);
  setGridVisible(true);
  setDateEditEnabled(false);
  Apply(Today());
  // Enter in the day table would activate the day as a double click does.
  if (auto* days = findChild<QAbstractItemView*>()) days->installEventFilter(this);
  connect(this, &QCalendarWidget::clicked, this, [this](const QDate& d) {
    UserSelected(d);
    Guard(OnClick);
  });
  connect(this, &QCalendarWidget::activated, this, [this](const QDate& d) {
    UserSelected(d);
    Guard(OnDblClick);
  });
  connect(this, &QCalendarWidget::selectionChanged, this, [this] {
    // UserSelected stores the day before OnChange runs, so the handler already reads the new date.
    if (selectedDate() != date_ && selectedDate().isValid()) {
      UserSelected(selectedDate());
      Guard(OnChange);
    }
  });
}

bool Calendar::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      // Swallowing the key keeps the table from reporting Enter as an activation, which would run
      // OnDblClick.
      PressDefaultButton(this);
      return true;
    }
  }
  return QCalendarWidget::eventFilter(watched, event);
}

void Calendar::Apply(const QDate& date) {
  // Changing the range or selection can emit selectionChanged, which would report a date set by
  // code as the user's.
  const QSignalBlocker block(this);
  date_ = date;
  // Only the days of the shown month can be chosen: the month never moves
  // because of a click, a key or the wheel.
  const QDate first(date.year(), date.month(), 1);
  // For February 2024 this is the 1st plus 28 days, the 29th. The range is set before the
  // selection because Qt keeps the selection inside it.
  setDateRange(first, first.addDays(first.daysInMonth() - 1));
  setCurrentPage(date.year(), date.month());
  setSelectedDate(date);
}

void Calendar::UserSelected(const QDate& date) {
  if (date.year() == date_.year() && date.month() == date_.month()) {
    date_ = date;
  } else {
    Apply(date_);  // put it back: the month does not change by itself
  }
}

void Calendar::SetDate(int year, int month, int day) {
  const QDate date(year, month, day);
  // QDate accepts negative years, hence the separate test. Throwing before Apply leaves the shown
  // date untouched.
  if (!date.isValid() || year < 1) throw ledger::DateError(year, month, day);
  Apply(date);
}

void Calendar::SetYear(int year) { SetDate(year, Month(), Day()); }
// The other two parts stay, so from the 31st, SetMonth(4) throws; SetDate changes all parts
// together.
void Calendar::SetMonth(int month) { SetDate(Year(), month, Day()); }
void Calendar::SetDay(int day) { SetDate(Year(), Month(), day); }

void Calendar::SetColor(TColor colour) {
  QPalette p = palette();
  p.setColor(QPalette::Base, ToQColor(colour));
  p.setColor(QPalette::AlternateBase, ToQColor(colour));
  // The days of the neighbouring months are painted with Window.
  p.setColor(QPalette::Window, ToQColor(colour));
  setPalette(p);
}

void Calendar::SetFontColor(TColor colour) {
  QTextCharFormat format;
  format.setForeground(ToQColor(colour));
  for (int d = Qt::Monday; d <= Qt::Sunday; ++d)
    setWeekdayTextFormat(static_cast<Qt::DayOfWeek>(d), format);
}

void Calendar::ClickDay(int day) {
  const QDate date(Year(), Month(), day);
  if (!date.isValid()) return;
  // When the day differs, this fires selectionChanged, so OnChange runs before OnClick.
  setSelectedDate(date);
  UserSelected(date);
  Guard(OnClick);
}

void Calendar::DoubleClickDay(int day) {
  const QDate date(Year(), Month(), day);
  if (!date.isValid()) return;
  setSelectedDate(date);
  UserSelected(date);
  Guard(OnClick);
  Guard(OnDblClick);
}

}  // namespace platform
