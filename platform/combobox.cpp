/*
 * Keeps the text of an editable combo box apart from its item list. Changes by code block the
 * box's signals and reset or set the current index before writing the text, since Qt otherwise
 * ties the two together. A pick by the user (Qt's activated signal) and a call of Pick both end in
 * Picked, which runs OnChange and then OnClick; typing runs OnChange alone. The flag typedCommit_
 * marks the stretches where Qt may activate an item by itself.
 */
#include "platform/combobox.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QProxyStyle>
#include <QSignalBlocker>
#include <QStyledItemDelegate>
#include <QTimer>
#include <algorithm>

#include "platform/guard.h"
#include "platform/keys.h"

namespace platform {
namespace {

// The list drops below the box (not as a menu over it, which hides the first
// rows), and its rows have room around the text, empty names included.
class ListBelowStyle : public QProxyStyle {
 public:
  int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                QStyleHintReturn* data) const override {
    if (hint == SH_ComboBox_Popup) return 0;
    return QProxyStyle::styleHint(hint, option, widget, data);
  }
};

QStyle* ComboStyle() {
  static QPointer<QStyle> style;
  // setStyle takes no ownership, so the application owns the one shared style. The QPointer turns
  // null when the style is deleted, and the next call makes a new one.
  if (!style) {
    style = new ListBelowStyle;
    style->setParent(qApp);
  }
  return style;
}

class RowDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    // With a font 14 pixels high, a row is at least 20 pixels high.
    size.setHeight(std::max(size.height(), option.fontMetrics.height() + 6));
    return size;
  }
};

}  // namespace

void ComboItems::Add(const QString& item) {
  box_.KeepingText([&] { box_.addItem(item); });
}
void ComboItems::Clear() {
  box_.KeepingText([&] { box_.clear(); });
}
int ComboItems::Count() const { return box_.count(); }
QString ComboItems::operator[](int index) const { return box_.itemText(index); }

ComboBox::ComboBox(QWidget* parent) : Control<QComboBox>(parent) {
  // Editable by its own line edit: setEditable would also build the drop-down
  // list now, which can wait until the list is first opened.
  auto* edit = new QLineEdit(this);
  edit->setPalette(palette());
  setLineEdit(edit);
  // Return would otherwise add the typed text to the items.
  setInsertPolicy(QComboBox::NoInsert);
  // Must follow setLineEdit, which installs a completer that would finish typed text with a
  // matching item.
  setCompleter(nullptr);
  setMaxVisibleItems(8);
  setDuplicatesEnabled(true);
  setStyle(ComboStyle());
  setItemDelegate(new RowDelegate(this));
  connect(this, qOverload<int>(&QComboBox::activated), this, [this](int index) { Picked(index); });
  connect(lineEdit(), &QLineEdit::textEdited, this, [this] { Guard(OnChange); });
}

template <typename F>
void ComboBox::KeepingText(F change) {
  // Saved first, because Qt selects the first item added to an empty box and so overwrites the
  // text. Resetting the index empties the line edit, so the text is put back last.
  const QString text = lineEdit()->text();
  const QSignalBlocker block(this);
  change();
  setCurrentIndex(-1);
  lineEdit()->setText(text);
}

QString ComboBox::Text() const { return lineEdit()->text(); }

void ComboBox::SetText(const QString& text) {
  const QSignalBlocker block(this);
  setCurrentIndex(-1);
  lineEdit()->setText(text);
}

int ComboBox::ItemIndex() const {
  const QString text = Text();
  // The current index is tried first to tell equal items apart: with A, B, A and the last one
  // selected the result is 2, but after SetText("A") it is 0.
  if (currentIndex() >= 0 && itemText(currentIndex()) == text) return currentIndex();
  for (int i = 0; i < count(); ++i)
    if (itemText(i) == text) return i;
  return -1;
}

void ComboBox::SetItemIndex(int index) {
  const QSignalBlocker block(this);
  if (index < 0 || index >= count()) {
    setCurrentIndex(-1);
    lineEdit()->clear();
    return;
  }
  setCurrentIndex(index);
  lineEdit()->setText(itemText(index));
}

// Zero or less means no limit of its own: 32767 is QLineEdit's default.
void ComboBox::SetMaxLength(int length) { lineEdit()->setMaxLength(length > 0 ? length : 32767); }

void ComboBox::Pick(int index) {
  if (index < 0 || index >= count()) return;
  SetItemIndex(index);
  Picked(index);
}

void ComboBox::Picked(int index) {
  // Qt also "activates" an item whose text was typed, when the typing ends;
  // that is no pick.
  if (typedCommit_) return;
  // The text is brought in line before the handlers run, so they read the picked item through
  // Text().
  if (index >= 0 && index < count() && lineEdit()->text() != itemText(index)) {
    const QSignalBlocker block(this);
    lineEdit()->setText(itemText(index));
  }
  Guard(OnChange);
  Guard(OnClick);
}

void ComboBox::keyPressEvent(QKeyEvent* event) {
  if (PreviewKey(this, event)) return;
  if (RunKeyHandler(OnKeyDown, event)) return;
  const int key = VirtualKeyCode(*event);
  if (key == vk::Return) {
    // The flag is lowered again before the default button is pressed; a Pick made by that button's
    // handler would otherwise run no events.
    typedCommit_ = true;
    QComboBox::keyPressEvent(event);
    typedCommit_ = false;
    PressDefaultButton(this);
    event->accept();
    return;
  }
  QComboBox::keyPressEvent(event);
  event->accept();  // keys stay with the focused control
}

void ComboBox::focusOutEvent(QFocusEvent* event) {
  // Leaving the box also ends the typing, so an activation from Qt here is dropped by Picked.
  typedCommit_ = true;
  QComboBox::focusOutEvent(event);
  typedCommit_ = false;
}

}  // namespace platform
