// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The one backup generation of the data file, "BackUp_MakeData.s11" beside it.

#include "state/FailureState.h"

#include <QString>
#include <QStringList>

namespace karuvel {

// Where the backup of the data file in `folder` goes: an existing backup,
// whatever its letter case, is the file that is replaced.
struct BackupTarget {
  QString path;
  bool exists = false;
};
BackupTarget FindBackupTarget(const QString& folder);

// Copies the data file at `source` over `target`; the two log lines of a
// made backup are appended to `logLines`. 0, or -1 with a description.
int16_t CopyToBackup(const QString& source, const QString& target, FailureState& failures,
                     QStringList& logLines);

// Imports from the command line, where nobody answers the backup question,
// keep the backup made before the first of them: after such an import
// writes, the backup takes the data file's modification time
// (MarkBackupAsBeforeImports). While the two times are equal, no other
// program has changed the data file since, and the backup still holds the
// file as it was before that run of imports (BackupIsBeforeImports).
bool BackupIsBeforeImports(const QString& dataPath, const BackupTarget& backup);
bool MarkBackupAsBeforeImports(const QString& dataPath, const QString& backupPath, QString* error);

}  // namespace karuvel
