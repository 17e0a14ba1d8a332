// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Half-width to full-width: ASCII letters, digits, symbols and the space, and
// half-width katakana. The half-width voiced marks become U+309B and U+309C.
//
// The space becomes U+3000 and '!' to '~' become U+FF01 to U+FF5E, so the
// backslash is ＼ (U+FF3C) and the tilde ～ (U+FF5E), both in code page 932.
// Every other character stays as it is.

#include <QString>

namespace karuvel {

// Each character on its own: "ｶﾞ" becomes "カ゛".
QString WidenEachChar(const QString& text);

// Joins a kana with a following voiced mark where a composed form exists:
// "ｶﾞ" becomes "ガ", "ﾊﾟ" becomes "パ", "ｳﾞ" becomes "ヴ". A mark that has no
// composed form with the kana before it in code page 932 stays a separate
// mark: "ﾜﾞ" becomes "ワ゛" (ヷ is not in the code page), "ｱﾞ" "ア゛".
QString WidenJoined(const QString& text);

// Takes off leading and trailing half-width spaces (U+0020) only.
QString TrimHalfWidthSpaces(const QString& text);

// Takes off trailing half-width spaces (U+0020) only.
QString TrimTrailingHalfWidthSpaces(const QString& text);

// Takes off leading and trailing spaces, half-width (U+0020) and full-width
// (U+3000), and nothing else (no tabs or line breaks, unlike QString::trimmed).
QString TrimHalfAndFullWidthSpaces(const QString& text);

}  // namespace karuvel
