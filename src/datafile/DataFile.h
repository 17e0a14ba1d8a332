// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// "MakeData.s11": a 90-byte header, then 150 slots of 757 bytes. Every call
// takes the file's path, opens the file, reads from its start (or writes one
// slot) and closes it. No call ever creates the file or changes its length:
// a file shorter than the 150 slots reads as zeros past its end, and only
// slots that lie wholly inside it can be saved. Nothing here asks the user.

#include "datafile/FileFormat.h"
#include "state/FailureState.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace karuvel {

// 1 to 150.
bool IsSlotNumber(int n);

// Leaves the message of a slot number outside 1-150 and returns -1.
int16_t RefuseSlotNumber(FailureState& failures);

// Reads the header and the 150 slots in order: the names (姓 + 名) into
// `names` (emptied first), one per slot. `record` ends holding slot 150. A
// short file adds one line to `notices`.
int16_t ReadSlotNames(const QString& path, RecordBytes& record, FailureState& failures,
                      QStringList& notices, QStringList& names);

// Reads the 150 slots in one pass from the start of the file: records[n - 1]
// is slot n, zeros past the end of a short file. On failure `records` is
// left empty.
int16_t ReadAllSlots(const QString& path, std::vector<RecordBytes>& records,
                     FailureState& failures);

// Reads slot `index` (1-150) into `record`, reading sequentially from the
// start of the file; on failure `record` is left empty.
int16_t ReadSlot(const QString& path, int16_t index, RecordBytes& record, FailureState& failures);

// Writes `record` into slot n at 90 + (n - 1) * 757, flushed to the disk.
// Refused when the file is missing or the slot does not lie wholly inside it.
int16_t WriteSlot(const QString& path, int16_t n, const RecordBytes& record,
                  FailureState& failures);

// -1 with the message a slot write gives unless the slots `first` to
// `last` lie wholly inside the file at `path`.
int16_t CheckSlotsInside(const QString& path, int first, int last, FailureState& failures);

// Writes consecutive slots from slot `first` on in one write and one flush,
// as WriteSlot writes one: refused unless all of them lie wholly inside the
// file; a failed write leaves every one of them as it was.
int16_t WriteSlots(const QString& path, int16_t first, const std::vector<RecordBytes>& records,
                   FailureState& failures);

}  // namespace karuvel
