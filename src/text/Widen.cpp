// SPDX-License-Identifier: GPL-3.0-or-later
#include "text/Widen.h"

#include "text/Cp932.h"

#include <unicode/normalizer2.h>

#include <iterator>

namespace karuvel {
namespace {

// Full-width forms of U+FF61 to U+FF9F, in order. The last two are the
// spacing marks ゛ and ゜, which code page 932 has, not the combining ones.
constexpr char16_t kWideKatakana[] =
    u"。「」、・ヲァィゥェォャュョッーアイウエオカキクケコサシスセソタチツテトナ"
    u"ニヌネノハヒフヘホマミムメモヤユヨラリルレロワン゛゜";
// Widen indexes the table by c - 0xFF61, so one character too many or too few would shift those
// after it; the - 1 leaves out the terminating NUL.
static_assert(std::size(kWideKatakana) - 1 == 0xFF9F - 0xFF61 + 1);

constexpr char16_t kHalfVoicedMark = 0xFF9E;
constexpr char16_t kHalfSemiVoicedMark = 0xFF9F;
constexpr char16_t kCombiningVoicedMark = 0x3099;
constexpr char16_t kCombiningSemiVoicedMark = 0x309A;

char16_t Widen(char16_t c) {
  if (c == u' ') return 0x3000;
  if (c >= u'!' && c <= u'~') return char16_t(c - u'!' + 0xFF01);
  // U+FF76 (ｶ) has index 21, which holds カ.
  if (c >= 0xFF61 && c <= 0xFF9F) return kWideKatakana[c - 0xFF61];
  return c;
}

// The composed kana of base and a combining mark, when one exists and code
// page 932 has it; 0 otherwise.
char16_t Compose(char16_t base, char16_t combiningMark) {
  // ICU owns this shared instance, so it must not be deleted.
  UErrorCode error = U_ZERO_ERROR;
  const icu::Normalizer2* nfc = icu::Normalizer2::getNFCInstance(error);
  if (U_FAILURE(error)) return 0;
  const UChar32 composed = nfc->composePair(base, combiningMark);
  // composePair gives a negative value when the pair has no composed form.
  if (composed <= 0 || composed > 0xFFFF) return 0;
  if (EncodeCp932Char(char32_t(composed)).kind != CharEncoding::DoubleByte) return 0;
  return char16_t(composed);
}

QString Trim(const QString& text, bool leading, bool fullWidthToo) {
  const auto isSpace = [fullWidthToo](QChar c) {
    return c == u' ' || (fullWidthToo && c == QChar(0x3000));
  };
  // The kept range is [begin, end); a text of spaces alone shrinks it to nothing, and sliced then
  // gives an empty text.
  qsizetype begin = 0;
  qsizetype end = text.size();
  if (leading) {
    while (begin < end && isSpace(text[begin])) ++begin;
  }
  while (end > begin && isSpace(text[end - 1])) --end;
  return text.sliced(begin, end - begin);
}

}  // namespace

QString WidenEachChar(const QString& text) {
  QString wide = text;
  // One code unit replaces one, so the length stays; surrogate halves pass through unchanged.
  for (QChar& c : wide) c = QChar(Widen(c.unicode()));
  return wide;
}

QString WidenJoined(const QString& text) {
  QString wide;
  wide.reserve(text.size());
  for (QChar c : text) {
    // The combining marks serve only to look up a composed form, since composition is not defined
    // for the spacing ones; they are never appended.
    const char16_t mark = c.unicode() == kHalfVoicedMark       ? kCombiningVoicedMark
                          : c.unicode() == kHalfSemiVoicedMark ? kCombiningSemiVoicedMark
                                                               : 0;
    if (mark != 0 && !wide.isEmpty()) {
      // The last character is already widened, so a mark after a full-width kana joins too: カ
      // (U+30AB) with U+3099 gives ガ (U+30AC). A second mark finds no form for ガ and is appended
      // as ゛.
      if (const char16_t composed = Compose(wide.back().unicode(), mark)) {
        wide.back() = QChar(composed);
        continue;
      }
    }
    wide.append(QChar(Widen(c.unicode())));
  }
  return wide;
}

QString TrimHalfWidthSpaces(const QString& text) { return Trim(text, true, false); }

QString TrimTrailingHalfWidthSpaces(const QString& text) { return Trim(text, false, false); }

QString TrimHalfAndFullWidthSpaces(const QString& text) { return Trim(text, true, true); }

}  // namespace karuvel
