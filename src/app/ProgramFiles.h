// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program's files as start-up and the commands use them: finding
// "San11.ini", the data file and the name file, and asking the user where
// one is missing or a backup would be replaced. The layers below only read
// and write the paths handed to them.

#include "app/ProgramState.h"
#include "journal/SlotImages.h"
#include "platform/UserPrompts.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace karuvel {

// 0 when "San11.ini" exists; otherwise sets LastErrorMessage, shows it in an
// error box and returns -1.
int16_t RequireConfigFile(ProgramState& state, UserPrompts& prompts);

// 0 when DataFolder holds a folder, -1 on failure. A configuration that names
// no folder asks for the data file as AskDataFolder does, with the name
// file's state on the same page; a name file chosen there is adopted.
int16_t GetDataFolder(ProgramState& state, UserPrompts& prompts);

// Asks for the data file (the first start's page, ShowFirstStart, on what
// LookForDataFile found) and stores its folder under "FILEPATH". Returns the
// folder, or an empty text when nothing was chosen. Does not set DataFolder.
// A folder that would not read back as it is (not Shift-JIS, a line break,
// too long) or whose write fails is still returned; the configuration then
// stays as it was and a line in PendingNotices tells the user.
QString AskDataFolder(ProgramState& state, UserPrompts& prompts);

// The data file in `folder` under its real name (letter case ignored);
// nullopt when there is none or no folder is given.
std::optional<QString> FindDataFile(const QString& folder);
// The data file in DataFolder, as FindDataFile; where there is none, the
// last error message says so ("…が見つかりません(x_x)").
std::optional<QString> FindDataFileOrSay(ProgramState& state);

// The data file's path under its real name in `path`. When the folder holds
// no such file, asks for it once (AskDataFolder) and uses a folder chosen
// there at once (DataFolder is updated; a cancel keeps the old one). 0, or
// -1 with a message or failure description.
int16_t LocateDataFile(ProgramState& state, UserPrompts& prompts, QString& path);

struct SlotListing {
  QString line;   // 姓 + 名, a line of the officer list
  QString entry;  // "850 姓名", an entry of the reference list
};

// Reads the header and the 150 slots in order into `listing` (emptied first);
// RecordBuffer ends holding slot 150 and is not marked valid. A short file
// adds one line to PendingNotices.
int16_t ReadSlotListing(ProgramState& state, UserPrompts& prompts,
                        std::vector<SlotListing>& listing);

// Reads slot `index` (1-150) into RecordBuffer; RecordBufferValid is true
// only when that succeeded. A slot number outside 1-150 asks nothing.
int16_t ReadOfficerRecord(ProgramState& state, UserPrompts& prompts, int16_t index);

// Writes RecordBuffer into slot n as the command "保存", journalled, and
// makes it RecordAsRead. Refused when RecordBuffer holds no record read from
// the file or when the file is missing; never asks. When the slot on disk
// is no longer RecordAsRead (and not `overwriteChanged`), nothing is
// written: with `outcome` the result is kSlotsChangedOnDisk and
// outcome->changed says how; without, -1 with a message. The journal's
// notices go to outcome->notices, or without `outcome` to PendingNotices.
int16_t WriteOfficerRecord(ProgramState& state, int16_t n, bool overwriteChanged = false,
                           WriteOutcome* outcome = nullptr);

// Copies the data file to "BackUp_MakeData.s11" beside it, asking first when
// a backup exists. 0 when copied or declined, -1 on failure. The two log
// lines of a made backup are appended to `logLines`.
int16_t BackupDataFile(ProgramState& state, UserPrompts& prompts, const QString& windowCaption,
                       QStringList& logLines);

// RequireConfigFile, then the name file into NameFileName, TFileName and
// NameFileBytes. A name file that is not there gives kNameFileMissing, told
// in an error box at the first start when its page did not say it
// (TellMissingNameFile); -1 for any other failure.
int16_t LoadNameFile(ProgramState& state, UserPrompts& prompts);

// LoadNameFile, then the entries 000 to 799 appended to `entries`. A name
// file that is missing, unreadable or short gives the entries it lacks
// without names and a line in PendingNotices; only a missing "San11.ini"
// fails (-1).
int16_t FillNameList(ProgramState& state, UserPrompts& prompts, QStringList& entries);

}  // namespace karuvel
