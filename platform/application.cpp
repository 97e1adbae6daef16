/*
 * Keeps one process-wide record of the forms, runs Qt's event loop and takes the forms down before
 * Qt itself. The list holds weak pointers, so a form may also be destroyed elsewhere. A program
 * builds InitApplication first, creates its forms, then calls Run; Terminate works before or
 * during that loop.
 */
#include "platform/application.h"

#include <QApplication>
#include <QFontDatabase>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <algorithm>

#include "platform/help.h"
#include "platform/lazy_icons.h"

namespace platform {

Application& App() {
  static Application app;
  return app;
}

void Application::Adopt(Form* form) {
  // Drops entries whose form is already gone, so the list does not keep growing as forms come and
  // go.
  forms_.erase(std::remove_if(forms_.begin(), forms_.end(), [](const QPointer<Form>& f) { return f.isNull(); }),
               forms_.end());
  forms_.emplace_back(form);
  if (!mainForm_) mainForm_ = form;
}

void Application::HelpContents() { ShowHelp(helpFile_); }

int Application::Run() {
  // A Terminate during start-up is remembered, so the main form is not shown.
  if (terminated_) return 0;
  if (mainForm_) mainForm_->Show();
  running_ = true;
  const int result = QApplication::exec();
  running_ = false;
  return result;
}

void Application::Terminate() {
  terminated_ = true;
  if (running_) {
    QCoreApplication::exit(0);  // leaves nested modal loops too
    return;
  }
  // Before Run (start-up): only the modal loops of forms are running.
  for (auto& form : forms_)
    if (form) form->EndModalLoop();
}

void Application::ProcessMessages() { QCoreApplication::processEvents(QEventLoop::AllEvents); }

void Application::DestroyForms() {
  std::vector<QPointer<Form>> forms;
  // Deleting one form may delete or adopt others; the loop walks its own list, where a form
  // already gone reads as null.
  forms.swap(forms_);
  for (auto& form : forms) delete form.data();
  mainForm_ = nullptr;
}

void Application::Reset() {
  DestroyForms();
  title_.clear();
  helpFile_.clear();
  terminated_ = false;
}

void SetUpJapanese() {
  QLocale::setDefault(QLocale(QLocale::Japanese, QLocale::Japan));
  // Static because Qt keeps only the pointer it is given.
  static QTranslator translator;
  if (translator.load(QLocale(QLocale::Japanese, QLocale::Japan), QStringLiteral("qtbase"),
                      QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    QCoreApplication::installTranslator(&translator);
  }
  for (const char* family : {"IPAGothic", "IPAゴシック", "IPAPGothic"}) {
    const QString name = QString::fromUtf8(family);
    if (QFontDatabase::hasFamily(name)) {
      QFont font(name);
      font.setPointSize(10);
      QApplication::setFont(font);
      break;
    }
  }
}

InitApplication::InitApplication(int& argc, char** argv)
    : app_(std::make_unique<QApplication>(argc, argv)) {
  QApplication::setQuitOnLastWindowClosed(false);
  InstallLazyStandardIcons();
  SetUpJapanese();
}

// This body runs before app_ is destroyed, and widgets need a living QApplication.
InitApplication::~InitApplication() { App().DestroyForms(); }

}  // namespace platform
