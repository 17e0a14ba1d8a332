// SPDX-License-Identifier: GPL-3.0-or-later
#include "config/NameFileText.h"

#include "NameFileFixture.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

namespace karuvel {
namespace {

using testing::NameFileOf;
using testing::NameOf;
using testing::Sjis;

// The stored form: Shift-JIS, a CR after each name.
QByteArray StoredNames(int lines) { return NameFileOf(lines, "\r"); }

QByteArray Utf8Names(int lines, const QByteArray& lineEnd) {
  QByteArray bytes;
  for (int i = 0; i < lines; ++i) bytes += NameOf(i).toUtf8() + lineEnd;
  return bytes;
}

// Every encoding and line end a player writes gives the same stored file.
TEST(NameFileText, EveryEncodingAndLineEndGivesTheStoredForm) {
  struct Case {
    const char* what;
    QByteArray bytes;
    TextFileEncoding encoding;
  };
  const Case cases[] = {
      {"UTF-8, LF", Utf8Names(800, "\n"), TextFileEncoding::Utf8},
      {"UTF-8 with a BOM, CR LF", "\xEF\xBB\xBF" + Utf8Names(800, "\r\n"),
       TextFileEncoding::Utf8WithBom},
      {"UTF-8, last line without its end", Utf8Names(799, "\n") + NameOf(799).toUtf8(),
       TextFileEncoding::Utf8},
      {"Shift-JIS, CR", NameFileOf(800, "\r"), TextFileEncoding::ShiftJis},
      {"Shift-JIS, CR LF", NameFileOf(800, "\r\n"), TextFileEncoding::ShiftJis},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const NameFileCheck check = CheckNameFileText(c.bytes);
    EXPECT_TRUE(check.accepted) << check.refusal.toStdString();
    EXPECT_EQ(check.encoding, c.encoding);
    EXPECT_EQ(check.lineCount, 800);
    EXPECT_EQ(check.storedBytes, StoredNames(800));
    EXPECT_TRUE(check.report.contains(QStringLiteral("行数 : 800行")));
  }
}

// Empty lines are officers without names; blanks stay as they were.
TEST(NameFileText, EmptyLinesAndBlanksAreKept) {
  const NameFileCheck check = CheckNameFileText(QByteArray("a\n\n  \nb  \n"));
  ASSERT_TRUE(check.accepted);
  EXPECT_EQ(check.lineCount, 4);
  EXPECT_EQ(check.storedBytes, QByteArray("a\r\r  \rb  \r"));
}

// The report says how many lines there are and what that means.
TEST(NameFileText, ReportSaysWhatTheLineCountMeans) {
  struct Case {
    int lines;
    QString line;
  };
  const Case cases[] = {
      {12, QStringLiteral("800行に足りません。武将012〜799は名前なしで表示します")},
      {803, QStringLiteral("801行目から後の3行は使いません")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lines);
    const NameFileCheck check = CheckNameFileText(Utf8Names(c.lines, "\n"));
    EXPECT_TRUE(check.accepted);
    EXPECT_EQ(check.lineCount, c.lines);
    EXPECT_TRUE(check.report.contains(c.line)) << check.report.join(u'\n').toStdString();
    EXPECT_EQ(check.storedBytes, StoredNames(c.lines));
  }
}

// A name Shift-JIS cannot store is named by its line, and the file is not
// taken: nothing would read back as it was written.
TEST(NameFileText, NamesShiftJisCannotStoreAreReportedByLine) {
  QByteArray bytes = Utf8Names(800, "\n");
  bytes.replace(NameOf(4).toUtf8() + '\n', QStringLiteral("한글\n").toUtf8());
  bytes.replace(NameOf(10).toUtf8() + '\n', QStringLiteral("😀\n").toUtf8());
  const NameFileCheck check = CheckNameFileText(bytes);
  EXPECT_FALSE(check.accepted);
  EXPECT_EQ(check.unstorableLines, (std::vector<int>{5, 11}));
  EXPECT_TRUE(check.report.contains(
      QStringLiteral("5行目(武将004)の「한글」はシフトJISで保存できない文字を含みます")));
  EXPECT_TRUE(check.refusal.startsWith(QStringLiteral("シフトJISで保存できない名前が2行あります")));
  EXPECT_TRUE(check.storedBytes.isEmpty());
}

// What is no text is refused with the reason.
TEST(NameFileText, WhatIsNoTextIsRefused) {
  struct Case {
    const char* what;
    QByteArray bytes;
    QString refusalStart;
  };
  const Case cases[] = {
      {"empty", QByteArray(), QStringLiteral("名前が1行もありません")},
      {"a NUL", QByteArray("name\n\0\x01\x02", 8),
       QStringLiteral("テキストファイルではありません(2行目に制御文字 0x00 があります)")},
      {"a picture", QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16),
       QStringLiteral("テキストファイルではありません")},
      {"neither UTF-8 nor Shift-JIS", QByteArray("\x81\x20\xFF\xFE"),
       QStringLiteral("テキストファイルではありません : 文字コードを判別できません")},
      // 山 and the first byte of 田 in UTF-8: the last name is not lost unsaid.
      {"a last character cut in two", QByteArray("\xE5\xB1\xB1\xE7"),
       QStringLiteral("テキストファイルではありません : ファイルの最後の文字が途中で切れています")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const NameFileCheck check = CheckNameFileText(c.bytes);
    EXPECT_FALSE(check.accepted);
    EXPECT_TRUE(check.refusal.startsWith(c.refusalStart)) << check.refusal.toStdString();
    EXPECT_TRUE(check.storedBytes.isEmpty());
  }
}

}  // namespace
}  // namespace karuvel
