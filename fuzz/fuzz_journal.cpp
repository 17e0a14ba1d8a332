// SPDX-License-Identifier: GPL-3.0-or-later
// The write journal's reader: any bytes read as a journal or are refused
// with a reason, and a journal that reads is written again by the writer
// to one that reads back with the same entries.

#include "FuzzCheck.h"
#include "journal/Journal.h"

#include <QByteArray>
#include <QByteArrayView>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace karuvel;
  const QByteArrayView bytes(reinterpret_cast<const char*>(data), qsizetype(size));
  JournalContents journal;
  QString problem;
  if (!ParseJournal(bytes, journal, &problem)) {
    KARUVEL_REQUIRE(!problem.isEmpty());
    return 0;
  }
  KARUVEL_REQUIRE(journal.wholeLength >= 0 && journal.wholeLength <= bytes.size());
  FileIdentity identity{journal.realPath, journal.device, journal.inode, 0};
  QByteArray again = JournalHeaderBytes(identity, journal.firstSequence);
  for (const JournalEntry& entry : journal.entries) {
    KARUVEL_REQUIRE(entry.written.size() <= 150);
    QByteArray frame = JournalFrameBytes(entry);
    frame.back() = char(entry.mark);
    again.append(frame);
  }
  // A path or a command that is not UTF-8 comes back changed, so the
  // entries are compared, not the bytes.
  {
    JournalContents reread;
    KARUVEL_REQUIRE(ParseJournal(again, reread, nullptr));
    KARUVEL_REQUIRE(reread.entries.size() == journal.entries.size());
    for (size_t i = 0; i < reread.entries.size(); ++i) {
      KARUVEL_REQUIRE(reread.entries[i].sequence == journal.entries[i].sequence);
      KARUVEL_REQUIRE(reread.entries[i].mark == journal.entries[i].mark);
      KARUVEL_REQUIRE(reread.entries[i].written.size() == journal.entries[i].written.size());
    }
  }
  return 0;
}
