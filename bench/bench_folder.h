// A temporary data folder that is the current folder while it lives, with
// the settings store redirected into it.
#pragma once

#include <QDir>
#include <QTemporaryDir>

#include "platform/settings_store.h"

class BenchFolder {
 public:
  // The folder is made below `parent` (the temporary folder by default).
  explicit BenchFolder(const QString& parent = QDir::tempPath())
      : dir_(parent + QStringLiteral("/hb_bench.XXXXXX")), previous_(QDir::currentPath()) {
    QDir::setCurrent(dir_.path());
    platform::RegIniFile::SetFolder(dir_.filePath(QStringLiteral("settings")));
  }
  ~BenchFolder() {
    QDir::setCurrent(previous_);
    platform::RegIniFile::SetFolder(QString());
  }
  BenchFolder(const BenchFolder&) = delete;
  BenchFolder& operator=(const BenchFolder&) = delete;

 private:
  QTemporaryDir dir_;
  QString previous_;
};
