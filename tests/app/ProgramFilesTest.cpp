// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ProgramFiles.h"

#include "DataFileFixture.h"
#include "config/DataFolder.h"

#include <gtest/gtest.h>

namespace karuvel {
namespace {

using testing::PatternBytes;
using testing::ReadBytes;
using testing::RecordAt;
using testing::SampleDataFile;
using testing::SlotStart;

// Checks listing, reading and writing officer slots in the data file directly on a program state,
// without a window. A read finds the file, asks for it through the prompts if it is gone, fills
// RecordBuffer and sets RecordBufferValid; a write stores that buffer and is refused unless the
// flag is set, so a read must come first. Listing uses the same buffer and leaves the flag off.
// The calls return 0 or -1, and a failure leaves its text in the state's Failures.
class ProgramFilesTest : public testing::DataFolderFixture<ProgramState> {
 protected:
  std::vector<SlotListing> listing;
};

TEST_F(ProgramFilesTest, ListingGivesEverySlotWithItsReferenceEntry) {
  const QByteArray file = SampleDataFile();
  WriteDataFile(file);
  ASSERT_EQ(ReadSlotListing(state, prompts, listing), 0);
  ASSERT_EQ(listing.size(), 150u);
  EXPECT_EQ(listing[2].line, QStringLiteral("山田太郎"));
  // An entry's number is the list index plus 850, so index 2 gives 852. An empty slot keeps its
  // number and the space after it, as index 4 shows with 854.
  EXPECT_EQ(listing[2].entry, QStringLiteral("852 山田太郎"));
  EXPECT_EQ(listing[4].line, QString());
  EXPECT_EQ(listing[4].entry, QStringLiteral("854 "));
  EXPECT_EQ(listing[149].line, QStringLiteral("最後武将"));
  EXPECT_EQ(listing[149].entry, QStringLiteral("999 最後武将"));
  EXPECT_EQ(state.RecordBuffer, RecordAt(file, SlotStart(150)));
  // Listing leaves the last slot's bytes in the shared buffer. The flag stays off so that a save
  // cannot write slot 150's record into some other slot.
  EXPECT_FALSE(state.RecordBufferValid);
  EXPECT_TRUE(state.PendingNotices.isEmpty());
  EXPECT_TRUE(prompts.shown.isEmpty());
}

TEST_F(ProgramFilesTest, ReadingASlotGivesItsBytes) {
  QByteArray file = SampleDataFile() + QByteArray(100, '\x5A');  // a tail that is never read
  WriteDataFile(file);
  for (int n : {1, 3, 5, 149, 150}) {
    SCOPED_TRACE(n);
    // Cleared before each read, so finding it set afterwards is the work of this read and not of
    // the one before.
    state.RecordBufferValid = false;
    ASSERT_EQ(ReadOfficerRecord(state, prompts, int16_t(n)), 0);
    EXPECT_EQ(state.RecordBuffer, RecordAt(file, SlotStart(n)));
    EXPECT_TRUE(state.RecordBufferValid);
  }
  EXPECT_EQ(ReadBytes(DataPath()), file);
  EXPECT_TRUE(state.PendingNotices.isEmpty());
}

TEST_F(ProgramFilesTest, SlotOutsideTheFileIsRefusedWithoutTouchingAnything) {
  // No data file: a call that touched it would ask for it.
  const RecordBytes before = RecordAt(PatternBytes(kRecordSize), 0);
  for (int n : {0, 151, -1}) {
    SCOPED_TRACE(n);
    state.RecordBuffer = before;
    // Set on purpose: a refused read must clear the flag even though it leaves the buffer's bytes
    // alone.
    state.RecordBufferValid = true;
    EXPECT_EQ(ReadOfficerRecord(state, prompts, int16_t(n)), -1);
    EXPECT_EQ(state.Failures.LastErrorMessage, QStringLiteral("武将指定条件異常(x_x)"));
    EXPECT_EQ(state.RecordBuffer, before);
    EXPECT_FALSE(state.RecordBufferValid);

    // Set again because the refused read cleared it. The write would otherwise be refused for lack
    // of a record, and the slot number would go unchecked.
    state.RecordBufferValid = true;
    EXPECT_EQ(WriteOfficerRecord(state, int16_t(n)), -1);
    EXPECT_EQ(state.Failures.LastErrorMessage, QStringLiteral("武将指定条件異常(x_x)"));
  }
  EXPECT_TRUE(prompts.shown.isEmpty());
  EXPECT_FALSE(QFile::exists(DataPath()));
}

// Saving slot 7 changes its 757 bytes and nothing else, the tail of a
// longer file included.
TEST_F(ProgramFilesTest, WritingASlotChangesOnlyItsBytes) {
  const QByteArray before = SampleDataFile() + QByteArray(33, '\x77');
  WriteDataFile(before);
  // The read is needed for its flag, without which the write would be refused; the bytes it loads
  // are replaced on the next line.
  ASSERT_EQ(ReadOfficerRecord(state, prompts, 7), 0);
  // The pattern runs from 255 down to 128 and starts again every 128 bytes. All values are above
  // 127, so a slip between signed and unsigned bytes would show.
  for (int i = 0; i < kRecordSize; ++i) state.RecordBuffer[i] = uint8_t(255 - (i & 0x7F));
  ASSERT_EQ(WriteOfficerRecord(state, 7), 0);

  // The expected file is the old one with bytes 4632 to 5388 replaced, so one comparison covers
  // the heading, the other slots, the tail and the length.
  QByteArray expected = before;
  expected.replace(
      SlotStart(7), kRecordSize,
      QByteArray(reinterpret_cast<const char*>(state.RecordBuffer.data()), kRecordSize));
  EXPECT_EQ(ReadBytes(DataPath()), expected);
  EXPECT_EQ(ReadOfficerRecord(state, prompts, 7), 0);
  EXPECT_EQ(state.RecordBuffer, RecordAt(expected, SlotStart(7)));
}

TEST_F(ProgramFilesTest, SaveWithoutARecordReadIsRefused) {
  const QByteArray file = SampleDataFile();
  WriteDataFile(file);
  state.RecordBufferValid = false;
  EXPECT_EQ(WriteOfficerRecord(state, 7), -1);
  EXPECT_FALSE(state.Failures.LastErrorMessage.isEmpty());
  EXPECT_EQ(ReadBytes(DataPath()), file);

  // A failed read leaves no record to save either.
  ASSERT_EQ(ReadOfficerRecord(state, prompts, 7), 0);
  // The read of slot 7 had set the flag. With the file gone and no answer queued, the next read
  // fails and must clear it, or slot 7's bytes could be saved as slot 8.
  QFile::remove(DataPath());
  prompts.openAnswers.clear();
  EXPECT_EQ(ReadOfficerRecord(state, prompts, 8), -1);
  EXPECT_FALSE(state.RecordBufferValid);
}

TEST_F(ProgramFilesTest, SaveIntoAMissingFileFailsAndCreatesNothing) {
  // Set by hand to get past the check for a record, so the failure comes from the missing file. A
  // write takes no prompts, so it cannot ask for another folder and has to fail.
  state.RecordBufferValid = true;
  EXPECT_EQ(WriteOfficerRecord(state, 7), -1);
  EXPECT_TRUE(state.Failures.LastErrorMessage.contains(QStringLiteral("MakeData.s11")));
  EXPECT_EQ(FolderEntries(), QStringList{QStringLiteral("San11.ini")});
}

// Short files list and read as zeros past their end, with one notice at
// load; the file keeps its length.
TEST_F(ProgramFilesTest, ShortFileReadsAsEmptySlotsPastItsEnd) {
  struct Case {
    const char* what;
    qint64 size;
  };
  // The sizes sit on and around the 90-byte heading, and the last one cuts into a record: slot 3
  // starts at 1604, so the file ends at 1904 with 300 of its 757 bytes.
  const Case cases[] = {
      {"empty", 0}, {"89 bytes", 89}, {"header only", 90}, {"slot 3 cut", SlotStart(3) + 300}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const QByteArray file = SampleDataFile().left(c.size);
    WriteDataFile(file);
    state.PendingNotices.clear();

    ASSERT_EQ(ReadSlotListing(state, prompts, listing), 0);
    ASSERT_EQ(listing.size(), 150u);
    ASSERT_EQ(state.PendingNotices.size(), 1);
    EXPECT_EQ(state.PendingNotices[0],
              QStringLiteral("MakeData.s11が想定より短いです（%1 バイト、本来は 113640 バイト）。"
                             "足りない部分は空きとして表示します")
                  .arg(c.size));
    // Index 3 is slot 4, the first slot that lies wholly past the end in all four cases. Slot 3 is
    // left out because the longest file still holds its name.
    EXPECT_EQ(listing[3].line, QString());
    EXPECT_EQ(listing[149].entry, QStringLiteral("999 "));

    for (int n : {3, 4, 150}) {
      ASSERT_EQ(ReadOfficerRecord(state, prompts, int16_t(n)), 0);
      EXPECT_EQ(state.RecordBuffer, RecordAt(file, SlotStart(n))) << n;  // zero past the end
      EXPECT_TRUE(state.RecordBufferValid);
    }
    // Still the one notice from the listing: reading single slots of a short file adds none, so
    // the user is not told again at each selection.
    EXPECT_EQ(state.PendingNotices.size(), 1);
    EXPECT_EQ(ReadBytes(DataPath()), file);
  }
}

TEST_F(ProgramFilesTest, PartlyCutSlotKeepsItsBytesAndZerosTheRest) {
  const QByteArray file = SampleDataFile().left(SlotStart(3) + 300);
  WriteDataFile(file);
  ASSERT_EQ(ReadOfficerRecord(state, prompts, 3), 0);
  EXPECT_EQ(state.RecordBuffer[0], 0x8E);
  // The last byte present, at file offset 1903. The loop after it covers the 457 bytes that the
  // file no longer has.
  EXPECT_EQ(state.RecordBuffer[299], uint8_t(file[SlotStart(3) + 299]));
  for (int i = 300; i < kRecordSize; ++i) ASSERT_EQ(state.RecordBuffer[i], 0) << i;
  ASSERT_EQ(ReadSlotListing(state, prompts, listing), 0);
  // The name lies within the 300 bytes that remain, so a cut slot is still listed under it.
  EXPECT_EQ(listing[2].line, QStringLiteral("山田太郎"));
}

// Only listing that lie wholly inside the file can be saved.
TEST_F(ProgramFilesTest, SaveBeyondTheEndOfAShortFileIsRefused) {
  // The file ends at 5389 + 100 = 5489, so slot 8 has 100 of its 757 bytes. It can be read with
  // zeros filled in, but saving it would make the file longer, which is refused.
  const QByteArray file = SampleDataFile().left(SlotStart(8) + 100);
  WriteDataFile(file);
  ASSERT_EQ(ReadOfficerRecord(state, prompts, 8), 0);
  EXPECT_EQ(WriteOfficerRecord(state, 8), -1);
  EXPECT_TRUE(state.Failures.LastErrorMessage.endsWith(QStringLiteral("(x_x)")));
  EXPECT_EQ(ReadBytes(DataPath()), file);

  // Slot 7 ends exactly where slot 8 begins, at 5389, so it is whole and can be saved although the
  // file is short.
  ASSERT_EQ(ReadOfficerRecord(state, prompts, 7), 0);
  state.RecordBuffer[1] = 0x01;
  EXPECT_EQ(WriteOfficerRecord(state, 7), 0);
  const QByteArray after = ReadBytes(DataPath());
  EXPECT_EQ(after.size(), file.size());
  EXPECT_EQ(after[SlotStart(7) + 1], '\x01');
}

TEST_F(ProgramFilesTest, FileFoundUnderOtherLetterCaseIsTheOneUsed) {
  const QByteArray file = SampleDataFile();
  WriteDataFile(file, QStringLiteral("MAKEDATA.S11"));
  ASSERT_EQ(ReadSlotListing(state, prompts, listing), 0);
  EXPECT_EQ(listing[2].line, QStringLiteral("山田太郎"));
  ASSERT_EQ(ReadOfficerRecord(state, prompts, 7), 0);
  state.RecordBuffer[0] = 0x42;
  ASSERT_EQ(WriteOfficerRecord(state, 7), 0);

  EXPECT_TRUE(prompts.shown.isEmpty());
  // One data file remains, under its own spelling. A write that used the usual name would have
  // made a second file beside it on a case-sensitive file system.
  EXPECT_EQ(FolderEntries(),
            (QStringList{QStringLiteral("MAKEDATA.S11"), QStringLiteral("San11.ini")}));
  EXPECT_EQ(ReadBytes(DataPath(QStringLiteral("MAKEDATA.S11")))[SlotStart(7)], '\x42');

  QString path;
  ASSERT_EQ(LocateDataFile(state, prompts, path), 0);
  EXPECT_EQ(path, DataPath(QStringLiteral("MAKEDATA.S11")));
}

// A data file that went away asks for it once per call; cancelling fails
// without creating a file, and a folder chosen is used at once and stored.
TEST_F(ProgramFilesTest, MissingFileAsksOncePerCallAndUsesTheChosenFolder) {
  EXPECT_EQ(ReadSlotListing(state, prompts, listing), -1);
  EXPECT_EQ(prompts.count(QStringLiteral("open")), 1);
  EXPECT_EQ(state.Failures.LastErrorMessage,
            QStringLiteral("ファイルパスの取得が出来ませんでした(x_x)"));
  EXPECT_TRUE(listing.empty());
  EXPECT_EQ(ReadOfficerRecord(state, prompts, 1), -1);
  EXPECT_EQ(prompts.count(QStringLiteral("open")), 2);
  EXPECT_EQ(FolderEntries(), QStringList{QStringLiteral("San11.ini")});
  // Cancelling leaves the stored folder as it was, so the next call looks in the same place and
  // asks again.
  EXPECT_EQ(state.DataFolder, folder);

  const QString other = folder + QStringLiteral("/別の場所");
  ASSERT_TRUE(QDir().mkpath(other));
  const QByteArray file = SampleDataFile();
  ASSERT_TRUE(testing::WriteBytes(other + QStringLiteral("/MakeData.s11"), file));
  // The answer is the path of the file, while what is kept in the state and the configuration is
  // the folder that holds it.
  prompts.openAnswers.push_back(other + QStringLiteral("/MakeData.s11"));
  state.Failures = {};
  ASSERT_EQ(ReadSlotListing(state, prompts, listing), 0);
  EXPECT_EQ(listing[2].line, QStringLiteral("山田太郎"));
  EXPECT_EQ(state.DataFolder, other);
  EXPECT_EQ(prompts.count(QStringLiteral("open")), 3);
  EXPECT_EQ(ReadConfigKey(state.ProgramFolder, "FILEPATH"), other);

  ASSERT_EQ(ReadOfficerRecord(state, prompts, 3), 0);
  // The count stays at 3: the chosen folder is already in the state, so this read finds the file
  // without asking.
  EXPECT_EQ(prompts.count(QStringLiteral("open")), 3);
}

// A stored folder without the data file passes start-up; the first read
// then asks once.
TEST_F(ProgramFilesTest, StoredFolderWithoutTheFileAsksAtTheFirstRead) {
  const QString empty = folder + QStringLiteral("/空");
  ASSERT_TRUE(QDir().mkpath(empty));
  testing::WriteConfig(
      folder, {QStringLiteral("FILEPATH=") + empty, QStringLiteral("B_FILENAME=names.txt")});
  // A new state that knows only the program folder, so its data folder can only come from the
  // configuration written above.
  ProgramState run;
  run.ProgramFolder = folder;
  ASSERT_EQ(GetDataFolder(run, prompts), 0);
  EXPECT_EQ(run.DataFolder, empty);
  EXPECT_TRUE(prompts.shown.isEmpty());

  // The file goes into the program folder and not into the stored one, so only the answer to the
  // prompt can lead to it.
  WriteDataFile(SampleDataFile());
  prompts.openAnswers.push_back(DataPath());
  ASSERT_EQ(ReadSlotListing(run, prompts, listing), 0);
  EXPECT_EQ(prompts.count(QStringLiteral("open")), 1);
  EXPECT_EQ(run.DataFolder, folder);
}

// A folder whose name cannot be stored is still used for the run.
TEST_F(ProgramFilesTest, ChosenFolderThatCannotBeStoredIsUsedForTheRun) {
  // The euro sign is what makes this name impossible to store; the Japanese folder name in the
  // earlier test was stored and read back.
  const QString other = folder + QStringLiteral("/データ€");
  ASSERT_TRUE(QDir().mkpath(other));
  ASSERT_TRUE(testing::WriteBytes(other + QStringLiteral("/MakeData.s11"), SampleDataFile()));
  const QByteArray config = ReadBytes(DataPath(QStringLiteral("San11.ini")));
  prompts.openAnswers.push_back(other + QStringLiteral("/MakeData.s11"));
  ASSERT_EQ(ReadSlotListing(state, prompts, listing), 0);
  EXPECT_EQ(listing[2].line, QStringLiteral("山田太郎"));
  EXPECT_EQ(state.DataFolder, other);
  // The one notice tells that the folder was not kept. The configuration must then be byte for
  // byte as before, with no damaged path in it.
  EXPECT_EQ(state.PendingNotices.size(), 1);
  EXPECT_EQ(ReadBytes(DataPath(QStringLiteral("San11.ini"))), config);
}

TEST_F(ProgramFilesTest, FolderInPlaceOfTheFileFailsWithADescription) {
  // A folder under the data file's name exists but cannot be read as a file. That must count as a
  // failure and not as a missing file, so no prompt may appear.
  ASSERT_TRUE(QDir(folder).mkdir(kDataFileName));
  EXPECT_EQ(ReadSlotListing(state, prompts, listing), -1);
  EXPECT_TRUE(state.Failures.LastFailureDescription.contains(QStringLiteral("MakeData.s11")));
  state.Failures = {};
  EXPECT_EQ(ReadOfficerRecord(state, prompts, 1), -1);
  EXPECT_TRUE(state.Failures.LastFailureDescription.contains(QStringLiteral("MakeData.s11")));
  EXPECT_FALSE(state.RecordBufferValid);
  state.Failures = {};
  // Set by hand because the failed read cleared it; the write then gets as far as the folder and
  // fails there.
  state.RecordBufferValid = true;
  EXPECT_EQ(WriteOfficerRecord(state, 1), -1);
  EXPECT_TRUE(state.Failures.LastErrorMessage.contains(QStringLiteral("MakeData.s11")) ||
              state.Failures.LastFailureDescription.contains(QStringLiteral("MakeData.s11")));
  EXPECT_TRUE(prompts.shown.isEmpty());
}

TEST_F(ProgramFilesTest, ReadOnlyFileCanBeListedAndRead) {
  const QByteArray file = SampleDataFile();
  WriteDataFile(file);
  testing::OpenToOthers(folder);
  testing::SetPermissions(DataPath(), testing::kReadOnlyForAll);
  // Root could write the file in spite of its permissions. The switch comes after they are set,
  // which needs the owner's rights, and lasts to the end of the test.
  testing::AsOrdinaryUser ordinary;
  ASSERT_EQ(ReadSlotListing(state, prompts, listing), 0);
  EXPECT_EQ(listing[2].line, QStringLiteral("山田太郎"));
  ASSERT_EQ(ReadOfficerRecord(state, prompts, 150), 0);
  EXPECT_EQ(state.RecordBuffer, RecordAt(file, SlotStart(150)));
  // The refusal comes from the system when the file is to be written, since the slot is whole and
  // the read before it succeeded.
  EXPECT_EQ(WriteOfficerRecord(state, 150), -1);
  EXPECT_FALSE(state.Failures.LastFailureDescription.isEmpty());
}

TEST_F(ProgramFilesTest, UnreadableFileFailsWithADescription) {
  WriteDataFile(SampleDataFile());
  testing::OpenToOthers(folder);
  testing::SetPermissions(DataPath(), {});
  testing::AsOrdinaryUser ordinary;
  EXPECT_EQ(ReadSlotListing(state, prompts, listing), -1);
  EXPECT_TRUE(state.Failures.LastFailureDescription.contains(QStringLiteral("MakeData.s11")));
  EXPECT_EQ(ReadOfficerRecord(state, prompts, 2), -1);
  EXPECT_FALSE(state.RecordBufferValid);
  // The file was found, so the user is not asked for another folder; only a missing file leads to
  // that question.
  EXPECT_TRUE(prompts.shown.isEmpty());
}

}  // namespace
}  // namespace karuvel
