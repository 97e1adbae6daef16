#include "platform/launcher.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>
#include <QProcess>

namespace platform {
namespace {

class ProcessLauncher : public Launcher {
 public:
  bool Start(const QString& program, const QStringList& args,
             const QString& workingFolder) override {
    const QFileInfo info(program);
    if (!info.isFile() || !info.isExecutable()) return false;
    return QProcess::startDetached(program, args, workingFolder);
  }
};

Launcher* installed = nullptr;

Launcher& CurrentLauncher() {
  static ProcessLauncher real;
  return installed ? *installed : real;
}

}  // namespace

QString ProgramFolder() { return QCoreApplication::applicationDirPath(); }

QString SiblingPath(const QString& baseName) {
  if (baseName.isEmpty() || baseName.contains(QLatin1Char('/')) ||
      baseName.contains(QLatin1Char('\\')) || baseName == QLatin1String(".") ||
      baseName == QLatin1String(".."))
    return {};
  return QDir(ProgramFolder()).absoluteFilePath(baseName);
}

bool StartProgram(const QString& baseName, const QStringList& args) {
  const QString program = SiblingPath(baseName);
  if (program.isEmpty()) return false;
  return CurrentLauncher().Start(program, args, QDir::currentPath());
}

void SetLauncher(Launcher* launcher) { installed = launcher; }

Library::Library(const QString& baseName) {
  const QString path = SiblingPath(baseName);
  if (path.isEmpty()) return;
  library_ = std::make_unique<QLibrary>(path);
  library_->load();
}

Library::~Library() {
  if (library_ && library_->isLoaded()) library_->unload();
}

bool Library::Loaded() const { return library_ && library_->isLoaded(); }

QString Library::ErrorText() const {
  return library_ ? library_->errorString() : QStringLiteral("ライブラリ名が正しくありません");
}

QFunctionPointer Library::Resolve(const char* symbol) const {
  return Loaded() ? library_->resolve(symbol) : nullptr;
}

}  // namespace platform
