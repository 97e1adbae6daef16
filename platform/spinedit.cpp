/*
 * Keeps its number only as the text of a line edit, so each read converts that text again. Code
 * that sets a value or text does so silently, while typing, steps and a correction on leaving the
 * box run OnChange. A refusal text switches off that correction, and Accepted then decides whether
 * the text may be used.
 */
#include "platform/spinedit.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QSignalBlocker>
#include <algorithm>

#include "platform/dialogs.h"
#include "platform/guard.h"
#include "platform/keys.h"
#include "platform/text.h"

namespace platform {

SpinEdit::SpinEdit(QWidget* parent) : Control<QAbstractSpinBox>(parent) {
  setCorrectionMode(QAbstractSpinBox::CorrectToPreviousValue);
  setKeyboardTracking(true);
  lineEdit()->setText(QStringLiteral("0"));
  // textEdited reports the user's typing but not setText, so SetValue and SetText run no OnChange.
  connect(lineEdit(), &QLineEdit::textEdited, this, [this] { Guard(OnChange); });
  // A number box: the input method stays off, so digits arrive half-width.
  setAttribute(Qt::WA_InputMethodEnabled, false);
  lineEdit()->setAttribute(Qt::WA_InputMethodEnabled, false);
  setInputMethodHints(Qt::ImhDigitsOnly);
}

QVariant SpinEdit::inputMethodQuery(Qt::InputMethodQuery query) const {
  if (query == Qt::ImEnabled) return false;
  return QAbstractSpinBox::inputMethodQuery(query);
}

// std::clamp needs its bounds in order, so a maximum below the minimum counts as the minimum.
int SpinEdit::Clamp(int value) const { return std::clamp(value, min_, std::max(min_, max_)); }

void SpinEdit::SetMinValue(int value) { SetRange(value, max_); }
void SpinEdit::SetMaxValue(int value) { SetRange(min_, value); }

void SpinEdit::SetRange(int minValue, int maxValue) {
  min_ = minValue;
  max_ = maxValue;
  // A number that no longer fits is brought into the range at once.
  if (auto v = TryStrToInt(Text()); v && Clamp(*v) != *v) SetValue(*v);
  update();
}

int SpinEdit::Value() const {
  auto v = TryStrToInt(Text());
  // In a box of 1..12, "15" reads as 12 and "abc" as 1.
  return v ? Clamp(*v) : min_;
}

void SpinEdit::SetValue(int value) {
  const QSignalBlocker block(this);
  lineEdit()->setText(QString::number(Clamp(value)));
}

QString SpinEdit::Text() const { return lineEdit()->text(); }

void SpinEdit::SetText(const QString& text) {
  const QSignalBlocker block(this);
  lineEdit()->setText(text);
}

std::optional<int> SpinEdit::Accepted() {
  if (refusal_.isEmpty()) return Value();
  // Tests the typed number itself: Value() would turn a month of 13 into 12 and let it pass.
  if (const std::optional<std::int32_t> v = TryStrToInt(Text()); v && *v >= min_ && *v <= max_) return *v;
  ShowMessage(refusal_);
  setFocus(Qt::OtherFocusReason);
  selectAll();
  return std::nullopt;
}

void SpinEdit::SetMaxLength(int length) { lineEdit()->setMaxLength(length > 0 ? length : 32767); }

void SpinEdit::stepBy(int steps) {
  // Worked out in 64 bits, so a step from a value near the limits of int cannot overflow before
  // the clamp.
  const long long next = static_cast<long long>(Value()) + static_cast<long long>(steps) * increment_;
  const int value = static_cast<int>(std::clamp<long long>(next, min_, std::max(min_, max_)));
  // A step that leaves the text as it was, such as one up at the maximum, runs no OnChange.
  if (lineEdit()->text() == QString::number(value)) return;
  SetValue(value);
  Guard(OnChange);
}

// Any text may be typed; the range is applied when the number is read, stepped or left.
QValidator::State SpinEdit::validate(QString&, int&) const { return QValidator::Acceptable; }

QAbstractSpinBox::StepEnabled SpinEdit::stepEnabled() const {
  const int v = Value();
  StepEnabled e = StepNone;
  if (v < max_) e |= StepUpEnabled;
  if (v > min_) e |= StepDownEnabled;
  return e;
}

void SpinEdit::focusOutEvent(QFocusEvent* event) {
  QAbstractSpinBox::focusOutEvent(event);
  if (!refusal_.isEmpty()) return;  // kept as typed, for the handler to refuse
  if (auto v = TryStrToInt(Text()); v && Clamp(*v) != *v) {
    SetValue(*v);
    Guard(OnChange);
  }
}

void SpinEdit::keyPressEvent(QKeyEvent* event) {
  if (PreviewKey(this, event)) return;
  if (RunKeyHandler(OnKeyDown, event)) return;
  if (VirtualKeyCode(*event) == vk::Return) {
    PressDefaultButton(this);
    event->accept();
    return;
  }
  QAbstractSpinBox::keyPressEvent(event);
  event->accept();  // keys stay with the focused control
}

QString YearRangeText(int firstYear, int lastYear) {
  return QStringLiteral("表示年は%1年から%2年までの間で入力して下さい").arg(firstYear).arg(lastYear);
}

void MakeYearBox(SpinEdit& box, int firstYear, int lastYear) {
  box.SetRange(firstYear, lastYear);
  box.SetRefusal(YearRangeText(firstYear, lastYear));
}

void MakeMonthBox(SpinEdit& box) {
  box.SetRange(1, 12);
  box.SetRefusal(QStringLiteral("表示月は1月から12月までの間で入力して下さい"));
}

}  // namespace platform
