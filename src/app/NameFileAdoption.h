// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Adopting a name file the player brings: checked, reported, installed
// where "San11.ini" says (after asking before an existing one is replaced,
// which is kept as a backup). The window's menu, the first start and the
// command line --install-name-file use it.

#include "app/CommandLine.h"
#include "app/ProgramState.h"
#include "config/NameFileInstall.h"
#include "config/NameFileText.h"
#include "platform/UserPrompts.h"

#include <QString>
#include <QStringList>

namespace karuvel {

inline const QString kChooseNameFileTitle = QStringLiteral("名前ファイルを選ぶ");

// A name file read and checked, and where it would go.
struct NameFilePlan {
  QString source;
  NameFileCheck check;
  NameFileTarget target;
};

// Reads `source` and checks it for the name file of `programFolder`. 0, or
// -1 with a description (the file cannot be read, no place for it).
int16_t PlanNameFile(const QString& programFolder, const QString& source, FailureState& failures,
                     NameFilePlan& plan);

enum class NameFileAdoption { Installed, Unchanged, Declined, Refused, Failed };

// Plans, shows the report (OK goes on), asks before replacing an existing
// name file, installs. What happened goes to `logLines`; a failure or a
// refusal leaves its text in state.Failures. `alreadyChosen` (the first
// start's page, where the user chose it for a missing name file) puts the
// report in the log instead of asking.
NameFileAdoption AdoptNameFile(ProgramState& state, UserPrompts& prompts, const QString& source,
                               QStringList& logLines, bool alreadyChosen = false);

// The officer list's "名前ファイルを選ぶ...": a file chosen (the dialog
// opens in the home folder), then AdoptNameFile. True when a name file was
// installed, so that the lists are read again.
bool ChooseAndAdoptNameFile(ProgramState& state, UserPrompts& prompts, QStringList& logLines);

// --install-name-file FILE [--dry-run], without a display: the report on
// stdout; a name file that is there is replaced (nobody can be asked) and
// kept as the backup. The exit statuses of the table commands.
int RunNameFileCli(const CommandLine& command, const QString& programFolder,
                   CommandOutput& output);

}  // namespace karuvel
