// SPDX-License-Identifier: GPL-3.0-or-later
#include "datafile/Backup.h"

#include "datafile/FileFormat.h"
#include "platform/FileSystem.h"

#include <QFileInfo>
#include <optional>

namespace karuvel {

BackupTarget FindBackupTarget(const QString& folder) {
  const std::optional<QString> existing = FindFileIgnoreCase(
      folder, QStringLiteral("BACKUP_") + kDataFileName, FileKind::RegularOnly);
  if (existing) return {*existing, true};
  return {JoinPath(folder, kBackupPrefix + kDataFileName), false};
}

int16_t CopyToBackup(const QString& source, const QString& target, FailureState& failures,
                     QStringList& logLines) {
  QString error;
  if (!CopyFileReplacing(source, target, &error)) {
    return failures.Fail(QStringLiteral("バックアップできませんでした : %1").arg(error));
  }
  logLines.append(QStringLiteral("念のためバックアップしておきました"));
  logLines.append(QStringLiteral("ファイル名 : ") + QFileInfo(target).fileName());
  return 0;
}

bool BackupIsBeforeImports(const QString& dataPath, const BackupTarget& backup) {
  if (!backup.exists) return false;
  const std::optional<int64_t> data = ModificationTimeNs(dataPath, true);
  const std::optional<int64_t> copy = ModificationTimeNs(backup.path, false);
  return data && copy && *data == *copy;
}

bool MarkBackupAsBeforeImports(const QString& dataPath, const QString& backupPath, QString* error) {
  const std::optional<int64_t> data = ModificationTimeNs(dataPath, true);
  if (!data) {
    if (error) *error = dataPath;
    return false;
  }
  return SetModificationTimeNs(backupPath, *data, error);
}

}  // namespace karuvel
