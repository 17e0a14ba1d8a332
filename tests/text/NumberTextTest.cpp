// SPDX-License-Identifier: GPL-3.0-or-later
#include "text/NumberText.h"

#include <gtest/gtest.h>

#include <limits>

namespace karuvel {
namespace {

TEST(NumberText, PadZero) {
  const struct {
    const char16_t* text;
    int16_t width;
    const char16_t* padded;
  } cases[] = {
      {u"7", 2, u"07"},   {u"7D", 2, u"7D"}, {u"123", 2, u"123"}, {u"", 2, u"00"},
      {u"7", 4, u"0007"}, {u"7", 0, u"7"},   {u"7", -3, u"7"},    {u"𠮷", 2, u"0𠮷"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.width);
    EXPECT_EQ(PadZero(QString::fromUtf16(c.text), c.width), QString::fromUtf16(c.padded));
  }
}

TEST(NumberText, ConvertRadix) {
  const struct {
    const char16_t* text;
    int16_t from;
    int16_t to;
    const char16_t* converted;  // u"" for an empty text
  } cases[] = {
      {u"07D0", 16, 10, u"2000"},
      {u"ffff", 16, 10, u"65535"},
      {u"0000", 16, 10, u"0"},
      {u"1G", 16, 10, u""},   // G is 16, not a hexadecimal digit
      {u"1-2", 16, 10, u""},  // the minus sign is not in the digit set
      {u"255", 10, 16, u"FF"},
      {u"16", 10, 16, u"10"},
      {u"0", 10, 2, u"0"},
      {u"Z", 36, 10, u"35"},
      {u"z", 36, 10, u"35"},
      {u"10", 1, 10, u""},
      {u"10", 10, 37, u""},
      {u"10", 37, 10, u""},
      {u"10", 10, 1, u""},
      {u"", 16, 10, u"0"},
      {u"0352", 16, 10, u"850"},
      {u"00FF", 16, 2, u"11111111"},
      {u"65535", 10, 36, u"1EKF"},
      {u"1EKF", 36, 10, u"65535"},
      {u"8", 8, 10, u""},        // a digit as large as the radix
      {u"\uFF11", 16, 10, u""},  // full-width digit
      {u"007", 10, 10, u"7"},
      // Exact to 28 digits and beyond: 2^96 - 1 is the largest value.
      {u"9999999999999999999999999999", 10, 10, u"9999999999999999999999999999"},
      {u"9999999999999999999999999999", 10, 16, u"204FCE5E3E2502610FFFFFFF"},
      {u"FFFFFFFFFFFFFFFFFFFFFFFF", 16, 10, u"79228162514264337593543950335"},
      {u"79228162514264337593543950335", 10, 36, u"7OIYLPIMJG5U2CA1YPR"},
      {u"7OIYLPIMJG5U2CA1YPR", 36, 10, u"79228162514264337593543950335"},
  };
  for (const auto& c : cases) {
    const QString text = QString::fromUtf16(c.text);
    SCOPED_TRACE(text.toStdString() + " " + std::to_string(c.from) + "->" + std::to_string(c.to));
    EXPECT_EQ(ConvertRadix(text, c.from, c.to), QString::fromUtf16(c.converted));
  }
}

TEST(NumberText, ConvertRadixThrowsForNoDecimalNumberOrTooLargeAValue) {
  const struct {
    const char16_t* text;
    int16_t from;
  } cases[] = {
      {u"", 10},
      {u"12a", 10},
      {u"-5", 10},
      {u"+5", 10},
      {u"2.5", 10},
      {u" 5", 10},
      {u"1,000", 10},
      {u"\uFF15", 10},
      {u"79228162514264337593543950336", 10},  // 2^96
      {u"1000000000000000000000000", 16},      // 2^96
  };
  for (const auto& c : cases) {
    const QString text = QString::fromUtf16(c.text);
    SCOPED_TRACE(text.toStdString());
    EXPECT_THROW(ConvertRadix(text, c.from, 10), NumberTextError);
  }
  // The radix test comes first: no error for a bad radix.
  EXPECT_EQ(ConvertRadix(QStringLiteral("x"), 10, 37), QString());
  try {
    ConvertRadix(QStringLiteral("12a"), 10, 16);
    ADD_FAILURE() << "no error";
  } catch (const NumberTextError& error) {
    EXPECT_TRUE(QString::fromUtf8(error.what()).contains(QStringLiteral("12a")));
  }
}

TEST(NumberText, Hex4) {
  const struct {
    int32_t number;
    const char* hex;
  } cases[] = {
      {2000, "07D0"},
      {0, "0000"},
      {65535, "FFFF"},
      {65536, "0000"},
      {-1, "FFFF"},
      {850, "0352"},
      {190, "00BE"},
      {10, "000A"},
      {-65536, "0000"},
      {std::numeric_limits<int32_t>::min(), "0000"},
      {std::numeric_limits<int32_t>::max(), "FFFF"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Hex4(c.number), QLatin1String(c.hex)) << c.number;
  }
}

// What the editor does with a 2-byte field: high and low byte as hexadecimal
// text, padded, joined and read as decimal; and back through Hex4.
TEST(NumberText, WordFieldsGoToDecimalTextAndBack) {
  for (int value : {0, 1, 190, 255, 256, 850, 999, 2000, 65534, 65535}) {
    const QString high = PadZero(QString::number(value >> 8, 16), 2);
    const QString low = PadZero(QString::number(value & 0xFF, 16), 2);
    const QString decimal = ConvertRadix(high + low, 16, 10);
    EXPECT_EQ(decimal, QString::number(value));
    EXPECT_EQ(Hex4(decimal.toInt()), ConvertRadix(decimal, 10, 16).rightJustified(4, u'0'));
  }
}

}  // namespace
}  // namespace karuvel
