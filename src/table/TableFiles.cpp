#include "table/TableFiles.h"

#include "datafile/Backup.h"
#include "datafile/DataFile.h"
#include "journal/SlotImages.h"
#include "platform/FileSystem.h"

#include <QFileInfo>
#include <algorithm>

namespace karuvel {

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
  bytes = std::move(*read);
  return 0;
}

int16_t WriteTableFile(const QString& path, const QByteArray& bytes, FailureState& failures) {
  QString error;
  if (!ReplaceFileContents(path, bytes, &error)) {
    return failures.Fail(QStringLiteral("表のファイルに書き込めませんでした : ") + error);
  }
  return 0;
}

int16_t RefuseTableOverDataFile(const QString& tablePath, const QString& dataPath,
                                FailureState& failures) {
  const BackupTarget backup = FindBackupTarget(QFileInfo(dataPath).absolutePath());
  QString what;
  if (IsSameFile(tablePath, dataPath)) {
    what = QStringLiteral("データファイル");
  } else if (backup.exists && IsSameFile(tablePath, backup.path)) {
    what = QStringLiteral("バックアップファイル");
  } else {
    return 0;
  }
  failures.LastErrorMessage =
      QStringLiteral(
          "%1は%2です。表で上書きすると武将のデータが失われるため、書き出しませんでした。"
          "別のファイル名を指定してください(x_x)")
          .arg(QFileInfo(tablePath).fileName(), what);
  return -1;
}

int16_t ExportTable(const QString& dataPath, const std::vector<int>& slotNumbers,
                    const QString& tablePath, FailureState& failures) {
  if (RefuseTableOverDataFile(tablePath, dataPath, failures) != 0) return -1;
  std::vector<RecordBytes> records;
  if (ReadAllSlots(dataPath, records, failures) != 0) return -1;
  std::vector<SlotRecord> chosen;
  if (slotNumbers.empty()) {
    for (int n = 1; n <= kSlotCount; ++n) chosen.push_back({n, records[size_t(n - 1)]});
  }
  for (const int n : slotNumbers) {
    if (!IsSlotNumber(n)) return RefuseSlotNumber(failures);
    chosen.push_back({n, records[size_t(n - 1)]});
  }
  return WriteTableFile(tablePath, ExportOfficerTable(chosen), failures);
}

namespace {

// A short data file reads as empty slots past its end, but the slot write
// refuses them, and with them every other row of the one write: rows for
// slots that do not lie wholly inside the file are refused in the plan.
void RefuseSlotsPastTheEnd(int64_t length, TableImport& plan) {
  const auto pastTheEnd = [length](const SlotChange& change) {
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
  std::erase_if(plan.changes, pastTheEnd);
  std::stable_sort(plan.refused.begin(), plan.refused.end(),
                   [](const RefusedCell& a, const RefusedCell& b) { return a.row < b.row; });
  std::sort(plan.refusedRows.begin(), plan.refusedRows.end());
}

}  // namespace

int16_t PlanImport(const QString& dataPath, const QString& tablePath, TableImport& plan,
                   FailureState& failures) {
  std::vector<RecordBytes> records;
  if (ReadAllSlots(dataPath, records, failures) != 0) return -1;
  QByteArray bytes;
  if (ReadTableFile(tablePath, bytes, failures) != 0) return -1;
  QString error;
  const std::optional<int64_t> length = FileLength(dataPath, &error);
  if (!length) {
    return failures.Fail(QStringLiteral("データファイルの大きさを確かめられませんでした : ") +
                         error);
  }
  plan = PlanTableImport(bytes, records);
  RefuseSlotsPastTheEnd(*length, plan);
  return 0;
}

int16_t WriteTableChanges(const QString& dataPath, const std::vector<SlotChange>& changes,
                          const WriteRequest& request, FailureState& failures,
                          std::vector<int>& writtenSlots, WriteOutcome& outcome) {
  writtenSlots.clear();
  std::vector<SlotImage> images;
  images.reserve(changes.size());
  for (const SlotChange& change : changes)
    images.push_back({change.slot, change.before, change.after});
  const int16_t result = WriteSlotImages(dataPath, images, request, failures, outcome);
  if (result != 0) return result;
  for (const SlotChange& change : changes) writtenSlots.push_back(change.slot);
  return 0;
}

int16_t WriteTableChanges(const QString& dataPath, const std::vector<SlotChange>& changes,
                          FailureState& failures, std::vector<int>& writtenSlots) {
  WriteOutcome outcome;
  const int16_t result = WriteTableChanges(dataPath, changes, {}, failures, writtenSlots, outcome);
  if (result != kSlotsChangedOnDisk) return result;
  failures.LastErrorMessage =
      QStringLiteral(
          "表を読み込んだ後に%1番目の枠が変わったため、何も書き込みませんでした。"
          "もう一度読み込んでください(x_x)")
          .arg(outcome.changed.front().slot);
  return -1;
}

}  // namespace karuvel
