/*
 * Reads and writes named values in one INI file per key, opening a QSettings on it anew in each
 * call, so that an object holds nothing but its path. The constructor settles that path, and a
 * folder redirected later reaches only the objects built after it. Integers pass through the
 * string calls in both directions.
 */
#include "platform/settings_store.h"

#include <QDir>
#include <QSettings>
#include <QStandardPaths>

#include "platform/text.h"

namespace platform {
namespace {

// Built on first use; an empty text means that no folder was set.
QString& Redirect() {
  static QString folder;
  return folder;
}

QString Key(const QString& section, const QString& name) { return section + QLatin1Char('/') + name; }

}  // namespace

QString RegIniFile::Folder() {
  if (!Redirect().isEmpty()) return Redirect();
  const QString fromEnv = qEnvironmentVariable("TARVEL_SETTINGS_DIR");
  if (!fromEnv.isEmpty()) return fromEnv;
  return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation))
      .filePath(QStringLiteral("Tarvel"));
}

void RegIniFile::SetFolder(const QString& folder) { Redirect() = folder; }

RegIniFile::RegIniFile(const QString& key) {
  QString file = key;
  file.replace(QLatin1Char('\\'), QLatin1Char('.'));
  // "A/B" and "A\B" both name A.B.ini, so no key reaches into a subfolder.
  file.replace(QLatin1Char('/'), QLatin1Char('.'));
  const QString folder = Folder();
  // Opening a key makes its folder when missing, so the first write finds it.
  QDir().mkpath(folder);
  path_ = QDir(folder).filePath(file + QStringLiteral(".ini"));
}

QString RegIniFile::ReadString(const QString& section, const QString& name,
                               const QString& def) const {
  QSettings store(path_, QSettings::IniFormat);
  const QVariant value = store.value(Key(section, name));
  // Only a name that is absent gives def; a value stored as empty text comes back empty.
  if (!value.isValid()) return def;
  // A text holding commas comes back as a list; join it back as it was written.
  if (value.typeId() == QMetaType::QStringList) return value.toStringList().join(QLatin1Char(','));
  return value.toString();
}

std::int32_t RegIniFile::ReadInteger(const QString& section, const QString& name,
                                     std::int32_t def) const {
  if (!ValueExists(section, name)) return def;
  QString text = ReadString(section, name, QString());
  // "0x" followed by digits is hexadecimal, as values written by hand may be.
  if (text.size() > 2 && (text.startsWith(QLatin1String("0x")) || text.startsWith(QLatin1String("0X"))))
    text = QLatin1Char('$') + text.mid(2);
  // "0x1F" arrives here as "$1F", while a bare "0x" is passed on unchanged.
  return TryStrToInt(text).value_or(def);
}

void RegIniFile::WriteString(const QString& section, const QString& name, const QString& value) {
  QSettings store(path_, QSettings::IniFormat);
  store.setValue(Key(section, name), value);
  // Writes the change to the file before the call returns.
  store.sync();
}

void RegIniFile::WriteInteger(const QString& section, const QString& name, std::int32_t value) {
  WriteString(section, name, QString::number(value));
}

bool RegIniFile::ValueExists(const QString& section, const QString& name) const {
  QSettings store(path_, QSettings::IniFormat);
  return store.contains(Key(section, name));
}

}  // namespace platform
