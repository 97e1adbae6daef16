// Simple controls with the property names the windows use.  Every event
// handler runs inside Guard.  Handlers fire for the user's actions only:
// setting a property from code fires nothing.
#pragma once

#include <QButtonGroup>
#include <QCheckBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QShortcut>
#include <QTimer>
#include <QToolButton>

#include "platform/colors.h"
#include "platform/types.h"

namespace platform {

// Colour and font of a widget and its children.
void SetWidgetColor(QWidget& widget, TColor colour);
void SetWidgetFontColor(QWidget& widget, TColor colour);
void SetWidgetBold(QWidget& widget, bool bold);
void SetWidgetFontSize(QWidget& widget, int points);

// What every control has, on top of its Qt widget.
template <typename W>
class Control : public W {
 public:
  explicit Control(QWidget* parent = nullptr) : W(parent) {}
  void SetBounds(int left, int top, int width, int height) { this->setGeometry(left, top, width, height); }
  void SetColor(TColor colour) { SetWidgetColor(*this, colour); }
  void SetFontColor(TColor colour) { SetWidgetFontColor(*this, colour); }
  void SetBold(bool bold) { SetWidgetBold(*this, bold); }
  void SetFontSize(int points) { SetWidgetFontSize(*this, points); }
  QString Hint() const { return this->toolTip(); }
  void SetHint(const QString& hint) { this->setToolTip(hint); }
  bool Enabled() const { return this->isEnabled(); }
  void SetEnabled(bool on) { this->setEnabled(on); }
  // Visible as set (the form itself may be hidden).
  bool Visible() const { return !this->isHidden(); }
  void SetVisible(bool on) { this->setVisible(on); }
  // Whether Tab stops here.
  void SetTabStop(bool on) { this->setFocusPolicy(on ? Qt::StrongFocus : Qt::ClickFocus); }
};

enum class Alignment { Left, Center, Right };
enum class Bevel { None, Lowered, Raised };

// A container with a caption drawn in it and a bevelled edge.
class Panel : public Control<QFrame> {
 public:
  explicit Panel(QWidget* parent = nullptr);
  QString Caption() const { return caption_; }
  void SetCaption(const QString& caption);
  void SetAlignment(Alignment alignment);
  void SetBevelOuter(Bevel bevel);
  void SetBevelInner(Bevel bevel);
  void SetBevelWidth(int width);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QString caption_;
  Alignment alignment_ = Alignment::Center;
  Bevel outer_ = Bevel::Raised;
  Bevel inner_ = Bevel::None;
  int bevelWidth_ = 1;
};

class Label : public Control<QLabel> {
 public:
  explicit Label(QWidget* parent = nullptr);
  QString Caption() const { return text(); }
  // With AutoSize (the default) the label takes the size of its caption.
  void SetCaption(const QString& caption);
  void SetAutoSize(bool on) { autoSize_ = on; }
  void SetAlignment(Alignment alignment);

 private:
  bool autoSize_ = true;
};

class Edit : public Control<QLineEdit> {
 public:
  explicit Edit(QWidget* parent = nullptr);
  QString Text() const { return text(); }
  void SetText(const QString& text) { setText(text); }
  void SetMaxLength(int length) { setMaxLength(length > 0 ? length : 32767); }
  void SetPasswordChar(bool masked) { setEchoMode(masked ? Password : Normal); }
  void SetFocus() { setFocus(Qt::OtherFocusReason); }
  // A number field (amount, day, budget): the input method stays off in
  // it, so digits arrive half-width.
  void SetNumberField(bool on);

  using QLineEdit::inputMethodQuery;
  QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;

  KeyEvent OnKeyDown;
  NotifyEvent OnChange;  // the user changed the text

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  bool numberField_ = false;
};

// A push button.  Enter on a focused button presses it exactly once; the
// press is not given to OnKeyDown nor to the form's key preview.
class Button : public Control<QPushButton> {
 public:
  explicit Button(QWidget* parent = nullptr);
  QString Caption() const { return text(); }
  void SetCaption(const QString& caption) { setText(caption); }
  // The default button is pressed by Enter in a control that is not a button.
  void SetDefault(bool on) { setDefault(on); }
  // The cancel button is pressed by Escape anywhere in its window.
  void SetCancel(bool on);
  bool Cancel() const { return cancel_ != nullptr; }
  // Ends a modal form with result after OnClick.
  void SetModalResult(ModalResult result) { modalResult_ = result; }
  void SetFocus() { setFocus(Qt::OtherFocusReason); }
  // As a user's click: runs OnClick.
  void Click() { click(); }

  NotifyEvent OnClick;
  KeyEvent OnKeyDown;

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  ModalResult modalResult_ = ModalResult::None;
  QShortcut* cancel_ = nullptr;
};

enum class BitBtnKind { Custom, Ok, Cancel, Close };

// A button with a glyph.
class BitBtn : public Button {
 public:
  explicit BitBtn(QWidget* parent = nullptr);
  void SetGlyph(const QIcon& glyph);
  // False (glyph left as it was) when the file does not load.
  bool LoadGlyph(const QString& file);
  // Ok: "OK", check mark, modal result Ok, default; Cancel: "ｷｬﾝｾﾙ", result
  // Cancel, cancel button; Close: "閉じる", closes the form.
  void SetKind(BitBtnKind kind);
};

// A flat button with a bitmap glyph that takes no focus.
class SpeedButton : public Control<QToolButton> {
 public:
  explicit SpeedButton(QWidget* parent = nullptr);
  void SetFlat(bool flat) { setAutoRaise(flat); }
  void SetGlyph(const QPixmap& glyph);
  // False (glyph left as it was) when the file does not load.
  bool LoadGlyph(const QString& file);
  QString Caption() const { return text(); }
  void SetCaption(const QString& caption) { setText(caption); }
  void Click() { click(); }

  NotifyEvent OnClick;
};

class CheckBox : public Control<QCheckBox> {
 public:
  explicit CheckBox(QWidget* parent = nullptr);
  QString Caption() const { return text(); }
  void SetCaption(const QString& caption) { setText(caption); }
  bool Checked() const { return isChecked(); }
  void SetChecked(bool on) { setChecked(on); }

  NotifyEvent OnClick;  // the user toggled it
};

class RadioGroup;

// The item list of a radio group.
class RadioItems {
 public:
  explicit RadioItems(RadioGroup& group) : group_(group) {}
  void Add(const QString& item);
  void Clear();
  int Count() const;
  QString operator[](int index) const;

 private:
  RadioGroup& group_;
};

class RadioGroup : public Control<QGroupBox> {
 public:
  explicit RadioGroup(QWidget* parent = nullptr);
  QString Caption() const { return title(); }
  void SetCaption(const QString& caption) { setTitle(caption); }
  RadioItems Items() { return RadioItems(*this); }
  // -1: none chosen.
  int ItemIndex() const;
  void SetItemIndex(int index);
  void SetColumns(int columns);
  // As a user's click on item index.
  void ClickItem(int index);

  NotifyEvent OnClick;  // the user chose an item

 private:
  friend class RadioItems;
  void Relayout();
  QButtonGroup buttons_;
  int columns_ = 1;
};

class ProgressBar : public Control<QProgressBar> {
 public:
  explicit ProgressBar(QWidget* parent = nullptr);
  void SetMin(int value) { setMinimum(value); }
  void SetMax(int value) { setMaximum(value); }
  int Position() const { return value(); }
  // Repaints at once, so a busy start-up still shows it.
  void SetPosition(int position);
  void SetStep(int step) { step_ = step; }
  void StepIt() { SetPosition(Position() + step_); }

 private:
  int step_ = 10;
};

// A timer; off until enabled.
class Timer : public QObject {
 public:
  explicit Timer(QObject* parent = nullptr);
  int Interval() const { return interval_; }
  void SetInterval(int milliseconds);
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool on);

  NotifyEvent OnTimer;

 private:
  void Restart();
  QTimer timer_;
  int interval_ = 1000;
  bool enabled_ = false;
};

}  // namespace platform
