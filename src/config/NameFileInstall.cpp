// SPDX-License-Identifier: GPL-3.0-or-later
#include "config/NameFileInstall.h"

#include "config/DataFolder.h"
#include "platform/FileSystem.h"

#include <QFileInfo>

namespace karuvel {

int16_t FindNameFileTarget(const QString& programFolder, FailureState& failures,
                           NameFileTarget& target) {
  QString name;
  if (ReadConfigValue(programFolder, failures, "B_FILENAME", name) != 0) return -1;
  if (name.isEmpty()) {
    return failures.Fail(
        QStringLiteral("%1のB_FILENAMEに名前ファイルが指定されていません").arg(kConfigFileName));
  }
  const QFileInfo nominal(JoinPath(programFolder, name));
  const std::optional<QString> found = FindFileIgnoreCase(nominal.path(), nominal.fileName());
  target.path = found ? *found : nominal.filePath();
  target.exists = found.has_value();
  target.backupPath = target.path + QStringLiteral(".bak");
  return 0;
}

bool NameFileHolds(const NameFileTarget& target, const QByteArray& storedBytes) {
  if (!target.exists) return false;
  QString error;
  const std::optional<QByteArray> bytes = ReadWholeFile(target.path, &error);
  return bytes && *bytes == storedBytes;
}

int16_t InstallNameFile(const NameFileTarget& target, const QByteArray& storedBytes,
                        FailureState& failures, QStringList& logLines) {
  QString error;
  if (target.exists) {
    if (!CopyFileReplacing(target.path, target.backupPath, &error)) {
      return failures.Fail(QStringLiteral("前の名前ファイルをバックアップできませんでした : ") +
                           error);
    }
    logLines << QStringLiteral("前の名前ファイルを残しました : %1").arg(target.backupPath);
  } else if (!MakeFolderPath(QFileInfo(target.path).path(), &error)) {
    return failures.Fail(QStringLiteral("名前ファイルのフォルダを作れませんでした : ") + error);
  }
  if (!ReplaceFileContents(target.path, storedBytes, &error)) {
    return failures.Fail(QStringLiteral("名前ファイルを書き込めませんでした : ") + error);
  }
  logLines << QStringLiteral("名前ファイルを取り込みました : %1").arg(target.path);
  return 0;
}

}  // namespace karuvel
