// SPDX-License-Identifier: GPL-3.0-or-later
// A real writer process, killed with SIGKILL before every file step of its
// run in turn and at random moments, while it saves, imports and undoes.
// After each kill the journal agrees with the file: every slot is wholly
// old or wholly new, except in a write the kill cut short inside the
// system's write call (between two pages), which the journal marks
// interrupted with each byte old or new; and an undo restores exactly the
// bytes before.

#include "DataFileFixture.h"
#include "TestFiles.h"
#include "datafile/DataFile.h"
#include "journal/History.h"
#include "journal/Journal.h"
#include "journal/SlotImages.h"

#include <signal.h>
#include <sys/types.h>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <random>
#include <thread>

#include <gtest/gtest.h>

namespace karuvel {
namespace {

using testing::ReadBytes;
using testing::SampleDataFile;
using testing::SlotStart;
using testing::WriteBytes;

void PutSlot(QByteArray& file, int slot, const RecordBytes& record) {
  std::memcpy(file.data() + SlotStart(slot), record.data(), kRecordSize);
}

RecordBytes SlotOf(const QByteArray& file, int slot) {
  return testing::RecordAt(file, SlotStart(slot));
}

TEST(KillTest, AKillAtAnyMomentLeavesTheFileAndTheJournalAgreeing) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString dataPath = QDir(dir.path()).filePath(QStringLiteral("MakeData.s11"));
  const QString folder = QDir(dir.path()).filePath(QStringLiteral("state"));
  ASSERT_TRUE(WriteBytes(dataPath, SampleDataFile()));

  QByteArray expected = ReadBytes(dataPath);  // the file as the journal explains it
  uint64_t verified = 0;                      // the newest entry checked so far
  std::mt19937 random(22);
  int undone = 0;
  int interrupted = 0;  // slots whose write the kill cut short
  int killedWithEntries = 0;
  constexpr int kStepRounds = 160;
  constexpr int kTimedRounds = 80;
  for (int round = 0; round < kStepRounds + kTimedRounds; ++round) {
    SCOPED_TRACE(round);
    const bool byStep = round < kStepRounds;
    QStringList arguments{dataPath, folder, QString::number(round)};
    if (byStep) arguments.append(QString::number(round + 1));
    QProcess writer;
    writer.start(QStringLiteral(KARUVEL_KILL_WRITER), arguments);
    ASSERT_TRUE(writer.waitForStarted());
    if (!byStep) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5 + random() % 40));
      ::kill(pid_t(writer.processId()), SIGKILL);
    }
    ASSERT_TRUE(writer.waitForFinished(60000));
    ASSERT_EQ(writer.exitStatus(), QProcess::CrashExit)
        << writer.readAllStandardError().toStdString();

    // The journal explains the file: each applied entry found its slots as
    // its "before" and left them as its "after"; nothing else changed.
    JournalContents journal;
    QStringList notices;
    FailureState failures;
    ASSERT_EQ(ReadJournal(folder, dataPath, journal, notices, failures), 0)
        << failures.LastFailureDescription.toStdString();
    for (const QString& notice : notices) {
      ASSERT_TRUE(notice.contains(QStringLiteral("途中で止まりました"))) << notice.toStdString();
    }
    QByteArray replay = expected;
    for (const JournalEntry& entry : journal.entries) {
      if (entry.sequence <= verified) continue;
      ASSERT_NE(entry.mark, JournalMark::Pending);
      if (entry.mark == JournalMark::Abandoned) continue;
      const QByteArray file = ReadBytes(dataPath);
      for (const JournalSlot& slot : entry.written) {
        ASSERT_EQ(SlotOf(replay, slot.slot), slot.before) << "entry " << entry.sequence;
        if (entry.mark != JournalMark::Interrupted) {
          PutSlot(replay, slot.slot, slot.after);
          continue;
        }
        // The system stopped the write between two pages: every byte is
        // the one before or the one after, and undo takes it back below.
        ASSERT_EQ(entry.sequence, journal.entries.back().sequence);
        ASSERT_TRUE(IsMixOf(SlotOf(file, slot.slot), slot.before, slot.after));
        PutSlot(replay, slot.slot, SlotOf(file, slot.slot));
        ++interrupted;
      }
    }
    const QByteArray now = ReadBytes(dataPath);
    if (now != replay) {
      std::string where;
      for (int n = 1; n <= kSlotCount; ++n) {
        if (SlotOf(now, n) != SlotOf(replay, n)) where += " " + std::to_string(n);
      }
      const JournalEntry& newest = journal.entries.back();
      std::string states;
      for (const JournalSlot& slot : newest.written) {
        states += " " + std::to_string(slot.slot) +
                  (SlotOf(now, slot.slot) == slot.after    ? "=after"
                   : SlotOf(now, slot.slot) == slot.before ? "=before"
                                                           : "=neither");
      }
      FAIL() << "slots differing:" << where << "; newest entry " << newest.sequence << " mark "
             << char(newest.mark) << " kind " << int(newest.kind) << ":" << states << "; verified "
             << verified;
    }
    if (!journal.entries.empty() && journal.entries.back().sequence > verified) ++killedWithEntries;

    // After the restart, an undo restores exactly the bytes before.
    if (std::optional<HistoryStep> undo = PlanUndo(journal, folder)) {
      std::vector<RecordBytes> disk;
      ASSERT_EQ(ReadAllSlots(dataPath, disk, failures), 0);
      FitInterruptedStep(*undo, disk);
      WriteOutcome outcome;
      ASSERT_EQ(WriteSlotImages(dataPath, undo->images, undo->request, failures, outcome), 0)
          << failures.LastFailureDescription.toStdString()
          << failures.LastErrorMessage.toStdString();
      QByteArray before = now;
      for (const JournalSlot& slot : undo->entry.written) PutSlot(before, slot.slot, slot.before);
      ASSERT_EQ(ReadBytes(dataPath), before);
      ++undone;
    }
    expected = ReadBytes(dataPath);
    JournalContents after;
    ASSERT_EQ(ReadJournal(folder, dataPath, after, notices, failures), 0);
    verified = after.entries.empty() ? 0 : after.entries.back().sequence;
  }
  // The kills fell while the writer wrote, and undo had work to do.
  EXPECT_GT(killedWithEntries, 100);
  EXPECT_GT(undone, 100);
  std::printf("kill rounds: %d with entries, %d undone, %d slots cut short\n", killedWithEntries,
              undone, interrupted);
}

}  // namespace
}  // namespace karuvel
