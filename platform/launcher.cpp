/*
 * Builds the path of a program beside the running one and starts it detached, through the
 * installed launcher or, when none is set, the real one. The real launcher first checks that the
 * path is an executable file and returns false otherwise.
 */
#include "platform/launcher.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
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
  // Separators and dot names could lead out of the program's folder, so "../Hbsetup" gives an
  // empty path, which StartProgram answers with false.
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

}  // namespace platform
