/*
 * Creates labels, panels, buttons and combo boxes under a given parent, applies caption, place and
 * style in one call, and returns the new control for further settings.
 */
#include "platform/make_controls.h"

namespace platform {

Label* MakeLabel(QWidget* parent, const QString& caption, int left, int top, bool bold) {
  auto* label = new Label(parent);
  if (bold) label->SetBold(true);
  label->SetCaption(caption);  // sized after the font is set
  // Moves without resizing: width and height stay as SetCaption left them.
  label->move(left, top);
  return label;
}

Panel* MakePanel(QWidget* parent, const QString& caption, int left, int top, int width, int height, bool bold) {
  auto* panel = new Panel(parent);
  panel->SetCaption(caption);
  panel->SetBounds(left, top, width, height);
  if (bold) panel->SetBold(true);
  return panel;
}

// Takes no bold flag, unlike MakePanel: font size 12, bold and the lowered bevel are fixed here,
// so a change alters the title panels of all callers.
Panel* MakeTitlePanel(QWidget* parent, const QString& caption, int left, int top, int width, int height) {
  auto* panel = new Panel(parent);
  panel->SetBounds(left, top, width, height);
  panel->SetCaption(caption);
  panel->SetFontSize(12);
  panel->SetBold(true);
  panel->SetBevelInner(Bevel::Lowered);
  return panel;
}

Button* MakeButton(QWidget* parent, const QString& caption, int left, int top, int width, int height) {
  auto* button = new Button(parent);
  button->SetCaption(caption);
  button->SetBounds(left, top, width, height);
  return button;
}

ComboBox* MakeCombo(QWidget* parent, int left, int top, int width, int height) {
  auto* box = new ComboBox(parent);
  box->SetBounds(left, top, width, height);
  return box;
}

}  // namespace platform
