/*
 * Loads one shared library from a given folder with dlopen() and looks up functions in it. The
 * constructor does the checking and loading and leaves either a handle or an error text; Resolve()
 * works only while the handle is set, and pointers it returned must not be called after Unload().
 */
#include "platform/folder_library.h"

#include <dlfcn.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstring>

namespace platform {
namespace {

// Both separators are refused, as are "." and "..", so joining the name to the folder cannot lead
// elsewhere.
bool IsBareFileName(const QString& name) {
  return !name.isEmpty() && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')) &&
         name != QLatin1String(".") && name != QLatin1String("..");
}

}  // namespace

FolderLibrary::FolderLibrary(const QString& folder, const QString& baseName) {
  if (folder.isEmpty() || !QDir::isAbsolutePath(folder) || !IsBareFileName(baseName)) {
    error_ = QStringLiteral("ライブラリの場所が正しくありません");
    return;
  }
  const QString path = QDir(folder).absoluteFilePath(baseName);
  if (!QFileInfo(path).isFile()) {
    error_ = QStringLiteral("%1 がありません").arg(path);
    return;
  }
  // The path holds a slash, so the loader takes this file and searches nowhere.
  handle_ = ::dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL);
  if (!handle_) {
    // Read at once, since a later dl call may replace the message.
    const char* reason = ::dlerror();
    error_ = reason ? QString::fromLocal8Bit(reason) : QStringLiteral("%1 を読み込めません").arg(path);
  }
}

FolderLibrary::~FolderLibrary() { Unload(); }

QFunctionPointer FolderLibrary::Resolve(const char* symbol) const {
  if (!handle_) return nullptr;
  void* address = ::dlsym(handle_, symbol);
  if (!address) return nullptr;
  // POSIX guarantees that a symbol's address converts to a function pointer.
  QFunctionPointer function = nullptr;
  static_assert(sizeof function == sizeof address);
  // Copies the bits, because C++ does not promise a direct cast from void* to a function pointer.
  std::memcpy(&function, &address, sizeof function);
  return function;
}

void FolderLibrary::Unload() {
  if (!handle_) return;
  ::dlclose(handle_);
  // Cleared so that the destructor does not close the library again.
  handle_ = nullptr;
}

}  // namespace platform
