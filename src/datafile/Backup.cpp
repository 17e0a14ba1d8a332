#include "datafile/Backup.h"

#include "platform/FileSystem.h"

#include <QFileInfo>
#include <optional>

namespace karuvel {

int16_t BackupDataFile(ProgramState& state, UserPrompts& prompts, const QString& windowCaption,
                       QStringList& logLines) {
  const std::optional<QString> source = state.DataFolder.isEmpty()
                                            ? std::nullopt
                                            : FindFileIgnoreCase(state.DataFolder, kDataFileName);
  if (!source) {
    return state.Failures.Fail(QStringLiteral("%1が見つからないためバックアップできません")
                                   .arg(JoinPath(state.DataFolder, kDataFileName)));
  }
  // One backup generation: an existing backup, whatever its letter case, is
  // the file that is replaced.
  const std::optional<QString> existing = FindFileIgnoreCase(
      state.DataFolder, QStringLiteral("BACKUP_") + kDataFileName, FileKind::RegularOnly);
  if (existing &&
      !prompts.AskYesNo(
          windowCaption,
          QStringLiteral("現在あるバックアップファイルに上書きしちゃいますが、よろしいですか"))) {
    return 0;
  }
  const QString target =
      existing.value_or(JoinPath(state.DataFolder, kBackupPrefix + kDataFileName));
  QString error;
  if (!CopyFileReplacing(*source, target, &error)) {
    return state.Failures.Fail(QStringLiteral("バックアップできませんでした : %1").arg(error));
  }
  logLines.append(QStringLiteral("念のためバックアップしておきました"));
  logLines.append(QStringLiteral("ファイル名 : ") + QFileInfo(target).fileName());
  return 0;
}

}  // namespace karuvel
