#pragma once
// The one way the program writes officers into the data file: every command
// that changes a slot plans its bytes and hands them here. Nothing here asks
// the user; the caller asks and makes the backup first.

#include "datafile/FileFormat.h"
#include "state/FailureState.h"

#include <QString>
#include <vector>

namespace karuvel {

// One slot as a command plans to write it.
struct SlotImage {
  int slot = 0;          // 1-150
  RecordBytes readAs{};  // the bytes the command read the slot as
  RecordBytes write{};   // the bytes to write
};

// Writes the planned slots of the data file at `dataPath`, each slot at most
// once. One slot goes through the save's slot write; several go from the
// first to the last in one write and one flush, the slots between them
// getting the bytes they hold. Refused unless every slot lies wholly inside
// the file; a failed write leaves every slot as it was.
int16_t WriteSlotImages(const QString& dataPath, const std::vector<SlotImage>& images,
                        FailureState& failures);

}  // namespace karuvel
