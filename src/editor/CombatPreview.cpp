// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/CombatPreview.h"

#include <cmath>
#include <limits>
#include <optional>

#include "datafile/ClampRule.h"
#include "datafile/RecordLayout.h"
#include "text/Numeric.h"

namespace karuvel {

namespace {

// Per troop type: k enters both factors and the defence sum, b only the
// attack sum.
struct TroopOffsets {
  int k;
  int b;
};
constexpr std::array<TroopOffsets, kTroopTypeCount> kTroopOffsets = {{
    {-5, 0},     // 槍兵
    {10, -10},   // 戟兵
    {-10, -15},  // 弩兵
    {0, 5},      // 騎兵
    {0, 0},      // 兵器
    {0, 0},      // 水軍
}};

// A box text as its clamp to 0..255 leaves it (統率, 武力 and the aptitudes
// share their bounds); within that range the text is returned as it stands,
// fraction included.
QString AsClamped(const QString& text) {
  const FieldBounds bounds = Control::txtParam.bounds;
  return ClampText(text, bounds.minimum, bounds.maximum);
}

double BoxValue(const QString& text) { return ParseNumber(AsClamped(text)).value_or(0.0); }

int16_t BoxInt16(const QString& text) { return TextToInt16(AsClamped(text)).value_or(0); }

// One caption: sum rounded half to even, remainder by 255 with the sign of the
// sum, and 1 for anything not above 0.
QString PreviewCaption(double ability, int16_t aptitude, int k, int addend) {
  const double factor = (ability + k) / 10.0;
  const int16_t bonus = AptitudeBonus(aptitude, factor);
  const int32_t sum = ToInt32(ability + bonus + addend).value_or(0);
  const int32_t value = sum % 255;
  return QString::number(value <= 0 ? 1 : value);
}

}  // namespace

int16_t AptitudeBonus(int16_t aptitude, double factor) {
  const double product = (int32_t{aptitude} - 3) * factor;
  if (std::isnan(product)) {
    return 0;
  }
  if (const std::optional<int16_t> bonus = ToInt16(product)) {
    return *bonus;
  }
  return product < 0 ? std::numeric_limits<int16_t>::min() : std::numeric_limits<int16_t>::max();
}

CombatPreviewValues UpdateCombatPreview(const QString& leadershipText,
                                        const QString& strengthText,
                                        const std::array<QString, kTroopTypeCount>& aptitudeTexts) {
  const double leadership = BoxValue(leadershipText);
  const double strength = BoxValue(strengthText);
  CombatPreviewValues values;
  for (int i = 0; i < kTroopTypeCount; ++i) {
    const auto [k, b] = kTroopOffsets[i];
    const int16_t aptitude = BoxInt16(aptitudeTexts[i]);
    values.lblKougeki[i] = PreviewCaption(strength, aptitude, k, b);
    values.lblBougyo[i] = PreviewCaption(leadership, aptitude, k, k);
  }
  return values;
}

}  // namespace karuvel
