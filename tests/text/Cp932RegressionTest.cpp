// Faults found by fuzzing the code page 932 conversion.
#include "text/Cp932.h"

#include <gtest/gtest.h>

#include <QList>
#include <QString>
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

}  // namespace
}  // namespace karuvel
