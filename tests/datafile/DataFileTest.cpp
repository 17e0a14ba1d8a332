// SPDX-License-Identifier: GPL-3.0-or-later
#include "datafile/DataFile.h"

#include "DataFileFixture.h"
#include "datafile/Backup.h"
#include "platform/FileSystem.h"

#include <gtest/gtest.h>

namespace karuvel {
namespace {

using testing::PatternBytes;
using testing::ReadBytes;
using testing::RecordAt;
using testing::SampleDataFile;
using testing::SlotStart;

// What the file layer is handed: a record buffer, the failures, the notices.
struct FileLayerState {
  QString ProgramFolder;
  QString DataFolder;
  RecordBytes RecordBuffer{};
  FailureState Failures;
  QStringList PendingNotices;
};

class DataFileTest : public testing::DataFolderFixture<FileLayerState> {
 protected:
  int16_t ReadNames() {
    return ReadSlotNames(DataPath(), state.RecordBuffer, state.Failures, state.PendingNotices,
                         names);
  }
  int16_t Read(int n) { return ReadSlot(DataPath(), int16_t(n), state.RecordBuffer, state.Failures); }
  int16_t Write(int n) {
    return WriteSlot(DataPath(), int16_t(n), state.RecordBuffer, state.Failures);
  }

  QStringList names;
};

TEST_F(DataFileTest, NamesOfEverySlotInOrder) {
  const QByteArray file = SampleDataFile();
  WriteDataFile(file);
  ASSERT_EQ(ReadNames(), 0);
  ASSERT_EQ(names.size(), 150);
  EXPECT_EQ(names[2], QStringLiteral("山田太郎"));
  EXPECT_EQ(names[4], QString());
  EXPECT_EQ(names[149], QStringLiteral("最後武将"));
  EXPECT_EQ(state.RecordBuffer, RecordAt(file, SlotStart(150)));
  EXPECT_TRUE(state.PendingNotices.isEmpty());
  EXPECT_EQ(ReadBytes(DataPath()), file);
}

// Saving slot 7 changes its 757 bytes and nothing else, the tail of a
// longer file included; reading it again gives the bytes written.
TEST_F(DataFileTest, WritingASlotChangesOnlyItsBytes) {
  const QByteArray before = SampleDataFile() + QByteArray(33, '\x77');
  WriteDataFile(before);
  for (int n : {1, 3, 149, 150}) {
    SCOPED_TRACE(n);
    ASSERT_EQ(Read(n), 0);
    EXPECT_EQ(state.RecordBuffer, RecordAt(before, SlotStart(n)));
  }
  ASSERT_EQ(Read(7), 0);
  for (int i = 0; i < kRecordSize; ++i) state.RecordBuffer[i] = uint8_t(255 - (i & 0x7F));
  ASSERT_EQ(Write(7), 0);

  QByteArray expected = before;
  expected.replace(
      SlotStart(7), kRecordSize,
      QByteArray(reinterpret_cast<const char*>(state.RecordBuffer.data()), kRecordSize));
  EXPECT_EQ(ReadBytes(DataPath()), expected);
  const RecordBytes written = state.RecordBuffer;
  state.RecordBuffer = {};
  ASSERT_EQ(Read(7), 0);
  EXPECT_EQ(state.RecordBuffer, written);
}

// Each refusal leaves its message, and the file (or its absence) as it was.
TEST_F(DataFileTest, RefusalsLeaveTheFileAsItWas) {
  struct Case {
    const char* what;
    std::optional<QByteArray> file;  // nullopt: no data file
    int slot;
    bool read;                       // false: the slot is written
    QString messagePart;
  };
  const QByteArray sample = SampleDataFile();
  const Case cases[] = {
      {"read of slot 0", sample, 0, true, QStringLiteral("武将指定条件異常(x_x)")},
      {"read of slot 151", sample, 151, true, QStringLiteral("武将指定条件異常(x_x)")},
      {"write of slot -1", sample, -1, false, QStringLiteral("武将指定条件異常(x_x)")},
      {"write of slot 151", sample, 151, false, QStringLiteral("武将指定条件異常(x_x)")},
      {"write beyond a short file", sample.left(SlotStart(8) + 100), 8, false,
       QStringLiteral("短すぎるため")},
      {"write into a missing file", std::nullopt, 7, false, QStringLiteral("MakeData.s11")},
      {"read of a missing file", std::nullopt, 7, true, QStringLiteral("MakeData.s11")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QFile::remove(DataPath());
    if (c.file) WriteDataFile(*c.file);
    state.Failures = {};
    state.RecordBuffer = RecordAt(PatternBytes(kRecordSize), 0);
    EXPECT_EQ(c.read ? Read(c.slot) : Write(c.slot), -1);
    EXPECT_TRUE(state.Failures.LastErrorMessage.contains(c.messagePart) ||
                state.Failures.LastFailureDescription.contains(c.messagePart));
    if (c.file) {
      EXPECT_EQ(ReadBytes(DataPath()), *c.file);
    } else {
      EXPECT_EQ(FolderEntries(), QStringList{QStringLiteral("San11.ini")});
    }
  }
}

// Consecutive slots in one write: all of them or, when the last does not
// fit a short file or runs past slot 150, none, naming the first that does
// not fit; the slots around them keep their bytes.
TEST_F(DataFileTest, ConsecutiveSlotsAreWrittenTogetherOrNotAtAll) {
  const QByteArray sample = SampleDataFile();
  std::vector<RecordBytes> three(3, RecordAt(PatternBytes(kRecordSize), 0));
  three[1][0] = 0x41;
  struct Case {
    const char* what;
    QByteArray file;
    int first;
    size_t count;
    QString messagePart;  // empty: written
  };
  const Case cases[] = {
      {"slots 4 to 6", sample, 4, 3, QString()},
      {"slots 148 to 150", sample, 148, 3, QString()},
      {"past slot 150", sample, 149, 3, QStringLiteral("武将指定条件異常(x_x)")},
      {"none", sample, 4, 0, QStringLiteral("武将指定条件異常(x_x)")},
      {"the last beyond a short file", sample.left(SlotStart(6) + 100), 4, 3,
       QStringLiteral("、6番目の枠には保存できません(x_x)")},
      {"all beyond a short file", sample.left(SlotStart(2)), 4, 3,
       QStringLiteral("、4番目の枠には保存できません(x_x)")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteDataFile(c.file);
    state.Failures = {};
    const std::vector<RecordBytes> records(three.begin(), three.begin() + c.count);
    const int16_t result = WriteSlots(DataPath(), int16_t(c.first), records, state.Failures);
    if (!c.messagePart.isEmpty()) {
      EXPECT_EQ(result, -1);
      EXPECT_TRUE(state.Failures.LastErrorMessage.endsWith(c.messagePart))
          << state.Failures.LastErrorMessage.toStdString();
      EXPECT_EQ(ReadBytes(DataPath()), c.file);
      continue;
    }
    ASSERT_EQ(result, 0);
    QByteArray expected = c.file;
    for (size_t i = 0; i < records.size(); ++i) {
      expected.replace(SlotStart(c.first + int(i)), kRecordSize,
                       QByteArray(reinterpret_cast<const char*>(records[i].data()), kRecordSize));
    }
    EXPECT_EQ(ReadBytes(DataPath()), expected);
  }
}

// Short files list and read as zeros past their end, with one notice for
// the listing; the file keeps its length.
TEST_F(DataFileTest, ShortFileReadsAsEmptySlotsPastItsEnd) {
  for (qint64 size : {qint64(0), qint64(89), qint64(90), SlotStart(3) + 300}) {
    SCOPED_TRACE(size);
    const QByteArray file = SampleDataFile().left(size);
    WriteDataFile(file);
    state.PendingNotices.clear();

    ASSERT_EQ(ReadNames(), 0);
    ASSERT_EQ(names.size(), 150);
    EXPECT_EQ(state.PendingNotices,
              QStringList{QStringLiteral("MakeData.s11が想定より短いです（%1 バイト、本来は "
                                         "113640 バイト）。足りない部分は空きとして表示します")
                              .arg(size)});
    for (int n : {3, 4, 150}) {
      ASSERT_EQ(Read(n), 0);
      EXPECT_EQ(state.RecordBuffer, RecordAt(file, SlotStart(n))) << n;
    }
    EXPECT_EQ(state.PendingNotices.size(), 1);
    EXPECT_EQ(ReadBytes(DataPath()), file);
  }
}

TEST_F(DataFileTest, FolderInPlaceOfTheFileFailsWithADescription) {
  ASSERT_TRUE(QDir(folder).mkdir(kDataFileName));
  EXPECT_EQ(ReadNames(), -1);
  EXPECT_TRUE(state.Failures.LastFailureDescription.contains(QStringLiteral("MakeData.s11")));
  state.Failures = {};
  EXPECT_EQ(Read(1), -1);
  EXPECT_EQ(state.RecordBuffer, RecordBytes{});
  EXPECT_TRUE(state.Failures.LastFailureDescription.contains(QStringLiteral("MakeData.s11")));
  state.Failures = {};
  EXPECT_EQ(Write(1), -1);
  EXPECT_TRUE(state.Failures.LastFailureDescription.contains(QStringLiteral("MakeData.s11")));
}

// The backup replaces an existing one whatever its letter case, and a
// failed copy keeps the previous backup and leaves no temporary file.
TEST_F(DataFileTest, BackupTargetAndCopy) {
  WriteDataFile("data");
  EXPECT_EQ(FindBackupTarget(folder).path, DataPath(QStringLiteral("BackUp_MakeData.s11")));
  EXPECT_FALSE(FindBackupTarget(folder).exists);
  ASSERT_TRUE(QDir(folder).mkdir(QStringLiteral("BACKUP_MAKEDATA.S11")));
  EXPECT_FALSE(FindBackupTarget(folder).exists);  // a folder is no backup
  WriteDataFile("old", QStringLiteral("bAcKuP_makedata.S11"));
  const BackupTarget target = FindBackupTarget(folder);
  EXPECT_TRUE(target.exists);
  EXPECT_EQ(target.path, DataPath(QStringLiteral("bAcKuP_makedata.S11")));

  QStringList logLines;
  SetFileFaultHook([](FileStep step, const QString&) { return step == FileStep::Rename; });
  EXPECT_EQ(CopyToBackup(DataPath(), target.path, state.Failures, logLines), -1);
  SetFileFaultHook({});
  EXPECT_FALSE(state.Failures.LastFailureDescription.isEmpty());
  EXPECT_TRUE(logLines.isEmpty());
  EXPECT_EQ(ReadBytes(target.path), "old");

  ASSERT_EQ(CopyToBackup(DataPath(), target.path, state.Failures, logLines), 0);
  EXPECT_EQ(ReadBytes(target.path), "data");
  EXPECT_EQ(logLines, (QStringList{QStringLiteral("念のためバックアップしておきました"),
                                   QStringLiteral("ファイル名 : bAcKuP_makedata.S11")}));
  EXPECT_EQ(FolderEntries(),
            (QStringList{QStringLiteral("BACKUP_MAKEDATA.S11"), QStringLiteral("MakeData.s11"),
                         QStringLiteral("San11.ini"), QStringLiteral("bAcKuP_makedata.S11")}));
}

}  // namespace
}  // namespace karuvel
