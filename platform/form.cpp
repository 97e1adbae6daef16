/*
 * Gives Qt windows a form model with modal results, key preview and close actions. Key events are
 * translated to virtual key codes and offered to the form before a control acts on them.
 * ShowModal() shows the form and waits in a nested event loop; SetModalResult() stores the answer
 * and goes through Close() to closeEvent(), which asks FormCloseQuery(), lets FormClose() choose
 * the action and then ends the loop. User handlers run inside Guard(). The fields modal_, loop_
 * and modalResult_ tie these steps together.
 */
#include "platform/form.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QKeyEvent>
#include <QPalette>
#include <QPushButton>
#include <QScreen>

#include "platform/application.h"
#include "platform/colors.h"
#include "platform/guard.h"
#include "platform/keys.h"

namespace platform {
namespace {
// One runner shared by all forms. While it is empty, ShowModal() runs a real event loop.
Form::ModalRunner& Runner() {
  static Form::ModalRunner runner;
  return runner;
}
}  // namespace

// ---- keys ----

int VirtualKeyCode(const QKeyEvent& event) {
  const int k = event.key();
  const bool keypad = event.modifiers().testFlag(Qt::KeypadModifier);
  // The keypad is tested first because Qt gives its digits the same key codes as the main row. A
  // keypad 5 becomes Numpad0 + 5, a main row 5 becomes '0' + 5, which is 53.
  if (keypad && k >= Qt::Key_0 && k <= Qt::Key_9) return vk::Numpad0 + (k - Qt::Key_0);
  if (keypad) {
    switch (k) {
      case Qt::Key_Asterisk: return vk::Multiply;
      case Qt::Key_Plus: return vk::Add;
      case Qt::Key_Minus: return vk::Subtract;
      case Qt::Key_Period:
      case Qt::Key_Comma: return vk::Decimal;
      case Qt::Key_Slash: return vk::Divide;
      default: break;
    }
  }
  if (k >= Qt::Key_0 && k <= Qt::Key_9) return '0' + (k - Qt::Key_0);
  if (k >= Qt::Key_A && k <= Qt::Key_Z) return 'A' + (k - Qt::Key_A);
  if (k >= Qt::Key_F1 && k <= Qt::Key_F24) return vk::F1 + (k - Qt::Key_F1);
  switch (k) {
    case Qt::Key_Return:
    case Qt::Key_Enter: return vk::Return;
    case Qt::Key_Escape: return vk::Escape;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return vk::Tab;
    case Qt::Key_Backspace: return vk::Back;
    case Qt::Key_Delete: return vk::Delete;
    case Qt::Key_Space: return vk::Space;
    case Qt::Key_Left: return vk::Left;
    case Qt::Key_Up: return vk::Up;
    case Qt::Key_Right: return vk::Right;
    case Qt::Key_Down: return vk::Down;
    case Qt::Key_Shift: return vk::Shift;
    case Qt::Key_Control: return vk::Control;
    default: return 0;
  }
}

ShiftState ShiftOf(Qt::KeyboardModifiers modifiers) {
  ShiftState s;
  if (modifiers & Qt::ShiftModifier) s |= Shift::Shift;
  if (modifiers & Qt::AltModifier) s |= Shift::Alt;
  if (modifiers & Qt::ControlModifier) s |= Shift::Ctrl;
  return s;
}

// The handler gets the key by reference; setting it to 0 makes this return true, and the caller
// then drops the event.
bool PreviewKey(QWidget* control, QKeyEvent* event) {
  Form* form = FormOf(control);
  if (!form || !form->KeyPreview()) return false;
  int key = VirtualKeyCode(*event);
  form->RunKeyDown(key, ShiftOf(event->modifiers()));
  return key == 0;
}

bool PressDefaultButton(QWidget* control) {
  Form* form = FormOf(control);
  if (!form || !form->DefaultButton()) return false;
  form->DefaultButton()->click();
  return true;
}

bool RunKeyHandler(const KeyEvent& handler, QKeyEvent* event) {
  if (!handler) return false;
  int key = VirtualKeyCode(*event);
  const ShiftState shift = ShiftOf(event->modifiers());
  Guard([&] { handler(key, shift); });
  return key == 0;
}

// The search starts at w itself, so a form finds itself, and the nearest form wins when forms are
// nested. Null gives null.
Form* FormOf(QWidget* w) {
  for (; w; w = w->parentWidget()) {
    if (auto* form = qobject_cast<Form*>(w)) return form;
  }
  return nullptr;
}

// ---- form ----

Form::Form(QWidget* owner) : QWidget(owner, Qt::Window) {
  // A closed form has to survive, since ShowModal() still reads its result afterwards.
  setAttribute(Qt::WA_DeleteOnClose, false);
  SetBorderStyle(BorderStyle::Sizeable);
}

Form::~Form() {
  if (loop_) loop_->exit(0);
}

void Form::SetBorderStyle(BorderStyle style) {
  border_ = style;
  Qt::WindowFlags flags = Qt::Window;
  switch (style) {
    case BorderStyle::Sizeable: break;
    case BorderStyle::Single:
      flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
               Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint;
      break;
    case BorderStyle::Dialog:
      flags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
              Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
      break;
    case BorderStyle::None: flags |= Qt::FramelessWindowHint; break;
  }
  // setWindowFlags() hides a visible window, so its state is noted first and the window shown
  // again at the end.
  const bool wasVisible = isVisible();
  setWindowFlags(flags);
  if (style != BorderStyle::Sizeable) setFixedSize(size());
  if (wasVisible) show();
}

void Form::SetClientSize(int width, int height) {
  if (border_ == BorderStyle::Sizeable) {
    // A fixed size set earlier leaves minimum and maximum equal, and resize() would be held to it;
    // both limits are opened first.
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    resize(width, height);
  } else {
    setFixedSize(width, height);
  }
}

void Form::SetColor(TColor colour) {
  QPalette p = palette();
  p.setColor(QPalette::Window, ToQColor(colour));
  setPalette(p);
  setAutoFillBackground(true);
}

void Form::Place() {
  // Places the form once only, so showing it again keeps the spot the user moved it to.
  if (placed_) return;
  placed_ = true;
  if (position_ != FormPosition::ScreenCenter) return;
  QScreen* screen = QGuiApplication::primaryScreen();
  if (!screen) return;
  // The frame is centred, title bar included. An 800 by 600 frame in a free area of 1920 by 1040
  // at the origin lands at (560, 220).
  QRect frame = frameGeometry();
  frame.moveCenter(screen->availableGeometry().center());
  move(frame.topLeft());
}

void Form::Show() {
  if (isVisible()) {
    raise();
    activateWindow();
    return;
  }
  Place();
  show();
  raise();
  activateWindow();
}

ModalResult Form::ShowModal() {
  modalResult_ = ModalResult::None;
  modal_ = true;
  setWindowModality(Qt::ApplicationModal);
  Place();
  show();
  activateWindow();
  if (Runner()) {
    Runner()(*this);
  } else if (isVisible()) {
    QEventLoop loop;
    loop_ = &loop;
    loop.exec(QEventLoop::DialogExec);
    // The loop lives on the stack, so the pointer must be gone before the block ends.
    loop_ = nullptr;
  }
  if (isVisible()) hide();
  setWindowModality(Qt::NonModal);
  modal_ = false;
  if (modalResult_ == ModalResult::None) modalResult_ = ModalResult::Cancel;
  return modalResult_;
}

void Form::SetModalResult(ModalResult result) {
  modalResult_ = result;
  // Outside ShowModal() the value is only stored. None never closes the form.
  if (result != ModalResult::None && modal_) Close();
}

void Form::Close() {
  if (!isVisible()) {
    // A hidden form closes without asking; the main form still ends the program.
    if (App().MainForm() == this) App().Terminate();
    return;
  }
  close();
}

void Form::RunCreate() {
  Guard([this] { FormCreate(); });
}

void Form::RunKeyDown(int& key, ShiftState shift) {
  Guard([&] { FormKeyDown(key, shift); });
}

// Leaves the loop without asking FormCloseQuery(); ShowModal() then hides the form itself.
void Form::EndModalLoop() {
  if (loop_) loop_->exit(0);
}

// isVisibleTo() ignores whether the form itself is shown, so only buttons hidden within it are
// passed over.
QAbstractButton* Form::DefaultButton() const {
  for (QPushButton* button : findChildren<QPushButton*>())
    if (button->isDefault() && button->isEnabled() && button->isVisibleTo(this)) return button;
  return nullptr;
}

void Form::SetModalRunner(ModalRunner runner) { Runner() = std::move(runner); }

void Form::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // Spontaneous events come from the window system, for example on restoring a minimised window,
  // and must not run FormShow() again.
  if (!event->spontaneous()) Guard([this] { FormShow(); });
}

void Form::closeEvent(QCloseEvent* event) {
  bool canClose = false;
  // A query that Guard() reports as failed counts as a refusal, so the form stays open.
  if (!Guard([&] { canClose = FormCloseQuery(); })) canClose = false;
  if (!canClose) {
    // Drops the result that asked for this close; otherwise a refused OK would still be stored
    // when the form is closed later by its title bar.
    if (modal_) modalResult_ = ModalResult::None;
    event->ignore();
    return;
  }
  const bool isMain = App().MainForm() == this;
  // FormClose() gets the action by reference and may change this default; None keeps the form
  // open.
  CloseAction action = isMain ? CloseAction::Free : CloseAction::Hide;
  Guard([&] { FormClose(action); });
  if (action == CloseAction::None) {
    if (modal_) modalResult_ = ModalResult::None;
    event->ignore();
    return;
  }
  event->accept();
  // Closing by the title bar sets no result, so it counts as Cancel.
  if (modal_ && modalResult_ == ModalResult::None) modalResult_ = ModalResult::Cancel;
  if (loop_) loop_->exit(0);
  if (isMain) {
    App().Terminate();
  } else if (action == CloseAction::Free) {
    // Deferred, because the form is still inside its own event handler.
    deleteLater();
  }
}

void Form::keyPressEvent(QKeyEvent* event) {
  // A key a control passed on has been through its preview already.
  QWidget* focus = focusWidget();
  if (focus && focus != this) {
    QWidget::keyPressEvent(event);
    return;
  }
  // The preview comes before the default button, so a handler that sets Enter to 0 keeps the
  // button from being pressed.
  if (PreviewKey(this, event)) return;
  if (VirtualKeyCode(*event) == vk::Return && PressDefaultButton(this)) return;
  QWidget::keyPressEvent(event);
}

}  // namespace platform
