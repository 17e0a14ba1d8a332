// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The one way the program writes officers into the data file: every command
// that changes a slot plans its bytes and hands them here. Nothing here asks
// the user; the caller asks and makes the backup first.

#include "datafile/FileFormat.h"
#include "journal/Journal.h"
#include "state/FailureState.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace karuvel {

// One slot as a command plans to write it.
struct SlotImage {
  int slot = 0;          // 1-150
  RecordBytes readAs{};  // the bytes the command read the slot as
  RecordBytes write{};   // the bytes to write
};

// A planned slot whose bytes on disk are no longer those it was read as:
// another program (the game, another window) wrote it in the meantime.
struct ChangedSlot {
  int slot = 0;
  RecordBytes readAs{};
  RecordBytes onDisk{};
};

// What the write is, for the journal.
struct WriteRequest {
  QString command;        // "保存", "表の読み込み", "別の枠に保存", "元に戻す", ...
  QString journalFolder;  // where the data file's journal is kept; empty: none
  // Write even over slots that changed on disk (the user said so).
  bool overwriteChanged = false;
  JournalKind kind = JournalKind::Write;
  uint64_t target = 0;  // for an undo or a redo: the entry it takes back or writes again
};

struct WriteOutcome {
  std::vector<ChangedSlot> changed;  // not empty: nothing was written
  QStringList notices;               // what the journal has to say, for the log
  uint64_t sequence = 0;             // the journal entry of the write, 0 if none
};

// WriteSlotImages found planned slots changed on disk and wrote nothing.
constexpr int16_t kSlotsChangedOnDisk = 1;

// Writes the planned slots of the data file at `dataPath`, each slot at most
// once. First reads the file and compares each planned slot with the bytes
// it was read as: where they differ (and the request does not overwrite),
// nothing is written, the slots are listed in outcome.changed and the result
// is kSlotsChangedOnDisk. Then the write is journalled (its slots' bytes
// before and after, flushed) when the request names a journal folder; a
// journal that cannot be written stops the write. One slot goes through the
// save's slot write; several go from the first to the last in one write and
// one flush, the slots between them getting the bytes they hold. Refused
// unless every slot lies wholly inside the file; a failed write leaves every
// slot as it was. 0 when written, -1 on failure.
int16_t WriteSlotImages(const QString& dataPath, const std::vector<SlotImage>& images,
                        const WriteRequest& request, FailureState& failures,
                        WriteOutcome& outcome);

// The same without a journal: slots changed on disk refuse the write with
// a message.
int16_t WriteSlotImages(const QString& dataPath, const std::vector<SlotImage>& images,
                        FailureState& failures);

}  // namespace karuvel
