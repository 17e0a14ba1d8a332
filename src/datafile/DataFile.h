#pragma once
// "MakeData.s11": a 90-byte header, then 150 slots of 757 bytes. Every call
// opens the file, reads from its start (or writes one slot) and closes it.
// No call ever creates the file or changes its length: a file shorter than
// the 150 slots reads as zeros past its end, and only slots that lie wholly
// inside it can be saved.

#include "platform/UserPrompts.h"
#include "app/ProgramState.h"

#include <QString>
#include <vector>

namespace karuvel {

struct SlotListing {
  QString line;   // 姓 + 名, a line of the officer list
  QString entry;  // "850 姓名", an entry of the reference list
};

// The data file's path under its real name (letter case ignored) in `path`.
// When the folder holds no such file, asks for it once (AskDataFolder) and
// uses a folder chosen there at once (DataFolder is updated; a cancel keeps
// the old one). 0, or -1 with a message or failure description.
int16_t LocateDataFile(ProgramState& state, UserPrompts& prompts, QString& path);

// Reads the header and the 150 slots in order into `listing` (emptied first);
// RecordBuffer ends holding slot 150 and is not marked valid. A short file
// adds one line to PendingNotices.
int16_t ReadSlotListing(ProgramState& state, UserPrompts& prompts,
                        std::vector<SlotListing>& listing);

// Reads slot `index` (1-150) into RecordBuffer, reading sequentially from the
// start of the file; RecordBufferValid is true only when that succeeded.
int16_t ReadOfficerRecord(ProgramState& state, UserPrompts& prompts, int16_t index);

// Writes RecordBuffer into slot n at 90 + (n - 1) * 757, flushed to the disk.
// Refused when RecordBuffer holds no record read from the file, when the file
// is missing, or when the slot does not lie wholly inside the file.
int16_t WriteOfficerRecord(ProgramState& state, int16_t n);

}  // namespace karuvel
