// SPDX-License-Identifier: GPL-3.0-or-later
#include "text/Cp932.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QList>
#include <QString>

namespace karuvel {
namespace {

QByteArray Bytes(std::initializer_list<int> values) {
  QByteArray bytes;
  for (int v : values) bytes.append(static_cast<char>(v));
  return bytes;
}

std::string Hex(const QByteArray& bytes) { return bytes.toHex(' ').toUpper().toStdString(); }

struct CharCase {
  char32_t codePoint;
  QByteArray bytes;
};

// Characters with exactly one form in the code page: text to bytes and back.
TEST(Cp932, EncodesAndDecodesCharactersExactly) {
  const CharCase cases[] = {
      {U'A', Bytes({0x41})},
      {U'\\', Bytes({0x5C})},
      {U'~', Bytes({0x7E})},
      {U'\u001A', Bytes({0x1A})},  // control bytes stay themselves
      {U'\u001C', Bytes({0x1C})},
      {U'\u007F', Bytes({0x7F})},
      {U'\uFF61', Bytes({0xA1})},  // ｡ first half-width katakana
      {U'\uFF76', Bytes({0xB6})},  // ｶ
      {U'\uFF9E', Bytes({0xDE})},  // ﾞ
      {U'\uFF9F', Bytes({0xDF})},  // ﾟ last
      {U'\u3000', Bytes({0x81, 0x40})},
      {U'\uFF5E', Bytes({0x81, 0x60})},  // ～, not the wave dash U+301C
      {U'\uFF3C', Bytes({0x81, 0x5F})},  // ＼
      {U'\u2225', Bytes({0x81, 0x61})},  // ∥
      {U'\uFF0D', Bytes({0x81, 0x7C})},  // －
      {U'\uFFE2', Bytes({0x81, 0xCA})},  // ￢
      {U'\u309B', Bytes({0x81, 0x4A})},  // ゛
      {U'\u309C', Bytes({0x81, 0x4B})},  // ゜
      {U'\u30AC', Bytes({0x83, 0x4B})},  // ガ
      {U'\u30F4', Bytes({0x83, 0x94})},  // ヴ
      {U'\u674E', Bytes({0x97, 0x9B})},  // 李
      {U'\u2460', Bytes({0x87, 0x40})},  // ① NEC special row
      {U'\u337B', Bytes({0x87, 0x7E})},  // ㍻
      {U'\u2170', Bytes({0xFA, 0x40})},  // ⅰ IBM extension
      {U'\u7E8A', Bytes({0xFA, 0x5C})},  // 纊
      {U'\u9ED1', Bytes({0xFC, 0x4B})},  // 黑, last IBM extension
      {U'\uE000', Bytes({0xF0, 0x40})},  // first user-defined character
  };
  for (const CharCase& c : cases) {
    SCOPED_TRACE(Hex(c.bytes));
    const EncodedChar encoded = EncodeCp932Char(c.codePoint);
    EXPECT_EQ(encoded.kind,
              c.bytes.size() == 1 ? CharEncoding::SingleByte : CharEncoding::DoubleByte);
    EXPECT_EQ(Hex(encoded.bytes), Hex(c.bytes));
    const QString decoded = DecodeCp932(c.bytes);
    EXPECT_EQ(decoded.toUcs4(), QList<uint>{uint(c.codePoint)});
    EXPECT_EQ(EncodeCp932(decoded), c.bytes);
  }
}

TEST(Cp932, RefusesCharactersOutsideTheCodePage) {
  const char32_t refused[] = {
      U'\u20AC',      // €
      U'\U00020BB7',  // 𠮷, one character of two UTF-16 units
      U'\u301C',      // wave dash: the code page has only ～ U+FF5E
      U'\u00A5',      // ¥ has no best fit here
      U'\u2212',      // minus sign: the code page has only U+FF0D
      U'\u3099',      // combining voiced mark: only the spacing ゛ exists
      U'\u30F7',      // ヷ
      U'\uFFFD',          U'\u0080',
      char32_t(0xD842),  // a surrogate on its own
      char32_t(0x110000),
  };
  for (char32_t c : refused) {
    SCOPED_TRACE(uint32_t(c));
    const EncodedChar encoded = EncodeCp932Char(c);
    EXPECT_EQ(encoded.kind, CharEncoding::Unmappable);
    EXPECT_TRUE(encoded.bytes.isEmpty());
  }
  // A whole text with one such character is refused, never substituted.
  EXPECT_EQ(EncodeCp932(QStringLiteral("価格€")), std::nullopt);
  EXPECT_EQ(EncodeCp932(QStringLiteral("𠮷野家")), std::nullopt);
  EXPECT_EQ(EncodeCp932(QString(QChar(0xD842))), std::nullopt);
}

TEST(Cp932, EncodesAndDecodesWholeTexts) {
  const QString text = QStringLiteral("[PATH]\r\nB_FILENAME=武将名.txt\r\n～＼ｶﾞ①ⅰ\r\n");
  const std::optional<QByteArray> bytes = EncodeCp932(text);
  ASSERT_TRUE(bytes);
  EXPECT_EQ(bytes->left(8), QByteArray("[PATH]\r\n"));
  EXPECT_EQ(bytes->size(), 43);
  EXPECT_EQ(DecodeCp932(*bytes), text);
  EXPECT_EQ(EncodeCp932(QString()), QByteArray());
  EXPECT_EQ(DecodeCp932(QByteArray()), QString());
  // A NUL is a character like any other; cutting is the caller's business.
  EXPECT_EQ(DecodeCp932(Bytes({0x97, 0x9B, 0x00, 0x00})),
            QStringLiteral("李") + QChar(0) + QChar(0));
}

// Every decodable two-byte code: its text encodes to a code that decodes to
// the same text. The bytes themselves come back only where the code page has
// the character once; the duplicates sit in the NEC special row (87xx), the
// NEC selected IBM rows (ED, EE) and the IBM rows (FA to FC).
TEST(Cp932, EveryDoubleByteCharacterSurvivesTextToBytesToText) {
  int decodable = 0;
  for (int lead = 0x81; lead <= 0xFC; ++lead) {
    if (lead > 0x9F && lead < 0xE0) continue;
    for (int trail = 0x40; trail <= 0xFC; ++trail) {
      if (trail == 0x7F) continue;
      const QByteArray bytes = Bytes({lead, trail});
      const QString text = DecodeCp932(bytes);
      ASSERT_EQ(text.size(), 1) << Hex(bytes);
      if (text[0] == QChar(0xFFFD)) continue;
      ++decodable;
      const EncodedChar encoded = EncodeCp932Char(text[0].unicode());
      ASSERT_EQ(encoded.kind, CharEncoding::DoubleByte) << Hex(bytes);
      EXPECT_EQ(DecodeCp932(encoded.bytes), text) << Hex(bytes);
      if (encoded.bytes != bytes) {
        EXPECT_TRUE(lead == 0x87 || lead == 0xED || lead == 0xEE || lead == 0xFA)
            << Hex(bytes) << " -> " << Hex(encoded.bytes);
      }
    }
  }
  // JIS X 0208 with the NEC and IBM extensions and 1880 user-defined codes.
  EXPECT_GT(decodable, 7000 + 1880);
}

TEST(Cp932, DuplicateCodesEncodeToTheirPreferredForm) {
  const struct {
    QByteArray read;
    QByteArray written;
  } cases[] = {
      {Bytes({0xED, 0x40}), Bytes({0xFA, 0x5C})},  // 纊: NEC selected to IBM
      {Bytes({0xFA, 0x5C}), Bytes({0xFA, 0x5C})}, {Bytes({0xEE, 0xEF}), Bytes({0xFA, 0x40})},  // ⅰ
      {Bytes({0xFA, 0x4A}), Bytes({0x87, 0x54})},  // Ⅰ: IBM to NEC special
      {Bytes({0xFA, 0x54}), Bytes({0x81, 0xCA})},  // ￢: IBM to JIS
      {Bytes({0x87, 0x90}), Bytes({0x81, 0xE0})},  // ≒: NEC special to JIS
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Hex(c.read));
    EXPECT_EQ(EncodeCp932(DecodeCp932(c.read)), c.written);
  }
}

TEST(Cp932, HalfWidthKatakanaAreSingleBytes) {
  for (int byte = 0xA1; byte <= 0xDF; ++byte) {
    const QByteArray bytes = Bytes({byte});
    const QString text = DecodeCp932(bytes);
    ASSERT_EQ(text.size(), 1);
    EXPECT_EQ(text[0].unicode(), 0xFF61 + (byte - 0xA1));
    const EncodedChar encoded = EncodeCp932Char(text[0].unicode());
    EXPECT_EQ(encoded.kind, CharEncoding::SingleByte);
    EXPECT_EQ(encoded.bytes, bytes);
  }
}

TEST(Cp932, BadBytesDecodeToReplacementCharacters) {
  const QString fffd(QChar(0xFFFD));
  const struct {
    QByteArray bytes;
    QString text;
  } cases[] = {
      {Bytes({0x80}), fffd},
      {Bytes({0xA0}), fffd},
      {Bytes({0xFD}), fffd},
      {Bytes({0xFF}), fffd},
      {Bytes({0x81}), fffd},                              // lead byte cut off
      {Bytes({0x41, 0x97}), QStringLiteral("A") + fffd},  // cut off at the end
      {Bytes({0x81, 0x20}), fffd + QStringLiteral(" ")},  // bad trail read on its own
      {Bytes({0x85, 0x40}), fffd},                        // unassigned code
      {Bytes({0x97, 0x9B, 0xFF, 0x97, 0x9B}), QStringLiteral("李") + fffd + QStringLiteral("李")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Hex(c.bytes));
    EXPECT_EQ(DecodeCp932(c.bytes), c.text);
  }
  // Any bytes at all decode without failing.
  QByteArray everything;
  for (int byte = 0; byte < 256; ++byte) everything.append(char(byte)).append(char(255 - byte));
  EXPECT_FALSE(DecodeCp932(everything).isEmpty());
}

}  // namespace
}  // namespace karuvel
