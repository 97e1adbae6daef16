// A library loaded from one folder by absolute path: the running program's
// own folder in the programs, a folder of their own in tests.  Only that one
// file is tried: no other file names, never the current folder or the search
// path.
#pragma once

#include <QFunctionPointer>
#include <QString>

namespace platform {

class FolderLibrary {
 public:
  // folder: an absolute path; baseName: a bare file name (e.g. "CFX32.OCX").
  // Anything else loads nothing.
  FolderLibrary(const QString& folder, const QString& baseName);
  ~FolderLibrary();
  FolderLibrary(const FolderLibrary&) = delete;
  FolderLibrary& operator=(const FolderLibrary&) = delete;

  bool Loaded() const { return handle_ != nullptr; }
  // Why loading failed (for diagnostics; the programs show their own texts).
  QString ErrorText() const { return error_; }
  // The exported function symbol, or nullptr when it is missing or nothing is loaded.
  QFunctionPointer Resolve(const char* symbol) const;
  // Unloads now (the destructor does it otherwise).
  void Unload();

 private:
  void* handle_ = nullptr;
  QString error_;
};

}  // namespace platform
