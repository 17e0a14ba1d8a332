#pragma once
// Half-width to full-width: ASCII letters, digits, symbols and the space, and
// half-width katakana. The half-width voiced marks become U+309B and U+309C.

#include <QString>

namespace karuvel {

// Each character on its own: "ｶﾞ" becomes "カ゛".
QString WidenEachChar(const QString& text);

// Joins a kana with a following voiced mark where a composed form exists:
// "ｶﾞ" becomes "ガ", "ﾊﾟ" becomes "パ", "ｳﾞ" becomes "ヴ".
QString WidenJoined(const QString& text);

// Takes off leading and trailing half-width spaces (U+0020) only.
QString TrimHalfWidthSpaces(const QString& text);

// Takes off trailing half-width spaces (U+0020) only.
QString TrimTrailingHalfWidthSpaces(const QString& text);

}  // namespace karuvel
