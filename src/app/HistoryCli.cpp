// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/HistoryCli.h"

#include "app/HistorySteps.h"
#include "app/SlotWrites.h"
#include "datafile/Backup.h"
#include "platform/FileSystem.h"
#include "table/FieldChanges.h"

#include <QFileInfo>

namespace karuvel {

namespace {

// Lists the journal's entries or takes the newest change back for the command line, collecting its
// text in the out and err lists of `output`. RunHistoryCli derives the journal's folder from the
// data file's path and hands over to History or Undo; Undo plans the step, copies the file and
// then writes. A failure ends in kTableFailedStatus with the text of ErrorText, which prefers
// LastErrorMessage to the description.
QString ErrorText(const FailureState& failures) {
  if (!failures.LastErrorMessage.isEmpty()) return failures.LastErrorMessage;
  return failures.LastFailureDescription + QStringLiteral("(x_x)");
}

int History(const CommandLine& command, const QString& folder, const QString& dataPath,
            TableCliOutput& output) {
  FailureState failures;
  JournalContents journal;
  QStringList notices;
  const int16_t read = ReadJournal(folder, dataPath, journal, notices, failures);
  output.err.append(notices);
  if (read != 0) {
    output.err.append(ErrorText(failures));
    return kTableFailedStatus;
  }
  // No rows is an answer and not a failure: one line is printed and the status stays 0.
  const std::vector<HistoryRow> rows = HistoryRows(journal.entries, command.historySlot);
  if (rows.empty()) output.out.append(QStringLiteral("変更の記録はありません"));
  for (const HistoryRow& row : rows) output.out.append(row.text);
  return 0;
}

int Undo(const QString& folder, const QString& dataPath, TableCliOutput& output) {
  FailureState failures;
  PreparedStep prepared;
  int16_t result = PrepareHistoryStep(folder, dataPath, StepKind::Undo, 0, prepared, failures);
  if (result == 0) {
    const BackupTarget backup = FindBackupTarget(QFileInfo(dataPath).absolutePath());
    QStringList backupLines;
    // The copy comes after the plan and before the write: an undo refused by the plan makes no
    // backup, and a failed copy returns with the data file unwritten.
    if (CopyToBackup(dataPath, backup.path, failures, backupLines) != 0) {
      output.err.append(prepared.notices);
      output.err.append(ErrorText(failures));
      output.err.append(QStringLiteral("バックアップできないため、何も書き込みませんでした"));
      return kTableFailedStatus;
    }
    output.out.append(backupLines);
    result = WriteHistoryStep(dataPath, prepared, failures);
  }
  // Appended after the write, because WriteHistoryStep adds its own notices to the same list.
  output.err.append(prepared.notices);
  if (result != 0) {
    output.err.append(ErrorText(failures));
    output.err.append(prepared.refusal);
    return kTableFailedStatus;
  }
  output.out.append(HistoryStepDoneLine(prepared));
  return 0;
}

}  // namespace

// Sets just the two folders of a fresh ProgramState, so that the same JournalFolderOf answers here
// as in the window.
QString CliJournalFolder(const QString& programFolder, const QString& dataPath) {
  ProgramState state;
  state.ProgramFolder = programFolder;
  state.DataFolder = QFileInfo(dataPath).absolutePath();
  return JournalFolderOf(state);
}

int RunHistoryCli(const CommandLine& command, const QString& programFolder, const QString& dataPath,
                  TableCliOutput& output) {
  const QString folder = CliJournalFolder(programFolder, dataPath);
  if (command.action == CommandLine::Action::History) {
    return History(command, folder, dataPath, output);
  }
  return Undo(folder, dataPath, output);
}

}  // namespace karuvel
