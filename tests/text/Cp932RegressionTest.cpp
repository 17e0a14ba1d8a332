// SPDX-License-Identifier: GPL-3.0-or-later
// Faults found by fuzzing the code page 932 conversion.
#include "text/Cp932.h"

#include <gtest/gtest.h>

#include <unicode/utf16.h>

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

namespace karuvel {
namespace {

// Default-ignorable characters have no form in the code page. A whole text
// holding one must fail to encode like the character alone does, instead of
// losing it: ICU's stop callback would skip such characters silently, so a
// text would come back without them.
TEST(Cp932Regression, DefaultIgnorableCharactersAreRefusedNotDropped) {
  const char32_t ignorables[] = {
      U'\u00AD',      // soft hyphen
      U'\u034F',      // combining grapheme joiner
      U'\u200B',      // zero-width space
      U'\u200D',      // zero-width joiner
      U'\u2060',      // word joiner
      U'\uFE02',      // variation selector 3 (the fuzzer's input: bytes 02 FE as UTF-16)
      U'\uFEFF',      // byte order mark
      U'\U000E0100',  // ideographic variation selector 17
  };
  for (const char32_t c : ignorables) {
    SCOPED_TRACE(QString::number(uint(c), 16).toStdString());
    // Not QString::fromUcs4, which would drop a leading U+FEFF as a BOM.
    const QString alone = QStringView(QChar::fromUcs4(c)).toString();
    ASSERT_EQ(alone.toUcs4().value(0), uint(c));
    EXPECT_EQ(EncodeCp932Char(c).kind, CharEncoding::Unmappable);
    EXPECT_FALSE(EncodeCp932(alone).has_value());
    EXPECT_FALSE(EncodeCp932(QStringLiteral("山") + alone + QStringLiteral("田")).has_value());
  }
  // The characters around them still encode.
  EXPECT_EQ(EncodeCp932(QStringLiteral("山田")), QByteArray("\x8E\x52\x93\x63"));
}

// ICU sends a private-use code point to the bytes of another character
// (U+F86F to 87 82, which is №). Saved, the name would come back changed
// while the log said it was saved; such a character has no form.
TEST(Cp932Regression, EveryCodePointThatEncodesDecodesBackToItself) {
  QStringList wrong;
  for (char32_t c = 0; c <= 0x10FFFF; ++c) {
    const EncodedChar one = EncodeCp932Char(c);
    if (U_IS_SURROGATE(c)) {
      EXPECT_EQ(one.kind, CharEncoding::Unmappable);
      continue;
    }
    const QString alone = QStringView(QChar::fromUcs4(c)).toString();
    const std::optional<QByteArray> whole = EncodeCp932(alone);
    EXPECT_EQ(whole.has_value(), one.kind != CharEncoding::Unmappable) << uint(c);
    if (whole && (*whole != one.bytes || DecodeCp932(*whole) != alone)) {
      wrong.append(QString::number(uint(c), 16));
    }
  }
  EXPECT_TRUE(wrong.isEmpty()) << wrong.join(u' ').toStdString();

  EXPECT_EQ(EncodeCp932Char(U'\uF86F').kind, CharEncoding::Unmappable);
  EXPECT_FALSE(EncodeCp932(QStringLiteral("山\uF86F田")).has_value());
  // № itself keeps its form.
  EXPECT_EQ(EncodeCp932(QStringLiteral("\u2116")), QByteArray("\x87\x82"));
}

}  // namespace
}  // namespace karuvel
