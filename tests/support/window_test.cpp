#include "tests/support/window_test.h"

#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QInputMethodQueryEvent>
#include <QWidget>

#include "platform/application.h"
#include "platform/clock.h"
#include "platform/help.h"
#include "platform/settings_store.h"

namespace testsupport {

void WindowTest::SetUp() {
  folder_ = std::make_unique<QTemporaryDir>();
  ASSERT_TRUE(folder_->isValid());
  previousFolder_ = QDir::currentPath();
  ASSERT_TRUE(QDir::setCurrent(folder_->path()));
  platform::RegIniFile::SetFolder(DataPath(QStringLiteral("settings")));
  platform::SetToday(DefaultToday());
  platform::SetDialogs(&dialogs);
  platform::SetLauncher(&launcher);
  platform::SetBeepHook([this] { ++beeps; });
  platform::SetHelpViewer([this](const QString& path) { helpOpened << path; });
  platform::Form::SetModalRunner(nullptr);
  platform::App().Reset();
}

void WindowTest::TearDown() {
  // Windows go first, deferred deletes included, while the hooks and the folder they may use still
  // exist.
  platform::App().Reset();
  ProcessEvents();
  platform::Form::SetModalRunner(nullptr);
  platform::SetHelpViewer(nullptr);
  platform::SetBeepHook(nullptr);
  platform::SetLauncher(nullptr);
  platform::SetDialogs(nullptr);
  platform::ResetToday();
  platform::RegIniFile::SetFolder(QString());
  // Leaves the folder before it is removed, since some systems refuse to delete the current one.
  QDir::setCurrent(previousFolder_);
  folder_.reset();
}

QString WindowTest::DataFolder() const { return folder_->path(); }
QString WindowTest::DataPath(const QString& name) const { return QDir(folder_->path()).filePath(name); }
void WindowTest::SetToday(const QDate& date) { platform::SetToday(date); }
void WindowTest::WhenModal(platform::Form::ModalRunner runner) {
  platform::Form::SetModalRunner(std::move(runner));
}

bool WindowTest::InputMethodOnIn(QWidget* control) {
  control->window()->activateWindow();
  control->setFocus(Qt::TabFocusReason);
  ProcessEvents();
  QObject* focus = QGuiApplication::focusObject();
  // With no focused object nothing would receive the keys, so the answer is no.
  if (!focus) return false;
  QInputMethodQueryEvent query(Qt::ImEnabled);
  QCoreApplication::sendEvent(focus, &query);
  return query.value(Qt::ImEnabled).toBool();
}

void WindowTest::ProcessEvents() {
  // Outside a running event loop processEvents() alone does not deliver deferred deletes, so they
  // are sent explicitly.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QCoreApplication::processEvents();
}

}  // namespace testsupport
