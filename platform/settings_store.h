// The settings store, per user: a key holds sections of named values.
//
// One per-user file per key: <folder>/<key with "\" turned into ".">.ini
// (for "Software\Tarvel": Software.Tarvel.ini), sections as [CONFIG], values
// as text.  The folder is <user configuration folder>/Tarvel, or the folder
// named by the environment variable TARVEL_SETTINGS_DIR, or the one a test set.
#pragma once

#include <QString>
#include <cstdint>

namespace platform {

inline const QString kSettingsKey = QStringLiteral("Software\\Tarvel");
inline const QString kConfigSection = QStringLiteral("CONFIG");

class RegIniFile {
 public:
  explicit RegIniFile(const QString& key = kSettingsKey);

  // The stored text read with the strict integer-text conversion; a missing
  // value, or one that does not convert, gives def.
  std::int32_t ReadInteger(const QString& section, const QString& name, std::int32_t def) const;
  // Stores the decimal text of value.
  void WriteInteger(const QString& section, const QString& name, std::int32_t value);
  QString ReadString(const QString& section, const QString& name, const QString& def) const;
  void WriteString(const QString& section, const QString& name, const QString& value);
  bool ValueExists(const QString& section, const QString& name) const;

  QString FilePath() const { return path_; }

  // The folder of the store files now in use.
  static QString Folder();
  // Tests: redirect the store to folder; an empty folder goes back to the default.
  static void SetFolder(const QString& folder);

 private:
  QString path_;
};

}  // namespace platform
