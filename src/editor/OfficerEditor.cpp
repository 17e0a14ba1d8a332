// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/OfficerEditor.h"

#include "datafile/RecordLayout.h"
#include "datafile/SaveRecord.h"
#include "editor/FieldRules.h"
#include "editor/OfficerControls.h"
#include "editor/RelationsPanel.h"
#include "widgets/OptionGroup.h"
#include "widgets/TextBox.h"

#include <QLabel>

namespace karuvel {

namespace {

constexpr size_t kFaceNumber = 0;

template <size_t N>
void SetTexts(const std::array<TextBox*, N>& boxes, const std::array<QString, N>& texts) {
  for (size_t i = 0; i < N; ++i) boxes[i]->setText(texts[i]);
}

template <size_t N>
void GetTexts(const std::array<TextBox*, N>& boxes, std::array<QString, N>& texts) {
  for (size_t i = 0; i < N; ++i) texts[i] = boxes[i]->text();
}

}  // namespace

OfficerEditor::OfficerEditor(OfficerControls& form, RecordBytes& recordBuffer,
                             FailureState& failures, MessageLog& log)
    : form_(form),
      recordBuffer_(recordBuffer),
      failures_(failures),
      rules_(std::make_unique<FieldRules>(form)),
      relations_(std::make_unique<RelationsPanel>(form, failures, log)) {}

OfficerEditor::~OfficerEditor() = default;

void OfficerEditor::ShowRecord(const RecordBytes& record) {
  const OfficerFields fields = DecodeRecord(record);
  usedRecordShown_ = true;

  SetTexts(form_.txtName, fields.txtName);
  SetTexts(form_.txtParam, fields.txtParam);
  for (int i : kStoredYears) form_.txtYY[size_t(i)]->setText(fields.txtYY[size_t(i)]);
  rules_->DeriveLifespan();
  SetTexts(form_.txtModel, fields.txtModel);

  form_.optSeiGroup->setChecked(fields.optSei);
  form_.optSeichouGroup->setChecked(fields.optSeichou);
  form_.optNouryokuGroup->setChecked(fields.optNouryoku);
  form_.optSeikakuGroup->setChecked(fields.optSeikaku);
  form_.optOnseiGroup->setChecked(fields.optOnsei);
  form_.optKuchouGroup->setChecked(fields.optKuchou);
  form_.optKanshitsuGroup->setChecked(fields.optKanshitsu);

  SetTexts(form_.txtTekisei, fields.txtTekisei);
  rules_->UpdateCombatPreview();

  form_.txtB_No[kFaceNumber]->setText(fields.txtB_No[kFaceNumber]);
  for (size_t k = kFaceNumber + 1; k < form_.txtB_No.size(); ++k) {
    form_.txtB_No[k]->setText(fields.txtB_No[k]);
    // The reference list may have changed since the box last did.
    relations_->ShowRelationName(int(k));
  }
}

void OfficerEditor::ResetForEmptySlot() {
  // The texts of an empty slot, which the table reads an empty slot as too.
  const OfficerFields empty = EmptySlotFields(RecordBytes{});
  SetTexts(form_.txtName, empty.txtName);
  SetTexts(form_.txtParam, empty.txtParam);
  SetTexts(form_.txtYY, empty.txtYY);
  SetTexts(form_.txtTekisei, empty.txtTekisei);
  SetTexts(form_.txtB_No, empty.txtB_No);
  if (!usedRecordShown_) {
    for (TextBox* box : form_.txtModel) {
      if (box->text().isEmpty()) box->setText(QStringLiteral("0"));
    }
  }
  // Nothing of the officer shown before may seem to belong to the empty slot:
  // the names follow the numbers (none), the preview follows the boxes.
  for (size_t k = kFaceNumber + 1; k < form_.txtB_No.size(); ++k) {
    relations_->ShowRelationName(int(k));
  }
  rules_->UpdateCombatPreview();
}

void OfficerEditor::ShowCheckedNames(const QStringList& names) {
  for (qsizetype i = 0; i < names.size(); ++i) form_.txtName[size_t(i)]->setText(names[i]);
}

int16_t OfficerEditor::ValidateInput() {
  const ValidationOutcome outcome = karuvel::ValidateInput(ChecksOf(ControlFields()));
  ShowCheckedNames(outcome.txtName);
  if (outcome.result != 0) failures_.LastErrorMessage = outcome.LastErrorMessage;
  return outcome.result;
}

std::optional<RecordBytes> OfficerEditor::RecordToSave(const RecordBytes& slotBytes) {
  const SaveImage image = karuvel::RecordToSave(ControlFields(), slotBytes);
  ShowCheckedNames(image.txtName);
  if (image.failure) {
    LeaveSaveFailure(image, failures_);
    return std::nullopt;
  }
  return image.record;
}

int16_t OfficerEditor::GatherRecord() {
  if (const std::optional<FieldFailure> failure = EncodeRecord(ControlFields(), recordBuffer_)) {
    return failures_.Fail(failure->message);
  }
  return 0;
}

OfficerFields OfficerEditor::ControlFields() const {
  OfficerFields fields;
  GetTexts(form_.txtName, fields.txtName);
  GetTexts(form_.txtParam, fields.txtParam);
  GetTexts(form_.txtYY, fields.txtYY);
  fields.txtYY[size_t(kLifespan)].clear();
  GetTexts(form_.txtModel, fields.txtModel);
  GetTexts(form_.txtTekisei, fields.txtTekisei);
  GetTexts(form_.txtB_No, fields.txtB_No);
  fields.optSei = form_.optSeiGroup->checkedIndex();
  fields.optSeichou = form_.optSeichouGroup->checkedIndex();
  fields.optNouryoku = form_.optNouryokuGroup->checkedIndex();
  fields.optSeikaku = form_.optSeikakuGroup->checkedIndex();
  fields.optOnsei = form_.optOnseiGroup->checkedIndex();
  fields.optKuchou = form_.optKuchouGroup->checkedIndex();
  fields.optKanshitsu = form_.optKanshitsuGroup->checkedIndex();
  return fields;
}

}  // namespace karuvel
