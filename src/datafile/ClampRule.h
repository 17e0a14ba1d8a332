// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The repairs that the editor's boxes apply after every change of their text,
// in pure form: the box's text goes in, the text it must show comes out. The
// window sets the returned text only when it differs from the box's text.

#include <QString>
#include <QStringView>
#include <array>
#include <cstdint>

namespace karuvel {

// The box clamp. Three steps, each on the text the step before left:
//  1. a text that is not numeric becomes the minimum;
//  2. a value (rounded half to even) below the minimum becomes the minimum;
//  3. a value above the maximum becomes the maximum.
// Bounds are written as plain decimal digits. A numeric text that is within
// the range after rounding stays as it is ("007", "2.5", " 12 ", "+5").
// A value beyond the 32-bit range counts as lying just past the end of that
// range on its own side, so it goes to the nearer bound: many digits become
// the maximum, a large negative number the minimum.
QString ClampText(const QString& text, int32_t minimum, int32_t maximum);

// The rule of the relation number boxes: the clamp to 0..65535, then a text
// longer than five characters whose value rounds to 0 ("000000") becomes
// "65535", the number that means no officer.
QString RelationNumberRule(const QString& text);

// Maximum lengths of the name boxes txtName(0..4): 姓 名 字 姓名読み 字読み.
// As stored with the window, before their first change:
inline constexpr std::array<int, 5> kNameInitialMaxLengths = {2, 2, 2, 24, 12};
// Any key going down in a name box lifts the limit while the user types.
inline constexpr int kNameMaxLengthOnKeyDown = 0;
// After every change of the text of txtName(index).
int NameMaxLengthAfterChange(int index);

// 寿命 as the difference 没年 − 生年 in decimal digits, each year converted as
// the clamp converts (a text that is not numeric counts as 0). The year boxes
// hold 0..65535, so the difference lies between −65535 and 65535.
QString LifespanText(const QString& birthText, const QString& deathText);

// What the 寿命 box shows once its own clamp (0..65535) has run on
// LifespanText: a negative difference shows as "0".
QString LifespanShownText(const QString& birthText, const QString& deathText);

}  // namespace karuvel
