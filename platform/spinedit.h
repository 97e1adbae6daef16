// A whole-number box with up/down buttons and a fixed range; the input
// method is off in it.  Its text can
// hold anything typed; the range rules:
//  - a value set by code outside MinValue..MaxValue becomes the nearer bound;
//  - a typed number outside it becomes the nearer bound when the box loses
//    the focus (a text that is no number stays as typed);
//  - Value() of a text that is no whole number is MinValue.
// A box given a refusal instead keeps a typed text as it is, and the
// handlers that read it ask Accepted() first, so that a typo is refused
// rather than read as another number (a year box: no month files of a year
// nobody chose).
#pragma once

#include <QAbstractSpinBox>
#include <QString>
#include <optional>

#include "platform/controls.h"

namespace platform {

class SpinEdit : public Control<QAbstractSpinBox> {
 public:
  explicit SpinEdit(QWidget* parent = nullptr);

  int MinValue() const { return min_; }
  int MaxValue() const { return max_; }
  void SetMinValue(int value);
  void SetMaxValue(int value);
  void SetRange(int minValue, int maxValue);
  int Value() const;
  void SetValue(int value);
  // The text as it stands (what the window reads and converts itself).
  QString Text() const;
  void SetText(const QString& text);
  void SetMaxLength(int length);
  void SetIncrement(int step) { increment_ = step; }

  // A typed number outside the range, or a text that is no whole number,
  // is refused with `message` (empty: brought into the range as above).
  void SetRefusal(const QString& message) { refusal_ = message; }
  // The number in the box when it may be used.  When the box refuses its
  // text: nullopt, after the refusal message, with the box focused and the
  // text, kept as typed, selected for correcting.
  std::optional<int> Accepted();

  NotifyEvent OnChange;  // the user changed the value or the text
  KeyEvent OnKeyDown;

  // QAbstractSpinBox
  void stepBy(int steps) override;
  QValidator::State validate(QString& input, int& pos) const override;
  void fixup(QString&) const override {}
  QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;

 protected:
  StepEnabled stepEnabled() const override;
  void focusOutEvent(QFocusEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  int Clamp(int value) const;
  int min_ = 0;
  int max_ = 100;
  int increment_ = 1;
  QString refusal_;
};

// The years of the account book's month files.
inline constexpr int kFirstYear = 1996;
inline constexpr int kLastYear = 2500;
// "表示年は1996年から2500年までの間で入力して下さい" for those bounds.
QString YearRangeText(int firstYear = kFirstYear, int lastYear = kLastYear);
// A year box (first..last) and a month box (1..12) that refuse a typed
// number outside their range and a text that is no number.
void MakeYearBox(SpinEdit& box, int firstYear = kFirstYear, int lastYear = kLastYear);
void MakeMonthBox(SpinEdit& box);

}  // namespace platform
