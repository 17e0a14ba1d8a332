// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a save writes: the checks on the form's fields, then the fields
// encoded over the slot's bytes. Every command that saves officers asks
// this, so that a save, an import and an export take the same values.

#include "datafile/RecordLayout.h"
#include "datafile/Validation.h"
#include "state/FailureState.h"

#include <QStringList>
#include <optional>

namespace karuvel {

// The checks' texts of `fields`, each named by its field's caption.
ValidationTexts ChecksOf(const OfficerFields& fields);

struct SaveImage {
  RecordBytes record{};  // the bytes to write, when nothing failed
  // 姓 名 字 姓名読み as the checks leave them (trimmed and widened), up to
  // and including the box where a check stopped.
  QStringList txtName;
  std::optional<FieldFailure> failure;
  bool failedCheck = false;  // the failure is a check's, not the encoding's
};

// Checks `fields`, then writes them over `slotBytes`, the names as the
// checks left them.
SaveImage RecordToSave(const OfficerFields& fields, const RecordBytes& slotBytes);

// Leaves a failed save's message as the log shows it: a check's message as
// it stands, the encoding's as a failure description. Returns -1.
int16_t LeaveSaveFailure(const SaveImage& image, FailureState& failures);

}  // namespace karuvel
