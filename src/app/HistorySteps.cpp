// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/HistorySteps.h"

#include "app/SlotWrites.h"
#include "datafile/DataFile.h"
#include "table/FieldChanges.h"

namespace karuvel {

namespace {

// Plans and writes one undo, redo or return to an earlier entry. PrepareHistoryStep reads the
// journal, picks the entry, builds its slot images and compares them with the file.
// WriteHistoryStep may follow only a result of 0, since it dereferences the planned step. Both
// report slots that no longer match through Refuse, and Verb gives the wording for the refusal and
// for the success line.
QString Verb(StepKind kind) {
  switch (kind) {
    case StepKind::Undo:
      return QStringLiteral("元に戻し");
    case StepKind::Redo:
      return QStringLiteral("やり直し");
    case StepKind::Restore:
      return QStringLiteral("この時点に戻し");
  }
  return {};
}

int16_t Refuse(PreparedStep& prepared, const std::vector<ChangedSlot>& changed,
               FailureState& failures) {
  prepared.refusal = ChangedSlotLines(changed);
  failures.LastErrorMessage =
      QStringLiteral("「%1」の後に枠が書き換えられているため、%2ませんでした(x_x)")
          .arg(EntryTitle(prepared.step->entry), Verb(prepared.kind));
  return kSlotsChangedOnDisk;
}

}  // namespace

int16_t PrepareHistoryStep(const QString& folder, const QString& dataPath, StepKind kind,
                           uint64_t restoreSequence, PreparedStep& prepared,
                           FailureState& failures) {
  prepared = {};
  prepared.kind = kind;
  // Only the entry taken back needs its bytes: a journal near its bound
  // holds 16 MiB of them.
  JournalContents journal;
  if (ReadJournal(folder, dataPath, journal, prepared.notices, failures, false) != 0) return -1;
  // A missing entry counts as loaded, so that the planning below gives the message for it. The
  // cast is allowed because the pointer leads into the local, non-const `journal`.
  const auto load = [&](uint64_t sequence) {
    JournalEntry* entry = const_cast<JournalEntry*>(EntryOfSequence(journal.entries, sequence));
    return !entry || LoadJournalSlots(folder, dataPath, *entry, failures) == 0;
  };
  const UndoStacks stacks = UndoStacksOf(journal.entries);
  // The entry that is next in turn lies at the back of its stack. An empty stack has nothing to
  // load and passes on to the planning.
  const bool loaded = kind == StepKind::Undo   ? stacks.undo.empty() || load(stacks.undo.back())
                      : kind == StepKind::Redo ? stacks.redo.empty() || load(stacks.redo.back())
                                               : load(restoreSequence);
  if (!loaded) return -1;
  switch (kind) {
    case StepKind::Undo:
      prepared.step = PlanUndo(journal, folder);
      if (!prepared.step)
        failures.LastErrorMessage = QStringLiteral("元に戻せる変更がありません(x_x)");
      break;
    case StepKind::Redo:
      prepared.step = PlanRedo(journal, folder);
      if (!prepared.step)
        failures.LastErrorMessage = QStringLiteral("やり直せる変更がありません(x_x)");
      break;
    case StepKind::Restore: {
      const JournalEntry* entry = EntryOfSequence(journal.entries, restoreSequence);
      if (entry && entry->mark == JournalMark::Applied) prepared.step = PlanRestore(*entry, folder);
      if (!prepared.step) {
        failures.LastErrorMessage = QStringLiteral("その変更は変更履歴にありません(x_x)");
      }
      break;
    }
  }
  if (!prepared.step) return kNoHistoryStep;
  std::vector<RecordBytes> disk;
  if (ReadAllSlots(dataPath, disk, failures) != 0) return -1;
  if (kind != StepKind::Redo) FitInterruptedStep(*prepared.step, disk);
  std::vector<ChangedSlot> changed;
  for (const SlotImage& image : prepared.step->images) {
    // Slot 1 is disk[0]. A slot that no longer holds `readAs` was rewritten since, and a single
    // one refuses the whole step.
    const RecordBytes& now = disk[size_t(image.slot - 1)];
    if (now != image.readAs) changed.push_back({image.slot, image.readAs, now});
  }
  if (!changed.empty()) return Refuse(prepared, changed, failures);
  return 0;
}

// The file can change between plan and write, for instance while the backup question is open, so
// changed slots can turn up here too; the refusal is then built from this write's own findings.
int16_t WriteHistoryStep(const QString& dataPath, PreparedStep& prepared, FailureState& failures) {
  WriteOutcome outcome;
  const int16_t result =
      WriteSlotImages(dataPath, prepared.step->images, prepared.step->request, failures, outcome);
  prepared.notices.append(outcome.notices);
  if (result == kSlotsChangedOnDisk) return Refuse(prepared, outcome.changed, failures);
  return result;
}

QString HistoryStepDoneLine(const PreparedStep& prepared) {
  return QStringLiteral("%1ました : %2").arg(Verb(prepared.kind), EntryTitle(prepared.step->entry));
}

}  // namespace karuvel
