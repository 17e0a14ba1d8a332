// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/NameFileAdoption.h"

#include "app/TableCli.h"
#include "platform/FileSystem.h"

#include <QDir>
#include <QFileInfo>

namespace karuvel {

namespace {

// Takes a name file from reading and checking to installation, once with dialogs and once for the
// command line. Both paths start with PlanNameFile and pass the same gates in the same order: the
// check's refusal, contents already in place, then the questions or the dry run. InstallNameFile
// comes last, so each early return leaves before it is called. The dialog path keeps its failure
// text in the program state; the command line has a FailureState of its own and turns the outcome
// into an exit status.
QString ErrorText(const FailureState& failures) {
  if (!failures.LastErrorMessage.isEmpty()) return failures.LastErrorMessage;
  return failures.LastFailureDescription + QStringLiteral("(x_x)");
}

QString InstalledLine(const NameFilePlan& plan) {
  return QStringLiteral("%1 (%2行、%3) を %4 として使います")
      .arg(plan.source)
      .arg(plan.check.lineCount)
      .arg(TextFileEncodingName(plan.check.encoding), plan.target.path);
}

QString ReplaceQuestion(const NameFilePlan& plan) {
  return QStringLiteral(
             "名前ファイル %1 を置き換えますが、よろしいですか。"
             "前のファイルは %2 に残します")
      .arg(plan.target.path, plan.target.backupPath);
}

}  // namespace

int16_t PlanNameFile(const QString& programFolder, const QString& source, FailureState& failures,
                     NameFilePlan& plan) {
  plan.source = source;
  QString error;
  const std::optional<QByteArray> bytes = ReadWholeFile(source, &error);
  if (!bytes) return failures.Fail(QStringLiteral("名前ファイルを読み込めませんでした : ") + error);
  // A refused text is no failure here: the result can still be 0, so callers must test
  // plan.check.accepted themselves.
  plan.check = CheckNameFileText(*bytes);
  return FindNameFileTarget(programFolder, failures, plan.target);
}

NameFileAdoption AdoptNameFile(ProgramState& state, UserPrompts& prompts, const QString& source,
                               QStringList& logLines, bool alreadyChosen) {
  NameFilePlan plan;
  if (PlanNameFile(state.ProgramFolder, source, state.Failures, plan) != 0) {
    return NameFileAdoption::Failed;
  }
  const QString title = kChooseNameFileTitle + QStringLiteral(" : ") + QFileInfo(source).fileName();
  // Logged ahead of the accepted test, so that the report of a refused file reaches the log too.
  if (alreadyChosen) logLines << plan.check.report;
  if (!plan.check.accepted) {
    if (!alreadyChosen) prompts.ShowReport(title, plan.check.refusal, plan.check.report, false);
    state.Failures.LastErrorMessage =
        QStringLiteral("名前ファイルを取り込みませんでした : %1(x_x)").arg(plan.check.refusal);
    return NameFileAdoption::Refused;
  }
  // Compares storedBytes, the same bytes InstallNameFile gets, and not the source as read. It
  // comes before the questions, so an identical file asks nothing.
  if (NameFileHolds(plan.target, plan.check.storedBytes)) {
    logLines << QStringLiteral("名前ファイル %1 はすでに同じ内容です").arg(plan.target.path);
    return NameFileAdoption::Unchanged;
  }
  if (!alreadyChosen &&
      !prompts.ShowReport(
          title, QStringLiteral("この名前ファイルを %1 に取り込みます。").arg(plan.target.path),
          plan.check.report, true)) {
    return NameFileAdoption::Declined;
  }
  // alreadyChosen skips the report but not this question: an existing file is still replaced only
  // after a yes.
  if (plan.target.exists && !prompts.AskYesNo(kChooseNameFileTitle, ReplaceQuestion(plan))) {
    return NameFileAdoption::Declined;
  }
  if (InstallNameFile(plan.target, plan.check.storedBytes, state.Failures, logLines) != 0) {
    return NameFileAdoption::Failed;
  }
  logLines << InstalledLine(plan);
  return NameFileAdoption::Installed;
}

bool ChooseAndAdoptNameFile(ProgramState& state, UserPrompts& prompts, QStringList& logLines) {
  // A player keeps such a file in the home folder, not in the hidden
  // configuration folder.
  const QString source = prompts.ChooseNameFile(kChooseNameFileTitle, QDir::homePath());
  if (source.isEmpty()) return false;
  // Unchanged gives false as well, since the lists need no second reading then.
  return AdoptNameFile(state, prompts, source, logLines) == NameFileAdoption::Installed;
}

int RunNameFileCli(const CommandLine& command, const QString& programFolder,
                   CommandOutput& output) {
  FailureState failures;
  NameFilePlan plan;
  if (PlanNameFile(programFolder, command.nameFile, failures, plan) != 0) {
    output.err.append(ErrorText(failures));
    return kTableFailedStatus;
  }
  output.out.append(QStringLiteral("名前ファイル : %1").arg(command.nameFile));
  output.out.append(plan.check.report);
  if (!plan.check.accepted) {
    output.err.append(
        QStringLiteral("名前ファイルを取り込みませんでした : %1(x_x)").arg(plan.check.refusal));
    return kRowsRefusedStatus;
  }
  if (NameFileHolds(plan.target, plan.check.storedBytes)) {
    output.out.append(QStringLiteral("名前ファイル %1 はすでに同じ内容です").arg(plan.target.path));
    return 0;
  }
  // Comes after the check and the comparison, so a dry run still returns kRowsRefusedStatus for a
  // refused file.
  if (command.dryRun) {
    output.out.append(QStringLiteral("--dry-run のため、何も書き込みません (取り込み先 : %1)")
                          .arg(plan.target.path));
    return 0;
  }
  // These lines are printed only when the installation succeeds; a failure prints its error text
  // alone.
  QStringList lines;
  if (InstallNameFile(plan.target, plan.check.storedBytes, failures, lines) != 0) {
    output.err.append(ErrorText(failures));
    return kTableFailedStatus;
  }
  output.out.append(lines);
  output.out.append(InstalledLine(plan));
  return 0;
}

}  // namespace karuvel
