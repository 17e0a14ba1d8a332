// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The window's side of the one write path: the journal's folder, and the
// question when a slot changed on disk since the command read it.

#include "app/ProgramState.h"
#include "journal/SlotImages.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace karuvel {

class UserPrompts;

// The folder of the write journal for this run: state.JournalFolder, or
// "journal" beside the program for a portable Karuvel whose folder is not
// the data folder, else $XDG_STATE_HOME/karuvel.
QString JournalFolderOf(const ProgramState& state);

// The request of a command's write, journalled.
WriteRequest JournalledRequest(const ProgramState& state, const QString& command);

// One line per changed slot: "3番目の枠 (山田太郎) : 統率 30→7、武力 …", the
// fields by the form's captions, as the command read them → as they are now.
QStringList ChangedSlotLines(const std::vector<ChangedSlot>& changed);

enum class AskedWrite { Written, Failed, Reload, Cancelled };

// Runs `write` (a write through WriteSlotImages); when it finds slots
// changed on disk, asks whether to overwrite them, reload or cancel, and on
// overwrite runs it again with overwriting on. Written or Failed (the
// failure left in `failures` by the write), or the user's other answer.
// The journal's notices go to `notices`.
AskedWrite WriteAsking(UserPrompts& prompts, const QString& title,
                       const std::function<int16_t(bool overwrite, WriteOutcome&)>& write,
                       QStringList& notices);

}  // namespace karuvel
