/*
 * Resolves a help file name to an existing file and opens it with the desktop's handler, or shows
 * a message when either step fails. The viewer and beep replacements live in function-local
 * statics that the setters overwrite; while one is empty, the real action runs.
 */
#include "platform/help.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QUrl>

#include "platform/dialogs.h"

namespace platform {
namespace {
std::function<void(const QString&)>& Viewer() {
  static std::function<void(const QString&)> viewer;
  return viewer;
}
std::function<void()>& BeepHook() {
  static std::function<void()> hook;
  return hook;
}
}  // namespace

QString FindHelpFile(const QString& helpFile) {
  QString name = helpFile;
  // Qt takes a backslash as a separator only on Windows, so C:\APP\Main.hlp is turned into
  // C:/APP/Main.hlp before the file name Main.hlp is cut out.
  name.replace(QLatin1Char('\\'), QLatin1Char('/'));
  name = QFileInfo(name).fileName();
  if (name.isEmpty()) return {};
  for (const QString& folder : {QDir::currentPath(), QCoreApplication::applicationDirPath()}) {
    const QDir dir(folder);
    // Windows names are case-blind: match the file name in any letter case.
    const QStringList found =
        dir.entryList(QStringList{name}, QDir::Files | QDir::Readable | QDir::CaseSensitive);
    // An exact match wins within a folder; a match in another letter case here still comes before
    // the next folder.
    if (!found.isEmpty()) return dir.absoluteFilePath(found.front());
    for (const QString& entry : dir.entryList(QDir::Files | QDir::Readable))
      if (entry.compare(name, Qt::CaseInsensitive) == 0) return dir.absoluteFilePath(entry);
  }
  return {};
}

void ShowHelp(const QString& helpFile) {
  const QString path = FindHelpFile(helpFile);
  if (path.isEmpty()) {
    ShowMessage(kNoHelpText);
    return;
  }
  if (Viewer()) {
    Viewer()(path);
    return;
  }
  if (!QDesktopServices::openUrl(QUrl::fromLocalFile(path))) ShowMessage(kNoHelpText);
}

void SetHelpViewer(std::function<void(const QString&)> viewer) { Viewer() = std::move(viewer); }

void Beep() {
  if (BeepHook()) {
    BeepHook()();
    return;
  }
  QApplication::beep();
}

void SetBeepHook(std::function<void()> hook) { BeepHook() = std::move(hook); }

}  // namespace platform
