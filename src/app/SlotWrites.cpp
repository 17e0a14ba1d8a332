// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/SlotWrites.h"

#include "config/ConfigFolder.h"
#include "platform/FileSystem.h"
#include "platform/UserPrompts.h"
#include "table/FieldChanges.h"

namespace karuvel {

QString JournalFolderOf(const ProgramState& state) {
  if (!state.JournalFolder.isEmpty()) return state.JournalFolder;
  // Nothing new goes into the game's folder, even when Karuvel was put there.
  const bool beside = BuiltConfigPlacement() == ConfigPlacement::BesideProgram &&
                      !IsSameFile(state.ProgramFolder, state.DataFolder);
  return JournalFolder(beside, state.ProgramFolder);
}

WriteRequest JournalledRequest(const ProgramState& state, const QString& command) {
  WriteRequest request;
  request.command = command;
  request.journalFolder = JournalFolderOf(state);
  return request;
}

QStringList ChangedSlotLines(const std::vector<ChangedSlot>& changed) {
  QStringList lines;
  for (const ChangedSlot& slot : changed) {
    lines.append(QStringLiteral("%1番目の枠 (%2) : %3")
                     .arg(slot.slot)
                     .arg(SlotOfficerName(slot.onDisk))
                     .arg(FieldChangeLines(slot.readAs, slot.onDisk).join(QStringLiteral("、"))));
  }
  return lines;
}

AskedWrite WriteAsking(UserPrompts& prompts, const QString& title,
                       const std::function<int16_t(bool overwrite, WriteOutcome&)>& write,
                       QStringList& notices) {
  WriteOutcome outcome;
  int16_t result = write(false, outcome);
  notices.append(outcome.notices);
  if (result == kSlotsChangedOnDisk) {
    const ChangedSlotAnswer answer = prompts.AskChangedSlot(
        title,
        QStringLiteral("読み込んだ後に、ほかのプログラム(ゲームなど)がこの枠を書き換えています。"
                       "上書きすると、次の変更は失われます。"),
        ChangedSlotLines(outcome.changed));
    if (answer == ChangedSlotAnswer::Reload) return AskedWrite::Reload;
    if (answer != ChangedSlotAnswer::Overwrite) return AskedWrite::Cancelled;
    result = write(true, outcome);
    notices.append(outcome.notices);
  }
  return result == 0 ? AskedWrite::Written : AskedWrite::Failed;
}

}  // namespace karuvel
