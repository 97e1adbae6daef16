// The application object and the start of every program.
#pragma once

#include <QPointer>
#include <QString>
#include <memory>
#include <vector>

#include "platform/form.h"

class QApplication;

namespace platform {

class Application {
 public:
  QString Title() const { return title_; }
  void SetTitle(const QString& title) { title_ = title; }
  QString HelpFile() const { return helpFile_; }
  void SetHelpFile(const QString& file) { helpFile_ = file; }
  // Opens the help file at context 0 (help.h).
  void HelpContents();

  // Constructs a form and runs its FormCreate inside the guard: a form whose
  // FormCreate failed still exists (and opens) with what was filled.  The
  // first form created becomes the main form.  *slot, when given, is set
  // before FormCreate runs, so that other code can already find the form.
  template <typename F, typename... Args>
  F* CreateForm(F** slot = nullptr, Args&&... args) {
    F* form = new F(std::forward<Args>(args)...);
    if (slot) *slot = form;
    Adopt(form);
    form->RunCreate();
    return form;
  }

  Form* MainForm() const { return mainForm_; }
  void SetMainForm(Form* form) { mainForm_ = form; }

  // Shows the main form and runs the event loop until the main form closes
  // (or Terminate).  Returns at once when Terminate was called before.
  int Run();
  // Ends the event loop (all of its nested loops), or keeps Run from starting it.
  void Terminate();
  bool Terminated() const { return terminated_; }
  // Handles pending events now (repaints included).
  static void ProcessMessages();

  // Destroys all forms still alive and forgets the main form (end of program, tests).
  void DestroyForms();
  // Back to the state of a fresh start (tests).
  void Reset();

 private:
  void Adopt(Form* form);

  QString title_;
  QString helpFile_;
  QPointer<Form> mainForm_;
  std::vector<QPointer<Form>> forms_;
  bool terminated_ = false;
  bool running_ = false;
};

// The one application object.
Application& App();

// Every program's main() starts with this: creates the Qt application, sets
// the Japanese locale (whatever the system's) with Qt's Japanese texts, a
// Japanese font, and lets only the main form end the program.  Its end
// destroys the remaining forms before the Qt application.
class InitApplication {
 public:
  InitApplication(int& argc, char** argv);
  ~InitApplication();
  InitApplication(const InitApplication&) = delete;
  InitApplication& operator=(const InitApplication&) = delete;

 private:
  std::unique_ptr<QApplication> app_;
};

// Locale and font set-up alone, for a Qt application made elsewhere.
void SetUpJapanese();

}  // namespace platform
