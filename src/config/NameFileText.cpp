// SPDX-License-Identifier: GPL-3.0-or-later
#include "config/NameFileText.h"

#include "text/Cp932.h"
#include "text/Numeric.h"

namespace karuvel {

namespace {

// The lines of a text: split at CR LF, CR or LF; a text that ends with a
// line end has no empty line after it.
QStringList SplitLines(const QString& text) {
  QStringList lines;
  qsizetype start = 0;
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text.at(i);
    if (c != u'\r' && c != u'\n') continue;
    lines.append(text.mid(start, i - start));
    if (c == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n') ++i;
    start = i + 1;
  }
  if (start < text.size()) lines.append(text.mid(start));
  return lines;
}

// The first character that is no part of a text file: a NUL or a control
// character other than tab, CR and LF. -1 when there is none.
qsizetype FirstControlCharacter(const QString& text) {
  for (qsizetype i = 0; i < text.size(); ++i) {
    const char16_t u = text.at(i).unicode();
    if ((u < 0x20 && u != u'\t' && u != u'\r' && u != u'\n') || u == 0x7F) return i;
  }
  return -1;
}

int LineOf(const QString& text, qsizetype at) {
  int line = 1;
  for (qsizetype i = 0; i < at; ++i) {
    const QChar c = text.at(i);
    if (c == u'\n' || (c == u'\r' && (i + 1 >= text.size() || text.at(i + 1) != u'\n'))) ++line;
  }
  return line;
}

NameFileCheck Refused(NameFileCheck check, const QString& why) {
  check.accepted = false;
  check.refusal = why;
  check.storedBytes.clear();
  return check;
}

}  // namespace

NameFileCheck CheckNameFileText(QByteArrayView bytes) {
  NameFileCheck check;
  const DecodedTextFile decoded = DecodeTextFile(bytes);
  if (!decoded.text) {
    return Refused(check, QStringLiteral("テキストファイルではありません : ") + decoded.error);
  }
  const QString& text = *decoded.text;
  check.encoding = decoded.encoding;
  if (const qsizetype at = FirstControlCharacter(text); at >= 0) {
    return Refused(check, QStringLiteral("テキストファイルではありません(%1行目に制御文字 "
                                         "0x%2 があります)")
                              .arg(LineOf(text, at))
                              .arg(int(text.at(at).unicode()), 2, 16, QLatin1Char('0')));
  }
  const QStringList lines = SplitLines(text);
  check.lineCount = int(lines.size());
  if (lines.isEmpty())
    return Refused(check, QStringLiteral("名前が1行もありません(空のファイルです)"));

  check.report << QStringLiteral("文字コード : %1").arg(TextFileEncodingName(check.encoding));
  check.report << QStringLiteral("行数 : %1行").arg(check.lineCount);
  if (check.lineCount < kNameFileLines) {
    check.report << QStringLiteral("%1行に足りません。武将%2〜%3は名前なしで表示します")
                        .arg(kNameFileLines)
                        .arg(FormatThreeDigits(check.lineCount))
                        .arg(FormatThreeDigits(kNameFileLines - 1));
  } else if (check.lineCount > kNameFileLines) {
    check.report << QStringLiteral("%1行目から後の%2行は使いません")
                        .arg(kNameFileLines + 1)
                        .arg(check.lineCount - kNameFileLines);
  }

  QByteArray stored;
  stored.reserve(bytes.size() + lines.size());
  for (qsizetype i = 0; i < lines.size(); ++i) {
    const std::optional<QByteArray> encoded = EncodeCp932(lines[i]);
    if (!encoded) {
      const int line = int(i) + 1;
      check.unstorableLines.push_back(line);
      check.report << QStringLiteral(
                          "%1行目(武将%2)の「%3」はシフトJISで保存できない文字を含みます")
                          .arg(line)
                          .arg(FormatThreeDigits(int32_t(i)))
                          .arg(lines[i]);
      continue;
    }
    stored += *encoded;
    stored += '\r';
  }
  if (!check.unstorableLines.empty()) {
    return Refused(check, QStringLiteral("シフトJISで保存できない名前が%1行あります。"
                                         "その文字を直してから、もう一度選んでください")
                              .arg(check.unstorableLines.size()));
  }
  check.accepted = true;
  check.storedBytes = std::move(stored);
  return check;
}

}  // namespace karuvel
