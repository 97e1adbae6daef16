// The form: a top-level window with the hooks and showing rules that the
// windows of the programs are written against.
#pragma once

#include <QPointer>
#include <QWidget>
#include <functional>

#include "platform/types.h"

class QEventLoop;
class QAbstractButton;

namespace platform {

enum class BorderStyle { Sizeable, Single, Dialog, None };  // Single: fixed size
enum class FormPosition { Designed, ScreenCenter };
enum class CloseAction { None, Hide, Free };

class Form : public QWidget {
  Q_OBJECT

 public:
  explicit Form(QWidget* owner = nullptr);
  ~Form() override;

  QString Caption() const { return windowTitle(); }
  void SetCaption(const QString& caption) { setWindowTitle(caption); }
  void SetBorderStyle(BorderStyle style);
  BorderStyle GetBorderStyle() const { return border_; }
  void SetPosition(FormPosition position) { position_ = position; }
  // Client area size; with a fixed border the window cannot be resized.
  void SetClientSize(int width, int height);
  void SetColor(TColor colour);
  int Left() const { return x(); }
  int Top() const { return y(); }
  void SetLeftTop(int left, int top) { move(left, top); }

  // With key preview the form's FormKeyDown sees a key before the focused
  // control (Enter on a focused button excepted: that only presses it).
  void SetKeyPreview(bool on) { keyPreview_ = on; }
  bool KeyPreview() const { return keyPreview_; }

  // Shows the form modally and returns how it ended: the modal result set by
  // a button or SetModalResult, Cancel when it was closed otherwise.
  ModalResult ShowModal();
  bool Modal() const { return modal_; }
  ModalResult GetModalResult() const { return modalResult_; }
  // Setting a result other than None closes a modal form (FormCloseQuery may refuse).
  void SetModalResult(ModalResult result);
  // Shows the form modelessly; a visible form is only brought to the front.
  void Show();
  // Asks FormCloseQuery, runs FormClose; the main form's closing ends the program.
  void Close();
  void Hide() { hide(); }
  // Destroys the form once its current event is done.
  void Release() { deleteLater(); }

  // Runs FormCreate inside the guard; called once by Application::CreateForm.
  void RunCreate();
  // Runs FormKeyDown inside the guard (key preview).
  void RunKeyDown(int& key, ShiftState shift);

  // The enabled, visible default button (Button::SetDefault), or nullptr.
  QAbstractButton* DefaultButton() const;

  // Tests: replaces the modal event loop.  The runner is called with the
  // shown form and may press its buttons; the form is hidden afterwards.
  using ModalRunner = std::function<void(Form&)>;
  static void SetModalRunner(ModalRunner runner);

  // Leaves a running modal loop without closing (program end).
  void EndModalLoop();

 protected:
  virtual void FormCreate() {}
  virtual void FormShow() {}
  virtual bool FormCloseQuery() { return true; }
  virtual void FormClose(CloseAction& /*action*/) {}
  virtual void FormKeyDown(int& /*key*/, ShiftState /*shift*/) {}

  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void Place();

  BorderStyle border_ = BorderStyle::Sizeable;
  FormPosition position_ = FormPosition::Designed;
  bool keyPreview_ = false;
  bool modal_ = false;
  bool placed_ = false;
  ModalResult modalResult_ = ModalResult::None;
  QEventLoop* loop_ = nullptr;
};

// The form that holds widget w, or nullptr.
Form* FormOf(QWidget* w);

}  // namespace platform
