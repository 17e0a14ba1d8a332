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

}  // namespace karuvel
