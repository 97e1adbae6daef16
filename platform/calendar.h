// A one-month calendar: weeks start on Sunday, Japanese headings, no month
// bar.  It shows the month of its date and never changes month by itself
// (days of other months cannot be chosen); Year, Month and Day are set one at
// a time, and a setter that would make a date that does not exist throws
// ledger::DateError and changes nothing.
#pragma once

#include <QCalendarWidget>

#include "platform/controls.h"

namespace platform {

class Calendar : public Control<QCalendarWidget> {
 public:
  explicit Calendar(QWidget* parent = nullptr);

  int Year() const { return date_.year(); }
  int Month() const { return date_.month(); }
  int Day() const { return date_.day(); }
  QDate Date() const { return date_; }
  void SetYear(int year);
  void SetMonth(int month);
  void SetDay(int day);
  // All three at once; DateError when they form no date.
  void SetDate(int year, int month, int day);
  // Colour of the day cells (the neighbouring months' days included) and of their text.
  void SetColor(TColor colour);
  void SetFontColor(TColor colour);

  // As a user's click on day (of the shown month): selects it, runs OnClick.
  void ClickDay(int day);
  // As a user's double click on day (only a double click runs OnDblClick;
  // Enter in the calendar presses the form's default button, if any).
  void DoubleClickDay(int day);

  NotifyEvent OnClick;     // the user clicked a day
  NotifyEvent OnDblClick;  // the user double-clicked a day
  NotifyEvent OnChange;    // the selected day changed by the user

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Apply(const QDate& date);
  void UserSelected(const QDate& date);
  QDate date_;
};

}  // namespace platform
