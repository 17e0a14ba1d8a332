// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// --export-csv and --import-csv: the table module without a window, for
// players who script their casts. The same rules as the window's commands;
// the report and the log lines go to stdout, failures to stderr. Without a
// window nobody answers the backup question, so an import that writes makes
// the backup first, except that imports in a row keep the backup made
// before the first of them (BackupIsBeforeImports).

#include "app/CommandLine.h"

#include <QString>
#include <QStringList>

namespace karuvel {

// Exit statuses beyond 0 (done) and kCommandLineExitStatus (a command line
// that cannot be used).
constexpr int kTableFailedStatus = 1;  // a file could not be read or written
constexpr int kRowsRefusedStatus = 3;  // rows refused; the accepted ones were written

// A table file named "-" is standard output.
inline const QString kStandardOutputName = QStringLiteral("-");

using TableCliOutput = CommandOutput;

// Runs command.action (ExportTable or ImportTable). The data folder is
// command.dataFolder, or else the "FILEPATH" of San11.ini in
// `programFolder` (the folder that holds San11.ini, see ConfigFolder).
// Returns the exit status.
int RunTableCli(const CommandLine& command, const QString& programFolder, TableCliOutput& output);

}  // namespace karuvel
