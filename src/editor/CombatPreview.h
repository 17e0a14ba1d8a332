// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The attack and defence preview beside the six aptitude boxes: captions of
// lblKougeki(0..5) and lblBougyo(0..5) from 統率, 武力 and the aptitudes.

#include <QString>
#include <array>
#include <cstdint>

namespace karuvel {

inline constexpr int kTroopTypeCount = 6;  // 槍兵 戟兵 弩兵 騎兵 兵器 水軍

// (aptitude − 3) × factor, rounded half to even into 16 bits. The difference
// is exact and the product is taken in double precision. A product beyond
// the 16-bit range stops at its end and a factor that is not a number gives
// 0; the preview's own inputs never come near either.
int16_t AptitudeBonus(int16_t aptitude, double factor);

struct CombatPreviewValues {
  std::array<QString, kTroopTypeCount> lblKougeki;
  std::array<QString, kTroopTypeCount> lblBougyo;
};

// All twelve captions from the texts of txtParam(0) (統率), txtParam(1)
// (武力) and txtTekisei(0..5). Each caption is a value from 1 to 254.
// The boxes' clamp keeps these texts numeric and within 0..255; any other
// text is read as that clamp would leave it (not numeric as 0, beyond the
// range as its nearer bound), so every input gives a caption.
CombatPreviewValues UpdateCombatPreview(const QString& leadershipText,
                                        const QString& strengthText,
                                        const std::array<QString, kTroopTypeCount>& aptitudeTexts);

}  // namespace karuvel
