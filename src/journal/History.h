// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Taking writes back: undo, redo, and going back to the moment before a
// chosen entry, each planned from the journal as slots for the one write
// path. An undo writes its entry's "before" bytes over slots that must
// still hold its "after" bytes; a redo the other way round.

#include "journal/Journal.h"
#include "journal/SlotImages.h"

#include <optional>

namespace karuvel {

struct HistoryStep {
  JournalEntry entry;             // the entry taken back or written again
  std::vector<SlotImage> images;  // readAs: what the slots must hold now
  WriteRequest request;
};

// The newest applied write that is not taken back yet; nullopt when none.
std::optional<HistoryStep> PlanUndo(const JournalContents& journal, const QString& folder);

// The newest undo that no write has come after; nullopt when none.
std::optional<HistoryStep> PlanRedo(const JournalContents& journal, const QString& folder);

// Back to the moment before `entry`: its "before" bytes, over slots that
// must hold its "after" bytes. A write of its own ("この時点に戻す") that
// can be undone in turn.
HistoryStep PlanRestore(const JournalEntry& entry, const QString& folder);

// A step that takes back a write cut short (JournalMark::Interrupted) starts
// from whatever part of it reached the file: each slot of `disk` whose
// bytes are a mix of the entry's before and after is what it is read as.
void FitInterruptedStep(HistoryStep& step, const std::vector<RecordBytes>& disk);

}  // namespace karuvel
