// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/TimeCount.h"

#include <array>
#include <charconv>
#include <string>
#include <system_error>

#include "platform/TickSource.h"
#include "text/Numeric.h"

namespace karuvel {

namespace {

const QString kWholeSeconds = QStringLiteral("やったねピッタリ賞！・・・何もありませんが");
const QString kSameDecimals = QStringLiteral("やったねゾロ目！");
const QString kCommentEnd = QStringLiteral("(*_*)");

struct CommentBelow {
  double bound;  // the value must be strictly below it
  QString comment;
};
const std::array<CommentBelow, 5> kCommentsBelow = {{
    {0.03, QStringLiteral("あんた鬼やぁ")},
    {0.1, QStringLiteral("シャア専用機もビックリ！")},
    {0.5, QStringLiteral("早すぎ！この早漏めッ！")},
    {10.0, QStringLiteral("お急ぎのようですが、入力漏れはありませんか？")},
    {60.0, QStringLiteral("タイムカウントモードのコメント募集中")},
}};
const QString kSlowComment = QStringLiteral("遅いッ！もっと早くッ！");

// The number a "0.000" text reads as in single precision; the text is one
// this module formatted, plain ASCII, and from_chars ignores the locale.
float ReadSingle(const QString& text) {
  const std::string ascii = text.toStdString();
  float value = 0.0f;
  std::from_chars(ascii.data(), ascii.data() + ascii.size(), value, std::chars_format::fixed);
  return value;
}

QString ChooseComment(const QString& timeText) {
  const QStringView decimals = QStringView(timeText).right(3);
  if (decimals == u"000") return kWholeSeconds;
  if (decimals.size() == 3 && decimals[0] == decimals[1] && decimals[1] == decimals[2]) {
    return kSameDecimals;
  }
  const double value = ParseNumber(timeText).value_or(0.0);
  for (const CommentBelow& row : kCommentsBelow) {
    if (value < row.bound) return row.comment;
  }
  return kSlowComment;
}

}  // namespace

QString TimeText(uint32_t elapsedMilliseconds) {
  const QString exact = FormatSeconds(elapsedMilliseconds / 1000.0);
  return FormatSeconds(static_cast<double>(ReadSingle(exact)));
}

QString TimeTextBetween(uint32_t start, uint32_t now) { return TimeText(ElapsedTicks(start, now)); }

void TimeCountComment(const QString& timeText, QString& comment) {
  comment = ChooseComment(timeText) + kCommentEnd;
}

}  // namespace karuvel
