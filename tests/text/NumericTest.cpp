// SPDX-License-Identifier: GPL-3.0-or-later
#include "text/Numeric.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>

namespace karuvel {
namespace {

// Pins down how text becomes a number and how a number becomes text again, mostly with tables of
// inputs and exact expected results. The tests follow the path of a value: text is read as a
// double, the double is rounded with halves going to the even neighbour, and the result must fit
// the integer type. Failure is an empty optional, or an empty string from the seconds formatter.
// Doubles are compared without tolerance, so a result one bit off fails. The tests share no state
// and can run in any order.
struct NumericCase {
  const char16_t* text;
  std::optional<double> value;  // nullopt: not numeric
};

// The numeric-text test and the value read must agree on every text.
TEST(Numeric, TellsNumericTextsAndReadsTheirValues) {
  // The accepted form is an optional sign directly before digits with at most one point, and at
  // least one digit on either side of it. Spaces and tabs are dropped at the ends only, so "  42
  // " reads as 42 while "- 1" and "1 2" are refused.
  const NumericCase cases[] = {
      {u"0", 0.0},
      {u"007", 7.0},
      {u"255", 255.0},
      {u"-12", -12.0},
      {u"+12", 12.0},
      {u"2.5", 2.5},
      {u"2.", 2.0},
      {u".5", 0.5},
      {u"-.5", -0.5},
      {u"  42  ", 42.0},
      {u"\t42\t", 42.0},
      {u" -0.4", -0.4},
      {u"65535.5", 65535.5},
      {u"", std::nullopt},
      {u" ", std::nullopt},
      {u".", std::nullopt},
      {u"+", std::nullopt},
      {u"-", std::nullopt},
      {u"+-1", std::nullopt},
      {u"- 1", std::nullopt},
      {u"1 2", std::nullopt},
      {u"1.2.3", std::nullopt},
      {u"x", std::nullopt},
      {u"12x", std::nullopt},
      {u"1e3", std::nullopt},
      {u"1E3", std::nullopt},
      {u"inf", std::nullopt},
      {u"-Infinity", std::nullopt},
      {u"nan", std::nullopt},
      {u"0x1F", std::nullopt},
      {u"0x1p3", std::nullopt},
      {u"1,000", std::nullopt},
      {u"1,5", std::nullopt},
      {u"\u00A512", std::nullopt},      // currency sign
      {u"\uFF11\uFF12", std::nullopt},  // full-width digits
      {u"\uFF0D1", std::nullopt},       // full-width minus
      {u"\u300012", std::nullopt},      // full-width space is no blank
      {u"12\u3000", std::nullopt},
      {u"\n12", std::nullopt},
      {u"\u00A012", std::nullopt},  // no-break space
  };
  for (const NumericCase& c : cases) {
    const QString text = QString::fromUtf16(c.text);
    SCOPED_TRACE(text.toStdString());
    EXPECT_EQ(IsNumericText(text), c.value.has_value());
    EXPECT_EQ(ParseNumber(text), c.value);
  }
}

TEST(Numeric, ReadsLongDigitStringsWithoutLosingTheirMagnitude) {
  // The compiler rounds this literal to the nearest double, so equality demands that the parser
  // round just as well. Summing digit by digit in a double could drift by a few units in the last
  // place.
  EXPECT_EQ(ParseNumber(u"1234567890123456789012345678901234567890"),
            1234567890123456789012345678901234567890.0);
  // Doubles near 1e20 lie 16384 apart, so a difference of 1 disappears and the nearest one is 1e20
  // itself.
  EXPECT_EQ(ParseNumber(u"-99999999999999999999"), -1e20);
  EXPECT_EQ(ParseNumber(u"0.1000000000000000000000000000000000000001"), 0.1);

  // Beyond the range of a double: still numeric, and an infinity of its sign.
  const QString huge = QString(400, u'9');
  EXPECT_TRUE(IsNumericText(huge));
  EXPECT_EQ(ParseNumber(huge), std::numeric_limits<double>::infinity());
  EXPECT_EQ(ParseNumber(QStringLiteral("-") + huge), -std::numeric_limits<double>::infinity());
  // This is 1e-401, far below the smallest positive double. Underflow gives zero, not an empty
  // optional.
  const QString tiny = QStringLiteral("0.") + QString(400, u'0') + QStringLiteral("1");
  EXPECT_EQ(ParseNumber(tiny), 0.0);
}

TEST(Numeric, RoundsHalvesToTheEvenNeighbour) {
  // The last two rows catch rounding done by adding 0.5 and taking the floor. 0.49999999999999994
  // + 0.5 is rounded to 1.0 in the addition itself, and 4503599627370497 is 2^52 + 1, where adding
  // 0.5 would land on the next even integer. Zero compares equal to negative zero, so the sign of
  // a zero result is not checked.
  const struct {
    double value;
    double rounded;
  } cases[] = {
      {2.5, 2.0},
      {3.5, 4.0},
      {-0.5, 0.0},
      {-1.5, -2.0},
      {0.5, 0.0},
      {1.5, 2.0},
      {2.4, 2.0},
      {2.6, 3.0},
      {-2.6, -3.0},
      {-0.4, 0.0},
      {255.5, 256.0},
      {254.5, 254.0},
      {0.49999999999999994, 0.0},
      {4503599627370497.0, 4503599627370497.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(RoundHalfEven(c.value), c.rounded);
  }
  // NaN is unequal even to itself, so it can't be a row of the table above.
  EXPECT_TRUE(std::isnan(RoundHalfEven(std::nan(""))));
}

TEST(Numeric, ConvertsToIntegersWithoutWrapping) {
  const double inf = std::numeric_limits<double>::infinity();
  // Rounding comes before the range check, and the ends are not symmetric because halves go to
  // even. 32767.5 becomes 32768 and no longer fits 16 bits, while -32768.5 becomes -32768 and
  // still does.
  const struct {
    double value;
    std::optional<int32_t> asInt32;
    std::optional<int16_t> asInt16;
  } cases[] = {
      {2.5, 2, 2},
      {3.5, 4, 4},
      {-0.5, 0, 0},
      {-1.5, -2, -2},
      {32767.0, 32767, 32767},
      {32767.5, 32768, std::nullopt},
      {-32768.5, -32768, -32768},
      {-32769.0, -32769, std::nullopt},
      {65535.0, 65535, std::nullopt},
      {2147483647.4, 2147483647, std::nullopt},
      {2147483647.5, std::nullopt, std::nullopt},  // rounds to 2147483648
      {-2147483648.5, -2147483648, std::nullopt},  // rounds to the even -2147483648
      {-2147483649.0, std::nullopt, std::nullopt},
      {1e300, std::nullopt, std::nullopt},
      {inf, std::nullopt, std::nullopt},
      {-inf, std::nullopt, std::nullopt},
      {std::nan(""), std::nullopt, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(ToInt32(c.value), c.asInt32);
    EXPECT_EQ(ToInt16(c.value), c.asInt16);
  }
}

TEST(Numeric, ConvertsTextsToIntegers) {
  // The blanks go first, then 255.5 lies halfway between 255 and 256 and takes the even one.
  EXPECT_EQ(TextToInt32(u" 255.5 "), 256);
  EXPECT_EQ(TextToInt32(u"-0.4"), 0);
  EXPECT_EQ(TextToInt32(u"2147483647.4"), 2147483647);
  EXPECT_EQ(TextToInt32(u"2147483647.5"), std::nullopt);
  // A number out of range and a text that is no number give the same empty result, so a caller
  // can't tell them apart by it.
  EXPECT_EQ(TextToInt32(u"99999999999999999999"), std::nullopt);
  EXPECT_EQ(TextToInt32(u"12x"), std::nullopt);
  EXPECT_EQ(TextToInt32(u""), std::nullopt);
  EXPECT_EQ(TextToInt16(u"007"), 7);
  EXPECT_EQ(TextToInt16(u"32768"), std::nullopt);
  EXPECT_EQ(TextToInt16(u"nan"), std::nullopt);
}

TEST(Numeric, SaturatesAtTheEndsOfThe32BitRange) {
  constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
  constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
  EXPECT_EQ(ToInt32Saturated(12.5), 12);
  EXPECT_EQ(ToInt32Saturated(2147483647.5), kMax);
  EXPECT_EQ(ToInt32Saturated(*ParseNumber(QString(40, u'9'))), kMax);
  // 400 digits overflow to negative infinity, which still clamps to the lower end. The dereference
  // relies on such a text having a value.
  EXPECT_EQ(ToInt32Saturated(*ParseNumber(QStringLiteral("-") + QString(400, u'9'))), kMin);
  // NaN lies beyond neither end, so there is nothing to clamp it to.
  EXPECT_EQ(ToInt32Saturated(std::nan("")), std::nullopt);
}

TEST(Numeric, FormatsThreeDigits) {
  // The padding counts digits without the sign, so -7 gives "-007". The smallest int64_t is
  // included because its magnitude does not fit in an int64_t.
  const struct {
    int64_t value;
    const char* text;
  } cases[] = {
      {0, "000"},       {7, "007"},
      {42, "042"},      {150, "150"},
      {1234, "1234"},   {-7, "-007"},
      {-1234, "-1234"}, {std::numeric_limits<int64_t>::min(), "-9223372036854775808"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FormatThreeDigits(c.value), QLatin1String(c.text)) << c.value;
  }
}

TEST(Numeric, FormatsSecondsWithDecimalRoundingOfTheExactValue) {
  // Rounding looks at the exact binary value, not at the decimal literal. 0.0625 is exactly 62.5
  // thousandths, a true half, and goes to 62; 0.1875 is 187.5 thousandths and goes to 188.
  const struct {
    double value;
    const char* text;
  } cases[] = {
      {12.345, "12.345"},
      {0.0814, "0.081"},
      {0.081, "0.081"},
      {0.029, "0.029"},
      {0.0, "0.000"},
      {10.0, "10.000"},
      {60.001, "60.001"},
      {59.998, "59.998"},
      {9.9995, "9.999"},  // stored as 9.99949999...
      {2.0005, "2.001"},  // stored as 2.00050000...02
      {0.0625, "0.062"},  // an exact half goes to the even neighbour
      {0.1875, "0.188"},
      {0.9995, "1.000"},    // stored as 0.99950000...06
      {9.99951, "10.000"},  // the carry reaches the whole part
      {16384.123, "16384.123"},
      {-1.5, "-1.500"},
      {-0.0001, "0.000"},  // no "-0.000"
      {1e20, "100000000000000000000.000"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FormatSeconds(c.value), QLatin1String(c.text)) << c.value;
  }
  EXPECT_EQ(FormatSeconds(std::numeric_limits<double>::infinity()), QString());
  EXPECT_EQ(FormatSeconds(std::nan("")), QString());
  // The largest double has 309 digits before the point; the point and three decimals add 4. No
  // exponent form is used however large the value.
  EXPECT_EQ(FormatSeconds(std::numeric_limits<double>::max()).size(), 309 + 4);
}

}  // namespace
}  // namespace karuvel
