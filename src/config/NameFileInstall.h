// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Putting a checked name file where "San11.ini" says the program reads it,
// keeping the file it replaces as a backup.

#include "state/FailureState.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace karuvel {

struct NameFileTarget {
  QString path;  // where B_FILENAME names it, under its real name when there
  bool exists = false;
  QString backupPath;  // path + ".bak": the file it replaces
};

// The name file's place for "San11.ini" in `programFolder`. 0, or -1 with a
// description (B_FILENAME empty, San11.ini unreadable).
int16_t FindNameFileTarget(const QString& programFolder, FailureState& failures,
                           NameFileTarget& target);

// True when the file at the target holds exactly `storedBytes`.
bool NameFileHolds(const NameFileTarget& target, const QByteArray& storedBytes);

// Copies an existing name file to its backup, then replaces it with
// `storedBytes` (a temporary file and a rename, so it is wholly old or
// wholly new); a new file's folder is made. What was done is appended to
// `logLines`. 0, or -1 with a description and the name file as it was.
int16_t InstallNameFile(const NameFileTarget& target, const QByteArray& storedBytes,
                        FailureState& failures, QStringList& logLines);

}  // namespace karuvel
