#include "datafile/DataFile.h"

#include "config/DataFolder.h"
#include "config/NameList.h"
#include "datafile/RecordLayout.h"
#include "platform/FileSystem.h"

#include <QFileInfo>
#include <algorithm>
#include <optional>

namespace karuvel {
namespace {

constexpr int32_t kFirstNewOfficer = 849;  // + slot number

bool IsSlotNumber(int n) { return n >= 1 && n <= kSlotCount; }

qint64 SlotOffset(int n) { return qint64(kHeaderSize) + qint64(n - 1) * kRecordSize; }

QString FileNameOf(const QString& path) { return QFileInfo(path).fileName(); }

std::optional<QString> FindDataFile(const QString& folder) {
  if (folder.isEmpty()) return std::nullopt;
  return FindFileIgnoreCase(folder, kDataFileName);
}

int16_t RejectSlotNumber(ProgramState& state) {
  state.Failures.LastErrorMessage = QStringLiteral("武将指定条件異常(x_x)");
  return -1;
}

// The file from its start up to the end of slot `lastSlot` (the header read
// as a block with it); fewer bytes when the file is shorter.
std::optional<QByteArray> ReadUpToSlot(ProgramState& state, const QString& path, int lastSlot) {
  QString error;
  std::optional<QByteArray> bytes = ReadFileRange(path, 0, SlotOffset(lastSlot + 1), &error);
  if (!bytes) {
    state.Failures.Fail(QStringLiteral("データファイルを読み込めませんでした : ") + error);
  }
  return bytes;
}

// Slot n of what was read; bytes beyond the end of the file are zero.
RecordBytes SlotOf(const QByteArray& bytes, int n) {
  RecordBytes record{};
  const qint64 start = SlotOffset(n);
  const qint64 available = std::clamp<qint64>(bytes.size() - start, 0, kRecordSize);
  if (available > 0) std::copy_n(bytes.constData() + start, available, record.begin());
  return record;
}

}  // namespace

int16_t LocateDataFile(ProgramState& state, UserPrompts& prompts, QString& path) {
  if (std::optional<QString> found = FindDataFile(state.DataFolder)) {
    path = *found;
    return 0;
  }
  const QString chosen = AskDataFolder(state, prompts);
  if (chosen.isEmpty()) {
    if (state.Failures.LastErrorMessage.isEmpty() &&
        state.Failures.LastFailureDescription.isEmpty()) {
      state.Failures.Fail(QStringLiteral("データフォルダが指定されていません"));
    }
    return -1;
  }
  state.DataFolder = chosen;
  if (std::optional<QString> found = FindDataFile(state.DataFolder)) {
    path = *found;
    return 0;
  }
  state.Failures.LastErrorMessage =
      JoinPath(state.DataFolder, kDataFileName) + QStringLiteral("が見つかりません(x_x)");
  return -1;
}

int16_t ReadSlotListing(ProgramState& state, UserPrompts& prompts,
                        std::vector<SlotListing>& listing) {
  listing.clear();
  QString path;
  if (LocateDataFile(state, prompts, path) != 0) return -1;
  state.RecordBuffer = {};
  state.RecordBufferValid = false;
  const std::optional<QByteArray> bytes = ReadUpToSlot(state, path, kSlotCount);
  if (!bytes) return -1;
  if (bytes->size() < kFullFileSize) {
    state.PendingNotices.append(QStringLiteral("%1が想定より短いです（%2 バイト、本来は %3 "
                                               "バイト）。足りない部分は空きとして表示します")
                                    .arg(FileNameOf(path))
                                    .arg(bytes->size())
                                    .arg(kFullFileSize));
  }
  listing.reserve(kSlotCount);
  for (int n = 1; n <= kSlotCount; ++n) {
    state.RecordBuffer = SlotOf(*bytes, n);
    const QString name = FamilyName(state.RecordBuffer) + GivenName(state.RecordBuffer);
    listing.push_back({name, ReferenceEntry(kFirstNewOfficer + n, name)});
  }
  return 0;
}

int16_t ReadOfficerRecord(ProgramState& state, UserPrompts& prompts, int16_t index) {
  state.RecordBufferValid = false;
  if (!IsSlotNumber(index)) return RejectSlotNumber(state);
  QString path;
  if (LocateDataFile(state, prompts, path) != 0) return -1;
  state.RecordBuffer = {};
  const std::optional<QByteArray> bytes = ReadUpToSlot(state, path, index);
  if (!bytes) return -1;
  state.RecordBuffer = SlotOf(*bytes, index);
  state.RecordBufferValid = true;
  return 0;
}

int16_t WriteOfficerRecord(ProgramState& state, int16_t n) {
  if (!IsSlotNumber(n)) return RejectSlotNumber(state);
  if (!state.RecordBufferValid) {
    state.Failures.LastErrorMessage =
        QStringLiteral("読み込んだ武将データがないため保存できません(x_x)");
    return -1;
  }
  const std::optional<QString> path = FindDataFile(state.DataFolder);
  if (!path) {
    state.Failures.LastErrorMessage = JoinPath(state.DataFolder, kDataFileName) +
                                      QStringLiteral("が見つからないため保存できませんでした(x_x)");
    return -1;
  }
  QString error;
  const std::optional<int64_t> length = FileLength(*path, &error);
  if (!length) {
    return state.Failures.Fail(QStringLiteral("データファイルの大きさを確かめられませんでした : ") +
                               error);
  }
  if (*length < SlotOffset(n + 1)) {
    state.Failures.LastErrorMessage =
        QStringLiteral("%1が短すぎるため(%2 バイト)、%3番目の枠には保存できません(x_x)")
            .arg(FileNameOf(*path))
            .arg(*length)
            .arg(n);
    return -1;
  }
  const QByteArray bytes(reinterpret_cast<const char*>(state.RecordBuffer.data()), kRecordSize);
  if (!WriteFileAt(*path, SlotOffset(n), bytes, &error)) {
    return state.Failures.Fail(QStringLiteral("データファイルに書き込めませんでした : ") + error);
  }
  return 0;
}

}  // namespace karuvel
