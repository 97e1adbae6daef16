// Help and the beep.
#pragma once

#include <QString>
#include <functional>

namespace platform {

// The message shown when the help file is not found.
inline const QString kNoHelpText = QStringLiteral("ヘルプはインストールされていません。");

// Opens a help file at its contents.  helpFile may be a Windows path: only
// its file name counts, looked for in the current folder and then beside the
// program.  When neither has it, a plain message kNoHelpText.
void ShowHelp(const QString& helpFile);
// The file ShowHelp would open, or empty.
QString FindHelpFile(const QString& helpFile);
// Tests: replaces opening a found file (the path is passed).
void SetHelpViewer(std::function<void(const QString& path)> viewer);

// The system's default beep; tests count it.
void Beep();
void SetBeepHook(std::function<void()> hook);

}  // namespace platform
