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

}  // namespace karuvel
