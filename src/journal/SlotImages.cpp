// SPDX-License-Identifier: GPL-3.0-or-later
#include "journal/SlotImages.h"

#include "datafile/DataFile.h"

#include <QDateTime>
#include <algorithm>

namespace karuvel {

namespace {

// A failed write leaves the slots as they were; a write that succeeded, or
// one the file may hold after all (a failing flush), is settled from the
// file the next time the journal is read.
JournalMark MarkAfterWrite(int16_t result) {
  // Any nonzero result marks the entry abandoned, not only -1.
  return result == 0 ? JournalMark::Applied : JournalMark::Abandoned;
}

}  // namespace

int16_t WriteSlotImages(const QString& dataPath, const std::vector<SlotImage>& images,
                        const WriteRequest& request, FailureState& failures,
                        WriteOutcome& outcome) {
  // Reset before the first return, so a caller that reuses one outcome never sees the list or
  // sequence of an earlier call.
  outcome = {};
  for (const SlotImage& image : images) {
    // Every slot number is checked before the first is used, because image.slot - 1 indexes the
    // records below without a bounds check.
    if (!IsSlotNumber(image.slot)) return RefuseSlotNumber(failures);
  }
  // An empty plan succeeds without touching the file; the range and images.front() below need at
  // least one image.
  if (images.empty()) return 0;
  // The two bounds start at opposite ends so that any valid slot moves them: slots 12, 7 and 9
  // give first 7 and last 12.
  int first = kSlotCount;
  int last = 1;
  for (const SlotImage& image : images) {
    first = std::min(first, image.slot);
    last = std::max(last, image.slot);
  }
  if (CheckSlotsInside(dataPath, first, last, failures) != 0) return -1;
  std::vector<RecordBytes> records;
  if (ReadAllSlots(dataPath, records, failures) != 0) return -1;
  bool changesBytes = false;
  for (const SlotImage& image : images) {
    const RecordBytes& onDisk = records[size_t(image.slot - 1)];
    // The loop goes on after a difference, so the caller gets the full list of changed slots and
    // not just the first.
    if (onDisk != image.readAs) outcome.changed.push_back({image.slot, image.readAs, onDisk});
    // Compared with the disk, not with readAs: a plan whose bytes are all in the file already is
    // still written, but gets no journal entry.
    changesBytes = changesBytes || onDisk != image.write;
  }
  if (!outcome.changed.empty() && !request.overwriteChanged) return kSlotsChangedOnDisk;
  // Reached with entries only when overwriting was allowed; they are dropped because a filled list
  // tells the caller that nothing was written.
  outcome.changed.clear();

  JournalAppend append;
  if (!request.journalFolder.isEmpty() && changesBytes) {
    // A file the write cannot open is refused before anything is journalled.
    QString error;
    if (!CheckWritable(dataPath, &error)) {
      return failures.Fail(QStringLiteral("データファイルに書き込めませんでした : ") + error);
    }
    const std::optional<FileIdentity> identity = IdentifyFile(dataPath, &error);
    if (!identity) return failures.Fail(error);
    JournalEntry entry;
    entry.timeMs = QDateTime::currentMSecsSinceEpoch();
    entry.command = request.command;
    entry.kind = request.kind;
    entry.target = request.target;
    entry.fileSize = identity->size;
    for (const SlotImage& image : images) {
      // The bytes before the write come from the disk, not from readAs, so an overwrite of changed
      // slots journals what it really replaces. This must come before records takes in the planned
      // bytes below.
      entry.written.push_back({image.slot, records[size_t(image.slot - 1)], image.write});
    }
    if (AppendJournalEntry(request.journalFolder, *identity, records, entry, append,
                           outcome.notices, failures) != 0) {
      return -1;
    }
    outcome.sequence = append.sequence;
  }

  int16_t result = 0;
  if (images.size() == 1) {
    result = WriteSlot(dataPath, int16_t(images.front().slot), images.front().write, failures);
  } else {
    for (const SlotImage& image : images) records[size_t(image.slot - 1)] = image.write;
    // The range end is exclusive: for slots 7 and 9 the span is records[6] to records[8], with
    // slot 8 carried along as it was read above.
    const std::vector<RecordBytes> span(records.begin() + (first - 1), records.begin() + last);
    result = WriteSlots(dataPath, int16_t(first), span, failures);
  }
  MarkJournalEntry(append, MarkAfterWrite(result));
  // The sequence was set before the write; after a failure it goes back to 0, so that the caller
  // does not take the abandoned entry for a write.
  if (result != 0) outcome.sequence = 0;
  return result;
}

int16_t WriteSlotImages(const QString& dataPath, const std::vector<SlotImage>& images,
                        FailureState& failures) {
  WriteOutcome outcome;
  // The default request has an empty journal folder and overwriteChanged false, which gives the
  // unjournalled, refusing form.
  const int16_t result = WriteSlotImages(dataPath, images, {}, failures, outcome);
  // Only the positive code needs translating: this overload hands out no outcome, so the changed
  // slots go into the message and the result becomes -1.
  if (result != kSlotsChangedOnDisk) return result;
  QStringList numbers;
  for (const ChangedSlot& changed : outcome.changed) numbers.append(QString::number(changed.slot));
  failures.LastErrorMessage = QStringLiteral(
                                  "読み込んだ後に%1番目の枠がほかのプログラムに変えられたため、"
                                  "何も書き込みませんでした。読み込み直してください(x_x)")
                                  .arg(numbers.join(QStringLiteral("、")));
  return -1;
}

}  // namespace karuvel
