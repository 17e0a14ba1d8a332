// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Undo, redo and going back to an entry, for the window and the command
// line alike: read the journal, plan the step, check that its slots still
// hold what the entry left, and write it through the one write path.

#include "journal/History.h"
#include "state/FailureState.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace karuvel {

enum class StepKind { Undo, Redo, Restore };

struct PreparedStep {
  StepKind kind = StepKind::Undo;
  std::optional<HistoryStep> step;
  QStringList notices;  // what the journal had to say, for the log
  QStringList refusal;  // the slots that changed since the entry, by field
};

// Nothing to take back or write again; LastErrorMessage says so.
constexpr int16_t kNoHistoryStep = 2;

// Reads the journal of the data file at `dataPath` from `folder` and plans
// the undo, the redo, or the going back to entry `restoreSequence`, then
// compares its slots with the file. 0 when it can be written; -1 on
// failure; kNoHistoryStep; or kSlotsChangedOnDisk with the message and
// prepared.refusal (then nothing may be written).
int16_t PrepareHistoryStep(const QString& folder, const QString& dataPath, StepKind kind,
                           uint64_t restoreSequence, PreparedStep& prepared,
                           FailureState& failures);

// Writes a prepared step, journalled. 0, -1, or kSlotsChangedOnDisk as above.
int16_t WriteHistoryStep(const QString& dataPath, PreparedStep& prepared, FailureState& failures);

// "元に戻しました : 保存 (3番目の枠 山田太郎)" and the like.
QString HistoryStepDoneLine(const PreparedStep& prepared);

}  // namespace karuvel
