// Fixture of window tests: each test runs in its own empty data folder (the
// current folder), with the settings store redirected into it, a fixed date,
// scripted dialogs, a recording program launcher, and counted beeps and help.
#pragma once

#include <gtest/gtest.h>

#include <QDate>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

#include "platform/dialogs.h"
#include "platform/form.h"
#include "platform/launcher.h"

namespace testsupport {

class WindowTest : public ::testing::Test {
 protected:
  // The date Today() gives unless a test sets another: Monday 10 June 2024.
  static QDate DefaultToday() { return QDate(2024, 6, 10); }

  void SetUp() override;
  void TearDown() override;

  // The data folder (also the current folder) of this test.
  QString DataFolder() const;
  // A path inside the data folder.
  QString DataPath(const QString& name) const;
  void SetToday(const QDate& date);
  // Answers every modal form with runner instead of an event loop.
  void WhenModal(platform::Form::ModalRunner runner);
  // Handles pending events (paints, timers due, deferred deletes).
  static void ProcessEvents();
  // Whether the input method takes the keys once the user is in control
  // (which must be in a shown window): it asks the focused object, as the
  // input method does.
  static bool InputMethodOnIn(QWidget* control);

  platform::ScriptedDialogs dialogs;
  platform::RecordingLauncher launcher;
  int beeps = 0;
  QStringList helpOpened;

 private:
  std::unique_ptr<QTemporaryDir> folder_;
  QString previousFolder_;
};

}  // namespace testsupport
