// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/TableCli.h"

#include "app/HistoryCli.h"
#include "app/OwnFiles.h"
#include "app/SaveLog.h"
#include "app/SlotWrites.h"
#include "config/ConfigFolder.h"
#include "config/DataFolder.h"
#include "datafile/Backup.h"
#include "platform/FileSystem.h"
#include "table/TableFiles.h"

#include <QFileInfo>

namespace karuvel {

namespace {

QString ErrorText(const FailureState& failures) {
  if (!failures.LastErrorMessage.isEmpty()) return failures.LastErrorMessage;
  return failures.LastFailureDescription + QStringLiteral("(x_x)");
}

int Failed(TableCliOutput& output, const FailureState& failures) {
  output.err.append(ErrorText(failures));
  return kTableFailedStatus;
}

// The data file: in the folder given, or in the one San11.ini names.
std::optional<QString> DataFile(const CommandLine& command, const QString& programFolder,
                                TableCliOutput& output) {
  FailureState failures;
  std::optional<QString> folder;
  if (!command.dataFolder.isEmpty()) {
    folder = command.dataFolder;
  } else if (ReadStoredDataFolder(programFolder, failures, folder) != 0) {
    Failed(output, failures);
    return std::nullopt;
  }
  if (!folder || folder->isEmpty()) {
    output.err.append(
        QStringLiteral("データフォルダが分かりません。--data-folder で指定するか、"
                       "San11.ini の FILEPATH に書いてください(x_x)"));
    return std::nullopt;
  }
  std::optional<QString> path = FindFileIgnoreCase(*folder, kDataFileName);
  if (!path) {
    output.err.append(JoinPath(*folder, kDataFileName) + QStringLiteral("が見つかりません(x_x)"));
  }
  return path;
}

// The folder of San11.ini and the name file, also for a run that was given
// its data folder and settled none.
QString OwnConfigFolder(const QString& programFolder) {
  if (!programFolder.isEmpty()) return programFolder;
  QString error;
  const std::optional<QString> folder = ProgramFolderPath(nullptr, &error);
  return folder ? ConfigFolder(BuiltConfigPlacement(), *folder) : QString();
}

int Export(const CommandLine& command, const QString& dataPath, const QString& programFolder,
           TableCliOutput& output) {
  FailureState failures;
  if (command.tableFile == kStandardOutputName) {
    if (ExportTableBytes(dataPath, {}, output.outBytes, failures) != 0) {
      return Failed(output, failures);
    }
    // Standard output holds the table alone.
    output.err.append(QStringLiteral("表を標準出力に書き出しました (%1枠)").arg(kSlotCount));
    return 0;
  }
  // Nobody can answer for a read-only file here: it is refused.
  if (ExportTable(dataPath, {}, command.tableFile, failures,
                  ConfigOwnFiles(OwnConfigFolder(programFolder))) != 0) {
    return Failed(output, failures);
  }
  output.out.append(
      QStringLiteral("表に書き出しました : %1 (%2枠)").arg(command.tableFile).arg(kSlotCount));
  return 0;
}

int Import(const CommandLine& command, const QString& programFolder, const QString& dataPath,
           TableCliOutput& output) {
  FailureState failures;
  TableImport plan;
  if (PlanImport(dataPath, command.tableFile, plan, failures) != 0) return Failed(output, failures);
  if (!plan.fileError.isEmpty()) {
    output.err.append(command.tableFile + QStringLiteral("を読み込めませんでした : ") +
                      plan.fileError + QStringLiteral("(x_x)"));
    return kTableFailedStatus;
  }
  output.out.append(TableImportReport(plan));
  const int status = plan.refusedRows.empty() ? 0 : kRowsRefusedStatus;
  if (!plan.refusedRows.empty()) {
    output.err.append(
        QStringLiteral("受け付けない行が%1行あります(x_x)").arg(plan.refusedRows.size()));
  }
  if (command.dryRun) {
    output.out.append(QStringLiteral("--dry-run のため、何も書き込みません"));
    return status;
  }
  if (plan.changes.empty()) return status;

  // Nobody can answer the backup question here: the backup is made, unless
  // it is the one made before an earlier import of this run.
  const BackupTarget backup = FindBackupTarget(QFileInfo(dataPath).absolutePath());
  if (BackupIsBeforeImports(dataPath, backup)) {
    output.out.append(
        QStringLiteral("バックアップは作り直しません。%1は前の読み込みより前のままです")
            .arg(QFileInfo(backup.path).fileName()));
  } else {
    QStringList backupLines;
    if (CopyToBackup(dataPath, backup.path, failures, backupLines) != 0) {
      output.err.append(ErrorText(failures));
      output.err.append(QStringLiteral("バックアップできないため、何も書き込みませんでした"));
      return kTableFailedStatus;
    }
    output.out.append(backupLines);
  }
  std::vector<int> written;
  WriteRequest request;
  request.command = QStringLiteral("表の読み込み");
  request.journalFolder = CliJournalFolder(programFolder, dataPath);
  WriteOutcome outcome;
  const int16_t result =
      WriteTableChanges(dataPath, plan.changes, request, failures, written, outcome);
  output.err.append(outcome.notices);
  output.out.append(WrittenChangeLines(plan.changes, written));
  if (result == kSlotsChangedOnDisk) {
    output.err.append(
        QStringLiteral("表を読み込んだ後にほかのプログラムが次の枠を書き換えたため、"
                       "何も書き込みませんでした(x_x)"));
    output.err.append(ChangedSlotLines(outcome.changed));
    return kTableFailedStatus;
  }
  if (result != 0) {
    output.err.append(ErrorText(failures));
    output.err.append(
        QStringLiteral("表の武将は書き込んでいません。データファイルは元のままです"));
    return kTableFailedStatus;
  }
  QString markError;
  if (!MarkBackupAsBeforeImports(dataPath, backup.path, &markError)) {
    output.err.append(QStringLiteral("バックアップの時刻を合わせられないため、次の読み込みでは"
                                     "バックアップを作り直します : ") +
                      markError);
  }
  output.out.append(QStringLiteral("表から読み込みました : %1 (%2人を保存)")
                        .arg(command.tableFile)
                        .arg(written.size()));
  return status;
}

}  // namespace

int RunTableCli(const CommandLine& command, const QString& programFolder, TableCliOutput& output) {
  const std::optional<QString> dataPath = DataFile(command, programFolder, output);
  if (!dataPath) return kTableFailedStatus;
  if (command.action == CommandLine::Action::History || command.action == CommandLine::Action::Undo) {
    return RunHistoryCli(command, programFolder, *dataPath, output);
  }
  if (command.action == CommandLine::Action::ExportTable) {
    return Export(command, *dataPath, programFolder, output);
  }
  return Import(command, programFolder, *dataPath, output);
}

}  // namespace karuvel
