// SPDX-License-Identifier: GPL-3.0-or-later
#include "datafile/ClampRule.h"

#include <limits>
#include <optional>

#include "datafile/FileFormat.h"
#include "datafile/RecordLayout.h"
#include "text/Numeric.h"

namespace karuvel {

namespace {

constexpr int64_t kBelowInt32 = int64_t{std::numeric_limits<int32_t>::min()} - 1;
constexpr int64_t kAboveInt32 = int64_t{std::numeric_limits<int32_t>::max()} + 1;

// The clamp's integer conversion: the value rounded half to even as a 32-bit
// integer. A value the 32-bit range cannot hold comes back one step past that
// range on its own side, so that comparing it with any 32-bit bound tells
// the truth. A text that is not numeric counts as 0.
int64_t ClampValue(QStringView text) {
  if (const std::optional<int32_t> value = TextToInt32(text)) {
    return *value;
  }
  const std::optional<double> number = ParseNumber(text);
  if (!number) {
    return 0;
  }
  return *number < 0 ? kBelowInt32 : kAboveInt32;
}

}  // namespace

QString ClampText(const QString& text, int32_t minimum, int32_t maximum) {
  QString current = text;
  if (!IsNumericText(current)) {
    current = QString::number(minimum);
  }
  if (ClampValue(current) < minimum) {
    current = QString::number(minimum);
  }
  if (ClampValue(current) > maximum) {
    current = QString::number(maximum);
  }
  return current;
}

QString RelationNumberRule(const QString& text) {
  const FieldBounds bounds = Control::txtB_No.bounds;
  QString current = ClampText(text, bounds.minimum, bounds.maximum);
  if (current.size() > 5 && ClampValue(current) == 0) {
    current = QString::number(kNoOfficer);
  }
  return current;
}

int NameMaxLengthAfterChange(int index) {
  switch (index) {
    case 3:
      return 12;
    case 4:
      return 6;
    default:
      return 2;
  }
}

QString LifespanText(const QString& birthText, const QString& deathText) {
  return QString::number(ClampValue(deathText) - ClampValue(birthText));
}

QString LifespanShownText(const QString& birthText, const QString& deathText) {
  const FieldBounds bounds = Control::txtYY.bounds;
  return ClampText(LifespanText(birthText, deathText), bounds.minimum, bounds.maximum);
}

}  // namespace karuvel
