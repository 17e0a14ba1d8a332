// SPDX-License-Identifier: GPL-3.0-or-later
#include "datafile/Validation.h"

#include <gtest/gtest.h>

#include <functional>

namespace karuvel {
namespace {

// Runs ValidateInput, NormalizeNameText and IsNumber on plain texts, with no window. Each
// ValidateInput test starts from PassingTexts, alters a few boxes and compares parts of the
// outcome: the result (0 or -1), the message and the list of normalised names. Names are expected
// to be checked first, then abilities, then years, and the first failure ends the run. The name
// list grows as names are handled, so its length tells how far the checks got.
const QString kNameMissing = QStringLiteral("名前をいれてください");
const QString kNotNumeric = QStringLiteral("入力できるのは数値のみです");
const QString kAbilityRange = QStringLiteral("パラメータは0～255の間で入力してください");
const QString kYearRange = QStringLiteral("パラメータは0～65535の間で入力してください");

// The comparison with LastErrorMessage is exact, so the line break must be CR LF and the caption
// must be the one PassingTexts gives the failing box.
QString Message(const QString& firstLine, const QString& caption) {
  return firstLine + QStringLiteral("\r\n") + QStringLiteral("パラメータ : ") + caption;
}

// A record that passes every check, with the window's captions.
ValidationTexts PassingTexts() {
  ValidationTexts texts;
  // The third name is empty and the record still passes: 字 is the one name that may be blank.
  texts.txtName = {QStringLiteral("山田"), QStringLiteral("太郎"), QString(),
                   QStringLiteral("ヤマダタロウ")};
  texts.txtParam = {QStringLiteral("70"), QStringLiteral("80"), QStringLiteral("60"),
                    QStringLiteral("50"), QStringLiteral("40")};
  texts.txtYY = {QStringLiteral("190"), QStringLiteral("210"), QStringLiteral("250")};
  // Captions pair with the texts by index: a failure of txtParam[1] is reported under lblParam[1],
  // 武力.
  texts.lblName = {QStringLiteral("姓"), QStringLiteral("名"),
                   QStringLiteral("字"), QStringLiteral("姓名読み")};
  texts.lblParam = {QStringLiteral("統率"), QStringLiteral("武力"),
                    QStringLiteral("知力"), QStringLiteral("政治"),
                    QStringLiteral("魅力")};
  texts.lblYY = {QStringLiteral("生年"), QStringLiteral("登場年"),
                 QStringLiteral("没年")};
  return texts;
}

TEST(ValidateInput, PassesACompleteRecordAndNormalisesAllFourNames) {
  ValidationTexts texts = PassingTexts();
  texts.txtName[0] = QStringLiteral(" 山田 ");
  const ValidationOutcome outcome = ValidateInput(texts);
  EXPECT_EQ(outcome.result, 0);
  EXPECT_TRUE(outcome.LastErrorMessage.isEmpty());
  // The blank 字 keeps its place as an empty entry, so 姓名読み stays at index 3.
  EXPECT_EQ(outcome.txtName, (QStringList{QStringLiteral("山田"), QStringLiteral("太郎"), QString(),
                                          QStringLiteral("ヤマダタロウ")}));
}

struct FailureCase {
  const char* what;
  std::function<void(ValidationTexts&)> change;
  int16_t result;
  QString message;      // empty when the checks pass
  // The failing name counts too: an empty 名 gives 2, for 姓 and 名. Any ability or year failure
  // gives 4, because all names come before the numbers.
  qsizetype namesDone;  // how many name boxes get a new text
};

TEST(ValidateInput, StopsAtTheFirstFailureInTheFixedOrder) {
  // The range applies to the value as typed, not to a rounded one: 255.4 and -0.4 fail although
  // they would round to 255 and 0. An empty ability and 1e2 fail as not numeric, not as out of
  // range.
  const FailureCase cases[] = {
      {"empty 姓", [](ValidationTexts& t) { t.txtName[0] = QString(); }, -1,
       Message(kNameMissing, QStringLiteral("姓")), 1},
      {"姓 of half-width spaces", [](ValidationTexts& t) { t.txtName[0] = QStringLiteral("   "); },
       -1, Message(kNameMissing, QStringLiteral("姓")), 1},
      {"姓 of full-width spaces",
       [](ValidationTexts& t) { t.txtName[0] = QStringLiteral("\u3000 \u3000"); }, -1,
       Message(kNameMissing, QStringLiteral("姓")), 1},
      {"empty 名 before 武力 out of range",
       [](ValidationTexts& t) {
         // Two faults at once: the message must name 名, and a length of 2 shows that the run ended
         // before 字.
         t.txtName[1] = QString();
         t.txtParam[1] = QStringLiteral("300");
       },
       -1, Message(kNameMissing, QStringLiteral("名")), 2},
      {"empty 字", [](ValidationTexts& t) { t.txtName[2] = QStringLiteral("  "); }, 0, QString(), 4},
      {"empty 姓名読み", [](ValidationTexts& t) { t.txtName[3] = QString(); }, -1,
       Message(kNameMissing, QStringLiteral("姓名読み")), 4},
      {"統率 255", [](ValidationTexts& t) { t.txtParam[0] = QStringLiteral("255"); }, 0, QString(), 4},
      {"統率 0", [](ValidationTexts& t) { t.txtParam[0] = QStringLiteral("0"); }, 0, QString(), 4},
      {"統率 255.4", [](ValidationTexts& t) { t.txtParam[0] = QStringLiteral("255.4"); }, -1,
       Message(kAbilityRange, QStringLiteral("統率")), 4},
      {"統率 -0.4", [](ValidationTexts& t) { t.txtParam[0] = QStringLiteral("-0.4"); }, -1,
       Message(kAbilityRange, QStringLiteral("統率")), 4},
      {"統率 not numeric", [](ValidationTexts& t) { t.txtParam[0] = QStringLiteral("1e2"); }, -1,
       Message(kNotNumeric, QStringLiteral("統率")), 4},
      {"魅力 empty", [](ValidationTexts& t) { t.txtParam[4] = QString(); }, -1,
       Message(kNotNumeric, QStringLiteral("魅力")), 4},
      {"魅力 256", [](ValidationTexts& t) { t.txtParam[4] = QStringLiteral("256"); }, -1,
       Message(kAbilityRange, QStringLiteral("魅力")), 4},
      {"知力 before 政治",
       [](ValidationTexts& t) {
         // Both boxes are wrong in different ways; the lower index decides which message appears.
         t.txtParam[2] = QStringLiteral("x");
         t.txtParam[3] = QStringLiteral("999");
       },
       -1, Message(kNotNumeric, QStringLiteral("知力")), 4},
      {"abilities before years",
       [](ValidationTexts& t) {
         // The same fault in both groups, so only the caption in the message tells which group was
         // checked first.
         t.txtParam[1] = QStringLiteral("x");
         t.txtYY[0] = QStringLiteral("x");
       },
       -1, Message(kNotNumeric, QStringLiteral("武力")), 4},
      {"没年 65535", [](ValidationTexts& t) { t.txtYY[2] = QStringLiteral("65535"); }, 0, QString(), 4},
      {"生年 65535.5", [](ValidationTexts& t) { t.txtYY[0] = QStringLiteral("65535.5"); }, -1,
       Message(kYearRange, QStringLiteral("生年")), 4},
      {"登場年 not numeric", [](ValidationTexts& t) { t.txtYY[1] = QStringLiteral("12x"); }, -1,
       Message(kNotNumeric, QStringLiteral("登場年")), 4},
      {"没年 -1", [](ValidationTexts& t) { t.txtYY[2] = QStringLiteral("-1"); }, -1,
       Message(kYearRange, QStringLiteral("没年")), 4},
  };
  for (const FailureCase& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh record for each row keeps one row's change from reaching the next.
    ValidationTexts texts = PassingTexts();
    c.change(texts);
    const ValidationOutcome outcome = ValidateInput(texts);
    EXPECT_EQ(outcome.result, c.result);
    EXPECT_EQ(outcome.LastErrorMessage, c.message);
    EXPECT_EQ(outcome.txtName.size(), c.namesDone);
  }
}

TEST(ValidateInput, WidensNamesEvenWhenALaterCheckFails) {
  ValidationTexts texts = PassingTexts();
  texts.txtName[1] = QStringLiteral(" \uFF80\uFF9B\uFF73 ");  // ﾀﾛｳ
  texts.txtName[2] = QStringLiteral("Ab1");
  // Eight characters become seven: ﾀ and its separate voiced mark merge into ダ, while the space
  // stays as a character of its own.
  texts.txtName[3] = QStringLiteral("\uFF94\uFF8F\uFF80\uFF9E \uFF80\uFF9B\uFF73");  // ﾔﾏﾀﾞ ﾀﾛｳ
  // This fails the first ability check, which runs after all four names have been normalised.
  texts.txtParam[0] = QStringLiteral("999");
  const ValidationOutcome outcome = ValidateInput(texts);
  EXPECT_EQ(outcome.result, -1);
  // An ASSERT, because the lines below index the list and must not run if it is shorter.
  ASSERT_EQ(outcome.txtName.size(), 4);
  EXPECT_EQ(outcome.txtName[1], QStringLiteral("タロウ"));
  EXPECT_EQ(outcome.txtName[2], QStringLiteral("\uFF21\uFF42\uFF11"));  // Ａｂ１
  // The voiced mark joins its kana; an inner space becomes a full-width one.
  EXPECT_EQ(outcome.txtName[3], QStringLiteral("ヤマダ\u3000タロウ"));
}

TEST(ValidateInput, StopsWideningAtTheEmptyName) {
  ValidationTexts texts = PassingTexts();
  texts.txtName[0] = QStringLiteral("\uFF94\uFF8F");  // ﾔﾏ
  texts.txtName[1] = QStringLiteral(" ");
  const ValidationOutcome outcome = ValidateInput(texts);
  // Two entries, not four: the widened 姓 and the trimmed, now empty 名 that failed. The boxes after
  // it get no entry.
  EXPECT_EQ(outcome.txtName, (QStringList{QStringLiteral("ヤマ"), QString()}));
}

TEST(NormalizeNameText, TrimsBothKindsOfSpaceOnlyAtTheEnds) {
  // Mixed runs of both spaces vanish at either end, while the single half-width space between the
  // characters is kept and widened to U+3000.
  EXPECT_EQ(NormalizeNameText(QStringLiteral("\u3000 山 田\u3000 ")), QStringLiteral("山\u3000田"));
  // Four half-width characters give two: the voiced mark turns カ into ガ and the semi-voiced mark
  // turns ハ into パ.
  EXPECT_EQ(NormalizeNameText(QStringLiteral("\uFF76\uFF9E\uFF8A\uFF9F")), QStringLiteral("ガパ"));
  // ヷ has no double-byte code, so ﾜﾞ stays two characters.
  EXPECT_EQ(NormalizeNameText(QStringLiteral("\uFF9C\uFF9E")), QStringLiteral("ワ\u309B"));
}

TEST(IsNumber, IsTheNumericTextTest) {
  EXPECT_TRUE(IsNumber(QStringLiteral("12")));
  // Outer spaces, a sign and a decimal point are all accepted, which fits the table above, where
  // -0.4 gets the range message and not the numeric one.
  EXPECT_TRUE(IsNumber(QStringLiteral(" -0.4 ")));
  EXPECT_FALSE(IsNumber(QString()));
  EXPECT_FALSE(IsNumber(QStringLiteral("1e3")));
  EXPECT_FALSE(IsNumber(QStringLiteral("\uFF11\uFF12")));  // full-width digits
}

}  // namespace
}  // namespace karuvel
