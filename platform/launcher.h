// Starting the sibling program and loading libraries, both only from the
// running program's own folder.
#pragma once

#include <QFunctionPointer>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>


namespace platform {

// The folder of the running program.
QString ProgramFolder();
// programFolder/baseName, or empty when baseName is not a bare file name.
QString SiblingPath(const QString& baseName);

class Launcher {
 public:
  virtual ~Launcher() = default;
  // Starts program (absolute path) with args, no shell, in workingFolder,
  // without waiting.  Returns whether it started.
  virtual bool Start(const QString& program, const QStringList& args,
                     const QString& workingFolder) = 0;
};

// Starts the sibling executable baseName (e.g. "Hbsetup") of the program's
// own folder, never the current folder or the search path, in the current
// folder, detached.  False when it is missing or does not start.
bool StartProgram(const QString& baseName, const QStringList& args = {});

// Installs a launcher (not owned); nullptr goes back to the real one.
void SetLauncher(Launcher* launcher);

// Tests: records the starts and answers with result.
class RecordingLauncher : public Launcher {
 public:
  struct Started {
    QString program;
    QStringList args;
    QString workingFolder;
  };
  bool result = true;
  std::vector<Started> started;
  bool Start(const QString& program, const QStringList& args,
             const QString& workingFolder) override {
    started.push_back({program, args, workingFolder});
    return result;
  }
};

}  // namespace platform
