// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/TimeCount.h"

#include <gtest/gtest.h>

#include "app/SaveLog.h"

namespace karuvel {
namespace {

const QString kWhole = QStringLiteral("やったねピッタリ賞！・・・何もありませんが(*_*)");
const QString kSame = QStringLiteral("やったねゾロ目！(*_*)");
const QString kBelow003 = QStringLiteral("あんた鬼やぁ(*_*)");
const QString kBelow01 = QStringLiteral("シャア専用機もビックリ！(*_*)");
const QString kBelow05 = QStringLiteral("早すぎ！この早漏めッ！(*_*)");
const QString kBelow10 = QStringLiteral("お急ぎのようですが、入力漏れはありませんか？(*_*)");
const QString kBelow60 = QStringLiteral("タイムカウントモードのコメント募集中(*_*)");
const QString kSlow = QStringLiteral("遅いッ！もっと早くッ！(*_*)");

QString CommentFor(const QString& timeText) {
  QString comment = QStringLiteral("left from before");
  TimeCountComment(timeText, comment);
  return comment;
}

TEST(TimeText, GivesSecondsWithThreeDecimalsAndAComment) {
  struct Case {
    uint32_t milliseconds;
    const char* text;
    const QString& comment;
  };
  const Case cases[] = {
      {0, "0.000", kWhole},       {29, "0.029", kBelow003},  {30, "0.030", kBelow01},
      {81, "0.081", kBelow01},    {99, "0.099", kBelow01},      {100, "0.100", kBelow05},
      {111, "0.111", kSame},      {499, "0.499", kBelow05},  {500, "0.500", kBelow10},
      {9999, "9.999", kSame},     {9998, "9.998", kBelow10}, {10000, "10.000", kWhole},
      {12345, "12.345", kBelow60}, {59998, "59.998", kBelow60}, {60000, "60.000", kWhole},
      {60001, "60.001", kSlow},
      // Single precision: above 16384 seconds the last decimal can move.
      {16384001, "16384.002", kSlow}, {20000001, "20000.002", kSlow},
      {4294967295u, "4294967.500", kSlow},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.milliseconds);
    const QString text = TimeText(c.milliseconds);
    EXPECT_EQ(text, QString::fromUtf8(c.text));
    EXPECT_EQ(CommentFor(text), c.comment);
  }
}

TEST(TimeCountComment, TestsTheDecimalsFirstThenStrictBounds) {
  const std::pair<const char*, const QString&> cases[] = {
      {"0.028", kBelow003}, {"0.029", kBelow003}, {"0.030", kBelow01}, {"0.031", kBelow01},
      {"0.098", kBelow01},  {"0.101", kBelow05},  {"0.498", kBelow05}, {"0.501", kBelow10},
      {"9.989", kBelow10},  {"9.999", kSame},     {"10.001", kBelow60}, {"59.999", kSame},
      {"59.998", kBelow60}, {"60.000", kWhole},   {"60.001", kSlow},   {"123.456", kSlow},
      {"0.222", kSame},
  };
  for (const auto& [text, comment] : cases) {
    EXPECT_EQ(CommentFor(QString::fromUtf8(text)), comment) << text;
  }
}

TEST(TimeTextBetween, StaysRightWhenTheTickCountWrapsAround) {
  EXPECT_EQ(TimeTextBetween(0xFFFFFF00u, 0xFFFFFF00u + 81u), QStringLiteral("0.081"));
  EXPECT_EQ(TimeTextBetween(0xFFFFFF00u, 0x00000100u), QStringLiteral("0.512"));
  EXPECT_EQ(TimeTextBetween(0xFFFFFF00u, 0x0000EA60u - 0x100u), QStringLiteral("60.000"));
  // Past the top of the signed range, as the system's tick does after 24.8 days.
  EXPECT_EQ(TimeTextBetween(0x7FFFFFF0u, 0x80000010u), QStringLiteral("0.032"));
}

TEST(SaveLogLine, NamesLoseOnlyTheirTrailingHalfWidthSpaces) {
  const QString saved = QStringLiteral("保存しました : ");
  EXPECT_EQ(SaveLogLine(QStringLiteral("山田"), QStringLiteral("太郎")), saved + "山田太郎");
  EXPECT_EQ(SaveLogLine(QStringLiteral("山田  "), QStringLiteral("太郎 ")), saved + "山田太郎");
  EXPECT_EQ(SaveLogLine(QStringLiteral(" 山田"), QStringLiteral("太郎\u3000")),
            saved + " 山田太郎\u3000");
  EXPECT_EQ(SaveLogLine(QStringLiteral("山\u3000 "), QString()), saved + "山\u3000");
}

TEST(SaveLogLine, TimedLineCarriesTheTimeAndItsComment) {
  const QString time = TimeTextBetween(0xFFFFF000u, 0xFFFFF000u + 12345u);
  QString comment;
  TimeCountComment(time, comment);
  EXPECT_EQ(SaveLogLine(QStringLiteral("山田 "), QStringLiteral("太郎"), time, comment),
            QStringLiteral("保存しました : 山田太郎 (所要時間：12.345 <タイムカウントモードのコメント募集中(*_*)>)"));
}

}  // namespace
}  // namespace karuvel
