// SPDX-License-Identifier: GPL-3.0-or-later
#include "text/Widen.h"

#include "text/Cp932.h"

#include <gtest/gtest.h>

#include <unicode/normalizer2.h>
#include <unicode/unistr.h>

namespace karuvel {
namespace {

struct WidenCase {
  const char16_t* text;
  const char16_t* eachChar;
  const char16_t* joined;
};

TEST(Widen, WidensEachCharacterOrJoinsVoicedMarks) {
  const WidenCase cases[] = {
      {u"Abz", u"Ａｂｚ", u"Ａｂｚ"},
      {u"0129", u"０１２９", u"０１２９"},
      {u"a b", u"ａ\u3000ｂ", u"ａ\u3000ｂ"},
      {u"!-.~\\'\"", u"！－．～＼＇＂", u"！－．～＼＇＂"},
      {u"ｶﾝｳ", u"カンウ", u"カンウ"},
      {u"ｶﾞ", u"カ゛", u"ガ"},
      {u"ﾊﾟ", u"ハ゜", u"パ"},
      {u"ﾎﾞﾎﾟ", u"ホ゛ホ゜", u"ボポ"},
      {u"ｳﾞｧ", u"ウ゛ァ", u"ヴァ"},
      {u"ﾟ", u"゜", u"゜"},
      {u"ﾞｶ", u"゛カ", u"゛カ"},  // a mark with nothing before it
      {u"ｱﾞ", u"ア゛", u"ア゛"},  // no voiced ア
      {u"ｶﾟ", u"カ゜", u"カ゜"},  // no semi-voiced カ
      {u"ﾜﾞ", u"ワ゛", u"ワ゛"},  // ヷ is not in the code page
      {u"Aﾞ", u"Ａ゛", u"Ａ゛"},
      {u"ｶﾞﾞ", u"カ゛゛", u"ガ゛"},  // a composed kana takes no second mark
      {u"かﾞ", u"か゛", u"が"},      // a full-width kana before the mark joins too
      {u"ｶ゛", u"カ゛", u"カ゛"},    // an already full-width mark stays separate
      {u"ｰ･｢｣､｡ｦｯ", u"ー・「」、。ヲッ", u"ー・「」、。ヲッ"},
      {u"李ａ　〜", u"李ａ　〜", u"李ａ　〜"},  // nothing else changes
      {u"", u"", u""},
  };
  for (const WidenCase& c : cases) {
    const QString text = QString::fromUtf16(c.text);
    SCOPED_TRACE(text.toStdString());
    EXPECT_EQ(WidenEachChar(text), QString::fromUtf16(c.eachChar));
    EXPECT_EQ(WidenJoined(text), QString::fromUtf16(c.joined));
  }
  const QString pair = QStringLiteral("𠮷");
  EXPECT_EQ(WidenEachChar(pair), pair);
  EXPECT_EQ(WidenJoined(pair + QChar(0xFF9E)), pair + QChar(0x309B));
}

// Every single-byte character that a name box may hold widens to a
// two-byte character of the code page.
TEST(Widen, EverySingleByteCharacterBecomesADoubleByteCharacter) {
  for (char16_t c = 0x20; c <= 0x7E; ++c) {
    const QString wide = WidenEachChar(QString(QChar(c)));
    EXPECT_EQ(EncodeCp932Char(wide[0].unicode()).kind, CharEncoding::DoubleByte) << int(c);
  }
  for (char16_t c = 0xFF61; c <= 0xFF9F; ++c) {
    const QString wide = WidenEachChar(QString(QChar(c)));
    EXPECT_EQ(EncodeCp932Char(wide[0].unicode()).kind, CharEncoding::DoubleByte) << int(c);
  }
}

// The katakana table agrees with Unicode's compatibility mappings, except for
// the two marks, which Unicode maps to the combining forms.
TEST(Widen, KatakanaAgreeWithUnicodeCompatibilityForms) {
  UErrorCode error = U_ZERO_ERROR;
  const icu::Normalizer2* nfkc = icu::Normalizer2::getNFKCInstance(error);
  ASSERT_TRUE(U_SUCCESS(error));
  for (char16_t c = 0xFF61; c <= 0xFF9D; ++c) {
    icu::UnicodeString expected;
    nfkc->normalize(icu::UnicodeString(UChar(c)), expected, error);
    ASSERT_TRUE(U_SUCCESS(error));
    ASSERT_EQ(expected.length(), 1);
    EXPECT_EQ(WidenEachChar(QString(QChar(c)))[0].unicode(), expected.charAt(0)) << int(c);
  }
}

TEST(Widen, TrimsOnlyTheSpacesAsked) {
  const QString fw(QChar(0x3000));
  const struct {
    QString text;
    QString both;
    QString trailing;
    QString halfAndFull;
  } cases[] = {
      {QStringLiteral("  李 典  "), QStringLiteral("李 典"), QStringLiteral("  李 典"),
       QStringLiteral("李 典")},
      {fw + QStringLiteral(" 李") + fw + QStringLiteral(" "), fw + QStringLiteral(" 李") + fw,
       fw + QStringLiteral(" 李") + fw, QStringLiteral("李")},
      {QStringLiteral("\t李\n"), QStringLiteral("\t李\n"), QStringLiteral("\t李\n"),
       QStringLiteral("\t李\n")},
      {QStringLiteral("   "), QString(), QString(), QString()},
      {fw + fw, fw + fw, fw + fw, QString()},
      {QString(), QString(), QString(), QString()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text.toStdString());
    EXPECT_EQ(TrimHalfWidthSpaces(c.text), c.both);
    EXPECT_EQ(TrimTrailingHalfWidthSpaces(c.text), c.trailing);
    EXPECT_EQ(TrimHalfAndFullWidthSpaces(c.text), c.halfAndFull);
  }
}

}  // namespace
}  // namespace karuvel
