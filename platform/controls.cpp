/*
 * Builds the simple controls on Qt widgets: bevels and captions, glyphs, key handling, and the
 * link from Qt signals to the handler members. The constructors connect signals that property
 * setters do not emit (clicked, textEdited, idClicked), and the handlers run through Guard. In an
 * edit a key passes PreviewKey, then OnKeyDown, then Qt, and a true result from either of the
 * first two ends it; a button takes Return before all of these. RadioItems and RadioGroup share
 * one QButtonGroup whose ids serve as item indexes.
 */
#include "platform/controls.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QRadioButton>
#include <QStyle>
#include <qdrawutil.h>

#include "platform/form.h"
#include "platform/guard.h"
#include "platform/keys.h"

namespace platform {

void SetWidgetColor(QWidget& widget, TColor colour) {
  // Works on a copy of the palette, so the other roles keep their colours. Three roles are set
  // because widgets differ in which one they use for their background.
  QPalette p = widget.palette();
  const QColor c = ToQColor(colour);
  p.setColor(QPalette::Window, c);
  p.setColor(QPalette::Base, c);
  p.setColor(QPalette::Button, c);
  widget.setPalette(p);
  // Without this a plain child widget paints no background and shows its parent's.
  widget.setAutoFillBackground(true);
}

void SetWidgetFontColor(QWidget& widget, TColor colour) {
  QPalette p = widget.palette();
  const QColor c = ToQColor(colour);
  // Labels, text fields and buttons each draw their text with a different one of these roles.
  p.setColor(QPalette::WindowText, c);
  p.setColor(QPalette::Text, c);
  p.setColor(QPalette::ButtonText, c);
  widget.setPalette(p);
}

void SetWidgetBold(QWidget& widget, bool bold) {
  QFont f = widget.font();
  f.setBold(bold);
  widget.setFont(f);
}

void SetWidgetFontSize(QWidget& widget, int points) {
  QFont f = widget.font();
  f.setPointSize(points);
  widget.setFont(f);
}

// ---- Panel ----

Panel::Panel(QWidget* parent) : Control<QFrame>(parent) {
  SetColor(clBtnFace);
}

void Panel::SetCaption(const QString& caption) {
  caption_ = caption;
  update();
}
void Panel::SetAlignment(Alignment alignment) {
  alignment_ = alignment;
  update();
}
void Panel::SetBevelOuter(Bevel bevel) {
  outer_ = bevel;
  update();
}
void Panel::SetBevelInner(Bevel bevel) {
  inner_ = bevel;
  update();
}
void Panel::SetBevelWidth(int width) {
  // A width of 0 draws no bevel; negative widths count as 0.
  bevelWidth_ = std::max(0, width);
  update();
}

void Panel::paintEvent(QPaintEvent* event) {
  QFrame::paintEvent(event);
  QPainter painter(this);
  QRect r = rect();
  // The outer bevel comes first and shrinks r, so the inner one fits inside it and the caption
  // inside both. A 100 by 40 panel with two bevels of width 2 leaves 92 by 32, less 2 pixels at
  // each side for the text.
  for (Bevel bevel : {outer_, inner_}) {
    if (bevel == Bevel::None || bevelWidth_ == 0) continue;
    qDrawShadePanel(&painter, r, palette(), bevel == Bevel::Lowered, bevelWidth_);
    r.adjust(bevelWidth_, bevelWidth_, -bevelWidth_, -bevelWidth_);
  }
  if (caption_.isEmpty()) return;
  Qt::Alignment align = Qt::AlignVCenter;
  align |= alignment_ == Alignment::Left    ? Qt::AlignLeft
           : alignment_ == Alignment::Right ? Qt::AlignRight
                                            : Qt::AlignHCenter;
  painter.setPen(palette().color(QPalette::WindowText));
  painter.drawText(r.adjusted(2, 0, -2, 0), static_cast<int>(align), caption_);
}

// ---- Label ----

Label::Label(QWidget* parent) : Control<QLabel>(parent) {}

void Label::SetCaption(const QString& caption) {
  setText(caption);
  // AutoSize is consulted only here, so switching it takes effect with the next caption.
  if (autoSize_) adjustSize();
}

void Label::SetAlignment(Alignment alignment) {
  setAlignment(Qt::AlignVCenter | (alignment == Alignment::Left    ? Qt::AlignLeft
                                   : alignment == Alignment::Right ? Qt::AlignRight
                                                                   : Qt::AlignHCenter));
}

// ---- Edit ----

Edit::Edit(QWidget* parent) : Control<QLineEdit>(parent) {
  connect(this, &QLineEdit::textEdited, this, [this] { Guard(OnChange); });
}

void Edit::SetNumberField(bool on) {
  numberField_ = on;
  setAttribute(Qt::WA_InputMethodEnabled, !on);
  // The hint does not filter input: nothing here rejects a letter typed into a number field.
  setInputMethodHints(on ? Qt::ImhDigitsOnly : Qt::ImhNone);
}

QVariant Edit::inputMethodQuery(Qt::InputMethodQuery query) const {
  // Qt asks ImEnabled to learn whether the widget accepts input method text.
  if (query == Qt::ImEnabled && numberField_) return false;
  return QLineEdit::inputMethodQuery(query);
}

void Edit::keyPressEvent(QKeyEvent* event) {
  if (PreviewKey(this, event)) return;
  if (RunKeyHandler(OnKeyDown, event)) return;
  // Reached only when neither the preview nor OnKeyDown took the key. If PressDefaultButton
  // returns false, the line edit gets the Return itself.
  if (VirtualKeyCode(*event) == vk::Return && PressDefaultButton(this)) return;
  QLineEdit::keyPressEvent(event);
  event->accept();  // keys stay with the focused control
}

// ---- Button ----

Button::Button(QWidget* parent) : Control<QPushButton>(parent) {
  // Qt makes push buttons in a dialog auto-default, which moves the default with the focus; here
  // SetDefault alone decides.
  setAutoDefault(false);
  connect(this, &QPushButton::clicked, this, [this] {
    Guard(OnClick);
    // Read after OnClick has run, so the handler can still change the result, or set None to keep
    // the form open.
    if (modalResult_ != ModalResult::None) {
      if (Form* form = FormOf(this)) form->SetModalResult(modalResult_);
    }
  });
}

void Button::SetCancel(bool on) {
  // A second shortcut for Escape in the same window would make the key ambiguous, and activated
  // would no longer fire.
  if (on == Cancel()) return;
  if (!on) {
    delete cancel_;
    cancel_ = nullptr;
    return;
  }
  cancel_ = new QShortcut(QKeySequence(Qt::Key_Escape), this);
  cancel_->setContext(Qt::WindowShortcut);
  connect(cancel_, &QShortcut::activated, this, [this] {
    // A disabled button, or one on a hidden page, ignores Escape.
    if (isEnabled() && isVisibleTo(window())) click();
  });
}

void Button::keyPressEvent(QKeyEvent* event) {
  if (VirtualKeyCode(*event) == vk::Return) {
    // One press, one action: the platform presses the button and nothing
    // else sees the key.
    if (!event->isAutoRepeat()) click();
    event->accept();
    return;
  }
  if (PreviewKey(this, event)) return;
  if (RunKeyHandler(OnKeyDown, event)) return;
  QPushButton::keyPressEvent(event);
  event->accept();
}

// ---- BitBtn ----

BitBtn::BitBtn(QWidget* parent) : Button(parent) {}

void BitBtn::SetGlyph(const QIcon& glyph) { setIcon(glyph); }

bool BitBtn::LoadGlyph(const QString& file) {
  QPixmap pixmap;
  if (!pixmap.load(file)) return false;
  setIcon(QIcon(pixmap));
  return true;
}

void BitBtn::SetKind(BitBtnKind kind) {
  switch (kind) {
    case BitBtnKind::Custom: break;
    case BitBtnKind::Ok:
      SetCaption(QStringLiteral("OK"));
      setIcon(style()->standardIcon(QStyle::SP_DialogOkButton));
      SetModalResult(ModalResult::Ok);
      SetDefault(true);
      break;
    case BitBtnKind::Cancel:
      SetCaption(QStringLiteral("ｷｬﾝｾﾙ"));
      setIcon(style()->standardIcon(QStyle::SP_DialogCancelButton));
      SetModalResult(ModalResult::Cancel);
      SetCancel(true);
      break;
    case BitBtnKind::Close:
      SetCaption(QStringLiteral("閉じる"));
      setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
      // Qt calls slots in the order they were connected. The Button constructor connected first,
      // so OnClick and the modal result come before Close.
      connect(this, &QPushButton::clicked, this, [this] {
        if (Form* form = FormOf(this)) form->Close();
      });
      break;
  }
}

// ---- SpeedButton ----

SpeedButton::SpeedButton(QWidget* parent) : Control<QToolButton>(parent) {
  setFocusPolicy(Qt::NoFocus);
  setAutoRaise(true);
  setToolButtonStyle(Qt::ToolButtonIconOnly);
  connect(this, &QToolButton::clicked, this, [this] { Guard(OnClick); });
}

void SpeedButton::SetGlyph(const QPixmap& glyph) {
  setIcon(QIcon(glyph));
  // Without this the icon would be scaled down to the style's usual icon size.
  setIconSize(glyph.size());
}

bool SpeedButton::LoadGlyph(const QString& file) {
  QPixmap pixmap;
  if (!pixmap.load(file)) return false;
  SetGlyph(pixmap);
  return true;
}

// ---- CheckBox ----

CheckBox::CheckBox(QWidget* parent) : Control<QCheckBox>(parent) {
  // clicked is used because toggled would also fire when SetChecked changes the state.
  connect(this, &QCheckBox::clicked, this, [this] { Guard(OnClick); });
}

// ---- RadioGroup ----

void RadioItems::Add(const QString& item) {
  auto* button = new QRadioButton(item, &group_);
  // The id is the count before the button joins, so the third item gets id 2. Lookups by item
  // index rely on the ids running from 0 without gaps.
  group_.buttons_.addButton(button, static_cast<int>(group_.buttons_.buttons().size()));
  group_.Relayout();
  button->show();
}

void RadioItems::Clear() {
  // buttons() returns a copy of the list, so removing inside the loop is fine. Deleting a button
  // also takes it out of the grid, and the next Add starts again at id 0.
  for (QAbstractButton* b : group_.buttons_.buttons()) {
    group_.buttons_.removeButton(b);
    delete b;
  }
}

int RadioItems::Count() const { return static_cast<int>(group_.buttons_.buttons().size()); }

QString RadioItems::operator[](int index) const {
  // An index without an item finds no button and gives an empty string.
  QAbstractButton* b = group_.buttons_.button(index);
  return b ? b->text() : QString();
}

RadioGroup::RadioGroup(QWidget* parent) : Control<QGroupBox>(parent) {
  buttons_.setExclusive(true);
  setLayout(new QGridLayout);
  connect(&buttons_, &QButtonGroup::idClicked, this, [this](int) { Guard(OnClick); });
}

int RadioGroup::ItemIndex() const { return buttons_.checkedId(); }

void RadioGroup::SetItemIndex(int index) {
  // An index without a button, such as -1 or Count(), falls through and clears the choice.
  if (QAbstractButton* b = buttons_.button(index)) {
    b->setChecked(true);
    return;
  }
  // None chosen: an exclusive group cannot uncheck its last button.
  buttons_.setExclusive(false);
  for (QAbstractButton* b : buttons_.buttons()) b->setChecked(false);
  buttons_.setExclusive(true);
}

void RadioGroup::SetColumns(int columns) {
  // At least 1, because Relayout divides by it.
  columns_ = std::max(1, columns);
  Relayout();
}

void RadioGroup::ClickItem(int index) {
  // click() takes the same path as the mouse, so OnClick runs, unlike with SetItemIndex.
  if (QAbstractButton* b = buttons_.button(index)) b->click();
}

void RadioGroup::Relayout() {
  auto* grid = static_cast<QGridLayout*>(layout());
  const QList<QAbstractButton*> all = buttons_.buttons();
  const int count = static_cast<int>(all.size());
  // Rounded up, and filled column by column: 7 items in 3 columns give (7 + 2) / 3 = 3 rows, and
  // item 4 goes to row 1, column 1.
  const int rows = (count + columns_ - 1) / columns_;
  for (int i = 0; i < count; ++i) {
    QAbstractButton* b = buttons_.button(i);
    // Leaves its old cell first, since a new row count moves items: in 2 columns, item 1 sits at
    // row 0, column 1 until a third item puts it at row 1, column 0.
    grid->removeWidget(b);
    grid->addWidget(b, rows ? i % rows : 0, rows ? i / rows : 0);
  }
}

// ---- ProgressBar ----

ProgressBar::ProgressBar(QWidget* parent) : Control<QProgressBar>(parent) {
  setTextVisible(false);
  setRange(0, 100);
}

void ProgressBar::SetPosition(int position) {
  // QProgressBar ignores values outside its range, so without the clamp a step of 10 from 95 would
  // leave the bar at 95 instead of 100.
  setValue(std::clamp(position, minimum(), maximum()));
  // update() would wait for the event loop, which does not run during busy work.
  repaint();
}

// ---- Timer ----

Timer::Timer(QObject* parent) : QObject(parent) {
  connect(&timer_, &QTimer::timeout, this, [this] { Guard(OnTimer); });
}

void Timer::SetInterval(int milliseconds) {
  interval_ = milliseconds;
  Restart();
}

void Timer::SetEnabled(bool on) {
  enabled_ = on;
  Restart();
}

void Timer::Restart() {
  // Each setter call begins a full new interval, even with an unchanged value. An interval of 0 or
  // less keeps the timer stopped, while enabled_ stays set, so a later positive interval starts
  // it.
  timer_.stop();
  if (enabled_ && interval_ > 0) timer_.start(interval_);
}

}  // namespace platform
