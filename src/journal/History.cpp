// SPDX-License-Identifier: GPL-3.0-or-later
#include "journal/History.h"

namespace karuvel {

namespace {

HistoryStep Step(const JournalEntry& entry, bool back, const QString& command, JournalKind kind,
                 const QString& folder) {
  HistoryStep step;
  step.entry = entry;
  for (const JournalSlot& slot : entry.written) {
    step.images.push_back(back ? SlotImage{slot.slot, slot.after, slot.before}
                               : SlotImage{slot.slot, slot.before, slot.after});
  }
  step.request.command = command;
  step.request.journalFolder = folder;
  step.request.kind = kind;
  step.request.target = kind == JournalKind::Write ? 0 : entry.sequence;
  return step;
}

}  // namespace

std::optional<HistoryStep> PlanUndo(const JournalContents& journal, const QString& folder) {
  const UndoStacks stacks = UndoStacksOf(journal.entries);
  if (stacks.undo.empty()) return std::nullopt;
  const JournalEntry* entry = EntryOfSequence(journal.entries, stacks.undo.back());
  return Step(*entry, true, QStringLiteral("元に戻す"), JournalKind::Undo, folder);
}

std::optional<HistoryStep> PlanRedo(const JournalContents& journal, const QString& folder) {
  const UndoStacks stacks = UndoStacksOf(journal.entries);
  if (stacks.redo.empty()) return std::nullopt;
  const JournalEntry* entry = EntryOfSequence(journal.entries, stacks.redo.back());
  return Step(*entry, false, QStringLiteral("やり直す"), JournalKind::Redo, folder);
}

HistoryStep PlanRestore(const JournalEntry& entry, const QString& folder) {
  return Step(entry, true, QStringLiteral("この時点に戻す"), JournalKind::Write, folder);
}

void FitInterruptedStep(HistoryStep& step, const std::vector<RecordBytes>& disk) {
  if (step.entry.mark != JournalMark::Interrupted) return;
  for (SlotImage& image : step.images) {
    if (size_t(image.slot) > disk.size()) continue;
    const RecordBytes& now = disk[size_t(image.slot - 1)];
    if (IsMixOf(now, image.write, image.readAs)) image.readAs = now;
  }
}

}  // namespace karuvel
