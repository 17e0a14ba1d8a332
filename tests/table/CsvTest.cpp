// SPDX-License-Identifier: GPL-3.0-or-later
// The table codec on real bytes: what spreadsheet programs write, what the
// program writes, and the faults of a file that is not a table.

#include "table/Csv.h"

#include <gtest/gtest.h>
#include <QStringList>

namespace karuvel {
namespace {

using Rows = QList<QStringList>;

// Feeds literal byte strings to ReadCsv and compares the table or the message that comes back,
// then checks the exact bytes WriteCsv makes and that ReadCsv returns the same rows from them. Two
// parameterised suites cover the reading, one for files that are tables and one for refused ones,
// and single tests cover the end of the last row and the writer. Bytes measures its text up to the
// first zero byte, so UTF-16 input has to be built with an explicit length instead.
QByteArray Bytes(const char* text) { return QByteArray(text); }
// 統率,名 / 山田,"太,郎" in Shift-JIS, byte by byte.
const QByteArray kShiftJisTable(
    "\x93\x9D\x97\xA6,\x96\xBC\r\n\x8E\x52\x93\x63,\"\x91\xBE,\x98\x59\"\r\n");

struct ReadCase {
  const char* name;
  QByteArray bytes;
  CsvEncoding encoding;
  Rows rows;
};

class CsvReadTest : public ::testing::TestWithParam<ReadCase> {};

// The ASSERT stops the test before an absent table is dereferenced and prints the reader's own
// message as the reason.
TEST_P(CsvReadTest, ReadsRowsAndEncoding) {
  const ReadCase& c = GetParam();
  const CsvReadResult result = ReadCsv(c.bytes);
  ASSERT_TRUE(result.table) << result.error.toStdString();
  EXPECT_EQ(result.table->encoding, c.encoding);
  EXPECT_EQ(result.table->rows, c.rows);
}

// A blank line and a line holding only a quoted empty cell both read as one empty cell, while two
// commas make three. Text after a closing quote joins the cell, so "c"d becomes cd. The UTF-16
// case passes its length, 14 bytes, because of the zero bytes in it; 42 D8 B7 DF there is the
// surrogate pair of one character. Literals are split after the mark since a following letter a
// would be read as another hex digit.
INSTANTIATE_TEST_SUITE_P(
    SpreadsheetFiles, CsvReadTest,
    ::testing::Values(
        ReadCase{"BomCrLf",
                 Bytes("\xEF\xBB\xBF"
                       "a,b\r\n1,2\r\n"),
                 CsvEncoding::Utf8WithBom,
                 {{"a", "b"}, {"1", "2"}}},
        ReadCase{"NoBomLf", Bytes("a,b\n1,2\n"), CsvEncoding::Utf8, {{"a", "b"}, {"1", "2"}}},
        ReadCase{"CrAloneAndNoFinalBreak",
                 Bytes("a,b\r1,2\r\n3,4"),
                 CsvEncoding::Utf8,
                 {{"a", "b"}, {"1", "2"}, {"3", "4"}}},
        ReadCase{"QuotedCommaQuoteAndBreaks",
                 Bytes("\"x,y\",\"say \"\"hi\"\"\",\"one\r\ntwo\",\"three\rfour\"\n"),
                 CsvEncoding::Utf8,
                 {{"x,y", "say \"hi\"", "one\r\ntwo", "three\rfour"}}},
        ReadCase{"EmptyCellsAndBlankLine",
                 Bytes(",,\r\n\r\n\"\"\r\n"),
                 CsvEncoding::Utf8,
                 {{"", "", ""}, {""}, {""}}},
        ReadCase{"QuoteInsideUnquotedCellIsText",
                 Bytes("a\"b,\"c\"d\n"),
                 CsvEncoding::Utf8,
                 {{"a\"b", "cd"}}},
        ReadCase{"Japanese",
                 Bytes("\xE5\xA7\x93,\xE5\x90\x8D\r\n"),
                 CsvEncoding::Utf8,
                 {{QStringLiteral("姓"), QStringLiteral("名")}}},
        ReadCase{"ShiftJis",
                 kShiftJisTable,
                 CsvEncoding::ShiftJis,
                 {{QStringLiteral("統率"), QStringLiteral("名")},
                  {QStringLiteral("山田"), QStringLiteral("太,郎")}}},
        ReadCase{"Utf16LittleEndianWithMark",
                 QByteArray("\xFF\xFE"
                            "a\0,\0\x42\xD8\xB7\xDF\r\0\n\0",
                            14),
                 CsvEncoding::Utf16WithBom,
                 {{"a", QStringLiteral("𠮷")}}},
        ReadCase{"SecondMarkIsACharacter",
                 Bytes("\xEF\xBB\xBF\xEF\xBB\xBFx\r\n"),
                 CsvEncoding::Utf8WithBom,
                 {{QStringLiteral("\uFEFFx")}}}),
    [](const auto& info) { return std::string(info.param.name); });

// Expected by three cases below: a last character cut short in UTF-8 with a mark, in UTF-8 without
// one, and in Shift-JIS.
const char kCutCharacter[] =
    "ファイルの最後の文字が途中で切れています。ファイルが終わりまで書かれていないようです";

struct FaultCase {
  const char* name;
  QByteArray bytes;
  const char* message;
};

class CsvFaultTest : public ::testing::TestWithParam<FaultCase> {};

// A refusal leaves no table at all, and the message is compared whole, row numbers included.
TEST_P(CsvFaultTest, RefusesWithAMessage) {
  const FaultCase& c = GetParam();
  const CsvReadResult result = ReadCsv(c.bytes);
  EXPECT_FALSE(result.table);
  EXPECT_EQ(result.error, QString::fromUtf8(c.message));
}

// The unclosed quote is reported at row 2, where it opens, not where the file ends. After a UTF-8
// mark the encoding is settled: 93 9D would be a character in Shift-JIS, but there it is an error
// and no other encoding is tried.
INSTANTIATE_TEST_SUITE_P(
    NotATable, CsvFaultTest,
    ::testing::Values(
        FaultCase{"UnclosedQuote", Bytes("a,b\r\n1,\"two\r\nthree\r\n"),
                  "2行目で始まる「\"」で囲まれた値が閉じられていません"},
        // A lone lead byte: neither UTF-8 nor clean Shift-JIS.
        FaultCase{"NeitherEncoding", Bytes("a,\x81\r\n"),
                  "文字コードを判別できません(UTF-8でもシフトJISでもありません)"},
        // Binary bytes decode as code page 932 but with control characters.
        FaultCase{"BinaryBytes", Bytes("\x90\x01\x02\x03\x93"),
                  "文字コードを判別できません(UTF-8でもシフトJISでもありません)"},
        FaultCase{"CharacterCutAfterMark",
                  Bytes("\xEF\xBB\xBF"
                        "a,\xE5\xB1"),
                  kCutCharacter},
        // 山 and the first two bytes of 田: as Shift-JIS they would read as other characters.
        FaultCase{"CharacterCutWithoutMark", Bytes("a,\xE5\xB1\xB1\xE7\x94"), kCutCharacter},
        // 統率,名 in Shift-JIS without the second byte of 名.
        FaultCase{"ShiftJisCharacterCut", Bytes("\x93\x9D\x97\xA6,\x96"), kCutCharacter},
        FaultCase{"BadUtf8AfterMark",
                  Bytes("\xEF\xBB\xBF"
                        "a,\x93\x9D\r\n"),
                  "UTF-8として読めない文字が含まれています"}),
    [](const auto& info) { return std::string(info.param.name); });

// A file that stops inside its last row says so: it may have been cut off.
TEST(CsvReadTest, TellsWhetherTheLastRowEnded) {
  struct Case {
    const char* bytes;
    bool ended;
  };
  // A lone CR at the end counts as a row end. In the last case the only line break lies inside the
  // quotes, so it is cell text and the row has not ended.
  for (const Case c :
       {Case{"a,b\r\n1,2\r\n", true}, Case{"a,b\r\n1,2", false}, Case{"a,b\n1,2\r", true},
        Case{"a,b\r\n\r\n", true}, Case{"a,\"b\r\n\"", false}}) {
    SCOPED_TRACE(c.bytes);
    const CsvReadResult result = ReadCsv(Bytes(c.bytes));
    ASSERT_TRUE(result.table);
    EXPECT_EQ(result.table->lastRowEnded, c.ended);
  }
}

// A cell is quoted when it holds a comma, a quote or a line break. A row of one empty cell is
// written as two quotes and a row without cells as a blank line, so the two differ in the bytes.
TEST(CsvWriteTest, WritesMarkQuotesAndCrLf) {
  const Rows rows{{"枠", "姓"}, {"1", "a,b"}, {"2", "say \"x\""}, {"3", "l1\nl2"}, {""}, {}};
  EXPECT_EQ(WriteCsv(rows), QByteArray("\xEF\xBB\xBF\xE6\x9E\xA0,\xE5\xA7\x93\r\n"
                                       "1,\"a,b\"\r\n"
                                       "2,\"say \"\"x\"\"\"\r\n"
                                       "3,\"l1\nl2\"\r\n"
                                       "\"\"\r\n"
                                       "\r\n"));
}

// The rows hold no row without cells, because its blank line would read back as one empty cell.
// The last cell is the mark's own character, which has to survive as text away from the start of
// the file.
TEST(CsvWriteTest, WrittenRowsReadBackTheSame) {
  const Rows rows{{"", ""},
                  {""},
                  {"\"", ",", "\r", "\n", "\r\n", " a "},
                  {QStringLiteral("𠮷野"), QStringLiteral("\uFEFF")}};
  const CsvReadResult result = ReadCsv(WriteCsv(rows));
  ASSERT_TRUE(result.table);
  EXPECT_EQ(result.table->encoding, CsvEncoding::Utf8WithBom);
  EXPECT_EQ(result.table->rows, rows);
}

}  // namespace
}  // namespace karuvel
