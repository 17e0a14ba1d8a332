// SPDX-License-Identifier: GPL-3.0-or-later
#include "table/TableFiles.h"

#include "datafile/Backup.h"
#include "datafile/DataFile.h"
#include "journal/SlotImages.h"
#include "platform/FileSystem.h"

#include <QFileInfo>
#include <algorithm>

namespace karuvel {

// Carries officers between the data file and table files in both directions. An export checks the
// target against the program's own files, reads the slots, renders them as CSV and writes the
// result. An import reads the table and plans changes against the current slots, and a separate
// call writes that plan later. Each planned change keeps the slot's bytes from planning time,
// which lets the write notice a slot that has changed since. The steps return 0 on success, and
// any other result ends the sequence.
int16_t ReadTableFile(const QString& path, QByteArray& bytes, FailureState& failures) {
  QString error;
  const std::optional<int64_t> length = FileLength(path, &error);
  if (!length) {
    return failures.Fail(QStringLiteral("表のファイルを開けませんでした : ") + error);
  }
  if (*length > kLargestTableFile) {
    failures.LastErrorMessage =
        QStringLiteral("%1は大きすぎるため(%2 バイト)、表として読み込みません(x_x)")
            .arg(QFileInfo(path).fileName())
            .arg(*length);
    return -1;
  }
  std::optional<QByteArray> read = ReadFileRange(path, 0, kLargestTableFile + 1, &error);
  if (!read) return failures.Fail(QStringLiteral("表のファイルを読み込めませんでした : ") + error);
  // The caller's buffer is replaced only after a successful read; on a failure it keeps what it
  // held.
  bytes = std::move(*read);
  return 0;
}

int16_t WriteTableFile(const QString& path, const QByteArray& bytes, FailureState& failures,
                       ReadOnlyTarget readOnly) {
  // Tested before any writing, so that a read-only file gets its own message. With Replace the
  // test is skipped, because the user has already agreed.
  if (readOnly == ReadOnlyTarget::Refuse && IsReadOnlyFile(path)) {
    failures.LastErrorMessage =
        QStringLiteral("%1は書き込みが許可されていないファイルのため、書き出しませんでした(x_x)")
            .arg(QFileInfo(path).fileName());
    return -1;
  }
  QString error;
  const bool written = readOnly == ReadOnlyTarget::Refuse
                           ? ReplaceWritableFileContents(path, bytes, &error)
                           : ReplaceFileContents(path, bytes, &error);
  if (!written) {
    return failures.Fail(QStringLiteral("表のファイルに書き込めませんでした : ") + error);
  }
  return 0;
}

std::vector<OwnFile> DataFileAndBackup(const QString& dataPath) {
  const QString officers = QStringLiteral("武将のデータ");
  return {{dataPath, QStringLiteral("データファイル"), officers},
          {FindBackupTarget(QFileInfo(dataPath).absolutePath()).path,
           QStringLiteral("バックアップファイル"), officers}};
}

namespace {

// The names a table path writes: its own and, for a symbolic link, the
// name the link gives, which need not exist yet.
QStringList WrittenNames(const QString& tablePath) {
  const QFileInfo table(tablePath);
  QStringList names{table.absoluteFilePath()};
  if (table.isSymLink()) names.append(table.symLinkTarget());
  return names;
}

// The paths are compared as text first; IsSameFile then covers one folder that is written in two
// ways.
bool SameFolder(const QFileInfo& a, const QFileInfo& b) {
  return a.absolutePath() == b.absolutePath() || IsSameFile(a.absolutePath(), b.absolutePath());
}

}  // namespace

int16_t RefuseTableOverOwnFiles(const QString& tablePath, const std::vector<OwnFile>& ownFiles,
                                FailureState& failures) {
  const QString tableName = QFileInfo(tablePath).fileName();
  const QString tail = QStringLiteral("別のファイル名を指定してください(x_x)");
  for (const OwnFile& own : ownFiles) {
    // An empty path names no file, so there is nothing to protect and nothing to compare below.
    if (own.path.isEmpty()) continue;
    if (IsSameFile(tablePath, own.path)) {
      failures.LastErrorMessage =
          QStringLiteral("%1は%2です。表で上書きすると%3が失われるため、書き出しませんでした。")
              .arg(tableName, own.what, own.holds) +
          tail;
      return -1;
    }
    const QFileInfo ownInfo(own.path);
    // An own file that does not exist yet, such as a backup still to be made, has no file to
    // match, so this pass goes by name and folder. It also catches a link whose target is that
    // future name.
    for (const QString& name : WrittenNames(tablePath)) {
      const QFileInfo written(name);
      if (written.fileName().compare(ownInfo.fileName(), Qt::CaseInsensitive) != 0 ||
          !SameFolder(written, ownInfo)) {
        continue;
      }
      failures.LastErrorMessage = QStringLiteral(
                                      "%1は%2の名前です。この名前の表は%2と取り違えられるため、"
                                      "書き出しませんでした。")
                                      .arg(tableName, own.what) +
                                  tail;
      return -1;
    }
  }
  return 0;
}

int16_t ExportTableBytes(const QString& dataPath, const std::vector<int>& slotNumbers,
                         QByteArray& bytes, FailureState& failures) {
  std::vector<RecordBytes> records;
  if (ReadAllSlots(dataPath, records, failures) != 0) return -1;
  std::vector<SlotRecord> chosen;
  if (slotNumbers.empty()) {
    // Slot n is at index n - 1. With an empty list this loop takes every slot and the next one has
    // nothing to do.
    for (int n = 1; n <= kSlotCount; ++n) chosen.push_back({n, records[size_t(n - 1)]});
  }
  for (const int n : slotNumbers) {
    // Checked before the index is formed: slot 0 would otherwise turn into size_t(-1) and read far
    // outside `records`. A number listed twice is exported twice.
    if (!IsSlotNumber(n)) return RefuseSlotNumber(failures);
    chosen.push_back({n, records[size_t(n - 1)]});
  }
  bytes = ExportOfficerTable(chosen);
  return 0;
}

int16_t ExportTable(const QString& dataPath, const std::vector<int>& slotNumbers,
                    const QString& tablePath, FailureState& failures,
                    const std::vector<OwnFile>& otherOwnFiles, ReadOnlyTarget readOnly) {
  // The data file and its backup are protected on every export; callers can only add files to the
  // list. The check has to come before the write, which would replace the file.
  std::vector<OwnFile> ownFiles = DataFileAndBackup(dataPath);
  ownFiles.insert(ownFiles.end(), otherOwnFiles.begin(), otherOwnFiles.end());
  if (RefuseTableOverOwnFiles(tablePath, ownFiles, failures) != 0) return -1;
  QByteArray bytes;
  if (ExportTableBytes(dataPath, slotNumbers, bytes, failures) != 0) return -1;
  return WriteTableFile(tablePath, bytes, failures, readOnly);
}

namespace {

// A short data file reads as empty slots past its end, but the slot write
// refuses them, and with them every other row of the one write: rows for
// slots that do not lie wholly inside the file are refused in the plan.
void RefuseSlotsPastTheEnd(int64_t length, TableImport& plan) {
  const auto pastTheEnd = [length](const SlotChange& change) {
    // Slot n ends at kHeaderSize + n * kRecordSize, since slots count from 1. Slot 3 therefore
    // needs a file of at least kHeaderSize + 3 * kRecordSize bytes: that exact length passes, and
    // one byte less refuses the slot.
    return int64_t(kHeaderSize) + int64_t(change.slot) * kRecordSize > length;
  };
  for (const SlotChange& change : plan.changes) {
    if (!pastTheEnd(change)) continue;
    plan.refused.push_back(
        {change.row, kSlotColumn, QString::number(change.slot),
         QStringLiteral("データファイルが短いため(%1 バイト)、この枠はファイルにありません")
             .arg(length)});
    plan.refusedRows.push_back(change.row);
  }
  // Erased only after the loop above has reported these changes, as erasing inside it would
  // invalidate its iteration.
  std::erase_if(plan.changes, pastTheEnd);
  // The new refusals were appended at the end, so they are sorted into row order. The sort is
  // stable to keep several refused cells of one row in the order they were found.
  std::stable_sort(plan.refused.begin(), plan.refused.end(),
                   [](const RefusedCell& a, const RefusedCell& b) { return a.row < b.row; });
  std::sort(plan.refusedRows.begin(), plan.refusedRows.end());
}

}  // namespace

int16_t PlanImport(const QString& dataPath, const QString& tablePath, TableImport& plan,
                   FailureState& failures) {
  std::vector<RecordBytes> records;
  // Reading the slots first means that an unreadable data file is reported before any trouble with
  // the table. PlanTextImport reads them again for the plan itself.
  if (ReadAllSlots(dataPath, records, failures) != 0) return -1;
  QByteArray bytes;
  if (ReadTableFile(tablePath, bytes, failures) != 0) return -1;
  return PlanTextImport(dataPath, ReadTableText(bytes), plan, failures);
}

int16_t PlanTextImport(const QString& dataPath, const TableText& text, TableImport& plan,
                       FailureState& failures) {
  std::vector<RecordBytes> records;
  if (ReadAllSlots(dataPath, records, failures) != 0) return -1;
  QString error;
  const std::optional<int64_t> length = FileLength(dataPath, &error);
  if (!length) {
    return failures.Fail(QStringLiteral("データファイルの大きさを確かめられませんでした : ") +
                         error);
  }
  // `plan` is assigned only after the slots and the length have been read, so a failure leaves the
  // caller's plan as it was. The refusal of slots past the end works on the finished plan and has
  // to follow.
  plan = PlanTableImport(text, records);
  RefuseSlotsPastTheEnd(*length, plan);
  return 0;
}

int16_t WriteTableChanges(const QString& dataPath, const std::vector<SlotChange>& changes,
                          const WriteRequest& request, FailureState& failures,
                          std::vector<int>& writtenSlots, WriteOutcome& outcome) {
  // Cleared first and filled only after success, so that after a failure the list is empty and not
  // left over from an earlier write.
  writtenSlots.clear();
  std::vector<SlotImage> images;
  images.reserve(changes.size());
  for (const SlotChange& change : changes)
    images.push_back({change.slot, change.before, change.after});
  const int16_t result = WriteSlotImages(dataPath, images, request, failures, outcome);
  // kSlotsChangedOnDisk leaves here as well, with the slots in `outcome` for the caller to act on.
  if (result != 0) return result;
  for (const SlotChange& change : changes) writtenSlots.push_back(change.slot);
  return 0;
}

int16_t WriteTableChanges(const QString& dataPath, const std::vector<SlotChange>& changes,
                          FailureState& failures, std::vector<int>& writtenSlots) {
  WriteOutcome outcome;
  const int16_t result = WriteTableChanges(dataPath, changes, {}, failures, writtenSlots, outcome);
  // Success and other failures pass through unchanged. Only kSlotsChangedOnDisk is turned into a
  // message and -1, as this overload has no way to hand `outcome` back.
  if (result != kSlotsChangedOnDisk) return result;
  // The message names just the first changed slot. front() relies on outcome.changed holding at
  // least one slot whenever this result is returned.
  failures.LastErrorMessage =
      QStringLiteral(
          "表を読み込んだ後に%1番目の枠が変わったため、何も書き込みませんでした。"
          "もう一度読み込んでください(x_x)")
          .arg(outcome.changed.front().slot);
  return -1;
}

}  // namespace karuvel
