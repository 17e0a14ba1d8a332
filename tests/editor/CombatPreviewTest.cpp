// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/CombatPreview.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace karuvel {
namespace {

TEST(AptitudeBonus, RoundsTheProductHalfToEven) {
  struct Case {
    int16_t aptitude;
    double factor;
    int16_t bonus;
  };
  const Case cases[] = {
      {5, 8.5, 17},      {4, 8.5, 8},          {2, 8.5, -8},     {0, -0.5, 2},
      {5, 1.25, 2},      {6, 1.5, 4},          {0, 24.5, -74},   {255, 26.5, 6678},
      {3, 26.5, 0},      {3, -1.05, 0},        {0, 1.0, -3},
      // Beyond 16 bits the bonus stops at the end of the range.
      {32767, 26.5, 32767}, {-32768, 1.0, -32768},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(AptitudeBonus(c.aptitude, c.factor), c.bonus) << c.aptitude << " x " << c.factor;
  }
  EXPECT_EQ(AptitudeBonus(5, std::numeric_limits<double>::quiet_NaN()), 0);
  EXPECT_EQ(AptitudeBonus(5, std::numeric_limits<double>::infinity()), 32767);
}

// One troop type's pair of captions, the other aptitudes left at 3.
struct PreviewCase {
  const char* leadership;  // 統率
  const char* strength;    // 武力
  int troop;
  const char* aptitude;
  const char* attack;
  const char* defence;
};

TEST(UpdateCombatPreview, FollowsTheTableOfEachTroopType) {
  const PreviewCase cases[] = {
      // 槍兵: factor 8.5 and 7.5, bonus 17 and 15, defence 80 + 15 - 5.
      {"80", "90", 0, "5", "107", "90"},
      // 戟兵: bonus 8.5 goes to 8, attack 75 + 8 - 10; with 2 the bonus is -8.
      {"75", "75", 1, "4", "73", "93"},
      {"75", "75", 1, "2", "57", "77"},
      // 槍兵 from nothing: bonus 1.5 goes to 2; defence 0 + 2 - 5 = -3 shows 1.
      {"0", "0", 0, "0", "2", "1"},
      // 騎兵: 255 leaves no remainder and shows 1; 260 wraps to 5.
      {"250", "250", 3, "3", "1", "250"},
      {"255", "255", 3, "3", "5", "1"},
      // 弩兵: bonus -73.5 goes to -74.
      {"200", "200", 2, "10", "63", "68"},
      {"255", "255", 2, "0", "166", "171"},
      // A negative sum keeps its sign through the remainder and shows 1.
      {"0", "0", 2, "255", "1", "1"},
      {"0", "0", 1, "0", "1", "7"},
      // The largest bonus, 252 x 26.5, wraps through the remainder.
      {"255", "255", 0, "255", "180", "175"},
      {"255", "255", 1, "255", "38", "58"},
      // A fraction in an ability box counts as it stands: 7.5 goes to 8, 2.5 to 2.
      {"2.5", "2.5", 3, "3", "8", "2"},
      // Texts the box clamp would repair are read as repaired.
      {"abc", "", 3, "3", "5", "1"},
      {"99999999999999999999", "300", 3, "3", "5", "1"},
      {"80", "90", 0, "x", "64", "53"},
      {"80", "90", 0, "2.5", "82", "67"},
  };
  for (const PreviewCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.leadership << "/" << c.strength << " troop " << c.troop
                                      << " aptitude " << c.aptitude);
    std::array<QString, kTroopTypeCount> aptitudes;
    aptitudes.fill(QStringLiteral("3"));
    aptitudes[c.troop] = QString::fromUtf8(c.aptitude);
    const CombatPreviewValues values =
        UpdateCombatPreview(QString::fromUtf8(c.leadership), QString::fromUtf8(c.strength), aptitudes);
    EXPECT_EQ(values.lblKougeki[c.troop], QString::fromUtf8(c.attack));
    EXPECT_EQ(values.lblBougyo[c.troop], QString::fromUtf8(c.defence));
  }
}

TEST(UpdateCombatPreview, AptitudeThreeLeavesOnlyTheTroopOffsets) {
  std::array<QString, kTroopTypeCount> aptitudes;
  aptitudes.fill(QStringLiteral("3"));
  const CombatPreviewValues values =
      UpdateCombatPreview(QStringLiteral("100"), QStringLiteral("120"), aptitudes);
  // Attack 120 + b, defence 100 + k, troop by troop.
  const std::array<QString, kTroopTypeCount> attack = {"120", "110", "105", "125", "120", "120"};
  const std::array<QString, kTroopTypeCount> defence = {"95", "110", "90", "100", "100", "100"};
  EXPECT_EQ(values.lblKougeki, attack);
  EXPECT_EQ(values.lblBougyo, defence);
}

}  // namespace
}  // namespace karuvel
