// SPDX-License-Identifier: GPL-3.0-or-later
#include "journal/SlotImages.h"

#include "DataFileFixture.h"
#include "TestFiles.h"

#include <QFileInfo>

#include <gtest/gtest.h>

namespace karuvel {
namespace {

using testing::ReadBytes;
using testing::RecordAt;
using testing::SampleDataFile;
using testing::SlotStart;

// Runs WriteSlotImages on real files and compares the whole file afterwards with bytes worked out
// in memory. Planned builds the image to write and WithSlot the matching expected file, so both
// must get the same slot and fill byte. Where a slot is refused, a valid one precedes it in the
// plan, so a partial write would show. Failure texts are read from the Failures member of the
// fixture's state.
struct WriteState {
  QString ProgramFolder;
  QString DataFolder;
  FailureState Failures;
};

class SlotImagesTest : public testing::DataFolderFixture<WriteState> {
 protected:
  SlotImage Planned(const QByteArray& file, int slot, uint8_t fill) {
    SlotImage image{slot, RecordAt(file, SlotStart(slot)), {}};
    image.write.fill(fill);
    return image;
  }
  // Takes the file by value, so the caller's bytes stay as they were and calls can be chained over
  // several slots.
  QByteArray WithSlot(QByteArray file, int slot, uint8_t fill) {
    file.replace(SlotStart(slot), kRecordSize, QByteArray(kRecordSize, char(fill)));
    return file;
  }
};

// One slot, or several apart with untouched slots between them: only the
// planned slots' bytes change, the header and the tail stay.
TEST_F(SlotImagesTest, WritesOnlyThePlannedSlots) {
  // The 21 extra bytes give the file a tail after the sample data, which the whole-file comparison
  // then covers too.
  const QByteArray before = SampleDataFile() + QByteArray(21, '\x66');
  struct Case {
    std::vector<int> slotNumbers;
  };
  for (const Case& c : {Case{{7}}, Case{{1, 150}}, Case{{3, 4, 60}}}) {
    WriteDataFile(before);
    std::vector<SlotImage> images;
    QByteArray expected = before;
    for (const int slot : c.slotNumbers) {
      // The fill differs between the slots of one case, so swapped slots would show: 3, 4 and 60
      // give 0x33, 0x34 and 0x3A.
      images.push_back(Planned(before, slot, uint8_t(0x30 + slot % 50)));
      expected = WithSlot(expected, slot, uint8_t(0x30 + slot % 50));
    }
    ASSERT_EQ(WriteSlotImages(DataPath(), images, state.Failures), 0)
        << state.Failures.LastFailureDescription.toStdString();
    EXPECT_EQ(ReadBytes(DataPath()), expected) << c.slotNumbers.size() << " slots";
  }
}

// A slot outside the file refuses the whole write: no slot changes.
TEST_F(SlotImagesTest, ASlotPastTheEndOfAShortFileWritesNothing) {
  // Slot 10 keeps only its first 100 bytes, while slot 2 is still whole.
  const QByteArray shortFile = SampleDataFile().left(int(SlotStart(10)) + 100);
  WriteDataFile(shortFile);
  const std::vector<SlotImage> images{Planned(shortFile, 2, 0x41), Planned(shortFile, 10, 0x42)};
  EXPECT_EQ(WriteSlotImages(DataPath(), images, state.Failures), -1);
  EXPECT_TRUE(
      state.Failures.LastErrorMessage.contains(QStringLiteral("10番目の枠には保存できません")))
      << state.Failures.LastErrorMessage.toStdString();
  EXPECT_EQ(ReadBytes(DataPath()), shortFile);
}

TEST_F(SlotImagesTest, RefusesASlotNumberOutsideTheFileAndAMissingFile) {
  const QByteArray before = SampleDataFile();
  WriteDataFile(before);
  for (const int slot : {0, 151}) {
    // Cleared each round, so the message left by slot 0 cannot satisfy the check for slot 151.
    state.Failures = {};
    EXPECT_EQ(
        WriteSlotImages(DataPath(), {Planned(before, 1, 0x41), {slot, {}, {}}}, state.Failures), -1)
        << slot;
    EXPECT_EQ(state.Failures.LastErrorMessage, QStringLiteral("武将指定条件異常(x_x)")) << slot;
  }
  EXPECT_EQ(ReadBytes(DataPath()), before);

  state.Failures = {};
  EXPECT_EQ(WriteSlotImages(DataPath(QStringLiteral("missing.s11")), {Planned(before, 1, 0x41)},
                            state.Failures),
            -1);
  // The failed write must not create the file either.
  EXPECT_FALSE(QFileInfo::exists(DataPath(QStringLiteral("missing.s11"))));
}

}  // namespace
}  // namespace karuvel
