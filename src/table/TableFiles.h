// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The table's files: exporting slots of the data file to a table file,
// planning the import of one, and writing a planned import through the one
// write path (WriteSlotImages). Nothing here asks the user; the caller
// shows the report, asks, and makes the backup first.

#include "journal/SlotImages.h"
#include "state/FailureState.h"
#include "table/OfficerTable.h"

#include <QByteArray>
#include <QString>
#include <vector>

namespace karuvel {

// A table file larger than this is refused before it is read whole.
constexpr qint64 kLargestTableFile = qint64(16) * 1024 * 1024;

// Reads a table file whole. 0, or -1 with a message or description.
int16_t ReadTableFile(const QString& path, QByteArray& bytes, FailureState& failures);

// What a table's write does with an existing file the user may not write
// to: refuse it, or replace it as the user agreed to.
enum class ReadOnlyTarget { Refuse, Replace };

// Writes a table file through a temporary file and a rename, so that a
// failed write leaves an existing file as it was.
int16_t WriteTableFile(const QString& path, const QByteArray& bytes, FailureState& failures,
                       ReadOnlyTarget readOnly = ReadOnlyTarget::Refuse);

// A file of the program's own, which a table must never replace.
struct OwnFile {
  QString path;   // where it is, or would be made
  QString what;   // "データファイル", as a message names it
  QString holds;  // "武将のデータ", what a table over it would lose
};

// The data file at `dataPath` and its backup beside it.
std::vector<OwnFile> DataFileAndBackup(const QString& dataPath);

// Refuses a table file that is one of `ownFiles`: the same file by any name
// or link, or a name in its folder that differs only in letter case, which
// the program would take for it. 0, or -1 with a message.
int16_t RefuseTableOverOwnFiles(const QString& tablePath, const std::vector<OwnFile>& ownFiles,
                                FailureState& failures);

// Exports the slots `slotNumbers` (1-150, in that order; empty for all 150)
// of the data file at `dataPath` to `tablePath`, which must be none of the
// program's files: the data file, its backup, and `otherOwnFiles`
// (RefuseTableOverOwnFiles).
int16_t ExportTable(const QString& dataPath, const std::vector<int>& slotNumbers,
                    const QString& tablePath, FailureState& failures,
                    const std::vector<OwnFile>& otherOwnFiles = {},
                    ReadOnlyTarget readOnly = ReadOnlyTarget::Refuse);

// The same table as bytes, for standard output. 0, or -1 with a message.
int16_t ExportTableBytes(const QString& dataPath, const std::vector<int>& slotNumbers,
                         QByteArray& bytes, FailureState& failures);

// Reads the data file and the table and plans the import into `plan`. A
// table that is no table of officers is not a failure here: plan.fileError
// says why. In a data file shorter than its 150 slots, the rows for slots
// that do not lie wholly inside it are refused.
int16_t PlanImport(const QString& dataPath, const QString& tablePath, TableImport& plan,
                   FailureState& failures);
// The same for a table already read (a file's or pasted text).
int16_t PlanTextImport(const QString& dataPath, const TableText& text, TableImport& plan,
                       FailureState& failures);

// Writes the planned slots through WriteSlotImages as one write (one
// journal entry): from the first planned one to the last in one write and
// one flush; the slots between them that the plan does not change get the
// bytes they hold. When any planned slot no longer holds the bytes the plan
// was made from, nothing is written and the result is kSlotsChangedOnDisk
// with the slots in outcome.changed. A failed write leaves every slot as it
// was; `writtenSlots` lists the planned slots once they are written.
int16_t WriteTableChanges(const QString& dataPath, const std::vector<SlotChange>& changes,
                          const WriteRequest& request, FailureState& failures,
                          std::vector<int>& writtenSlots, WriteOutcome& outcome);

// The same without a journal; slots changed since the plan refuse the write
// with a message.
int16_t WriteTableChanges(const QString& dataPath, const std::vector<SlotChange>& changes,
                          FailureState& failures, std::vector<int>& writtenSlots);

}  // namespace karuvel
