// SPDX-License-Identifier: GPL-3.0-or-later
#include "journal/Journal.h"

#include "datafile/DataFile.h"
#include "platform/FileSystem.h"

#include <zlib.h>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>
#include <algorithm>
#include <cstring>

namespace karuvel {

namespace {

// Turns journal entries into checksummed frames and back, and manages the file that holds them. An
// append first tries a quick read of the header and newest frame, falls back to OpenJournal,
// settles a pending entry, compacts at a limit and adds the new frame; MarkJournalEntry later
// overwrites that frame's mark byte. Reading for undo or history goes through OpenJournal too,
// which either skims or parses the file. JournalContents carries the state between these steps,
// and its wholeLength must be the end of the newest frame, because mark offsets and truncation are
// computed from it. Sequence numbers run without gaps, which lets entries be found by index.
constexpr char kHeaderMagic[8] = {'K', 'A', 'R', 'U', 'V', 'E', 'L', 'J'};
constexpr uint32_t kVersion = 1;
constexpr char kFrameMagic[4] = {'K', 'J', 'E', '1'};
constexpr int kFrameHead = 8;     // magic, length
constexpr int kFrameTrailer = 9;  // checksum, length, mark
constexpr int kLongestPath = 4096 * 4;
constexpr int kSlotBytes = 2 + 2 * kRecordSize;
// The terms follow the order of fields in Payload: sequence, time, kind, target, file size,
// command length, command, slot count, slots. Readers refuse a larger length before using it, so a
// field added to Payload must be added here as well.
constexpr int64_t kLongestPayload = 8 + 8 + 1 + 8 + 8 + 2 + 0xffff + 2 + kSlotCount * kSlotBytes;

uint32_t Crc32(QByteArrayView bytes) {
  return uint32_t(crc32(0L, reinterpret_cast<const Bytef*>(bytes.data()), uInt(bytes.size())));
}

// Callers name T explicitly, because the width written must be the width of the field in the file
// and not that of the argument. Little-endian order keeps the file the same on every host.
template <class T>
void Put(QByteArray& out, T value) {
  char bytes[sizeof(T)];
  qToLittleEndian(value, bytes);
  out.append(bytes, sizeof(T));
}

// Reads fixed-size numbers and runs of bytes, refusing to pass the end.
class Reader {
 public:
  explicit Reader(QByteArrayView bytes) : bytes_(bytes) {}
  template <class T>
  bool Take(T& value) {
    // A failed Take leaves the position and the output untouched. Comparing against what is left,
    // and not adding to the position first, keeps the sum from overflowing.
    if (Left() < qsizetype(sizeof(T))) return false;
    value = qFromLittleEndian<T>(bytes_.data() + at_);
    at_ += sizeof(T);
    return true;
  }
  // The run is a view into the caller's bytes, not a copy, so it is valid only as long as they
  // are.
  bool Take(qsizetype count, QByteArrayView& out) {
    if (count < 0 || Left() < count) return false;
    out = bytes_.sliced(at_, count);
    at_ += count;
    return true;
  }
  qsizetype Left() const { return bytes_.size() - at_; }
  qsizetype At() const { return at_; }

 private:
  QByteArrayView bytes_;
  qsizetype at_ = 0;
};

// The header without its checksum. ParseHeader takes the fields in this same order, so the two
// must change together.
QByteArray HeaderBody(const FileIdentity& identity, uint64_t firstSequence) {
  QByteArray out(kHeaderMagic, sizeof kHeaderMagic);
  Put<uint32_t>(out, kVersion);
  Put<uint64_t>(out, firstSequence);
  Put<uint64_t>(out, identity.device);
  Put<uint64_t>(out, identity.inode);
  const QByteArray path = identity.realPath.toUtf8();
  Put<uint32_t>(out, uint32_t(path.size()));
  out.append(path);
  return out;
}

QByteArray Payload(const JournalEntry& entry) {
  QByteArray out;
  // The fixed fields take 37 bytes, which leaves 27 of the 64 for the command. A longer command
  // merely makes the array grow.
  out.reserve(64 + qsizetype(entry.written.size()) * kSlotBytes);
  Put<uint64_t>(out, entry.sequence);
  Put<int64_t>(out, entry.timeMs);
  Put<uint8_t>(out, uint8_t(entry.kind));
  Put<uint64_t>(out, entry.target);
  Put<int64_t>(out, entry.fileSize);
  // The length field has 16 bits, so the UTF-8 bytes are cut to 65535 before they are counted. The
  // cut counts bytes, not characters.
  const QByteArray command = entry.command.toUtf8().left(0xffff);
  Put<uint16_t>(out, uint16_t(command.size()));
  out.append(command);
  Put<uint16_t>(out, uint16_t(entry.written.size()));
  for (const JournalSlot& slot : entry.written) {
    Put<uint16_t>(out, uint16_t(slot.slot));
    out.append(reinterpret_cast<const char*>(slot.before.data()), kRecordSize);
    out.append(reinterpret_cast<const char*>(slot.after.data()), kRecordSize);
  }
  return out;
}

// The reverse of Payload, field by field. It may leave `entry` partly filled when it returns
// false, so callers drop the entry then.
bool ReadPayload(QByteArrayView payload, JournalEntry& entry, bool slotBytes) {
  Reader in(payload);
  uint8_t kind = 0;
  uint16_t commandLength = 0;
  uint16_t slotCount = 0;
  QByteArrayView command;
  if (!in.Take(entry.sequence) || !in.Take(entry.timeMs) || !in.Take(kind) ||
      !in.Take(entry.target) || !in.Take(entry.fileSize) || !in.Take(commandLength) ||
      !in.Take(commandLength, command) || !in.Take(slotCount)) {
    return false;
  }
  if (kind < uint8_t(JournalKind::Write) || kind > uint8_t(JournalKind::Redo)) return false;
  // The rest must be exactly the slots: with 2 slots, 2 * kSlotBytes bytes and not one more. This
  // is what lets the loop below ignore the results of Take.
  if (slotCount > kSlotCount || in.Left() != qsizetype(slotCount) * kSlotBytes) return false;
  entry.kind = JournalKind(kind);
  entry.command = QString::fromUtf8(command);
  entry.written.resize(slotCount);
  for (JournalSlot& slot : entry.written) {
    uint16_t number = 0;
    QByteArrayView before;
    QByteArrayView after;
    in.Take(number);
    in.Take(kRecordSize, before);
    in.Take(kRecordSize, after);
    // Numbers start at 1, and later code indexes the disk slots with slot - 1, so 0 must not get
    // through.
    if (number < 1 || number > kSlotCount) return false;
    slot.slot = number;
    // The slot number is kept and checked even when the bytes are not wanted; before and after
    // then stay as they were, which is zero for a new entry.
    if (!slotBytes) continue;
    std::memcpy(slot.before.data(), before.data(), kRecordSize);
    std::memcpy(slot.after.data(), after.data(), kRecordSize);
  }
  return true;
}

bool IsMark(char c) {
  return c == char(JournalMark::Pending) || c == char(JournalMark::Applied) ||
         c == char(JournalMark::Abandoned) || c == char(JournalMark::Interrupted);
}

// The frame at the start of `bytes`: its length in *frameLength, or 0 when
// it is cut short; false when it is no frame.
bool ReadFrame(QByteArrayView bytes, JournalEntry& entry, qsizetype* frameLength,
               bool slotBytes = true) {
  *frameLength = 0;
  Reader in(bytes);
  QByteArrayView magic;
  uint32_t length = 0;
  // Too few bytes for a field means a frame cut short: true with a length of 0. Only bytes that
  // are present and wrong give false. ParseJournal depends on this difference to drop a torn tail
  // but refuse a damaged journal.
  if (!in.Take(4, magic)) return true;
  if (std::memcmp(magic.data(), kFrameMagic, 4) != 0) return false;
  if (!in.Take(length)) return true;
  // Checked before the payload is taken, so that an absurd length counts as damage and not as a
  // frame cut short.
  if (length > kLongestPayload) return false;
  QByteArrayView payload;
  uint32_t checksum = 0;
  uint32_t lengthAgain = 0;
  uint8_t mark = 0;
  if (!in.Take(qsizetype(length), payload) || !in.Take(checksum) || !in.Take(lengthAgain) ||
      !in.Take(mark)) {
    return true;
  }
  // The checksum covers the payload alone. The mark is outside it, so it can be patched in place
  // later without computing the checksum again.
  if (lengthAgain != length || checksum != Crc32(payload) || !IsMark(char(mark))) return false;
  if (!ReadPayload(payload, entry, slotBytes)) return false;
  entry.mark = JournalMark(mark);
  *frameLength = in.At();
  return true;
}

// Reads the header at the start of `bytes` into `journal`; *end gets
// where it ends.
bool ParseHeader(QByteArrayView bytes, JournalContents& journal, qsizetype* end, QString* problem) {
  const auto refuse = [problem](const QString& why) {
    if (problem) *problem = why;
    return false;
  };
  Reader in(bytes);
  QByteArrayView magic;
  uint32_t version = 0;
  uint32_t pathLength = 0;
  QByteArrayView path;
  if (!in.Take(sizeof kHeaderMagic, magic) ||
      std::memcmp(magic.data(), kHeaderMagic, sizeof kHeaderMagic) != 0) {
    return refuse(QStringLiteral("変更履歴のファイルではありません"));
  }
  // When the file ends before the version, the variable is still 0 and the message names version
  // 0.
  if (!in.Take(version) || version != kVersion) {
    return refuse(QStringLiteral("知らない版 %1 です").arg(version));
  }
  if (!in.Take(journal.firstSequence) || !in.Take(journal.device) || !in.Take(journal.inode) ||
      !in.Take(pathLength) || pathLength > kLongestPath || !in.Take(pathLength, path)) {
    return refuse(QStringLiteral("見出しが壊れています"));
  }
  // Taken before the checksum is read, since the checksum covers the bytes in front of it and not
  // itself.
  const qsizetype bodyLength = in.At();
  uint32_t checksum = 0;
  if (!in.Take(checksum) || checksum != Crc32(bytes.first(bodyLength))) {
    return refuse(QStringLiteral("見出しが壊れています"));
  }
  journal.realPath = QString::fromUtf8(path);
  *end = in.At();
  return true;
}

// Returns the state so that callers can write it before a comma and give back -1 in the same
// statement.
FailureState& JournalFailed(FailureState& failures, const QString& error) {
  failures.Fail(
      QStringLiteral("変更履歴に書き込めないため、データファイルには何も書き込みませんでした : ") +
      error);
  return failures;
}

// Sets a journal that cannot be used aside and says so.
bool SetAside(const QString& path, const QString& why, QStringList& notices, QString* error) {
  const QString old = path + QStringLiteral(".old");
  // QFile::rename does not overwrite an existing file, so an earlier ".old" has to go first. At
  // most one set-aside journal is kept per data file.
  QFile::remove(old);
  if (!QFile::rename(path, old) && !QFile::remove(path)) {
    if (error) *error = path + QStringLiteral(": 名前を変えられませんでした");
    return false;
  }
  notices.append(QStringLiteral("変更履歴 %1 は使えないため(%2)、%3 に移して新しく始めます")
                     .arg(QFileInfo(path).fileName(), why, QFileInfo(old).fileName()));
  return true;
}

}  // namespace

// Compares byte by byte, so the boundary between new and old bytes may lie anywhere, even more
// than once. Bytes equal in both versions fit either way: before 1 2 3 and after 1 9 8 accept 1 9
// 3 but not 1 7 3.
bool IsMixOf(const RecordBytes& bytes, const RecordBytes& before, const RecordBytes& after) {
  for (size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] != before[i] && bytes[i] != after[i]) return false;
  }
  return true;
}

namespace {

// An entry without slots counts as held. A slot beyond the end of `disk` counts as not held and is
// never indexed.
bool HoldsAfter(const JournalEntry& entry, const std::vector<RecordBytes>& disk) {
  for (const JournalSlot& slot : entry.written) {
    if (size_t(slot.slot) > disk.size() || disk[size_t(slot.slot - 1)] != slot.after) return false;
  }
  return true;
}

// These are the outcomes that let the caller go on. A failure to read, rename or truncate is an
// empty optional instead, with the reason in `error`.
enum class Opened { Missing, Usable, SetAside };

// Reads the entries' numbers, kinds, targets and marks frame by frame
// without their slots' bytes, which are most of a journal: the newest
// frame is read whole and checked. False when anything does not read as a
// whole journal; the whole file is read then.
bool SkimJournal(const QString& path, int64_t length, JournalContents& journal) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return false;
  // A header is 44 bytes plus the path, so 1088 bytes hold paths up to 1044 UTF-8 bytes. A longer
  // path fails to parse here, and the caller reads the whole file.
  const QByteArray head = file.read(64 + 1024);
  qsizetype at = 0;
  if (!ParseHeader(head, journal, &at, nullptr)) return false;
  // The part of a payload in front of the command's text, 35 bytes. The shortest payload has 37,
  // with the slot count, so a whole frame always has this many to read.
  constexpr qsizetype kFixedPayload = 8 + 8 + 1 + 8 + 8 + 2;
  uint64_t expected = journal.firstSequence;
  while (at < length) {
    if (!file.seek(at)) return false;
    const QByteArray start = file.read(kFrameHead + kFixedPayload);
    if (start.size() != kFrameHead + kFixedPayload ||
        std::memcmp(start.constData(), kFrameMagic, 4) != 0) {
      return false;
    }
    const uint32_t payloadLength = qFromLittleEndian<uint32_t>(start.constData() + 4);
    const int64_t frameLength = int64_t(kFrameHead) + payloadLength + kFrameTrailer;
    // Keeps the frame inside the file, so a torn tail ends the skim with false. Each round moves
    // on by at least the 17 bytes of head and trailer, so the loop ends.
    if (payloadLength > kLongestPayload || at + frameLength > length) return false;
    if (!file.seek(at + frameLength - kFrameTrailer)) return false;
    const QByteArray trailer = file.read(kFrameTrailer);
    if (trailer.size() != kFrameTrailer ||
        qFromLittleEndian<uint32_t>(trailer.constData() + 4) != payloadLength ||
        !IsMark(trailer.back())) {
      return false;
    }
    JournalEntry entry;
    entry.frameOffset = at;
    Reader in(QByteArrayView(start).sliced(kFrameHead));
    uint8_t kind = 0;
    // The size of `start` was checked above, so these cannot fail. They must keep the order of
    // Payload.
    in.Take(entry.sequence);
    in.Take(entry.timeMs);
    in.Take(kind);
    in.Take(entry.target);
    in.Take(entry.fileSize);
    if (entry.sequence != expected || kind < uint8_t(JournalKind::Write) ||
        kind > uint8_t(JournalKind::Redo)) {
      return false;
    }
    entry.kind = JournalKind(kind);
    entry.mark = JournalMark(trailer.back());
    journal.entries.push_back(std::move(entry));
    ++expected;
    at += frameLength;
  }
  journal.wholeLength = at;
  if (journal.entries.empty()) return true;
  // The newest entry may still be pending, and settling it compares its slots with the data file.
  // It therefore needs its bytes and a verified checksum, unlike the older ones.
  JournalEntry& newest = journal.entries.back();
  if (!file.seek(newest.frameOffset)) return false;
  const QByteArray frame = file.read(at - newest.frameOffset);
  JournalEntry whole;
  qsizetype read = 0;
  if (!ReadFrame(frame, whole, &read) || read != frame.size()) return false;
  // ReadFrame does not know where in the file its bytes came from, so the offset is carried over
  // before the entry is replaced.
  whole.frameOffset = newest.frameOffset;
  newest = std::move(whole);
  return true;
}

// Reads the journal at `path` for the data file `identity`: Missing, Usable
// (with `journal` filled and a torn tail cut off), or SetAside.
std::optional<Opened> OpenJournal(const QString& path, const FileIdentity& identity,
                                  JournalContents& journal, QStringList& notices, QString* error,
                                  bool slotBytes = true) {
  if (!QFileInfo::exists(path)) return Opened::Missing;
  QString readError;
  const std::optional<int64_t> length = FileLength(path, &readError);
  // Compaction works towards one limit, 16 MiB, so a file beyond 32 MiB is put aside before it is
  // read into memory.
  if (length && *length > kJournalByteLimit * 2) {
    if (!SetAside(path, QStringLiteral("大きすぎます"), notices, error)) return std::nullopt;
    return Opened::SetAside;
  }
  std::optional<QByteArray> bytes;
  if (slotBytes || !length || !SkimJournal(path, *length, journal)) {
    // A skim that gave up may have left entries behind, so the full parse starts from an empty
    // journal.
    journal = {};
    bytes = ReadWholeFile(path, &readError);
    if (!bytes) {
      if (error) *error = readError;
      return std::nullopt;
    }
    QString problem;
    if (!ParseJournal(*bytes, journal, &problem, slotBytes)) {
      if (!SetAside(path, problem, notices, error)) return std::nullopt;
      return Opened::SetAside;
    }
  }
  // The path alone is not enough: a data file recreated under the same path with another inode
  // must not be undone with the old file's bytes.
  if (journal.realPath != identity.realPath || journal.device != identity.device ||
      journal.inode != identity.inode) {
    if (!SetAside(path, QStringLiteral("別のファイル %1 のものです").arg(journal.realPath), notices,
                  error)) {
      return std::nullopt;
    }
    return Opened::SetAside;
  }
  // Cuts off a torn tail, so that the next frame starts right after the last whole one; otherwise
  // the remains would sit in the middle and the next parse would refuse the journal. After a skim
  // `bytes` is empty and there is nothing to cut, because a skim succeeds only when whole frames
  // fill the file.
  if (bytes && journal.wholeLength < bytes->size() &&
      !TruncateFile(path, journal.wholeLength, error)) {
    return std::nullopt;
  }
  return Opened::Usable;
}

// The offset of the newest frame's mark byte in a journal of `length` bytes.
int64_t NewestMarkOffset(const JournalContents& journal) { return journal.wholeLength - 1; }

// Settles a pending newest entry: applied when the file holds its "after".
void SettleNewest(const QString& path, JournalContents& journal,
                  const std::vector<RecordBytes>& disk, QStringList& notices) {
  if (journal.entries.empty()) return;
  JournalEntry& newest = journal.entries.back();
  if (newest.mark != JournalMark::Pending) return;
  bool allBefore = true;
  for (const JournalSlot& slot : newest.written) {
    allBefore =
        allBefore && size_t(slot.slot) <= disk.size() && disk[size_t(slot.slot - 1)] == slot.before;
  }
  // "After" is tested first, so an entry whose before and after are equal counts as applied. With
  // slot 3 holding its "after" and slot 7 still its "before", neither test passes and the entry is
  // interrupted.
  newest.mark = HoldsAfter(newest, disk) ? JournalMark::Applied
                : allBefore              ? JournalMark::Abandoned
                                         : JournalMark::Interrupted;
  // A failed patch is ignored: the byte stays pending in the file, and the next read or append
  // settles it again.
  PatchFileAt(path, NewestMarkOffset(journal), QByteArray(1, char(newest.mark)), nullptr);
  if (newest.mark != JournalMark::Interrupted) return;
  QStringList numbers;
  for (const JournalSlot& slot : newest.written) numbers.append(QString::number(slot.slot));
  notices.append(QStringLiteral("前回の書き込み「%1」(%2番目の枠)は途中で止まりました。"
                                "「元に戻す」で、書き込む前に戻せます")
                     .arg(newest.command, numbers.join(QStringLiteral("、"))));
}

// The quick look an append needs: the header and the newest frame only,
// found from the end. nullopt when that does not read; the whole journal
// is read then.
std::optional<JournalContents> ReadHeaderAndNewest(const QString& path, int64_t length) {
  const std::optional<QByteArray> head = ReadFileRange(path, 0, 64 + 1024, nullptr);
  JournalContents journal;
  qsizetype headerEnd = 0;
  if (!head || !ParseHeader(*head, journal, &headerEnd, nullptr)) return std::nullopt;
  journal.wholeLength = length;
  // A journal with a header and no entries is complete, and the next entry takes firstSequence.
  if (length == headerEnd) return journal;
  if (length < headerEnd + kFrameHead + kFrameTrailer) return std::nullopt;
  // A save's frame is within the last few kilobytes; a longer one is read
  // again whole.
  const int64_t tailLength = std::min<int64_t>(length - headerEnd, 4096);
  std::optional<QByteArray> frame = ReadFileRange(path, length - tailLength, tailLength, nullptr);
  if (!frame || frame->size() != tailLength) return std::nullopt;
  // The second length lies 5 bytes before the end, after the 4 bytes of checksum: at 4091 in a
  // tail of 4096. In a file with a torn tail these are arbitrary bytes, so the result is trusted
  // only after ReadFrame has checked the frame.
  const uint32_t payloadLength =
      qFromLittleEndian<uint32_t>(frame->constData() + tailLength - kFrameTrailer + 4);
  const int64_t frameLength = int64_t(kFrameHead) + payloadLength + kFrameTrailer;
  // The frame must begin at or after the end of the header, which also keeps the read offset from
  // being negative.
  if (payloadLength > kLongestPayload || length - frameLength < headerEnd) return std::nullopt;
  if (frameLength <= tailLength) {
    *frame = frame->right(frameLength);
  } else {
    frame = ReadFileRange(path, length - frameLength, frameLength, nullptr);
  }
  JournalEntry newest;
  qsizetype read = 0;
  if (!frame || !ReadFrame(*frame, newest, &read) || read != frameLength) return std::nullopt;
  if (newest.sequence < journal.firstSequence) return std::nullopt;
  // Fills the places of the older entries with blank ones, so that size() is the real count and
  // back() the newest. With a first sequence of 251 and a newest of 1000, 749 blanks and one real
  // entry make 750. Nothing but the count and the newest entry may be used from this result.
  journal.entries.resize(size_t(newest.sequence - journal.firstSequence));
  journal.entries.push_back(std::move(newest));
  return journal;
}

// Keeps the newest entries within three quarters of both limits, counting
// room for one more of `nextFrame` bytes, so that a journal at its bound is
// compacted once in 250 saves, not at every one.
bool Compact(const QString& path, const FileIdentity& identity, JournalContents& journal,
             int64_t nextFrame, QString* error) {
  std::vector<QByteArray> frames;
  frames.reserve(journal.entries.size());
  // The frames are rebuilt from memory, so the entries must have been read with their slots'
  // bytes. Blank or skimmed ones would replace the recorded bytes with nothing or zeros.
  for (const JournalEntry& entry : journal.entries) frames.push_back(JournalFrameBytes(entry));
  // JournalFrameBytes ends a frame with the pending mark, so the settled marks are put back here;
  // without this, undo would lose its whole history.
  for (size_t i = 0; i < frames.size(); ++i) frames[i].back() = char(journal.entries[i].mark);
  const int64_t byteRoom = kJournalByteLimit * 3 / 4 - nextFrame;
  // 749 old entries, which the next one makes 750. The limit of 1000 is passed again only 250
  // entries later.
  const size_t entryRoom = size_t(kJournalEntryLimit * 3 / 4 - 1);
  int64_t total = 0;
  size_t keep = 0;
  // Counts back from the newest and stops at the first frame that does not fit, without looking
  // for smaller ones behind it, so that the kept sequences stay consecutive.
  while (keep < frames.size() && keep < entryRoom &&
         total + frames[frames.size() - 1 - keep].size() <= byteRoom) {
    total += frames[frames.size() - 1 - keep].size();
    ++keep;
  }
  const size_t first = frames.size() - keep;
  // The header must name the first kept entry, or the parser refuses the sequence that follows.
  // When nothing is kept, numbering goes on after the last entry and does not restart, so a
  // dropped number is not used again.
  const uint64_t firstSequence =
      keep > 0
          ? journal.entries[first].sequence
          : (journal.entries.empty() ? journal.firstSequence : journal.entries.back().sequence + 1);
  QByteArray bytes = JournalHeaderBytes(identity, firstSequence);
  for (size_t i = first; i < frames.size(); ++i) bytes.append(frames[i]);
  if (!ReplaceFileContents(path, bytes, error)) return false;
  journal.entries.erase(journal.entries.begin(), journal.entries.begin() + qsizetype(first));
  journal.firstSequence = firstSequence;
  journal.wholeLength = bytes.size();
  return true;
}

}  // namespace

QByteArray JournalHeaderBytes(const FileIdentity& identity, uint64_t firstSequence) {
  QByteArray out = HeaderBody(identity, firstSequence);
  // The checksum argument is computed before Put appends to `out`, so it covers the body alone.
  Put<uint32_t>(out, Crc32(out));
  return out;
}

QByteArray JournalFrameBytes(const JournalEntry& entry) {
  const QByteArray payload = Payload(entry);
  QByteArray out(kFrameMagic, sizeof kFrameMagic);
  out.reserve(kFrameHead + payload.size() + kFrameTrailer);
  Put<uint32_t>(out, uint32_t(payload.size()));
  out.append(payload);
  Put<uint32_t>(out, Crc32(payload));
  Put<uint32_t>(out, uint32_t(payload.size()));
  // The mark must stay the last byte: appending, settling and compaction all find it there.
  out.append(char(JournalMark::Pending));
  return out;
}

bool ParseJournal(QByteArrayView bytes, JournalContents& journal, QString* problem,
                  bool slotBytes) {
  journal = {};
  const auto refuse = [problem](const QString& why) {
    if (problem) *problem = why;
    return false;
  };
  qsizetype at = 0;
  if (!ParseHeader(bytes, journal, &at, problem)) return false;
  uint64_t expected = journal.firstSequence;
  while (at < bytes.size()) {
    JournalEntry entry;
    entry.frameOffset = at;
    qsizetype length = 0;
    if (!ReadFrame(bytes.sliced(at), entry, &length, slotBytes)) {
      return refuse(QStringLiteral("%1 バイト目からの記録が壊れています").arg(at));
    }
    // A frame cut short ends the loop, and `at` still points to its beginning, which becomes
    // wholeLength.
    if (length == 0) break;
    // Consecutive numbers are what EntryOfSequence relies on when it turns a sequence into an
    // index.
    if (entry.sequence != expected) {
      return refuse(QStringLiteral("%1 バイト目からの記録の番号が合いません").arg(at));
    }
    ++expected;
    journal.entries.push_back(std::move(entry));
    at += length;
  }
  journal.wholeLength = at;
  // The newest entry is settled against the file: its bytes are always read.
  if (!slotBytes && !journal.entries.empty()) {
    JournalEntry& newest = journal.entries.back();
    qsizetype length = 0;
    // The same bytes passed a moment ago, so the result needs no check. ReadFrame leaves
    // frameOffset alone.
    ReadFrame(bytes.sliced(newest.frameOffset), newest, &length, true);
  }
  return true;
}

QString JournalFolder(bool beside, const QString& programFolder) {
  if (beside) return JoinPath(programFolder, QStringLiteral("journal"));
  QString state = qEnvironmentVariable("XDG_STATE_HOME");
  if (state.isEmpty() || !QDir::isAbsolutePath(state)) {
    state = JoinPath(QDir::homePath(), QStringLiteral(".local/state"));
  }
  return JoinPath(state, QStringLiteral("karuvel"));
}

// The name keeps 16 hex digits of the SHA-256, that is 64 bits. Should two paths share them, the
// identity in the header tells their journals apart.
QString JournalPathOf(const QString& folder, const QString& realPath) {
  const QByteArray hash =
      QCryptographicHash::hash(realPath.toUtf8(), QCryptographicHash::Sha256).toHex().left(16);
  return JoinPath(folder, QStringLiteral("MakeData-%1.journal").arg(QString::fromLatin1(hash)));
}

// Replays the entries from oldest to newest. Writes 1 and 2 and an undo of 2 give undo 1 and redo
// 2; a further write 4 gives undo 1, 4 and an empty redo.
UndoStacks UndoStacksOf(const std::vector<JournalEntry>& entries) {
  UndoStacks stacks;
  for (const JournalEntry& entry : entries) {
    if (entry.mark == JournalMark::Abandoned || entry.mark == JournalMark::Pending) continue;
    // A write cut short, of whatever kind, is undone as a write of its own.
    const JournalKind kind =
        entry.mark == JournalMark::Interrupted ? JournalKind::Write : entry.kind;
    switch (kind) {
      case JournalKind::Write:
        stacks.undo.push_back(entry.sequence);
        stacks.redo.clear();
        break;
      case JournalKind::Undo:
        std::erase(stacks.undo, entry.target);
        stacks.redo.push_back(entry.target);
        break;
      case JournalKind::Redo:
        std::erase(stacks.redo, entry.target);
        stacks.undo.push_back(entry.target);
        break;
    }
  }
  // An entry compacted away can be neither taken back nor written again.
  const auto gone = [&entries](uint64_t sequence) {
    return EntryOfSequence(entries, sequence) == nullptr;
  };
  // Done after the replay, because an undo or redo that was kept can push a target that compaction
  // has dropped.
  std::erase_if(stacks.undo, gone);
  std::erase_if(stacks.redo, gone);
  return stacks;
}

// Needs entries with consecutive sequences. From a front of 251, sequence 260 is index 9. Smaller
// sequences are refused before the subtraction, which would wrap around in unsigned numbers. The
// pointer goes into `entries` and is lost when the vector changes.
const JournalEntry* EntryOfSequence(const std::vector<JournalEntry>& entries, uint64_t sequence) {
  if (entries.empty() || sequence < entries.front().sequence) return nullptr;
  const uint64_t index = sequence - entries.front().sequence;
  if (index >= entries.size()) return nullptr;
  return &entries[size_t(index)];
}

int16_t ReadJournal(const QString& folder, const QString& dataPath, JournalContents& journal,
                    QStringList& notices, FailureState& failures, bool slotBytes) {
  journal = {};
  QString error;
  const std::optional<FileIdentity> identity = IdentifyFile(dataPath, &error);
  if (!identity) return failures.Fail(error);
  const QString path = JournalPathOf(folder, identity->realPath);
  const std::optional<Opened> opened =
      OpenJournal(path, *identity, journal, notices, &error, slotBytes);
  if (!opened) return failures.Fail(QStringLiteral("変更履歴を読み込めませんでした : ") + error);
  // A journal that was set aside may already have filled `journal` with another file's entries, so
  // it is emptied before it is reported as having none.
  if (*opened != Opened::Usable) {
    journal = {};
    return 0;
  }
  // The data file is read only for a pending entry. If that read fails, the call fails too, with
  // the entry left unsettled.
  if (!journal.entries.empty() && journal.entries.back().mark == JournalMark::Pending) {
    std::vector<RecordBytes> disk;
    if (ReadAllSlots(dataPath, disk, failures) != 0) return -1;
    SettleNewest(path, journal, disk, notices);
  }
  return 0;
}

int16_t AppendJournalEntry(const QString& folder, const FileIdentity& identity,
                           const std::vector<RecordBytes>& disk, JournalEntry& entry,
                           JournalAppend& append, QStringList& notices, FailureState& failures) {
  QString error;
  if (!QFileInfo(folder).isDir() && !MakeFolderPath(folder, &error)) {
    return JournalFailed(failures, error), int16_t(-1);
  }
  append.path = JournalPathOf(folder, identity.realPath);
  JournalContents journal;
  std::optional<Opened> opened;
  bool readQuickly = false;
  // The usual case reads a few hundred bytes; only a journal that is cut
  // short, another file's, or due for compaction is read whole.
  const std::optional<int64_t> length = FileLength(append.path, nullptr);
  if (length) {
    if (std::optional<JournalContents> quick = ReadHeaderAndNewest(append.path, *length)) {
      const bool same = quick->realPath == identity.realPath && quick->device == identity.device &&
                        quick->inode == identity.inode;
      // The 64 bytes cover the fixed fields and a command of up to 27 UTF-8 bytes. This is an
      // estimate made before the frame exists; the exact size is checked further down.
      const bool roomy =
          quick->entries.size() + 1 <= size_t(kJournalEntryLimit) &&
          *length + kFrameHead + kFrameTrailer + 64 + int64_t(entry.written.size()) * kSlotBytes <=
              kJournalByteLimit;
      if (same && roomy) {
        journal = std::move(*quick);
        opened = Opened::Usable;
        readQuickly = true;
      }
    }
  }
  if (!opened) opened = OpenJournal(append.path, identity, journal, notices, &error);
  if (!opened) return JournalFailed(failures, error), int16_t(-1);
  if (*opened != Opened::Usable) {
    journal = {};
    const QByteArray header = JournalHeaderBytes(identity, 1);
    if (!ReplaceFileContents(append.path, header, &error)) {
      return JournalFailed(failures, error), int16_t(-1);
    }
    // The emptied journal has a firstSequence of 1, the same number as in the header just written.
    journal.wholeLength = header.size();
  }
  // Must come before the append: settling looks at the newest entry alone, so a pending one with
  // another behind it would stay pending and be left out of undo.
  SettleNewest(append.path, journal, disk, notices);
  entry.sequence =
      journal.entries.empty() ? journal.firstSequence : journal.entries.back().sequence + 1;
  entry.mark = JournalMark::Pending;
  const QByteArray frame = JournalFrameBytes(entry);
  if (journal.entries.size() + 1 > size_t(kJournalEntryLimit) ||
      journal.wholeLength + frame.size() > kJournalByteLimit) {
    // After a quick read the older entries are blanks, so the journal is read whole before
    // compaction. This happens when a long command makes the frame larger than the estimate. The
    // sequence already chosen stays right, since the newest entry is the same.
    if (readQuickly &&
        OpenJournal(append.path, identity, journal, notices, &error) != Opened::Usable) {
      return JournalFailed(failures, error), int16_t(-1);
    }
    if (!Compact(append.path, identity, journal, frame.size(), &error)) {
      return JournalFailed(failures, error), int16_t(-1);
    }
  }
  int64_t offset = 0;
  if (!AppendToFile(append.path, frame, &error, &offset)) {
    return JournalFailed(failures, error), int16_t(-1);
  }
  // Filled in only after the append succeeded. Until then markOffset keeps its -1, and
  // MarkJournalEntry does nothing.
  append.sequence = entry.sequence;
  append.markOffset = offset + frame.size() - 1;
  return 0;
}

int16_t LoadJournalSlots(const QString& folder, const QString& dataPath, JournalEntry& entry,
                         FailureState& failures) {
  QString error;
  const std::optional<FileIdentity> identity = IdentifyFile(dataPath, &error);
  if (!identity) return failures.Fail(error);
  const QString path = JournalPathOf(folder, identity->realPath);
  const std::optional<QByteArray> head = ReadFileRange(path, entry.frameOffset, kFrameHead, &error);
  if (!head || head->size() != kFrameHead) {
    return failures.Fail(QStringLiteral("変更履歴を読み込めませんでした : ") + error);
  }
  // Widened to 64 bits in the sum below, so that a large length cannot wrap around. ReadFrame then
  // checks it against the limit.
  const uint32_t length = qFromLittleEndian<uint32_t>(head->constData() + 4);
  const std::optional<QByteArray> frame = ReadFileRange(
      path, entry.frameOffset, int64_t(kFrameHead) + int64_t(length) + kFrameTrailer, &error);
  JournalEntry read;
  qsizetype frameLength = 0;
  // The offset dates from an earlier read, and the journal may have been compacted or replaced
  // since. A whole frame with the same sequence must still be there, or the wrong bytes would be
  // used for an undo.
  if (!frame || !ReadFrame(*frame, read, &frameLength) || frameLength == 0 ||
      read.sequence != entry.sequence) {
    failures.LastErrorMessage =
        QStringLiteral("変更履歴が読み込んだ後に変わったため、何も書き込みませんでした(x_x)");
    return -1;
  }
  // Just what the skim left out is taken over; the kind, target and mark in `entry` stay as they
  // were read and settled.
  entry.command = std::move(read.command);
  entry.written = std::move(read.written);
  return 0;
}

void MarkJournalEntry(const JournalAppend& append, JournalMark mark) {
  if (append.markOffset < 0) return;
  PatchFileAt(append.path, append.markOffset, QByteArray(1, char(mark)), nullptr);
}

}  // namespace karuvel
