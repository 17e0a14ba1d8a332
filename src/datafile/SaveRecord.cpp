// SPDX-License-Identifier: GPL-3.0-or-later
#include "datafile/SaveRecord.h"

namespace karuvel {

namespace {

QString Caption(const Control& array, int index) {
  return QString::fromUtf8(FieldForControl({array, index})->label);
}

}  // namespace

ValidationTexts ChecksOf(const OfficerFields& fields) {
  ValidationTexts texts;
  for (size_t i = 0; i < texts.txtName.size(); ++i) {
    texts.txtName[i] = fields.txtName[i];
    texts.lblName[i] = Caption(Control::txtName, int(i));
  }
  for (size_t i = 0; i < texts.txtParam.size(); ++i) {
    texts.txtParam[i] = fields.txtParam[i];
    texts.lblParam[i] = Caption(Control::txtParam, int(i));
  }
  for (size_t i = 0; i < kStoredYears.size(); ++i) {
    texts.txtYY[i] = fields.txtYY[size_t(kStoredYears[i])];
    texts.lblYY[i] = Caption(Control::txtYY, kStoredYears[i]);
  }
  return texts;
}

SaveImage RecordToSave(const OfficerFields& fields, const RecordBytes& slotBytes) {
  SaveImage image;
  const ValidationOutcome checked = ValidateInput(ChecksOf(fields));
  image.txtName = checked.txtName;
  if (checked.result != 0) {
    image.failure = FieldFailure{checked.failed, checked.LastErrorMessage};
    image.failedCheck = true;
    return image;
  }
  OfficerFields saved = fields;
  for (qsizetype i = 0; i < checked.txtName.size(); ++i) {
    saved.txtName[size_t(i)] = checked.txtName[i];
  }
  image.record = slotBytes;
  image.failure = EncodeRecord(saved, image.record);
  return image;
}

int16_t LeaveSaveFailure(const SaveImage& image, FailureState& failures) {
  if (!image.failure) return -1;
  if (image.failedCheck) {
    failures.LastErrorMessage = image.failure->message;
    return -1;
  }
  return failures.Fail(image.failure->message);
}

}  // namespace karuvel
