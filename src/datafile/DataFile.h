#pragma once
// "MakeData.s11": a 90-byte header, then 150 slots of 757 bytes. Every call
// opens the file, reads from its start (or writes one slot) and closes it.

#include "platform/UserPrompts.h"
#include "state/ProgramState.h"

#include <QString>
#include <vector>

namespace karuvel {

struct SlotListing {
  QString line;   // 姓 + 名, a line of the officer list
  QString entry;  // "850 姓名", an entry of the reference list
};

// The data file's path under its real name (letter case ignored). When no
// such file exists, asks for the folder once (AskDataFolder) and uses the
// answer at once. Empty with -1 semantics: DataFolder empty and a message set.
QString LocateDataFile(ProgramState& state, UserPrompts& prompts, bool* failed);

// Reads the header and all 150 slots in order into `slots`.
int16_t ReadSlotListing(ProgramState& state, UserPrompts& prompts,
                        std::vector<SlotListing>& slots);

// Reads slot `index` (1-150) into RecordBuffer, reading sequentially from the
// start of the file.
int16_t ReadOfficerRecord(ProgramState& state, UserPrompts& prompts, int16_t index);

// Writes RecordBuffer into slot n at 90 + (n - 1) * 757, flushed to the disk.
int16_t WriteOfficerRecord(ProgramState& state, int16_t n);

}  // namespace karuvel
