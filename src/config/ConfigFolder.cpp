// SPDX-License-Identifier: GPL-3.0-or-later
#include "config/ConfigFolder.h"

#include "config/DataFolder.h"
#include "platform/FileSystem.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace karuvel {

namespace {

const QString kConfigSubfolder = QStringLiteral("karuvel");

QString UserConfigHome() {
  const QString location = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
  if (!location.isEmpty() && QDir::isAbsolutePath(location)) return location;
  return JoinPath(QDir::homePath(), QStringLiteral(".config"));
}

}  // namespace

ConfigPlacement BuiltConfigPlacement() {
#ifdef KARUVEL_SYSTEM_INSTALL
  return ConfigPlacement::UserConfigFolder;
#else
  return ConfigPlacement::BesideProgram;
#endif
}

QString ConfigFolder(ConfigPlacement placement, const QString& programFolder) {
  if (placement == ConfigPlacement::BesideProgram) return programFolder;
  return JoinPath(UserConfigHome(), kConfigSubfolder);
}

QString ConfigTemplatePath(const QString& programFolder) {
  const QString folder = JoinPath(programFolder, QStringLiteral(KARUVEL_TEMPLATE_FROM_PROGRAM));
  // A folder reached through an open descriptor keeps its "..": the system
  // resolves it from the folder the descriptor names, cleaning would not.
  const bool throughDescriptor = programFolder.startsWith(QStringLiteral("/proc/self/fd/"));
  return JoinPath(throughDescriptor ? folder : QDir::cleanPath(folder), kConfigFileName);
}

QString ProvideConfigFile(const QString& configFolder, const QString& templatePath) {
  if (FindFileIgnoreCase(configFolder, kConfigFileName, FileKind::RegularOnly)) return QString();
  if (!QFileInfo(templatePath).isFile()) {
    return QStringLiteral("%1の雛形が見つかりません : %2").arg(kConfigFileName, templatePath);
  }
  QString error;
  if (!MakeFolderPath(configFolder, &error)) {
    return QStringLiteral("設定フォルダを作れませんでした : %1").arg(error);
  }
  if (!CopyFileReplacing(templatePath, JoinPath(configFolder, kConfigFileName), &error)) {
    return QStringLiteral("%1を用意できませんでした : %2").arg(kConfigFileName, error);
  }
  return QString();
}

}  // namespace karuvel
