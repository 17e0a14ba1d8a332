// SPDX-License-Identifier: GPL-3.0-or-later
#include "datafile/ClampRule.h"

#include <gtest/gtest.h>

#include <limits>

namespace karuvel {
namespace {

struct ClampCase {
  const char* text;
  int32_t minimum;
  int32_t maximum;
  const char* shown;
};

constexpr int32_t kInt32Min = std::numeric_limits<int32_t>::min();
constexpr int32_t kInt32Max = std::numeric_limits<int32_t>::max();

TEST(ClampText, RepairsTheTextInThreeSteps) {
  const ClampCase cases[] = {
      // Not numeric: the minimum.
      {"", 0, 255, "0"},
      {"x", 0, 255, "0"},
      {"12x", 0, 255, "0"},
      {"1e3", 0, 255, "0"},
      {"0x10", 0, 255, "0"},
      {"x", 10, 20, "10"},
      // Numeric and in range after rounding: left as it stands.
      {"007", 0, 255, "007"},
      {"2.5", 0, 255, "2.5"},
      {"-0.4", 0, 255, "-0.4"},
      {"-0.5", 0, 255, "-0.5"},
      {" 12 ", 0, 255, " 12 "},
      {"+5", 0, 255, "+5"},
      {"255", 0, 255, "255"},
      {"254.5", 0, 255, "254.5"},
      {"6553", 0, 65535, "6553"},
      // Out of range: the nearer bound.
      {"255.5", 0, 255, "255"},
      {"256", 0, 255, "255"},
      {"300", 0, 255, "255"},
      {"2559", 0, 255, "255"},
      {"65539", 0, 65535, "65535"},
      {"-0.6", 0, 255, "0"},
      {"-1", 0, 255, "0"},
      {"5", 10, 20, "10"},
      {"25", 10, 20, "20"},
      // Beyond the 32-bit range.
      {"12345678901234567890", 0, 255, "255"},
      {"-12345678901234567890", 0, 255, "0"},
      {"1234567890123456789012345678901234567890", 0, 65535, "65535"},
      {"-99999999999", 0, 65535, "0"},
      {"-12345678901234567890", -100, 100, "-100"},
      {"99999999999", kInt32Min, kInt32Max, "2147483647"},
      {"-99999999999", kInt32Min, kInt32Max, "-2147483648"},
      {"2147483647", kInt32Min, kInt32Max, "2147483647"},
  };
  for (const ClampCase& c : cases) {
    SCOPED_TRACE(c.text);
    const QString shown = ClampText(QString::fromUtf8(c.text), c.minimum, c.maximum);
    EXPECT_EQ(shown, QString::fromUtf8(c.shown));
    // Setting the repaired text runs the rule again, which must change nothing.
    EXPECT_EQ(ClampText(shown, c.minimum, c.maximum), shown);
  }
}

TEST(RelationNumberRule, ClampsAndTurnsLongZerosIntoNoOfficer) {
  const std::pair<const char*, const char*> cases[] = {
      {"", "0"},           {"abc", "0"},          {"-5", "0"},          {"000000", "65535"},
      {"70000", "65535"},  {"1234567", "65535"},  {"0.4000", "65535"},  {"-0.0001", "65535"},
      {"005", "005"},      {"000", "000"},        {"00000", "00000"},   {"000001", "000001"},
      {"65535", "65535"},  {"850", "850"},
  };
  for (const auto& [text, shown] : cases) {
    SCOPED_TRACE(text);
    EXPECT_EQ(RelationNumberRule(QString::fromUtf8(text)), QString::fromUtf8(shown));
    EXPECT_EQ(RelationNumberRule(QString::fromUtf8(shown)), QString::fromUtf8(shown));
  }
}

TEST(NameMaxLength, ChangesToTheRecordWidthsAfterTheFirstChange) {
  EXPECT_EQ(kNameInitialMaxLengths, (std::array<int, 5>{2, 2, 2, 24, 12}));
  const int afterChange[] = {2, 2, 2, 12, 6};
  for (int index = 0; index < 5; ++index) {
    EXPECT_EQ(NameMaxLengthAfterChange(index), afterChange[index]) << index;
  }
  EXPECT_EQ(kNameMaxLengthOnKeyDown, 0);
}

TEST(Lifespan, IsDeathMinusBirthShownNotBelowZero) {
  struct Case {
    const char* birth;
    const char* death;
    const char* difference;
    const char* shown;
  };
  const Case cases[] = {
      {"150", "200", "50", "50"},    {"200", "150", "-50", "0"},  {"2.5", "10", "8", "8"},
      {"3.5", "10", "6", "6"},       {"x", "10", "10", "10"},     {"0", "65535", "65535", "65535"},
      {"007", "0100", "93", "93"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.birth) + " " + c.death);
    EXPECT_EQ(LifespanText(QString::fromUtf8(c.birth), QString::fromUtf8(c.death)),
              QString::fromUtf8(c.difference));
    EXPECT_EQ(LifespanShownText(QString::fromUtf8(c.birth), QString::fromUtf8(c.death)),
              QString::fromUtf8(c.shown));
  }
}

}  // namespace
}  // namespace karuvel
