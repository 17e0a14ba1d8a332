// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/DataFileWatch.h"

#include "datafile/FileFormat.h"
#include "editor/MessageLog.h"
#include "journal/Journal.h"
#include "platform/FileSystem.h"

#include <cstring>

namespace karuvel {

// Keeps a byte copy of the data file and the newest journal sequence that goes with it, and tells
// the log when the file changes in a way the journal does not explain. Settle takes both as the
// baseline and arms the watcher. Each change signal then runs Look, which lays the newer journal
// entries over the old copy and compares the result with the disk. Until Settle has run with a
// path, Look does nothing.
DataFileWatch::DataFileWatch(std::function<QString()> dataPath,
                             std::function<QString()> journalFolder, MessageLog& log)
    : dataPath_(std::move(dataPath)), journalFolder_(std::move(journalFolder)), log_(log) {
  connect(&watcher_, &QFileSystemWatcher::fileChanged, this, &DataFileWatch::Look);
}

uint64_t DataFileWatch::NewestSequence(const QString& path, std::vector<JournalEntry>* entries) {
  JournalContents journal;
  QStringList notices;
  FailureState failures;
  // On a failed read `entries` stays empty, so Look can explain nothing and takes the change as
  // foreign.
  if (ReadJournal(journalFolder_(), path, journal, notices, failures) != 0) return seenSequence_;
  if (!notices.isEmpty()) log_.Append(notices);
  if (journal.entries.empty()) return 0;
  const uint64_t newest = journal.entries.back().sequence;
  if (entries) *entries = std::move(journal.entries);
  return newest;
}

void DataFileWatch::Settle() {
  const QString path = dataPath_();
  told_ = false;
  if (!watched_.isEmpty() && watched_ != path) watcher_.removePath(watched_);
  watched_ = path;
  if (path.isEmpty()) return;
  if (!watcher_.files().contains(path)) watcher_.addPath(path);
  seen_ = ReadWholeFile(path, nullptr).value_or(QByteArray());
  seenSequence_ = NewestSequence(path, nullptr);
}

void DataFileWatch::Look() {
  if (watched_.isEmpty()) return;
  // A file replaced through a rename is watched again under its name.
  if (!watcher_.files().contains(watched_)) watcher_.addPath(watched_);
  const std::optional<QByteArray> now = ReadWholeFile(watched_, nullptr);
  if (!now || *now == seen_) return;
  // The journalled writes since the last look, laid over what was seen.
  std::vector<JournalEntry> entries;
  const uint64_t newest = NewestSequence(watched_, &entries);
  QByteArray explained = seen_;
  for (const JournalEntry& entry : entries) {
    // With seenSequence_ at 7, entries 8 and 9 are laid over the copy; 7 is already in it.
    if (entry.sequence <= seenSequence_ || entry.mark != JournalMark::Applied) continue;
    for (const JournalSlot& slot : entry.written) {
      const qsizetype at = kHeaderSize + qsizetype(slot.slot - 1) * kRecordSize;
      if (at + kRecordSize > explained.size()) continue;
      std::memcpy(explained.data() + at, slot.after.data(), kRecordSize);
    }
  }
  const bool own = explained == *now;
  seen_ = *now;
  seenSequence_ = newest;
  // The copy and the sequence have moved on by now, so a foreign change becomes the baseline for
  // the next look.
  if (own || told_) return;
  told_ = true;
  log_.Append(kChangedByAnotherProgram);
}

}  // namespace karuvel
