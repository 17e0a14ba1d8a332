// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The officer editor on the main window: shows a record in the controls,
// resets them for an empty slot, checks them before a save and gathers them
// back into the record buffer. Its constructor connects every box rule, the
// preview and the relations panel to the window's controls.

#include "datafile/FileFormat.h"
#include "datafile/RecordLayout.h"
#include "state/FailureState.h"

#include <QObject>
#include <QStringList>
#include <cstdint>
#include <memory>
#include <optional>

namespace karuvel {

class FieldRules;
struct OfficerControls;
class MessageLog;
class RelationsPanel;

class OfficerEditor : public QObject {
  Q_OBJECT

 public:
  // `recordBuffer` is the record GatherRecord writes over; failures are left
  // in `failures` for the log.
  OfficerEditor(OfficerControls& form, RecordBytes& recordBuffer, FailureState& failures,
                MessageLog& log);
  ~OfficerEditor() override;

  // A used record into the controls: names, abilities, years, 寿命, model,
  // sex, growth and the other groups, aptitudes, the preview, the face number
  // and the relations with their names. Every text runs its box's rules.
  void ShowRecord(const RecordBytes& record);

  // An empty slot: empty names, 0 for abilities and years, 3 for aptitudes,
  // 65535 (no officer, so no name) for every number of the relations panel,
  // and the preview of these boxes. Option buttons and model parts stay;
  // until a used record has been shown, a model box that is still empty gets
  // 0, so that a first officer made in an empty file can be saved.
  void ResetForEmptySlot();

  // The checks before a save. The trimmed and widened names go back into
  // their boxes up to the box where the checks stopped; -1 with the message
  // in LastErrorMessage at the first failure.
  int16_t ValidateInput();

  // What a save of the controls writes over `slotBytes`: the checks, then
  // the fields. The checked names go back into their boxes; on failure
  // nullopt, its message left for the log.
  std::optional<RecordBytes> RecordToSave(const RecordBytes& slotBytes);

  // Every field of the controls over the record buffer, then the in-use marker.
  // -1 with the failure's description at the first field that cannot be
  // written; the fields before it stay written.
  int16_t GatherRecord();

  // The fields as the controls hold them, 寿命 left out: what GatherRecord
  // writes.
  OfficerFields ControlFields() const;

  FieldRules& rules() { return *rules_; }
  RelationsPanel& relations() { return *relations_; }

 private:
  void ShowCheckedNames(const QStringList& names);

  OfficerControls& form_;
  RecordBytes& recordBuffer_;
  FailureState& failures_;
  std::unique_ptr<FieldRules> rules_;
  std::unique_ptr<RelationsPanel> relations_;
  bool usedRecordShown_ = false;
};

}  // namespace karuvel
