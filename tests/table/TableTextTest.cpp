// SPDX-License-Identifier: GPL-3.0-or-later
// Tables as other programs give them: a spreadsheet's file saved with tabs
// or semicolons, Excel's "Unicode テキスト" (UTF-16 with tabs), the cells a
// spreadsheet copies, rows pasted from a post with or without the header.

#include "TableFixture.h"
#include "table/Csv.h"
#include "table/OfficerTable.h"
#include "table/TableText.h"

#include <gtest/gtest.h>
#include <QStringEncoder>

namespace karuvel {
namespace {

using testing::ColumnIndex;
using testing::DemoSlots;
using testing::DemoTableRows;

constexpr int kSlot = 3;  // 山田 太郎

// The demo table with 統率 of slot 3 changed from what it holds to 99.
QList<QStringList> EditedRows() {
  QList<QStringList> rows = DemoTableRows();
  rows[kSlot][ColumnIndex(rows, QStringLiteral("統率"))] = QStringLiteral("99");
  return rows;
}

QByteArray Utf16(const QString& text, QStringConverter::Encoding order) {
  QStringEncoder encoder(order, QStringConverter::Flag::WriteBom);
  return encoder.encode(text);
}

void ExpectOnlyTheEditedCell(const TableImport& plan) {
  ASSERT_TRUE(plan.fileError.isEmpty()) << plan.fileError.toStdString();
  EXPECT_TRUE(plan.refused.empty());
  ASSERT_EQ(plan.changes.size(), 1u);
  EXPECT_EQ(plan.changes[0].slot, kSlot);
  ASSERT_EQ(plan.changes[0].changedColumns.size(), 1);
  EXPECT_TRUE(plan.changes[0].changedColumns[0].startsWith(QStringLiteral("統率 ")));
  EXPECT_TRUE(plan.changes[0].changedColumns[0].endsWith(QStringLiteral("→99")));
}

struct SeparatorCase {
  const char* name;
  QByteArray bytes;
  CsvEncoding encoding;
};

class TableFileSeparatorTest : public ::testing::TestWithParam<SeparatorCase> {};

TEST_P(TableFileSeparatorTest, TheHeaderRowGivesTheSeparator) {
  const TableText text = ReadTableText(GetParam().bytes);
  ASSERT_TRUE(text.error.isEmpty()) << text.error.toStdString();
  EXPECT_EQ(text.encoding, GetParam().encoding);
  ExpectOnlyTheEditedCell(PlanTableImport(GetParam().bytes, DemoSlots()));
}

// Excel writes CR LF; a memo column with the separator inside quotes.
QString Delimited(QChar separator) {
  QList<QStringList> rows = EditedRows();
  rows[0].append(QStringLiteral("メモ"));
  rows[kSlot].append(QStringLiteral("a%1b \"c\"\nd").arg(separator));
  return WriteDelimitedText(rows, separator).replace(u'\n', QStringLiteral("\r\n"));
}

INSTANTIATE_TEST_SUITE_P(
    SpreadsheetFiles, TableFileSeparatorTest,
    ::testing::Values(SeparatorCase{"Comma", WriteCsv(EditedRows()), CsvEncoding::Utf8WithBom},
                      SeparatorCase{"Tab", Delimited(u'\t').toUtf8(), CsvEncoding::Utf8},
                      SeparatorCase{"Semicolon", Delimited(u';').toUtf8(), CsvEncoding::Utf8},
                      SeparatorCase{"UnicodeTextLittleEndian",
                                    Utf16(Delimited(u'\t'), QStringConverter::Utf16LE),
                                    CsvEncoding::Utf16WithBom},
                      SeparatorCase{"Utf16BigEndian",
                                    Utf16(Delimited(u'\t'), QStringConverter::Utf16BE),
                                    CsvEncoding::Utf16WithBom}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TableFileSeparatorFaultTest, NoSeparatorGivingASlotColumnNamesThoseTried) {
  // A header of a table that is not one of officers, and a table whose
  // separator is none of those the program reads.
  for (const char* table : {"name\tnote\r\nx\ty\r\n", "枠|統率\r\n3|99\r\n"}) {
    const TableImport plan = PlanTableImport(QByteArray(table), DemoSlots());
    EXPECT_EQ(
        plan.fileError,
        QStringLiteral("「枠」の列がありません。区切り文字はカンマ・タブ・セミコロンを試しました"))
        << table;
  }
  // A quote left open in a tab-separated file: where, not that no header was found.
  EXPECT_EQ(
      PlanTableImport(QByteArray("枠\t統率\tメモ\r\n3\t99\tok\r\n1\t2\t\"open\r\n"), DemoSlots())
          .fileError,
      QStringLiteral("3行目で始まる「\"」で囲まれた値が閉じられていません"));
  // A UTF-16 mark before bytes that are no UTF-16.
  EXPECT_EQ(ReadTableText(QByteArray("\xFF\xFE\x00\xD8", 4)).error,
            QStringLiteral("UTF-16として読めない文字が含まれています"));
}

// What the program copies, read back as a paste: every cell as it was.
TEST(PastedTextTest, CopiedRowsReadBackCellForCell) {
  const QList<QStringList> rows{
      {QStringLiteral("枠"), QStringLiteral("メモ")},
      {QStringLiteral("3"), QStringLiteral("tab\there, \"quoted\", and\r\na break")},
      {QStringLiteral("4"), QStringLiteral("\"")}};
  const TableText text = ReadPastedText(WriteDelimitedText(rows, u'\t'));
  ASSERT_TRUE(text.error.isEmpty()) << text.error.toStdString();
  EXPECT_EQ(text.separator, u'\t');
  EXPECT_EQ(text.headerAt, 0);
  EXPECT_EQ(text.rows, rows);
}

struct PasteCase {
  const char* name;
  QString text;
  int officerRows;
  int rowsWithSlot;
};

class PastedTextPlanTest : public ::testing::TestWithParam<PasteCase> {};

// Every way of pasting slot 3 with 統率 99 plans that one change.
TEST_P(PastedTextPlanTest, PlansTheEditedCell) {
  const TableText text = ReadPastedText(GetParam().text);
  ASSERT_TRUE(text.error.isEmpty()) << text.error.toStdString();
  const OfficerRowCount count = CountOfficerRows(text);
  EXPECT_EQ(count.officerRows, GetParam().officerRows);
  EXPECT_EQ(count.rowsWithSlot, GetParam().rowsWithSlot);
  ExpectOnlyTheEditedCell(PlanTableImport(text, DemoSlots()));
}

QString RowOfSlot(QChar separator) { return WriteDelimitedText({EditedRows()[kSlot]}, separator); }

INSTANTIATE_TEST_SUITE_P(
    Pastes, PastedTextPlanTest,
    ::testing::Values(
        // LibreOffice Calc: tabs, LF, the header and the row.
        PasteCase{"SpreadsheetCells",
                  WriteDelimitedText({EditedRows()[0], EditedRows()[kSlot]}, u'\t'), 1, 1},
        // Excel: CR LF, and a line break inside a quoted cell of a column it
        // does not know.
        PasteCase{"SpreadsheetCellsWithAQuotedNote",
                  QStringLiteral("枠\t統率\tメモ\r\n3\t99\t\"two\r\nlines \"\"x\"\"\"\r\n"), 1, 1},
        PasteCase{"WithoutHeaderTabs", RowOfSlot(u'\t'), 1, 1},
        PasteCase{"WithoutHeaderCommas", RowOfSlot(u','), 1, 1},
        // From a post: blank lines, blanks around the cells and the quotes.
        PasteCase{"FromAPost",
                  QStringLiteral("\n   \n  枠 , 統率 , 姓 \n  3 , 99 ,  \"山田\"  \n\n"), 1, 1},
        // A post's title and a remark before the header.
        PasteCase{"AfterATitleLine",
                  QStringLiteral("私の武将です!\n統率を上げました\n枠\t統率\n3\t99\n"), 1, 1},
        // Several slots, one of them unchanged.
        PasteCase{"TwoRows",
                  QStringLiteral("枠;統率\r\n3;99\r\n1;") +
                      DemoTableRows()[1][ColumnIndex(DemoTableRows(), QStringLiteral("統率"))],
                  2, 2}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PastedTextTest, TextThatIsNoTableIsRefusedSayingWhatIsExpected) {
  const QString expected = QStringLiteral(
      "武将の表として読めません。見出しの行(枠・空き・姓・名…)を付けるか、"
      "表の列の順にカンマ・タブ・セミコロンで区切った行にしてください");
  for (const QString& text :
       {QStringLiteral("hello"), QStringLiteral("山田太郎\n統率 80"), QStringLiteral("a,b")}) {
    EXPECT_EQ(ReadPastedText(text).error, expected) << text.toStdString();
  }
  EXPECT_EQ(ReadPastedText(QStringLiteral(" \n\t\n")).error, QStringLiteral("表が空です"));
  EXPECT_EQ(ReadPastedText(QStringLiteral("枠,メモ\n3,\"open")).error,
            QStringLiteral("2行目で始まる「\"」で囲まれた値が閉じられていません"));
}

// Pasted rows without a header stand in the table's own columns: a row cut
// short without its line end is named against those columns.
TEST(PastedTextTest, ARowCutShortWithoutAHeaderIsRefusedAsCutOff) {
  const TableImport plan = PlanTableImport(ReadPastedText(QStringLiteral("3\t\t山田")), DemoSlots());
  EXPECT_TRUE(plan.fileError.startsWith(QStringLiteral("表が途中で切れています。1行目に行末がなく")))
      << plan.fileError.toStdString();
  EXPECT_TRUE(plan.changes.empty());
}

TEST(PastedTextTest, ARowWithoutASlotNumberIsCountedForTheForm) {
  QStringList row = EditedRows()[kSlot];
  row[0].clear();
  const OfficerRowCount count = CountOfficerRows(ReadPastedText(WriteDelimitedText({row}, u'\t')));
  EXPECT_TRUE(count.fileError.isEmpty());
  EXPECT_EQ(count.officerRows, 1);
  EXPECT_EQ(count.rowsWithSlot, 0);
}

}  // namespace
}  // namespace karuvel
