// SPDX-License-Identifier: GPL-3.0-or-later
// The write journal on real files: what an entry holds, the check of each
// slot against the bytes it was read as, a journal that is damaged, cut
// short or another file's, a journal write that fails, and compaction.

#include "journal/Journal.h"

#include "DataFileFixture.h"
#include "TestFiles.h"
#include "datafile/DataFile.h"
#include "journal/History.h"
#include "journal/SlotImages.h"
#include "platform/FileSystem.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace karuvel {
namespace {

using testing::ReadBytes;
using testing::RecordAt;
using testing::SampleDataFile;
using testing::SlotStart;
using testing::WriteBytes;

struct WriteState {
  QString ProgramFolder;
  QString DataFolder;
  FailureState Failures;
};

class JournalTest : public testing::DataFolderFixture<WriteState> {
 protected:
  void SetUp() override {
    DataFolderFixture::SetUp();
    journalFolder = QDir(folder).filePath(QStringLiteral("state/karuvel"));
    WriteDataFile(SampleDataFile());
  }

  RecordBytes OnDisk(int slot) { return RecordAt(ReadBytes(DataPath()), SlotStart(slot)); }

  SlotImage Filled(int slot, uint8_t fill) {
    SlotImage image{slot, OnDisk(slot), {}};
    image.write.fill(fill);
    return image;
  }

  int16_t Write(const std::vector<SlotImage>& images,
                const QString& command = QStringLiteral("保存")) {
    WriteRequest request;
    request.command = command;
    request.journalFolder = journalFolder;
    outcome = {};
    return WriteSlotImages(DataPath(), images, request, state.Failures, outcome);
  }

  JournalContents Read() {
    JournalContents journal;
    notices.clear();
    EXPECT_EQ(ReadJournal(journalFolder, DataPath(), journal, notices, state.Failures), 0);
    return journal;
  }

  QString JournalPath() {
    return JournalPathOf(journalFolder, QFileInfo(DataPath()).canonicalFilePath());
  }

  QString journalFolder;
  WriteOutcome outcome;
  QStringList notices;
};

// An entry holds the command, the file's identity and size, and each slot's
// bytes before and after; it reads back as written, applied.
TEST_F(JournalTest, AnEntryHoldsEachSlotBeforeAndAfter) {
  const RecordBytes before3 = OnDisk(3);
  const RecordBytes before9 = OnDisk(9);
  ASSERT_EQ(Write({Filled(3, 0x41), Filled(9, 0x42)}, QStringLiteral("表の読み込み")), 0)
      << state.Failures.LastFailureDescription.toStdString();
  const JournalContents journal = Read();
  const std::optional<FileIdentity> identity = IdentifyFile(DataPath(), nullptr);
  ASSERT_TRUE(identity);
  EXPECT_EQ(journal.realPath, identity->realPath);
  EXPECT_EQ(journal.device, identity->device);
  EXPECT_EQ(journal.inode, identity->inode);
  ASSERT_EQ(journal.entries.size(), 1u);
  const JournalEntry& entry = journal.entries[0];
  EXPECT_EQ(entry.command, QStringLiteral("表の読み込み"));
  EXPECT_EQ(entry.fileSize, kFullFileSize);
  EXPECT_EQ(entry.mark, JournalMark::Applied);
  ASSERT_EQ(entry.written.size(), 2u);
  EXPECT_EQ(entry.written[0].slot, 3);
  EXPECT_EQ(entry.written[0].before, before3);
  EXPECT_EQ(entry.written[1].before, before9);
  EXPECT_EQ(entry.written[1].after, OnDisk(9));
  EXPECT_TRUE(notices.isEmpty());
  // Nothing went into the data folder but the file itself.
  EXPECT_FALSE(QFileInfo::exists(QDir(folder).filePath(QStringLiteral("journal"))));
}

// A slot that no longer holds what the command read is not written, nor is
// any other slot of the write; overwriting on request writes all.
TEST_F(JournalTest, ASlotChangedOnDiskStopsTheWholeWrite) {
  const SlotImage first = Filled(2, 0x41);
  SlotImage second = Filled(7, 0x42);
  QByteArray byTheGame = ReadBytes(DataPath());
  byTheGame[SlotStart(7) + 113] = char(7);
  ASSERT_TRUE(WriteBytes(DataPath(), byTheGame));

  EXPECT_EQ(Write({first, second}), kSlotsChangedOnDisk);
  ASSERT_EQ(outcome.changed.size(), 1u);
  EXPECT_EQ(outcome.changed[0].slot, 7);
  EXPECT_EQ(outcome.changed[0].readAs, second.readAs);
  EXPECT_EQ(outcome.changed[0].onDisk, RecordAt(byTheGame, SlotStart(7)));
  EXPECT_EQ(ReadBytes(DataPath()), byTheGame);
  EXPECT_TRUE(Read().entries.empty());

  WriteRequest overwrite;
  overwrite.journalFolder = journalFolder;
  overwrite.overwriteChanged = true;
  ASSERT_EQ(WriteSlotImages(DataPath(), {first, second}, overwrite, state.Failures, outcome), 0);
  EXPECT_EQ(OnDisk(7), second.write);
  // The entry's "before" is what the file held, the game's byte included.
  EXPECT_EQ(Read().entries.back().written[1].before, RecordAt(byTheGame, SlotStart(7)));
}

// A journal that cannot be written stops the data write, with a message.
TEST_F(JournalTest, AFailedJournalWriteStopsTheDataWrite) {
  const QByteArray before = ReadBytes(DataPath());
  for (const FileStep step : {FileStep::Write, FileStep::Flush}) {
    SetFileFaultHook([&](FileStep s, const QString& path) {
      return s == step && path.endsWith(QStringLiteral(".journal"));
    });
    EXPECT_EQ(Write({Filled(3, 0x41)}), -1);
    SetFileFaultHook({});
    EXPECT_TRUE(state.Failures.LastFailureDescription.startsWith(
        QStringLiteral("変更履歴に書き込めないため、データファイルには何も書き込みませんでした")))
        << state.Failures.LastFailureDescription.toStdString();
    EXPECT_EQ(ReadBytes(DataPath()), before);
  }
  // A failed append leaves no entry behind; the next write works.
  EXPECT_TRUE(Read().entries.empty());
  ASSERT_EQ(Write({Filled(3, 0x41)}), 0);
  EXPECT_EQ(Read().entries.size(), 1u);
}

// A data write that fails after the entry was flushed leaves the entry
// abandoned: undo does not take it back.
TEST_F(JournalTest, AFailedDataWriteLeavesItsEntryAbandoned) {
  ASSERT_EQ(Write({Filled(3, 0x41)}), 0);
  SetFileFaultHook(
      [&](FileStep s, const QString& path) { return s == FileStep::Write && path == DataPath(); });
  EXPECT_EQ(Write({Filled(4, 0x42)}), -1);
  SetFileFaultHook({});
  const JournalContents journal = Read();
  ASSERT_EQ(journal.entries.size(), 2u);
  EXPECT_EQ(journal.entries[1].mark, JournalMark::Abandoned);
  const std::optional<HistoryStep> undo = PlanUndo(journal, journalFolder);
  ASSERT_TRUE(undo);
  EXPECT_EQ(undo->entry.sequence, journal.entries[0].sequence);
}

// Damaged, another file's, or cut short: the first two are set aside with a
// Japanese line and a new journal starts; a frame cut short by a kill is
// dropped quietly. The data file is never written because of them.
TEST_F(JournalTest, ADamagedOrForeignJournalIsSetAsideAndANewOneStarted) {
  struct Case {
    const char* name;
    std::function<QByteArray(QByteArray)> spoil;
    bool told;
  };
  const auto otherFile = [&](QByteArray) {
    FileIdentity other{QStringLiteral("/elsewhere/MakeData.s11"), 1, 2, kFullFileSize};
    return JournalHeaderBytes(other, 1);
  };
  const Case cases[] = {
      {"a byte flipped in an entry",
       [](QByteArray b) {
         b[b.size() - 400] ^= 1;
         return b;
       },
       true},
      {"not a journal", [](QByteArray) { return QByteArray("hello"); }, true},
      {"another file's", otherFile, true},
      {"cut short", [](QByteArray b) { return b.left(b.size() - 300); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QDir(journalFolder).removeRecursively();
    WriteDataFile(SampleDataFile());
    ASSERT_EQ(Write({Filled(3, 0x41)}), 0);
    ASSERT_EQ(Write({Filled(4, 0x42)}), 0);
    const QByteArray data = ReadBytes(DataPath());
    ASSERT_TRUE(WriteBytes(JournalPath(), c.spoil(ReadBytes(JournalPath()))));
    const JournalContents journal = Read();
    EXPECT_EQ(ReadBytes(DataPath()), data);
    if (c.told) {
      ASSERT_EQ(notices.size(), 1);
      EXPECT_TRUE(notices[0].contains(QStringLiteral("新しく始めます")))
          << notices[0].toStdString();
      EXPECT_TRUE(journal.entries.empty());
      EXPECT_TRUE(QFileInfo::exists(JournalPath() + QStringLiteral(".old")));
    } else {
      EXPECT_TRUE(notices.isEmpty());
      ASSERT_EQ(journal.entries.size(), 1u);
    }
    ASSERT_EQ(Write({Filled(5, 0x43)}), 0);
    EXPECT_EQ(Read().entries.size(), c.told ? 1u : 2u);
    EXPECT_TRUE(notices.isEmpty());
  }
}

// A kill inside the system's write call can leave a slot part new, part
// old. The journal marks the write interrupted, the log says so, and undo
// takes it back to exactly the bytes before.
TEST_F(JournalTest, AWriteCutShortIsMarkedInterruptedAndUndoneWhole) {
  const QByteArray before = ReadBytes(DataPath());
  const SlotImage first = Filled(1, 0x41);
  const SlotImage second = Filled(2, 0x42);
  const SlotImage third = Filled(3, 0x43);
  ASSERT_EQ(Write({first, second, third}, QStringLiteral("表の読み込み")), 0);
  // As a kill between two pages leaves it: slot 1 new, slot 2 half, slot 3 old.
  QByteArray torn = before;
  torn.replace(SlotStart(1), kRecordSize, QByteArray(kRecordSize, '\x41'));
  torn.replace(SlotStart(2), 300, QByteArray(300, '\x42'));
  ASSERT_TRUE(WriteBytes(DataPath(), torn));
  QByteArray journalBytes = ReadBytes(JournalPath());
  journalBytes.back() = char(JournalMark::Pending);
  ASSERT_TRUE(WriteBytes(JournalPath(), journalBytes));

  JournalContents journal = Read();
  ASSERT_EQ(journal.entries.size(), 1u);
  EXPECT_EQ(journal.entries[0].mark, JournalMark::Interrupted);
  ASSERT_EQ(notices.size(), 1);
  EXPECT_TRUE(
      notices[0].contains(QStringLiteral("「表の読み込み」(1、2、3番目の枠)は途中で止まりました")))
      << notices[0].toStdString();
  std::optional<HistoryStep> undo = PlanUndo(journal, journalFolder);
  ASSERT_TRUE(undo);
  std::vector<RecordBytes> disk;
  ASSERT_EQ(ReadAllSlots(DataPath(), disk, state.Failures), 0);
  FitInterruptedStep(*undo, disk);
  ASSERT_EQ(WriteSlotImages(DataPath(), undo->images, undo->request, state.Failures, outcome), 0);
  EXPECT_EQ(ReadBytes(DataPath()), before);
  EXPECT_TRUE(Read().entries.back().mark == JournalMark::Applied);
}

// At the limit of entries or bytes the journal is compacted through a
// temporary file and a rename: the newest entries stay, and undo still
// takes the newest back.
TEST_F(JournalTest, AFullJournalKeepsTheNewestEntries) {
  const std::optional<FileIdentity> identity = IdentifyFile(DataPath(), nullptr);
  ASSERT_TRUE(identity);
  struct Case {
    const char* name;
    int entries;
    int slotsEach;
  };
  for (const Case& c : {Case{"entries", kJournalEntryLimit, 1}, Case{"bytes", 74, 150}}) {
    SCOPED_TRACE(c.name);
    QDir(journalFolder).removeRecursively();
    WriteDataFile(SampleDataFile());
    ASSERT_TRUE(MakeFolderPath(journalFolder, nullptr));
    QByteArray bytes = JournalHeaderBytes(*identity, 1);
    const RecordBytes current = OnDisk(1);
    for (int i = 1; i <= c.entries; ++i) {
      JournalEntry entry;
      entry.sequence = uint64_t(i);
      entry.command = QStringLiteral("保存");
      for (int s = 1; s <= c.slotsEach; ++s) entry.written.push_back({s, current, current});
      QByteArray frame = JournalFrameBytes(entry);
      frame.back() = char(JournalMark::Applied);
      bytes.append(frame);
    }
    ASSERT_TRUE(WriteBytes(JournalPath(), bytes));
    ASSERT_EQ(Write({Filled(2, 0x44)}), 0);
    const JournalContents journal = Read();
    EXPECT_LE(journal.entries.size(), size_t(kJournalEntryLimit));
    EXPECT_LT(journal.entries.size(), size_t(c.entries));
    EXPECT_LE(QFileInfo(JournalPath()).size(), kJournalByteLimit);
    EXPECT_EQ(journal.entries.back().sequence, uint64_t(c.entries + 1));
    const std::optional<HistoryStep> undo = PlanUndo(journal, journalFolder);
    ASSERT_TRUE(undo);
    EXPECT_EQ(undo->entry.sequence, uint64_t(c.entries + 1));
  }
}

// The reader takes any bytes: a header and frames built by the writer read
// back, and every prefix of them reads or is refused without a crash.
TEST_F(JournalTest, EveryPrefixOfAJournalReadsOrIsRefused) {
  FileIdentity identity{QStringLiteral("/games/MakeData.s11"), 5, 6, kFullFileSize};
  QByteArray bytes = JournalHeaderBytes(identity, 7);
  JournalEntry entry;
  entry.sequence = 7;
  entry.command = QStringLiteral("元に戻す");
  entry.kind = JournalKind::Undo;
  entry.target = 3;
  entry.written.push_back({150, {}, {}});
  bytes.append(JournalFrameBytes(entry));
  JournalContents journal;
  ASSERT_TRUE(ParseJournal(bytes, journal, nullptr));
  ASSERT_EQ(journal.entries.size(), 1u);
  EXPECT_EQ(journal.entries[0].kind, JournalKind::Undo);
  EXPECT_EQ(journal.entries[0].target, 3u);
  EXPECT_EQ(journal.realPath, identity.realPath);
  for (qsizetype n = 0; n < bytes.size(); ++n) {
    JournalContents prefix;
    if (ParseJournal(bytes.left(n), prefix, nullptr)) {
      EXPECT_TRUE(prefix.entries.empty()) << n;
    }
  }
}

}  // namespace
}  // namespace karuvel
