// A choice list whose text can also be typed.  The text is independent of the
// items: filling or clearing the items keeps it.  OnClick fires when the user
// picks an item (from the list or with the arrow keys); nothing set by code
// fires an event.
#pragma once

#include <QComboBox>

#include "platform/controls.h"

namespace platform {

class ComboBox;

class ComboItems {
 public:
  explicit ComboItems(ComboBox& box) : box_(box) {}
  void Add(const QString& item);
  void Clear();
  int Count() const;
  QString operator[](int index) const;

 private:
  ComboBox& box_;
};

class ComboBox : public Control<QComboBox> {
 public:
  explicit ComboBox(QWidget* parent = nullptr);

  QString Text() const;
  void SetText(const QString& text);
  ComboItems Items() { return ComboItems(*this); }
  // The item whose text equals the text, or -1.
  int ItemIndex() const;
  // Selects item index (its text becomes the text); -1 empties the text.
  void SetItemIndex(int index);
  // Number of items the open list shows.
  int DropDownCount() const { return maxVisibleItems(); }
  void SetDropDownCount(int count) { setMaxVisibleItems(std::max(1, count)); }
  void SetMaxLength(int length);
  // As a user's pick of item index: sets the text and runs OnClick.
  void Pick(int index);

  NotifyEvent OnClick;   // the user picked an item
  NotifyEvent OnChange;  // the user changed the text (typing or picking)
  KeyEvent OnKeyDown;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  friend class ComboItems;
  // Runs change (an item change by code) without touching the text.
  template <typename F>
  void KeepingText(F change);
  void Picked(int index);
  bool typedCommit_ = false;
};

}  // namespace platform
