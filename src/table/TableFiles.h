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

// Writes a table file through a temporary file and a rename, so that a
// failed write leaves an existing file as it was.
int16_t WriteTableFile(const QString& path, const QByteArray& bytes, FailureState& failures);

// Refuses a table file that is the data file at `dataPath` or its backup,
// by any name or link: writing the table there would replace the officers
// with their text. 0, or -1 with a message.
int16_t RefuseTableOverDataFile(const QString& tablePath, const QString& dataPath,
                                FailureState& failures);

// Exports the slots `slotNumbers` (1-150, in that order; empty for all 150)
// of the data file at `dataPath` to `tablePath`, which must not be the data
// file or its backup (RefuseTableOverDataFile).
int16_t ExportTable(const QString& dataPath, const std::vector<int>& slotNumbers,
                    const QString& tablePath, FailureState& failures);

// Reads the data file and the table and plans the import into `plan`. A
// table that is no table of officers is not a failure here: plan.fileError
// says why. In a data file shorter than its 150 slots, the rows for slots
// that do not lie wholly inside it are refused.
int16_t PlanImport(const QString& dataPath, const QString& tablePath, TableImport& plan,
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
