// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program's state: one struct, held by app/ and handed down field by field.
// Member names are the program's own names.

#include "datafile/FileFormat.h"
#include "state/FailureState.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdint>

namespace karuvel {

struct ProgramState {
  // Folder of "San11.ini" and the name file: the program's own folder, or
  // the user's configuration folder in a system install (config/ConfigFolder.h).
  QString ProgramFolder;
  // Folder that holds the data file, without a trailing separator.
  QString DataFolder;
  // Folder of the write journal; empty: where this build keeps it
  // (JournalFolderOf in app/SlotWrites.h).
  QString JournalFolder;
  // The current record as read from the file; a save writes over it.
  RecordBytes RecordBuffer{};
  // The selected slot's bytes as the file held them when last read or saved.
  RecordBytes RecordAsRead{};
  // True only while RecordBuffer holds the selected slot as it was read.
  bool RecordBufferValid = false;
  FailureState Failures;
  bool TimeCountMode = false;
  uint32_t TimeCountStart = 0;
  QString NameFileName;
  QString TFileName;
  QByteArray NameFileBytes;
  // The first start's page did not say that the name file is missing: the
  // next load of the name list says it in a box, once.
  bool TellMissingNameFile = false;
  // Lines for the message log that are not failures (a short data file, a
  // folder that could not be stored); the window appends and empties them.
  QStringList PendingNotices;
};

}  // namespace karuvel
