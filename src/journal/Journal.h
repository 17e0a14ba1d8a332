// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The write journal: before the one write path touches the data file, it
// appends what it is about to write (each slot's bytes before and after) to
// a journal kept for that file, flushed to the disk. Undo and the history
// read it back. Nothing here asks the user, and nothing here writes the data
// file.
//
// The file: a header naming the data file (real path, device, inode), then
// one frame per entry. A frame is "KJE1", the payload's length, the payload,
// its CRC-32, the length again (so the newest frame is found from the end)
// and one mark byte: pending until the data write succeeded, then applied,
// or abandoned when it failed. A pending newest entry after a kill is
// applied when the file holds its "after" bytes, abandoned when it holds
// its "before" bytes, and interrupted otherwise (with a line for the log).

#include "datafile/FileFormat.h"
#include "platform/AppendFile.h"
#include "state/FailureState.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <vector>

namespace karuvel {

// The journal keeps the newest entries within both limits; compaction cuts
// it to three quarters of them, so that it is not rewritten at every save.
constexpr int kJournalEntryLimit = 1000;
constexpr int64_t kJournalByteLimit = int64_t(16) * 1024 * 1024;

enum class JournalKind : uint8_t { Write = 1, Undo = 2, Redo = 3 };
// Interrupted: a kill cut the data write short (the system may stop a
// write between two pages); some bytes are the entry's "after", the rest
// its "before". Undo takes it back.
enum class JournalMark : char { Pending = 'P', Applied = 'A', Abandoned = 'X', Interrupted = 'I' };

struct JournalSlot {
  int slot = 0;  // 1-150
  RecordBytes before{};
  RecordBytes after{};
};

struct JournalEntry {
  uint64_t sequence = 0;
  int64_t timeMs = 0;  // milliseconds since 1970, UTC
  QString command;     // "保存", "表の読み込み", "元に戻す", ...
  JournalKind kind = JournalKind::Write;
  uint64_t target = 0;  // for an undo or a redo: the entry it takes back or writes again
  int64_t fileSize = 0;
  std::vector<JournalSlot> written;  // each slot once
  JournalMark mark = JournalMark::Pending;
  int64_t frameOffset = -1;  // where its frame begins in the journal read
};

struct JournalContents {
  QString realPath;
  uint64_t device = 0;
  uint64_t inode = 0;
  uint64_t firstSequence = 1;
  std::vector<JournalEntry> entries;
  // Where the last whole frame ends; bytes after it are a frame cut short.
  int64_t wholeLength = 0;
};

// The bytes of a journal's header and of one entry's frame.
QByteArray JournalHeaderBytes(const FileIdentity& identity, uint64_t firstSequence);
QByteArray JournalFrameBytes(const JournalEntry& entry);

// Reads a whole journal. A frame cut short at the end (a kill while it was
// appended) is left out and wholeLength says where it begins; anything else
// that does not read (a wrong header, a checksum that fails, a frame that
// is not one) makes it false with the reason in Japanese.
// Without `slotBytes` only the newest entry gets its slots' bytes; the
// others get their slot numbers (LoadJournalSlots reads the bytes of one).
bool ParseJournal(QByteArrayView bytes, JournalContents& journal, QString* problem,
                  bool slotBytes = true);

// The folder of the journals: $XDG_STATE_HOME/karuvel (~/.local/state/karuvel;
// a relative XDG_STATE_HOME is ignored), or for a portable Karuvel the
// folder "journal" in `programFolder`.
QString JournalFolder(bool beside, const QString& programFolder);

// The journal of the data file whose real path is `realPath`, in `folder`.
QString JournalPathOf(const QString& folder, const QString& realPath);

// True when each byte of `bytes` is the one of `before` or of `after`: a
// slot whose write was cut short.
bool IsMixOf(const RecordBytes& bytes, const RecordBytes& before, const RecordBytes& after);

// The undo and redo stacks that the applied entries make, newest last: a
// write pushes itself on the undo stack and empties the redo stack, an undo
// moves its target to the redo stack and a redo moves it back.
struct UndoStacks {
  std::vector<uint64_t> undo;
  std::vector<uint64_t> redo;
};
UndoStacks UndoStacksOf(const std::vector<JournalEntry>& entries);
const JournalEntry* EntryOfSequence(const std::vector<JournalEntry>& entries, uint64_t sequence);

// Reads the journal of the data file at `dataPath` from `folder`, the
// pending newest entry settled against the file. A missing journal reads
// as empty. A damaged journal, or one that belongs to another file, is set
// aside (under its name with ".old"), a line in `notices` says so, and it
// reads as empty.
// Without `slotBytes`, only the newest entry gets its slots' bytes, and
// the other frames' checksums are checked when LoadJournalSlots reads them
// (the history and compaction read every frame whole).
int16_t ReadJournal(const QString& folder, const QString& dataPath, JournalContents& journal,
                    QStringList& notices, FailureState& failures, bool slotBytes = true);

// Reads the slots' bytes of `entry`, read without them, from its frame.
int16_t LoadJournalSlots(const QString& folder, const QString& dataPath, JournalEntry& entry,
                         FailureState& failures);

// Where the next entry of a data file's journal goes.
struct JournalAppend {
  QString path;
  uint64_t sequence = 0;    // of the entry to append
  int64_t markOffset = -1;  // of the appended entry's mark byte
};

// Makes the journal ready for the next entry: creates it (and its folder),
// sets a damaged or foreign one aside (with a line in `notices`), settles a
// pending newest entry against `disk` (the file's slots as read now), and
// compacts it when the next entry would pass a limit. Then appends `entry`
// (its sequence filled in) and flushes it. -1 with a message when the
// journal cannot be written: then the data file must not be written either.
int16_t AppendJournalEntry(const QString& folder, const FileIdentity& identity,
                           const std::vector<RecordBytes>& disk, JournalEntry& entry,
                           JournalAppend& append, QStringList& notices, FailureState& failures);

// Marks the appended entry applied or abandoned (not flushed: a lost mark is
// settled again from the file).
void MarkJournalEntry(const JournalAppend& append, JournalMark mark);

}  // namespace karuvel
