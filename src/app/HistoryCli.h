// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// --history [--slot N] and --undo: the write journal without a window. The
// same lines and checks as the window's "変更履歴" and "元に戻す"; nobody
// answers the backup question here, so an undo always makes the backup
// first.

#include "app/CommandLine.h"
#include "app/TableCli.h"

namespace karuvel {

// The journal's folder for the data file at `dataPath` when "San11.ini"
// lies in `programFolder`.
QString CliJournalFolder(const QString& programFolder, const QString& dataPath);

// Runs command.action (History or Undo) on the data file at `dataPath`.
// Returns the exit status: 0, or kTableFailedStatus (nothing to undo, the
// slots changed since the entry, or a file that could not be read or
// written).
int RunHistoryCli(const CommandLine& command, const QString& programFolder, const QString& dataPath,
                  TableCliOutput& output);

}  // namespace karuvel
