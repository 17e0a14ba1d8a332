// SPDX-License-Identifier: GPL-3.0-or-later
#include "datafile/DataFile.h"

#include "datafile/RecordLayout.h"
#include "platform/FileSystem.h"

#include <QFileInfo>
#include <algorithm>
#include <cstring>
#include <optional>

namespace karuvel {
namespace {

qint64 SlotOffset(int n) { return qint64(kHeaderSize) + qint64(n - 1) * kRecordSize; }

QString FileNameOf(const QString& path) { return QFileInfo(path).fileName(); }

// The file from its start up to the end of slot `lastSlot` (the header read
// as a block with it); fewer bytes when the file is shorter.
std::optional<QByteArray> ReadUpToSlot(const QString& path, int lastSlot,
                                       FailureState& failures) {
  QString error;
  std::optional<QByteArray> bytes = ReadFileRange(path, 0, SlotOffset(lastSlot + 1), &error);
  if (!bytes) {
    failures.Fail(QStringLiteral("データファイルを読み込めませんでした : ") + error);
  }
  return bytes;
}

// Slot n of what was read; bytes beyond the end of the file are zero.
RecordBytes SlotOf(const QByteArray& bytes, int n) {
  RecordBytes record{};
  const qint64 start = SlotOffset(n);
  const qint64 available = std::clamp<qint64>(bytes.size() - start, 0, kRecordSize);
  if (available > 0) std::memcpy(record.data(), bytes.constData() + start, size_t(available));
  return record;
}

}  // namespace

bool IsSlotNumber(int n) { return n >= 1 && n <= kSlotCount; }

int16_t RefuseSlotNumber(FailureState& failures) {
  failures.LastErrorMessage = QStringLiteral("武将指定条件異常(x_x)");
  return -1;
}

int16_t ReadSlotNames(const QString& path, RecordBytes& record, FailureState& failures,
                      QStringList& notices, QStringList& names) {
  names.clear();
  record = {};
  const std::optional<QByteArray> bytes = ReadUpToSlot(path, kSlotCount, failures);
  if (!bytes) return -1;
  if (bytes->size() < kFullFileSize) {
    notices.append(QStringLiteral("%1が想定より短いです（%2 バイト、本来は %3 "
                                  "バイト）。足りない部分は空きとして表示します")
                       .arg(FileNameOf(path))
                       .arg(bytes->size())
                       .arg(kFullFileSize));
  }
  names.reserve(kSlotCount);
  for (int n = 1; n <= kSlotCount; ++n) {
    record = SlotOf(*bytes, n);
    names.append(FamilyName(record) + GivenName(record));
  }
  return 0;
}

int16_t ReadAllSlots(const QString& path, std::vector<RecordBytes>& records,
                     FailureState& failures) {
  records.clear();
  const std::optional<QByteArray> bytes = ReadUpToSlot(path, kSlotCount, failures);
  if (!bytes) return -1;
  records.reserve(kSlotCount);
  for (int n = 1; n <= kSlotCount; ++n) records.push_back(SlotOf(*bytes, n));
  return 0;
}

int16_t ReadSlot(const QString& path, int16_t index, RecordBytes& record, FailureState& failures) {
  if (!IsSlotNumber(index)) return RefuseSlotNumber(failures);
  record = {};
  const std::optional<QByteArray> bytes = ReadUpToSlot(path, index, failures);
  if (!bytes) return -1;
  record = SlotOf(*bytes, index);
  return 0;
}

int16_t WriteSlot(const QString& path, int16_t n, const RecordBytes& record,
                  FailureState& failures) {
  return WriteSlots(path, n, {record}, failures);
}

int16_t CheckSlotsInside(const QString& path, int first, int last, FailureState& failures) {
  QString error;
  const std::optional<int64_t> length = FileLength(path, &error);
  if (!length) {
    return failures.Fail(QStringLiteral("データファイルの大きさを確かめられませんでした : ") +
                         error);
  }
  if (*length < SlotOffset(last + 1)) {
    // The first of the slots that does not lie wholly inside the file.
    const int64_t whole = std::max<int64_t>(0, (*length - kHeaderSize) / kRecordSize);
    failures.LastErrorMessage =
        QStringLiteral("%1が短すぎるため(%2 バイト)、%3番目の枠には保存できません(x_x)")
            .arg(FileNameOf(path))
            .arg(*length)
            .arg(std::max<int64_t>(first, whole + 1));
    return -1;
  }
  return 0;
}

int16_t WriteSlots(const QString& path, int16_t first, const std::vector<RecordBytes>& records,
                   FailureState& failures) {
  const int last = first + int(records.size()) - 1;
  if (records.empty() || !IsSlotNumber(first) || !IsSlotNumber(last)) {
    return RefuseSlotNumber(failures);
  }
  if (CheckSlotsInside(path, first, last, failures) != 0) return -1;
  QString error;
  QByteArray bytes;
  bytes.reserve(qsizetype(records.size()) * kRecordSize);
  for (const RecordBytes& record : records) {
    bytes.append(reinterpret_cast<const char*>(record.data()), kRecordSize);
  }
  if (!WriteFileAt(path, SlotOffset(first), bytes, &error)) {
    return failures.Fail(QStringLiteral("データファイルに書き込めませんでした : ") + error);
  }
  return 0;
}

}  // namespace karuvel
