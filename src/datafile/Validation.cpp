// SPDX-License-Identifier: GPL-3.0-or-later
#include "datafile/Validation.h"

#include <optional>
#include <span>
#include <utility>

#include "datafile/RecordLayout.h"
#include "text/Numeric.h"
#include "text/Widen.h"

namespace karuvel {

namespace {

const QString kNameMissing = QStringLiteral("名前をいれてください");
const QString kNotNumeric = QStringLiteral("入力できるのは数値のみです");
const QString kFieldPrefix = QStringLiteral("パラメータ : ");

constexpr size_t kOptionalNameIndex = 2;  // 字 may stay empty

ValidationOutcome Failure(ValidationOutcome outcome, ControlRef box, const QString& firstLine,
                          const QString& caption) {
  outcome.result = -1;
  outcome.failed = box;
  outcome.LastErrorMessage = firstLine + QStringLiteral("\r\n") + kFieldPrefix + caption;
  return outcome;
}

struct NumberFailure {
  size_t index;
  QString firstLine;
};

// The first box of a group whose text is not a number within the bounds of
// its boxes; the test is on the text's value as a double, so a fraction
// counts.
std::optional<NumberFailure> FirstNumberFailure(std::span<const QString> texts,
                                                FieldBounds bounds) {
  for (size_t i = 0; i < texts.size(); ++i) {
    if (!IsNumber(texts[i])) return NumberFailure{i, kNotNumeric};
    const double value = ParseNumber(texts[i]).value_or(0.0);
    if (value < bounds.minimum || value > bounds.maximum) {
      return NumberFailure{i, QStringLiteral("パラメータは%1～%2の間で入力してください")
                                  .arg(bounds.minimum)
                                  .arg(bounds.maximum)};
    }
  }
  return std::nullopt;
}

}  // namespace

bool IsNumber(const QString& value) { return IsNumericText(value); }

QString NormalizeNameText(const QString& text) { return WidenJoined(TrimHalfAndFullWidthSpaces(text)); }

ValidationOutcome ValidateInput(const ValidationTexts& texts) {
  ValidationOutcome outcome;
  for (size_t i = 0; i < texts.txtName.size(); ++i) {
    outcome.txtName.append(NormalizeNameText(texts.txtName[i]));
    if (i != kOptionalNameIndex && outcome.txtName.back().isEmpty()) {
      return Failure(std::move(outcome), {Control::txtName, int(i)}, kNameMissing,
                     texts.lblName[i]);
    }
  }
  if (const auto failed = FirstNumberFailure(texts.txtParam, Control::txtParam.bounds)) {
    return Failure(std::move(outcome), {Control::txtParam, int(failed->index)}, failed->firstLine,
                   texts.lblParam[failed->index]);
  }
  if (const auto failed = FirstNumberFailure(texts.txtYY, Control::txtYY.bounds)) {
    return Failure(std::move(outcome), {Control::txtYY, kStoredYears[failed->index]},
                   failed->firstLine, texts.lblYY[failed->index]);
  }
  return outcome;
}

}  // namespace karuvel
