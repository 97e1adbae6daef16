// A whole-number box with up/down buttons and a fixed range; the input
// method is off in it.  Its text can
// hold anything typed; the range rules:
//  - a value set by code outside MinValue..MaxValue becomes the nearer bound;
//  - a typed number outside it becomes the nearer bound when the box loses
//    the focus (a text that is no number stays as typed);
//  - Value() of a text that is no whole number is MinValue.
#pragma once

#include <QAbstractSpinBox>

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
};

}  // namespace platform
