#include "journal/SlotImages.h"

#include "datafile/DataFile.h"

#include <algorithm>

namespace karuvel {

int16_t WriteSlotImages(const QString& dataPath, const std::vector<SlotImage>& images,
                        FailureState& failures) {
  for (const SlotImage& image : images) {
    if (!IsSlotNumber(image.slot)) return RefuseSlotNumber(failures);
  }
  if (images.empty()) return 0;
  if (images.size() == 1) {
    return WriteSlot(dataPath, int16_t(images.front().slot), images.front().write, failures);
  }
  std::vector<RecordBytes> records;
  if (ReadAllSlots(dataPath, records, failures) != 0) return -1;
  int first = kSlotCount;
  int last = 1;
  for (const SlotImage& image : images) {
    first = std::min(first, image.slot);
    last = std::max(last, image.slot);
    records[size_t(image.slot - 1)] = image.write;
  }
  const std::vector<RecordBytes> span(records.begin() + (first - 1), records.begin() + last);
  return WriteSlots(dataPath, int16_t(first), span, failures);
}

}  // namespace karuvel
