// SPDX-License-Identifier: GPL-3.0-or-later
// Officers as a table and back, without a file: what the export writes, and
// what an edited table would change, refuse and adjust by the form's rules.

#include "TableFixture.h"
#include "table/Csv.h"
#include "table/OfficerTable.h"
#include "text/Cp932.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <functional>

namespace karuvel {
namespace {

using testing::ColumnIndex;
using testing::DemoSlots;
using testing::DemoTableRows;
using testing::DifferingOffsets;

// Runs the officer table both ways in memory. Most tests turn the demo slots into rows, edit some
// cells, write them with WriteCsv and give the bytes to PlanTableImport together with the records
// they are compared against. The plan that comes back sorts the outcome into a fault of the whole
// file, refused values, adjusted values and changed slots with their bytes before and after. The
// tests near the end send a one-officer file through ReadOfficerFile, which yields form fields
// instead of slot changes.
constexpr int kSlot = 3;           // 山田 太郎
// Messages count file rows from 1, the header included, while the row lists count from 0. Slot 3
// is therefore rows[3], row 4 in a message, and records[2].
constexpr int kRowOfSlot = 3 + 1;  // the header is row 1

// The relations of slot 3 that name new officers.
const QStringList kSlot3NewOfficers{QStringLiteral("血縁 851"), QStringLiteral("配偶者 854"),
                                    QStringLiteral("義兄弟1 850"), QStringLiteral("義兄弟2 851"),
                                    QStringLiteral("嫌悪武将1 999")};

// Split at spaces, so no caption here may contain one. The 56 captions stand in export order, and
// the tests on short rows take their lists of missing columns from this order.
const QStringList kHeader =
    QStringLiteral(
        "枠 空き 姓 名 字 姓名読み 字読み 統率 武力 知力 政治 魅力 特技 生年 登場年 没年 "
        "頭 顔 体 ﾏﾝﾄ 腕 脚 背中 ??? ﾓｰｼｮﾝ 性別 成長期 能力持続 性格 音声 口調 漢室 "
        "槍兵 戟兵 弩兵 騎兵 兵器 水軍 顔番号 血縁 相性 父親 母親 配偶者 義兄弟1 義兄弟2 "
        "親愛武将1 親愛武将2 親愛武将3 親愛武将4 親愛武将5 "
        "嫌悪武将1 嫌悪武将2 嫌悪武将3 嫌悪武将4 嫌悪武将5")
        .split(u' ');

TEST(OfficerTableExportTest, HeaderIsTheFormsCaptionsAndEachSlotHasARow) {
  const QList<QStringList> rows = DemoTableRows();
  EXPECT_EQ(rows.front(), kHeader);
  // One row per slot after the header, empty slots included, is what lets a slot number serve
  // directly as the index into the rows.
  ASSERT_EQ(rows.size(), 1 + kSlotCount);
  // An empty slot: its number and the mark only.
  EXPECT_EQ(rows[6], (QStringList{QStringLiteral("6"), QStringLiteral("○")}));
  const QStringList& row = rows[kSlot];
  // Finds the cell through its caption rather than a fixed position. QStringList::value gives an
  // empty string for an index outside the row instead of stopping the program.
  auto cell = [&](const char* caption) {
    return row.value(ColumnIndex(rows, QString::fromUtf8(caption)));
  };
  EXPECT_EQ(cell("枠"), QStringLiteral("3"));
  EXPECT_EQ(cell("空き"), QString());
  EXPECT_EQ(cell("姓"), QStringLiteral("山田"));
  EXPECT_EQ(cell("姓名読み"), QStringLiteral("ヤマダタロウ"));
  EXPECT_EQ(cell("性別"), QStringLiteral("男"));
  EXPECT_EQ(cell("生年"), QStringLiteral("170"));
  // Codes as the captions of their buttons; relations as officer numbers.
  EXPECT_EQ(cell("成長期"), QStringLiteral("早熟"));
  EXPECT_EQ(cell("能力持続"), QStringLiteral("短い"));
  EXPECT_EQ(cell("性格"), QStringLiteral("豪胆"));
  EXPECT_EQ(cell("口調"), QStringLiteral("威厳"));
  EXPECT_EQ(cell("血縁"), QStringLiteral("851"));
  EXPECT_EQ(cell("配偶者"), QStringLiteral("854"));
  EXPECT_EQ(cell("義兄弟1"), QStringLiteral("850"));
  // 65535 stands for no officer in a relation and is exported as that number, not as an empty
  // cell.
  EXPECT_EQ(cell("嫌悪武将2"), QStringLiteral("65535"));
  // Officer 0 is 0 in the table, as a spreadsheet program keeps it.
  EXPECT_EQ(rows[1].value(ColumnIndex(rows, QStringLiteral("父親"))), QStringLiteral("0"));
}

// Exporting and planning against the same records must be free of side effects: a value that the
// form's rules rewrote on the way would turn up as adjusted or changed.
TEST(OfficerTableImportTest, TheExportedTableChangesNothing) {
  const std::vector<RecordBytes> records = DemoSlots();
  const TableImport plan = PlanTableImport(ExportOfficerTable(testing::Numbered(records)), records);
  EXPECT_TRUE(plan.fileError.isEmpty());
  EXPECT_EQ(plan.encoding, CsvEncoding::Utf8WithBom);
  EXPECT_TRUE(plan.changes.empty());
  EXPECT_TRUE(plan.refused.empty());
  EXPECT_TRUE(plan.adjusted.empty());
  EXPECT_TRUE(plan.unknownColumns.isEmpty());
  // Rows of empty slots count as unchanged too, so the total is the number of slots and not of
  // officers.
  EXPECT_EQ(plan.unchangedRows, kSlotCount);
}

// One cell of slot 3 edited: what the import makes of it.
struct CellCase {
  const char* name;
  const char* column;
  const char* value;
  std::vector<int> changedOffsets;  // empty: the row is refused or unchanged
  const char* refusedReason;        // nullptr: not refused
  const char* becomes;              // nullptr: taken as it is
};

class OfficerTableCellTest : public ::testing::TestWithParam<CellCase> {};

// Edits one cell of slot 3 in an otherwise unedited export and follows it to one of the outcomes.
// Refused ends the test early; adjusted and changed can both hold for one cell, as with 武力 300,
// which is reported as becoming 255 and also alters offset 114.
TEST_P(OfficerTableCellTest, AppliesTheFormsRules) {
  const CellCase& c = GetParam();
  const std::vector<RecordBytes> records = DemoSlots();
  QList<QStringList> rows = DemoTableRows();
  const qsizetype column = ColumnIndex(rows, QString::fromUtf8(c.column));
  // The column index is used to write into the row next, so a caption that is not found has to end
  // the test here.
  ASSERT_GE(column, 0);
  rows[kSlot][column] = QString::fromUtf8(c.value);
  const TableImport plan = PlanTableImport(WriteCsv(rows), records);
  ASSERT_TRUE(plan.fileError.isEmpty()) << plan.fileError.toStdString();

  if (c.refusedReason) {
    ASSERT_EQ(plan.refused.size(), 1u);
    EXPECT_EQ(plan.refused[0].row, kRowOfSlot);
    EXPECT_EQ(plan.refused[0].column, QString::fromUtf8(c.column));
    EXPECT_EQ(plan.refused[0].value, QString::fromUtf8(c.value));
    EXPECT_EQ(plan.refused[0].reason, QString::fromUtf8(c.refusedReason));
    // One bad cell drops its whole row: the row number is listed once and no change is planned,
    // although the other cells of the row are fine.
    EXPECT_EQ(plan.refusedRows, std::vector<int>{kRowOfSlot});
    EXPECT_TRUE(plan.changes.empty());
    return;
  }
  EXPECT_TRUE(plan.refused.empty());
  if (c.becomes) {
    ASSERT_EQ(plan.adjusted.size(), 1u);
    EXPECT_EQ(plan.adjusted[0].row, kRowOfSlot);
    EXPECT_EQ(plan.adjusted[0].column, QString::fromUtf8(c.column));
    EXPECT_EQ(plan.adjusted[0].becomes, QString::fromUtf8(c.becomes));
  } else {
    EXPECT_TRUE(plan.adjusted.empty());
  }
  if (c.changedOffsets.empty()) {
    EXPECT_TRUE(plan.changes.empty());
    return;
  }
  ASSERT_EQ(plan.changes.size(), 1u);
  EXPECT_EQ(plan.changes[0].slot, kSlot);
  EXPECT_EQ(plan.changes[0].before, records[kSlot - 1]);
  // The exact list of offsets also proves that no other byte of the record moved. A byte of a wide
  // field that keeps its value is not in the list.
  EXPECT_EQ(DifferingOffsets(plan.changes[0].before, plan.changes[0].after), c.changedOffsets);
}

INSTANTIATE_TEST_SUITE_P(
    Cells, OfficerTableCellTest,
    ::testing::Values(
        CellCase{"Ability", "統率", "99", {113}, nullptr, nullptr},
        CellCase{"AbilityWithLeadingZeros", "統率", "070", {113}, nullptr, nullptr},
        CellCase{"AbilityClamped", "武力", "300", {114}, nullptr, "255"},
        CellCase{"AbilityNotANumber", "統率", "abc", {}, "入力できるのは数値のみです", nullptr},
        CellCase{"AbilityEmpty", "統率", "", {}, "入力できるのは数値のみです", nullptr},
        CellCase{"AbilityFractionOverTheTop",
                 "統率",
                 "255.4",
                 {},
                 "パラメータは0～255の間で入力してください",
                 nullptr},
        CellCase{"SkillFractionRounded", "特技", "2.5", {124}, nullptr, "2"},
        CellCase{"YearNegativeClamped", "生年", "-1", {58}, nullptr, "0"},  // 170 was AA 00
        CellCase{"YearWide", "没年", "2108", {60, 61}, nullptr, nullptr},
        CellCase{"FamilyNameMissing", "姓", " ", {}, "名前をいれてください", nullptr},
        CellCase{"FamilyNameWidened", "姓", "ﾔﾏ", {0, 1, 2, 3}, nullptr, "ヤマ"},
        CellCase{"FamilyNameCut", "姓", "長谷川", {0, 1, 2, 3}, nullptr, "長谷"},
        CellCase{"NameOutsideTheCodePage",
                 "名",
                 "𠮷",
                 {},
                 "「名」の「𠮷」(U+20BB7)は全角のシフトJIS文字に変換できません",
                 nullptr},
        // An emoji is refused as itself; one past the box's length is cut
        // off whole, as the box cuts typing.
        CellCase{"NameEmoji",
                 "姓",
                 "😀",
                 {},
                 "「姓」の「😀」(U+1F600)は全角のシフトJIS文字に変換できません",
                 nullptr},
        CellCase{"NameEmojiPastTheLength", "名", "郎😀", {5, 6, 7, 8}, nullptr, "郎"},
        // Digits typed with the input method on read as the number they show.
        CellCase{"AbilityInFullWidthDigits", "統率", "５４", {113}, nullptr, "54"},
        CellCase{"RelationInFullWidthDigits", "母親", "１２", {67, 68}, nullptr, "12"},
        CellCase{"Personality", "性格", "猪突", {129}, nullptr, nullptr},
        CellCase{"PersonalityUnknown",
                 "性格",
                 "勇敢",
                 {},
                 "使えるのは 小心・冷静・豪胆・猪突 のどれかです",
                 nullptr},
        CellCase{"GrowthPairs", "能力持続", "長い", {118}, nullptr, nullptr},
        CellCase{"Sex", "性別", "女", {55}, nullptr, nullptr},
        CellCase{"RelationEmptyIsNoOfficer", "血縁", "", {63, 64}, nullptr, nullptr},
        CellCase{"RelationZeroIsOfficerZero", "母親", "0", {67, 68}, nullptr, nullptr},
        CellCase{"RelationClamped", "母親", "70000", {67, 68}, nullptr, "65535"},
        CellCase{"RelationBelowZeroIsNoOfficer", "母親", "-1", {67, 68}, nullptr, "65535"},
        CellCase{"RelationNotANumber", "母親", "曹操", {}, "入力できるのは数値のみです", nullptr},
        CellCase{"AbilityBlank", "統率", "  ", {}, "入力できるのは数値のみです", nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

// A table may hold just some of the columns. Those it lacks keep the record's values, so slot 3
// differs at offset 113 alone. The note cell contains a comma, quotes and a line break, which must
// not shift the cells or rows after it.
TEST(OfficerTableImportTest, ColumnsMatchByHeaderInAnyOrderAndUnknownOnesAreIgnored) {
  const std::vector<RecordBytes> records = DemoSlots();
  const QList<QStringList> rows{{"統率", "備考", "枠"}, {"12", "a,\"b\"\nc", "3"}, {"40", "", "5"}};
  const TableImport plan = PlanTableImport(WriteCsv(rows), records);
  ASSERT_TRUE(plan.fileError.isEmpty());
  EXPECT_EQ(plan.unknownColumns, QStringList{QStringLiteral("備考")});
  EXPECT_TRUE(plan.refused.empty());
  ASSERT_EQ(plan.changes.size(), 2u);
  EXPECT_EQ(plan.changes[0].slot, 3);
  EXPECT_EQ(DifferingOffsets(plan.changes[0].before, plan.changes[0].after), std::vector<int>{113});
  // The text for the report carries the old and the new value. records[2][113] is the 統率 byte of
  // slot 3 before the import.
  EXPECT_EQ(plan.changes[0].changedColumns,
            QStringList{QStringLiteral("統率 %1→12").arg(records[2][113])});
  EXPECT_EQ(plan.changes[1].slot, 5);
}

// Each row tries one reason for refusal or one accepted neighbour of it. When two rows name the
// same slot, the first is kept and the later one is refused with the number of the first.
TEST(OfficerTableImportTest, RowsThatCannotBeTakenAreRefusedWithTheirReason) {
  const std::vector<RecordBytes> records = DemoSlots();
  const QList<QStringList> rows{{"枠", "空き", "統率"}, {"0", "", "50"},  // row 2: no such slot
                                {"3", "", "50"},                          // row 3: applied
                                {"3", "", "51"},     // row 4: the same slot again
                                {"2", "○", ""},      // row 5: would empty a used slot
                                {"6", "○", "50"},    // row 6: mark and values
                                {"8", "○", ""},      // row 7: empty stays empty
                                {"1.5", "", "50"}};  // row 8: no slot number
  const TableImport plan = PlanTableImport(WriteCsv(rows), records);
  ASSERT_TRUE(plan.fileError.isEmpty());
  // Row 3 is the change and row 7 the unchanged one; the other five are refused. Each of them has
  // one refused value, so refused[1] belongs to row 4, refused[2] to row 5 and refused[4] to row
  // 8.
  EXPECT_EQ(plan.refusedRows, (std::vector<int>{2, 4, 5, 6, 8}));
  ASSERT_EQ(plan.refused.size(), 5u);
  EXPECT_EQ(plan.refused[1].reason, QStringLiteral("3行目と同じ枠です"));
  EXPECT_EQ(plan.refused[2].column, QStringLiteral("空き"));
  EXPECT_EQ(plan.refused[2].reason,
            QStringLiteral("この枠には武将がいます。表から武将を消すことはできません"));
  EXPECT_EQ(plan.refused[4].value, QStringLiteral("1.5"));
  ASSERT_EQ(plan.changes.size(), 1u);
  // Slot 3 takes its values from row 3, with 統率 50; the 51 of row 4 has no effect.
  EXPECT_EQ(plan.changes[0].row, 3);
  EXPECT_EQ(plan.unchangedRows, 1);
}

// An occupied slot can supply the value of a column the table lacks, but an empty slot has none to
// offer. The same row is planned twice, first with all columns and then without 口調.
TEST(OfficerTableImportTest, AnOfficerForAnEmptySlotNeedsEveryOptionGroup) {
  const std::vector<RecordBytes> records = DemoSlots();
  QList<QStringList> rows = DemoTableRows();
  QStringList moved = rows[kSlot];
  moved[0] = QStringLiteral("6");  // an empty slot
  // The table shrinks to the header and the moved row, so slot 3 itself is not mentioned and stays
  // out of the plan.
  rows = {rows.front(), moved};
  TableImport plan = PlanTableImport(WriteCsv(rows), records);
  ASSERT_EQ(plan.changes.size(), 1u);
  const SlotChange& change = plan.changes[0];
  EXPECT_EQ(change.slot, 6);
  EXPECT_EQ(change.name, QStringLiteral("山田太郎"));
  // The officer's relations to new officers came from where it was.
  EXPECT_EQ(change.newOfficerRelations, kSlot3NewOfficers);
  // The fields are compared and not the bytes, since the record also has areas that no column of
  // the table describes.
  EXPECT_EQ(DecodeRecord(change.after), DecodeRecord(records[kSlot - 1]));

  // The cell goes before its caption: ColumnIndex looks the caption up in the header row, so the
  // other order would no longer find the column for the second removal.
  rows[1].removeAt(ColumnIndex(rows, QStringLiteral("口調")));
  rows[0].removeAt(ColumnIndex(rows, QStringLiteral("口調")));
  plan = PlanTableImport(WriteCsv(rows), records);
  ASSERT_EQ(plan.refused.size(), 1u);
  EXPECT_EQ(plan.refused[0].reason, QStringLiteral("「口調」が選択されていません"));
  EXPECT_TRUE(plan.changes.empty());
}

// Only relations that the import itself changes to a number from 850 to 999 are listed. The 統率
// edit makes the row change in a second way without adding to that list.
TEST(OfficerTableImportTest, ARelationChangedToANewOfficerIsListed) {
  const std::vector<RecordBytes> records = DemoSlots();
  QList<QStringList> rows = DemoTableRows();
  rows[kSlot][ColumnIndex(rows, QStringLiteral("父親"))] = QStringLiteral("900");
  rows[kSlot][ColumnIndex(rows, QStringLiteral("統率"))] = QStringLiteral("1");
  const TableImport plan = PlanTableImport(WriteCsv(rows), records);
  ASSERT_EQ(plan.changes.size(), 1u);
  // 血縁 851 was there before and is not listed.
  EXPECT_EQ(plan.changes[0].newOfficerRelations, QStringList{QStringLiteral("父親 900")});
  EXPECT_EQ(
      NewOfficerRelationsLine(QStringLiteral("枠3 山田太郎"), plan.changes[0].newOfficerRelations),
      QStringLiteral("枠3 山田太郎 : 新武将(850～999)を指す関係 父親 900 は、元のファイルや枠での"
                     "番号です。別の武将を指しているかもしれません"));
  // With no such relations the line is empty, so a caller can tell that there is nothing to warn
  // about.
  EXPECT_EQ(NewOfficerRelationsLine(QStringLiteral("x"), {}), QString());
}

// The rows go through WriteCsv, so each case is a well-formed comma file and the fault lies in
// what the table holds.
struct FileFaultCase {
  const char* name;
  QList<QStringList> rows;
  const char* error;
};

class OfficerTableFileFaultTest : public ::testing::TestWithParam<FileFaultCase> {};

// A file fault is more than a refused row: it is set once for the whole plan and no slot is
// changed, not even by a row that could be read.
TEST_P(OfficerTableFileFaultTest, RefusesTheWholeFile) {
  const TableImport plan = PlanTableImport(WriteCsv(GetParam().rows), DemoSlots());
  EXPECT_EQ(plan.fileError, QString::fromUtf8(GetParam().error));
  EXPECT_TRUE(plan.changes.empty());
}

// Columns are counted from 1, so the repeated 統率 is reported as columns 2 and 4. Two rows of one
// empty cell each count as an empty table and not as one without the slot column.
INSTANTIATE_TEST_SUITE_P(Files, OfficerTableFileFaultTest,
                         ::testing::Values(FileFaultCase{"NoSlotColumn",
                                                         {{"姓", "統率"}, {"山田", "1"}},
                                                         "「枠」の列がありません。区切り文字は"
                                                         "カンマ・タブ・セミコロンを試しました"},
                                           FileFaultCase{"TwiceTheSameColumn",
                                                         {{"枠", "統率", "武力", "統率"}},
                                                         "「統率」の列が2つあります(2列目と4列目)"},
                                           FileFaultCase{"Empty", {{""}, {""}}, "表が空です"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(OfficerTableImportTest, ReadsATableAsASpreadsheetProgramSavesIt) {
  // Shift-JIS without a mark, every cell quoted, one row ended by CR alone,
  // a note column holding commas, quotes and a line break.
  const std::vector<RecordBytes> records = DemoSlots();
  QList<QStringList> rows = DemoTableRows();
  // From here rows[1] is slot 1 and rows[2] is slot 3, so a slot number no longer equals the row
  // index.
  rows = {rows[0], rows[1], rows[kSlot]};
  rows[0].append(QStringLiteral("メモ"));
  // Only slot 1 gets a note cell. The row of slot 3 ends one cell before the header, at a column
  // the program does not know, and is expected to be taken all the same.
  rows[1].append(QStringLiteral("強い, \"とても\"\r\n二行目"));
  rows[2][ColumnIndex(rows, QStringLiteral("知力"))] = QStringLiteral("88");
  QString text;
  for (qsizetype r = 0; r < rows.size(); ++r) {
    QStringList quoted;
    for (const QString& cell : rows[r])
      quoted.append(u'"' + QString(cell).replace(u'"', QStringLiteral("\"\"")) + u'"');
    // Row index 1, slot 1, is the one that ends in a lone CR, right after a note that itself
    // contains CR LF inside its quotes. The reader must end the row at the first and not at the
    // second.
    text += quoted.join(u',') + (r == 1 ? QStringLiteral("\r") : QStringLiteral("\r\n"));
  }
  // The encoder gives no value for text the code page cannot hold, so the result is checked before
  // it is dereferenced.
  const std::optional<QByteArray> shiftJis = EncodeCp932(text);
  ASSERT_TRUE(shiftJis);

  const TableImport plan = PlanTableImport(*shiftJis, records);
  ASSERT_TRUE(plan.fileError.isEmpty()) << plan.fileError.toStdString();
  EXPECT_EQ(plan.encoding, CsvEncoding::ShiftJis);
  EXPECT_EQ(plan.unknownColumns, QStringList{QStringLiteral("メモ")});
  EXPECT_TRUE(plan.refused.empty());
  // Slot 1 counts as unchanged although its note is new, because an unknown column is no part of
  // the record.
  EXPECT_EQ(plan.unchangedRows, 1);
  ASSERT_EQ(plan.changes.size(), 1u);
  EXPECT_EQ(DifferingOffsets(plan.changes[0].before, plan.changes[0].after), std::vector<int>{115});
}

// Slot 3 is written with its clamped 武力, while slot 4 is dropped for its 統率 "x" even though its 武力
// is valid. Refused rows and refused values are counted on separate lines, and each detail line
// gives the row number in the file.
TEST(OfficerTableImportTest, TheReportSaysWhatChangesWhatIsRefusedAndWhy) {
  const std::vector<RecordBytes> records = DemoSlots();
  const QList<QStringList> rows{
      {"枠", "統率", "武力", "謎"}, {"3", "12", "300", ""}, {"4", "x", "1", ""}};
  const QStringList report = TableImportReport(PlanTableImport(WriteCsv(rows), records));
  EXPECT_EQ(report, (QStringList{
                        QStringLiteral("文字コード : UTF-8 (BOM付き)"),
                        QStringLiteral("書き込む武将 : 1人"),
                        QStringLiteral("  2行目 枠3 山田太郎 : 統率 %1→12, 武力 %2→255")
                            .arg(records[2][113])
                            .arg(records[2][114]),
                        QStringLiteral("変わらない行 : 0"),
                        QStringLiteral("書き込まない行 : 1"),
                        QStringLiteral("受け付けない値 : 1件"),
                        QStringLiteral("  3行目 「統率」 \"x\" : 入力できるのは数値のみです"),
                        QStringLiteral("入力の決まりで直した値 : 1件"),
                        QStringLiteral("  2行目 「武力」 \"300\" → \"255\""),
                        QStringLiteral("知らない列(読み込みません) : 謎"),
                    }));
}

// The export cut right after the first digit of slot 2's 武力: the file is
// refused as cut off, not read as 9.
TEST(OfficerTableImportTest, ATableCutOffInsideARowIsRefused) {
  const std::vector<RecordBytes> records = DemoSlots();
  const QByteArray table = ExportOfficerTable(testing::Numbered(records));
  const QList<QStringList> rows = DemoTableRows();
  const qsizetype force = ColumnIndex(rows, QStringLiteral("武力"));
  // With at least two digits, the first digit alone is a different but valid number. That makes
  // the cut invisible in the value itself, so only the missing columns and the missing line end
  // can reveal it.
  ASSERT_GE(rows[2][force].size(), 2);
  // Header and slot 1 are whole; slot 2 then has its first eight cells and one digit of the ninth,
  // with no line end. The cells are joined without quoting.
  const QByteArray cut = WriteCsv({rows[0], rows[1]}) +
                         (rows[2].mid(0, force).join(u',') + u',' + rows[2][force][0]).toUtf8();
  // Proves that the hand-built bytes are a true beginning of the export. It would fail if a joined
  // cell had needed quotes.
  ASSERT_TRUE(table.startsWith(cut));

  const TableImport plan = PlanTableImport(cut, records);
  EXPECT_EQ(plan.fileError,
            QStringLiteral("表が途中で切れています。3行目に行末がなく、列が足りません"
                           "(見出しは56列、この行は9列です)"));
  EXPECT_TRUE(plan.changes.empty());
}

// Rows with fewer cells than the header: an officer's row is refused whole;
// an empty slot's two cells and a spreadsheet's padding are whole rows.
struct ShortRowCase {
  const char* name;
  // Alters the full set of rows, header included, before they are written.
  std::function<void(QList<QStringList>&)> edit;
  bool finalLineEnd;
  std::vector<int> refusedRows;
  const char* reason;  // of the one refused row
  // The number of slots the plan would change; it is 0 wherever a row is refused.
  size_t changes;
};

class OfficerTableShortRowTest : public ::testing::TestWithParam<ShortRowCase> {};

// Writes the edited rows, takes the last line end away if the case asks for it, and checks that at
// most the one short row is refused while the file as a whole is still read.
TEST_P(OfficerTableShortRowTest, RefusesOnlyARowThatWasCut) {
  const ShortRowCase& c = GetParam();
  const std::vector<RecordBytes> records = DemoSlots();
  QList<QStringList> rows = DemoTableRows();
  c.edit(rows);
  QByteArray csv = WriteCsv(rows);
  // WriteCsv ends each row with CR LF, so two bytes are the last line end.
  if (!c.finalLineEnd) csv.chop(2);
  const TableImport plan = PlanTableImport(csv, records);
  ASSERT_TRUE(plan.fileError.isEmpty()) << plan.fileError.toStdString();
  EXPECT_EQ(plan.refusedRows, c.refusedRows);
  if (c.reason) {
    ASSERT_EQ(plan.refused.size(), 1u);
    // The column is empty because the refusal concerns the row as a whole and not one value.
    EXPECT_EQ(plan.refused[0].column, QString());
    EXPECT_EQ(plan.refused[0].reason, QString::fromUtf8(c.reason));
  } else {
    EXPECT_TRUE(plan.refused.empty());
  }
  EXPECT_EQ(plan.changes.size(), c.changes);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, OfficerTableShortRowTest,
    ::testing::Values(
        ShortRowCase{"OfficerRowCutInTheMiddle",
                     [](QList<QStringList>& rows) { rows[kSlot] = rows[kSlot].mid(0, 9); },
                     true,
                     {kRowOfSlot},
                     "列が足りません(見出しは56列、この行は9列です)",
                     0},
        ShortRowCase{"NewOfficerRowShort",
                     [](QList<QStringList>& rows) {
                       // Slot 6 is empty, and without the mark in the second cell this row claims
                       // to bring an officer. Three cells cannot describe one, so it is refused as
                       // short and not taken as an empty slot.
                       rows[6] = {QStringLiteral("6"), QString(), QStringLiteral("山")};
                     },
                     true,
                     {7},
                     "列が足りません(見出しは56列、この行は3列です)",
                     0},
        ShortRowCase{"EmptySlotRowsAsExported", [](QList<QStringList>&) {}, true, {}, nullptr, 0},
        ShortRowCase{"LastEmptySlotRowWithoutLineEnd",
                     [](QList<QStringList>& rows) {
                       // Seven rows are the header and slots 1 to 6. The file then ends in a
                       // two-cell row without a line end, which resembles a cut but is all that an
                       // empty slot has.
                       rows.resize(7);  // up to the empty slot 6
                       // Holds the case to its premise: were slot 6 occupied in the demo data, the
                       // last row would be a full officer row and test something else.
                       ASSERT_EQ(rows.back().size(), 2);
                     },
                     false,
                     {},
                     nullptr,
                     0},
        ShortRowCase{"PaddedByASpreadsheet",
                     [](QList<QStringList>& rows) {
                       // Every row grows to 58 cells, the header too, which gives two columns
                       // without a caption. The empty cells added behind the mark of an empty slot
                       // must not count as values for it.
                       for (QStringList& row : rows) {
                         while (row.size() < kHeader.size() + 2) row.append(QString());
                       }
                       // A real edit shows that the padded table is still applied and not merely
                       // tolerated. It accounts for the one expected change.
                       rows[kSlot][ColumnIndex(rows, QStringLiteral("統率"))] =
                           QStringLiteral("99");
                     },
                     false,
                     {},
                     nullptr,
                     1}),
    [](const auto& info) { return std::string(info.param.name); });

// Text that a spreadsheet would run as a formula, as another editor can leave
// it in the file: written after an apostrophe, read back without it.
struct FormulaCase {
  const char* name;
  QByteArray stored;  // the bytes of 姓名読み
  const char* cell;   // the cell in the table
};

class OfficerTableFormulaTest : public ::testing::TestWithParam<FormulaCase> {};

// Puts the stored bytes straight into the record, as the form's widening would not let them
// through unchanged, then exports, reads the cell and plans the same table against the same
// records.
TEST_P(OfficerTableFormulaTest, IsWrittenAsTextAndReadBackAsItWas) {
  const FormulaCase& c = GetParam();
  std::vector<RecordBytes> records = DemoSlots();
  RecordBytes& record = records[kSlot - 1];
  // Index 3 of the name boxes is 姓名読み; the field's offset and width come from the layout.
  const FieldSpec& reading = *FieldForControl({Control::txtName, 3});
  // The whole field is cleared first, or the end of the longer old reading would remain behind a
  // short text such as +1.
  std::fill_n(record.begin() + reading.offset, reading.width, uint8_t(0));
  std::copy(c.stored.begin(), c.stored.end(), record.begin() + reading.offset);

  const QByteArray table = ExportOfficerTable(testing::Numbered(records));
  const CsvReadResult read = ReadCsv(table);
  ASSERT_TRUE(read.table);
  const QList<QStringList>& rows = read.table->rows;
  // The cell is compared after ReadCsv, so the quotes that the file needs around some of these
  // texts are already gone.
  EXPECT_EQ(rows[kSlot][ColumnIndex(rows, QStringLiteral("姓名読み"))], QString::fromUtf8(c.cell));
  // Number cells are not text: none gets the apostrophe.
  for (qsizetype i = ColumnIndex(rows, QStringLiteral("統率")); i < rows[kSlot].size(); ++i) {
    EXPECT_FALSE(rows[kSlot][i].startsWith(u'\'')) << kHeader[i].toStdString();
  }

  // Had the import kept the apostrophe as part of the text, slot 3 would show up here as changed
  // or adjusted.
  const TableImport plan = PlanTableImport(table, records);
  EXPECT_TRUE(plan.fileError.isEmpty());
  EXPECT_TRUE(plan.changes.empty());
  EXPECT_TRUE(plan.refused.empty());
  EXPECT_TRUE(plan.adjusted.empty());
  EXPECT_EQ(plan.unchangedRows, kSlotCount);
}

// Text that already has an apostrophe before a formula gets a second one, so '=x is written as
// ''=x and taking one away restores it. An apostrophe before harmless text stays single in both
// directions, and an equals sign further inside needs no mark.
INSTANTIATE_TEST_SUITE_P(
    Cells, OfficerTableFormulaTest,
    ::testing::Values(FormulaCase{"Equals", "=cmd|\"/C calc\"!A0", "'=cmd|\"/C calc\"!A0"},
                      FormulaCase{"Plus", "+1", "'+1"}, FormulaCase{"Minus", "-1", "'-1"},
                      FormulaCase{"At", "@SUM(A1)", "'@SUM(A1)"}, FormulaCase{"Tab", "\tx", "'\tx"},
                      FormulaCase{"CarriageReturn", "\rx", "'\rx"},
                      FormulaCase{"ApostropheBeforeAFormula", "'=x", "''=x"},
                      FormulaCase{"ApostropheAlone", "'x", "'x"},
                      FormulaCase{"EqualsInside", "x=1", "x=1"}),
    [](const auto& info) { return std::string(info.param.name); });

// The apostrophe is dropped before the form's rules apply, and the rest is widened like typed
// text: the half-width =ｱ ends up as the two full-width characters ＝ア in the fifth name box, 字読み.
TEST(OfficerTableImportTest, AFormulaTypedIntoATextCellIsTakenAsText) {
  const std::vector<RecordBytes> records = DemoSlots();
  QList<QStringList> rows = DemoTableRows();
  rows[kSlot][ColumnIndex(rows, QStringLiteral("字読み"))] = QStringLiteral("'=ｱ");
  const TableImport plan = PlanTableImport(WriteCsv(rows), records);
  ASSERT_EQ(plan.changes.size(), 1u);
  EXPECT_EQ(DecodeRecord(plan.changes[0].after).txtName[4], QStringLiteral("＝ア"));
}

// The same file is read over an empty slot and over another officer. The fields must come out
// equal both times, which shows that nothing of the target slot mixes in.
TEST(OfficerFileTest, OneOfficerGoesOverTheFormsSlot) {
  const std::vector<RecordBytes> records = DemoSlots();
  const QByteArray file = ExportOfficerTable({{kSlot, records[kSlot - 1]}});
  // Into the empty slot 6, and over the officer of slot 1.
  for (const int target : {6, 1}) {
    const OfficerFileRead read = ReadOfficerFile(file, records[size_t(target - 1)]);
    ASSERT_TRUE(read.fileError.isEmpty());
    // The source slot is the number written in the file, whichever slot the officer is read into.
    EXPECT_EQ(read.sourceSlot, kSlot);
    EXPECT_TRUE(read.officer.refused.empty());
    EXPECT_EQ(read.officer.fields, DecodeRecord(records[kSlot - 1])) << target;
    EXPECT_EQ(read.newOfficerRelations, kSlot3NewOfficers);
  }
  // A file whose single row is the mark of an empty slot brings no officer and is refused, as is
  // the header alone below.
  EXPECT_EQ(ReadOfficerFile(ExportOfficerTable({{6, records[5]}}), records[0]).fileError,
            QStringLiteral("2行目は空き枠です"));
  EXPECT_EQ(ReadOfficerFile(WriteCsv({kHeader}), records[0]).fileError,
            QStringLiteral("武将の行がありません"));
}

// A one-officer file that does not hold the whole officer is refused, with
// what is missing named; the form is never filled half from the shown slot.
TEST(OfficerFileTest, AFileWithoutTheWholeOfficerIsRefused) {
  const std::vector<RecordBytes> records = DemoSlots();
  const QByteArray file = ExportOfficerTable({{kSlot, records[kSlot - 1]}});
  const QByteArray header = WriteCsv({kHeader});
  // The row up to 姓 山田: "3,,山田".
  const QByteArray upToFamilyName = header + QStringLiteral("3,,山田").toUtf8();
  // Confirms that the pieces put together here equal the start of a real export, so the cut cases
  // match what a write broken off early would leave.
  ASSERT_TRUE(file.startsWith(upToFamilyName));
  // The row ends with the third column, so the names from the fourth, 名, onwards are the ones the
  // message has to list.
  const QString afterFamilyName = kHeader.mid(3).join(QStringLiteral(", "));
  struct Case {
    const char* name;
    QByteArray bytes;
    QString error;
  };
  // 田 takes three bytes in UTF-8. Dropping two leaves its first byte and the cut lies inside a
  // character; dropping all three leaves valid text, and the missing line end reveals the cut. The
  // same short row with its line end is reported as short but not as cut off. The last case has a
  // complete row under a header of four columns, so its list starts at 字.
  const Case cases[] = {
      {"CutInsideACharacter", upToFamilyName.chopped(2),
       QStringLiteral("ファイルの最後の文字が途中で切れています。"
                      "ファイルが終わりまで書かれていないようです")},
      {"CutAfterACharacter", upToFamilyName.chopped(3),
       QStringLiteral("ファイルが途中で切れています。2行目の列が足りません"
                      "(見出しは56列、この行は3列です)。値のない列 : ") +
           afterFamilyName},
      {"ShortRowWithItsLineEnd", upToFamilyName + "\r\n",
       QStringLiteral("2行目の列が足りません(見出しは56列、この行は3列です)。値のない列 : ") +
           afterFamilyName},
      {"ColumnsMissing", WriteCsv({{"枠", "空き", "姓", "名"}, {"3", "", "山田", "太郎"}}),
       QStringLiteral("フォームの列が足りません。ない列 : ") +
           kHeader.mid(4).join(QStringLiteral(", "))},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const OfficerFileRead read = ReadOfficerFile(c.bytes, records[0]);
    EXPECT_EQ(read.fileError, c.error);
    // With a file fault the report is that one message and nothing else.
    EXPECT_EQ(OfficerFileReport(read), QStringList{c.error});
  }
}

TEST(OfficerFileTest, ACharacterTheFileCannotHoldIsReported) {
  const std::vector<RecordBytes> records = DemoSlots();
  QList<QStringList> rows = OfficerTableRows({{kSlot, records[kSlot - 1]}});
  // The officer is at index 1 whatever the slot number, since this table has a single row below
  // the header.
  rows[1][ColumnIndex(rows, QStringLiteral("名"))] = QStringLiteral("𠮷");
  const OfficerFileRead read = ReadOfficerFile(WriteCsv(rows), records[0]);
  // One value that cannot be stored is not a file fault; the file is read and the report names the
  // value, its row and its column.
  EXPECT_TRUE(read.fileError.isEmpty());
  EXPECT_EQ(OfficerFileReport(read),
            (QStringList{
                QStringLiteral("受け付けない値 : 1件"),
                QStringLiteral("  2行目 「名」 \"𠮷\" : "
                               "「名」の「𠮷」(U+20BB7)は全角のシフトJIS文字に変換できません")}));
}

// A cell of a million characters: the report shows its start and its length.
TEST(OfficerFileTest, TheReportShowsOnlyTheStartOfAnOverLongCell) {
  const std::vector<RecordBytes> records = DemoSlots();
  QList<QStringList> rows = OfficerTableRows({{kSlot, records[kSlot - 1]}});
  const QString huge(1'000'000, QChar(u'山'));
  rows[1][ColumnIndex(rows, QStringLiteral("姓"))] = huge;
  const OfficerFileRead read = ReadOfficerFile(WriteCsv(rows), records[0]);
  // The length of a cell alone does not make the file unreadable. The name is cut to two
  // characters like any other that is too long.
  ASSERT_TRUE(read.fileError.isEmpty());
  // The report quotes the first 40 characters and gives the full count, while the value the form
  // would take, 山山, appears whole.
  EXPECT_EQ(
      OfficerFileReport(read),
      (QStringList{
          QStringLiteral("入力の決まりで直した値 : 1件"),
          QStringLiteral("  2行目 「姓」 \"%1…(全1000000文字)\" → \"山山\"").arg(huge.left(40))}));
}

}  // namespace
}  // namespace karuvel
