// SPDX-License-Identifier: GPL-3.0-or-later
// The table's files on real files in a temporary folder: the demo data file
// exported and imported, a spreadsheet's edit of one column, and writes that
// must not happen or fail half-way.

#include "ConfigFixture.h"
#include "TableFixture.h"
#include "TestFiles.h"
#include "datafile/DataFile.h"
#include "platform/FileSystem.h"
#include "table/Csv.h"
#include "table/TableFiles.h"

#include <gtest/gtest.h>
#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringEncoder>
#include <QTemporaryDir>

#include <functional>

namespace karuvel {
namespace {

using testing::ColumnIndex;
using testing::ReadBytes;
using testing::WriteBytes;

// Runs ExportTable, PlanImport and WriteTableChanges against a demo layout that the fixture builds
// anew for each test, then compares the files on disk byte by byte. The usual path exports the
// data file to a table, edits cells in the parsed rows, saves the table again, plans the import
// and writes the planned changes. A plan has to be made before the write, and the data file must
// still hold what the plan read from its slots. SlotStart turns a slot number into a file offset;
// slots count from 1, so slot 1 begins right after the header. The later tests cover which targets
// an export refuses and which input files are turned away.
qint64 SlotStart(int n) { return qint64(kHeaderSize) + qint64(n - 1) * kRecordSize; }

// The file offsets at which two files differ.
std::vector<qint64> DifferingFileOffsets(const QByteArray& a, const QByteArray& b) {
  // Offsets past the end of the shorter file count as differing, so a change of length shows up
  // too: "ab" against "abc" gives {2}. The result is in ascending order.
  std::vector<qint64> offsets;
  for (qint64 i = 0; i < std::max(a.size(), b.size()); ++i) {
    if (i >= a.size() || i >= b.size() || a[i] != b[i]) offsets.push_back(i);
  }
  return offsets;
}

class TableFilesTest : public ::testing::Test {
 protected:
  // A failed ASSERT here makes gtest skip the test body, so the tests can rely on a full-size data
  // file and on offsets worked out with SlotStart lying inside it.
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    QString error;
    ASSERT_TRUE(demo::LayOutDemo(dir.path(), &error)) << error.toStdString();
    dataPath = dir.filePath(QStringLiteral("data/MakeData.s11"));
    tablePath = dir.filePath(QStringLiteral("officers.csv"));
    original = ReadBytes(dataPath);
    ASSERT_EQ(original.size(), kFullFileSize);
  }
  // Clears the hook even when a test leaves early through a failed ASSERT; otherwise the next test
  // would run with faults, through a lambda whose captured locals are gone.
  void TearDown() override { SetFileFaultHook({}); }

  // The empty slot list exports the whole file. Row 0 is the header, so rows[n] belongs to slot n,
  // which the tests use for indexing. EXPECT is used because gtest's ASSERT macros need a function
  // returning void.
  QList<QStringList> ExportedRows() {
    EXPECT_EQ(ExportTable(dataPath, {}, tablePath, failures), 0);
    const CsvReadResult read = ReadCsv(ReadBytes(tablePath));
    EXPECT_TRUE(read.table);
    return read.table ? read.table->rows : QList<QStringList>{};
  }

  // Checks that the table as a whole could be read and planned. Rows refused one by one do not
  // make PlanImport fail, so a test that cares about them has to look at plan.refused itself.
  TableImport Plan() {
    TableImport plan;
    EXPECT_EQ(PlanImport(dataPath, tablePath, plan, failures), 0);
    EXPECT_TRUE(plan.fileError.isEmpty()) << plan.fileError.toStdString();
    return plan;
  }

  QTemporaryDir dir;
  QString dataPath;
  QString tablePath;
  // The data file's bytes as laid out, kept as the baseline for comparisons and for putting the
  // file back between passes.
  QByteArray original;
  // Shared by the calls of one test. Loops over several cases reset it first, so that a message
  // left by an earlier case cannot satisfy the next one.
  FailureState failures;
};

TEST_F(TableFilesTest, DemoRoundTripLeavesTheFileByteIdentical) {
  // Called only for the table it leaves at tablePath; the rows are not needed.
  ExportedRows();
  const QByteArray exported = ReadBytes(tablePath);
  const TableImport plan = Plan();
  // This also covers the slot whose 口調 code the form does not know: its row alone plans no change,
  // so the odd code survives a round trip. It is rewritten only once another cell of that slot is
  // edited, as the next test shows.
  EXPECT_TRUE(plan.changes.empty());
  EXPECT_TRUE(plan.refused.empty());
  std::vector<int> written;
  ASSERT_EQ(WriteTableChanges(dataPath, plan.changes, failures, written), 0);
  EXPECT_TRUE(written.empty());
  EXPECT_EQ(ReadBytes(dataPath), original);
  // Exporting again gives the same table.
  ASSERT_EQ(ExportTable(dataPath, {}, tablePath, failures), 0);
  EXPECT_EQ(ReadBytes(tablePath), exported);
}

TEST_F(TableFilesTest, ChangingOneColumnChangesExactlyThoseBytes) {
  QList<QStringList> rows = ExportedRows();
  const qsizetype leadership = ColumnIndex(rows, QStringLiteral("統率"));
  std::vector<qint64> expected;
  for (qsizetype r = 1; r < rows.size(); ++r) {
    // The row of an empty slot holds just its number and the mark, so indexing the column would
    // run past its end.
    if (rows[r].size() <= leadership) continue;  // an empty slot
    // Adding one makes the value differ from the stored one in each used slot. A fixed value could
    // match what a slot already holds, and that slot would then drop out of the plan.
    rows[r][leadership] = QString::number(rows[r][leadership].toInt() + 1);
    const int slot = rows[r][0].toInt();
    expected.push_back(SlotStart(slot) + 113);
    // The slot whose 口調 code the form does not know gets the code it shows.
    if (slot == demo::kDemoOutOfTableSlot) expected.push_back(SlotStart(slot) + 131);
  }
  // DifferingFileOffsets gives ascending offsets and vectors compare position by position, so the
  // expected list has to be in the same order.
  std::sort(expected.begin(), expected.end());
  ASSERT_TRUE(WriteBytes(tablePath, WriteCsv(rows)));

  const TableImport plan = Plan();
  EXPECT_EQ(plan.changes.size(), demo::DemoUsedSlots().size());
  const QStringList report = TableImportReport(plan);
  // The user did not edit 口調, so the report has to say that this byte will be rewritten as well.
  EXPECT_TRUE(report.join(u'\n').contains(QStringLiteral("口調 丁寧(書き直し)")));
  std::vector<int> written;
  ASSERT_EQ(WriteTableChanges(dataPath, plan.changes, failures, written), 0);
  EXPECT_EQ(written, demo::DemoUsedSlots());
  EXPECT_EQ(DifferingFileOffsets(original, ReadBytes(dataPath)), expected);
}

// The same edit saved as Excel's "Unicode テキスト" (UTF-16, tabs, CR LF)
// and with semicolons: the same bytes change.
TEST_F(TableFilesTest, TabAndSemicolonFilesChangeTheSameBytes) {
  QList<QStringList> rows = ExportedRows();
  const qsizetype leadership = ColumnIndex(rows, QStringLiteral("統率"));
  rows[3][leadership] = QString::number(rows[3][leadership].toInt() + 1);
  // With WriteBom the encoder puts the byte order mark in front, which it would otherwise leave
  // out for an explicit byte order.
  QStringEncoder utf16(QStringConverter::Utf16LE, QStringConverter::Flag::WriteBom);
  const QString tabs = WriteDelimitedText(rows, u'\t').replace(u'\n', QStringLiteral("\r\n"));
  for (const QByteArray& table :
       {QByteArray(utf16.encode(tabs)), WriteDelimitedText(rows, u';').toUtf8()}) {
    // The first pass has already changed slot 3. Without putting the original back, the second
    // table would match the file and plan nothing.
    ASSERT_TRUE(WriteBytes(dataPath, original));
    ASSERT_TRUE(WriteBytes(tablePath, table));
    const TableImport plan = Plan();
    ASSERT_EQ(plan.changes.size(), 1u);
    std::vector<int> written;
    ASSERT_EQ(WriteTableChanges(dataPath, plan.changes, failures, written), 0);
    EXPECT_EQ(DifferingFileOffsets(original, ReadBytes(dataPath)),
              std::vector<qint64>{SlotStart(3) + 113});
  }
}

TEST_F(TableFilesTest, ASlotChangedAfterThePlanStopsTheWholeWrite) {
  QList<QStringList> rows = ExportedRows();
  rows[1][ColumnIndex(rows, QStringLiteral("武力"))] = QStringLiteral("1");
  rows[3][ColumnIndex(rows, QStringLiteral("武力"))] = QStringLiteral("1");
  ASSERT_TRUE(WriteBytes(tablePath, WriteCsv(rows)));
  const TableImport plan = Plan();
  // Two changes are needed: slot 1 is untouched by the other save, so it shows that one stale slot
  // holds back the others too.
  ASSERT_EQ(plan.changes.size(), 2u);

  // Someone else saves slot 3 meanwhile.
  QByteArray changed = original;
  // Byte 115 belongs to 知力, while the table edits 武力. The two edits do not touch the same value,
  // and the write is still refused, because the slot as a whole no longer matches the plan.
  changed[SlotStart(3) + 115] = char(1);
  ASSERT_TRUE(WriteBytes(dataPath, changed));
  std::vector<int> written;
  EXPECT_EQ(WriteTableChanges(dataPath, plan.changes, failures, written), -1);
  EXPECT_TRUE(written.empty());
  EXPECT_EQ(failures.LastErrorMessage,
            QStringLiteral("表を読み込んだ後に3番目の枠が変わったため、何も書き込みませんでした。"
                           "もう一度読み込んでください(x_x)"));
  // Compared with the other save and not with the original: that save must survive, and slot 1
  // must not have been written.
  EXPECT_EQ(ReadBytes(dataPath), changed);
}

// Slots 1, 2 and 4 change (3 lies between them and is written as it is):
// whichever step of the write fails, every slot stays as it was.
TEST_F(TableFilesTest, AFailedWriteLeavesTheFileAsItWas) {
  QList<QStringList> rows = ExportedRows();
  for (const int r : {1, 2, 4})
    rows[r][ColumnIndex(rows, QStringLiteral("知力"))] = QStringLiteral("9");
  ASSERT_TRUE(WriteBytes(tablePath, WriteCsv(rows)));
  const TableImport plan = Plan();
  ASSERT_EQ(plan.changes.size(), 3u);

  struct Case {
    const char* name;
    std::function<bool(FileStep)> fails;
  };
  // Counts the Write steps of the third case, the only one that uses it. It lives outside the
  // lambda so that the count carries over from one hook call to the next.
  int writes = 0;
  const Case cases[] = {
      {"no room to reserve", [](FileStep step) { return step == FileStep::Reserve; }},
      {"the write", [](FileStep step) { return step == FileStep::Write; }},
      // Half of the bytes reach the file before the disk is full.
      {"after part of the write",
       [&](FileStep step) {
         // Agreeing to PartialWrite lets only part of the bytes through and does not touch the
         // count. The first Write step makes the count 1 and passes, the second makes it 2 and
         // fails. Later ones pass again, since the test is for exactly 2, so writing the old bytes
         // back is possible.
         if (step == FileStep::PartialWrite) return true;
         return step == FileStep::Write && ++writes == 2;
       }},
      {"the flush", [](FileStep step) { return step == FileStep::Flush; }},
  };
  for (const Case& c : cases) {
    failures = {};
    SetFileFaultHook([&](FileStep step, const QString&) { return c.fails(step); });
    std::vector<int> written;
    EXPECT_EQ(WriteTableChanges(dataPath, plan.changes, failures, written), -1) << c.name;
    // Removed before the checks, so that they look at the file without injected faults.
    SetFileFaultHook({});
    EXPECT_TRUE(written.empty()) << c.name;
    EXPECT_TRUE(failures.LastFailureDescription.startsWith(
        QStringLiteral("データファイルに書き込めませんでした")))
        << c.name;
    EXPECT_EQ(ReadBytes(dataPath), original) << c.name;
  }
  // The same plan is used again after four failed attempts. It would be refused if any of them had
  // left a planned slot changed.
  std::vector<int> written;
  ASSERT_EQ(WriteTableChanges(dataPath, plan.changes, failures, written), 0);
  EXPECT_EQ(written, (std::vector<int>{1, 2, 4}));
  EXPECT_EQ(DifferingFileOffsets(original, ReadBytes(dataPath)),
            (std::vector<qint64>{SlotStart(1) + 115, SlotStart(2) + 115, SlotStart(4) + 115}));
}

// A data file cut short inside slot 5: the rows for slots 5 and after are
// refused in the report, and the change to slot 1 is written as planned.
TEST_F(TableFilesTest, RowsForSlotsPastTheEndOfAShortFileAreRefusedAndTheRestWritten) {
  QList<QStringList> rows = ExportedRows();
  rows[1][ColumnIndex(rows, QStringLiteral("統率"))] = QStringLiteral("88");
  ASSERT_TRUE(WriteBytes(tablePath, WriteCsv(rows)));
  // Ten bytes of slot 5 remain, so the slot begins inside the file but is not whole. The table was
  // exported before the cut and still has the rows for the later slots.
  const qint64 length = SlotStart(5) + 10;
  const QByteArray shortFile = original.left(length);
  ASSERT_TRUE(WriteBytes(dataPath, shortFile));

  const TableImport plan = Plan();
  ASSERT_EQ(plan.changes.size(), 1u);
  EXPECT_EQ(plan.changes[0].slot, 1);
  std::vector<int> refusedRows;
  for (const int slot : demo::DemoUsedSlots()) {
    // Slot 5 sits in table row 6, which is the first refusal checked below. Empty slots past the
    // end are not expected among the refused rows, as the loop visits used slots only.
    if (slot >= 5) refusedRows.push_back(slot + 1);  // the header is row 1
  }
  EXPECT_EQ(plan.refusedRows, refusedRows);
  ASSERT_FALSE(plan.refused.empty());
  EXPECT_EQ(plan.refused.front().row, 6);
  EXPECT_EQ(plan.refused.front().column, QStringLiteral("枠"));
  EXPECT_EQ(plan.refused.front().reason,
            QStringLiteral("データファイルが短いため(%1 バイト)、この枠はファイルにありません")
                .arg(length));

  std::vector<int> written;
  ASSERT_EQ(WriteTableChanges(dataPath, plan.changes, failures, written), 0)
      << failures.LastErrorMessage.toStdString();
  EXPECT_EQ(written, std::vector<int>{1});
  const QByteArray after = ReadBytes(dataPath);
  // Writing slot 1 must neither fill the file up to its full size nor trim the broken slot 5.
  EXPECT_EQ(after.size(), length);
  EXPECT_EQ(DifferingFileOffsets(shortFile, after), std::vector<qint64>{SlotStart(1) + 113});
}

TEST_F(TableFilesTest, ExportsChosenSlotsInTheirOrder) {
  // The slots are deliberately out of numerical order, so a sorted export would fail. Four rows
  // are the header and the three slots.
  ASSERT_EQ(ExportTable(dataPath, {50, 3, 6}, tablePath, failures), 0);
  const CsvReadResult read = ReadCsv(ReadBytes(tablePath));
  ASSERT_TRUE(read.table);
  ASSERT_EQ(read.table->rows.size(), 4);
  EXPECT_EQ(read.table->rows[1][0], QStringLiteral("50"));
  EXPECT_EQ(read.table->rows[2][0], QStringLiteral("3"));
  EXPECT_EQ(read.table->rows[3], (QStringList{QStringLiteral("6"), QStringLiteral("○")}));
  // These three bytes are the UTF-8 byte order mark, which lets a spreadsheet recognise the
  // encoding of the Japanese text.
  EXPECT_TRUE(ReadBytes(tablePath).startsWith("\xEF\xBB\xBF"));
  EXPECT_TRUE(ReadBytes(tablePath).endsWith("\r\n"));
}

// A table chosen at the data file's or the backup's place, by its own name,
// a symbolic link or a hard link, is refused before anything is written.
TEST_F(TableFilesTest, AnExportOverTheDataFileOrItsBackupIsRefused) {
  const QString backupPath = dir.filePath(QStringLiteral("data/BackUp_MakeData.s11"));
  // Keeps the real header and the full size but fills the rest with 'b', so the backup can be told
  // from the data file and any overwriting shows.
  const QByteArray backup =
      original.left(kHeaderSize) + QByteArray(kFullFileSize - kHeaderSize, 'b');
  ASSERT_TRUE(WriteBytes(backupPath, backup));
  const QString linkToData = dir.filePath(QStringLiteral("data/link.csv"));
  const QString linkToBackup = dir.filePath(QStringLiteral("backup-link.csv"));
  const QString hardLink = dir.filePath(QStringLiteral("hard.csv"));
  ASSERT_TRUE(QFile::link(dataPath, linkToData));
  ASSERT_TRUE(QFile::link(backupPath, linkToBackup));
  // A hard link is a second name for the same file, with no target path to follow. Comparing
  // resolved paths would miss it; the file's identity has to be compared.
  ASSERT_EQ(
      ::link(QFile::encodeName(dataPath).constData(), QFile::encodeName(hardLink).constData()), 0);

  struct Case {
    QString table;
    QString message;
  };
  const QString tail = QStringLiteral(
      "表で上書きすると武将のデータが失われるため、書き出しませんでした。"
      "別のファイル名を指定してください(x_x)");
  // The message names the file as the user chose it, such as link.csv, and not the file behind the
  // link.
  const Case cases[] = {
      {dataPath, QStringLiteral("MakeData.s11はデータファイルです。") + tail},
      {linkToData, QStringLiteral("link.csvはデータファイルです。") + tail},
      {hardLink, QStringLiteral("hard.csvはデータファイルです。") + tail},
      {backupPath, QStringLiteral("BackUp_MakeData.s11はバックアップファイルです。") + tail},
      {linkToBackup, QStringLiteral("backup-link.csvはバックアップファイルです。") + tail},
  };
  for (const Case& c : cases) {
    failures = {};
    EXPECT_EQ(ExportTable(dataPath, {}, c.table, failures), -1) << c.table.toStdString();
    EXPECT_EQ(failures.LastErrorMessage, c.message) << c.table.toStdString();
    EXPECT_EQ(ReadBytes(dataPath), original) << c.table.toStdString();
    EXPECT_EQ(ReadBytes(backupPath), backup) << c.table.toStdString();
  }
  EXPECT_EQ(ExportTable(dataPath, {}, tablePath, failures), 0);  // beside them
}

// The program's own files, under any letter case: a table at such a name
// would replace them, or be taken for them. Nothing is written or made.
TEST_F(TableFilesTest, AnExportOverTheProgramsOwnFilesUnderAnyLetterCaseIsRefused) {
  const QString config = dir.filePath(QStringLiteral("San11.ini"));
  const QString names = dir.filePath(QStringLiteral("OfficerNames.txt"));
  // Each entry gives the path, what the file is called in messages, and what would be lost by
  // overwriting it. The last text appears only when the table is at the file's exact name.
  const std::vector<OwnFile> configFiles{
      {config, QStringLiteral("設定ファイル"),
       QStringLiteral("データフォルダと名前ファイルの設定")},
      {names, QStringLiteral("名前ファイル"), QStringLiteral("武将の名前の一覧")}};
  const QString linkToAVariant = dir.filePath(QStringLiteral("variant-link.csv"));
  // Where letter case counts, the link points to a name that does not exist yet. Writing through
  // it would create a variant of the data file beside the real one, so a link to nothing must be
  // followed too.
  ASSERT_TRUE(QFile::link(dir.filePath(QStringLiteral("data/MakeData.S11")), linkToAVariant));
  const QByteArray configBytes = ReadBytes(config);
  const QByteArray nameBytes = ReadBytes(names);
  // Listed before the exports, so that a file left behind in the data folder, even a temporary
  // one, shows as a difference.
  const QStringList before = QDir(dir.filePath(QStringLiteral("data"))).entryList(QDir::Files);

  struct Case {
    QString table;
    QString message;
  };
  const QString tail =
      QStringLiteral("書き出しませんでした。別のファイル名を指定してください(x_x)");
  // Builds the message for a name that differs from an own file's only in letter case. No existing
  // data would be lost there, so the reason given is the mix-up. %2 occurs twice and arg fills
  // both places.
  const auto taken = [&](const char* table, const char* what) {
    return QStringLiteral("%1は%2の名前です。この名前の表は%2と取り違えられるため、")
               .arg(QString::fromUtf8(table), QString::fromUtf8(what)) +
           tail;
  };
  const Case cases[] = {
      {dir.filePath(QStringLiteral("data/MAKEDATA.S11")), taken("MAKEDATA.S11", "データファイル")},
      {dir.filePath(QStringLiteral("data/backup_makedata.S11")),
       taken("backup_makedata.S11", "バックアップファイル")},
      {linkToAVariant, taken("variant-link.csv", "データファイル")},
      {config, QStringLiteral("San11.iniは設定ファイルです。表で上書きするとデータフォルダと"
                              "名前ファイルの設定が失われるため、") +
                   tail},
      {dir.filePath(QStringLiteral("SAN11.INI")), taken("SAN11.INI", "設定ファイル")},
      {names, QStringLiteral("OfficerNames.txtは名前ファイルです。表で上書きすると武将の名前の"
                             "一覧が失われるため、") +
                  tail},
      {dir.filePath(QStringLiteral("officernames.TXT")), taken("officernames.TXT", "名前ファイル")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.table.toStdString());
    failures = {};
    EXPECT_EQ(ExportTable(dataPath, {}, c.table, failures, configFiles), -1);
    EXPECT_EQ(failures.LastErrorMessage, c.message);
    EXPECT_EQ(ReadBytes(dataPath), original);
    EXPECT_EQ(ReadBytes(config), configBytes);
    EXPECT_EQ(ReadBytes(names), nameBytes);
    // The config and name files exist from the start and are left out. For the link, exists()
    // follows it, so true would mean that its target had been made.
    EXPECT_FALSE(QFileInfo::exists(c.table) && c.table != config && c.table != names);
    EXPECT_EQ(QDir(dir.filePath(QStringLiteral("data"))).entryList(QDir::Files), before);
  }
  failures = {};
  EXPECT_EQ(ExportTable(dataPath, {}, tablePath, failures, configFiles), 0);  // beside them
}

// A file the user may not write is not replaced, unless the user agreed to.
TEST_F(TableFilesTest, AReadOnlyTargetIsReplacedOnlyWhenTheUserAgreed) {
  const QByteArray old("an old table\r\n");
  ASSERT_TRUE(WriteBytes(tablePath, old));
  testing::OpenToOthers(dir.path());
  testing::OpenToOthers(dir.filePath(QStringLiteral("data")));
  testing::SetPermissions(dataPath, testing::kReadOnlyForAll | QFile::WriteOwner);
  // The user's own read-only file, in a folder the user may write to.
  testing::SetPermissions(dir.path(), QFile::Permissions(0x7777));
  // When the tests run as root, the file just written belongs to root, so it is given to another
  // user ID. Otherwise it already belongs to the user running the tests, and chown would not be
  // permitted.
  if (::geteuid() == 0) {
    ASSERT_EQ(::chown(QFile::encodeName(tablePath).constData(), 65534, ::getegid()), 0);
  }
  testing::SetPermissions(tablePath, testing::kReadOnlyForAll);
  {
    // Root is not held back by permission bits, so the export has to run as an ordinary user. The
    // block limits this to the one call, and the checks after it run with the former rights.
    testing::AsOrdinaryUser ordinary;
    EXPECT_EQ(ExportTable(dataPath, {}, tablePath, failures), -1);
  }
  EXPECT_EQ(failures.LastErrorMessage,
            QStringLiteral("officers.csvは書き込みが許可されていないファイルのため、"
                           "書き出しませんでした(x_x)"));
  EXPECT_EQ(ReadBytes(tablePath), old);
  {
    testing::AsOrdinaryUser ordinary;
    EXPECT_EQ(ExportTable(dataPath, {}, tablePath, failures, {}, ReadOnlyTarget::Replace), 0);
  }
  EXPECT_TRUE(ReadBytes(tablePath).startsWith("\xEF\xBB\xBF"));
  // The mask leaves out the digit for the current user, which Qt works out from whoever runs the
  // test. The rest shows that the new table keeps the read-only permissions of the one it
  // replaced.
  EXPECT_EQ(QFileInfo(tablePath).permissions() & 0x7077, testing::kReadOnlyForAll);
  EXPECT_EQ(ReadBytes(dataPath), original);
}

TEST_F(TableFilesTest, FilesThatCannotBeUsedAreRefusedWithTheirReason) {
  TableImport plan;
  EXPECT_EQ(PlanImport(dataPath, dir.filePath(QStringLiteral("missing.csv")), plan, failures), -1);
  EXPECT_TRUE(failures.LastFailureDescription.startsWith(
      QStringLiteral("表のファイルを開けませんでした : ")));

  failures = {};
  // One byte over the limit. The message has to give the size, which shows that the file was
  // turned away for its length and not for its meaningless content.
  ASSERT_TRUE(WriteBytes(tablePath, QByteArray(kLargestTableFile + 1, 'a')));
  EXPECT_EQ(PlanImport(dataPath, tablePath, plan, failures), -1);
  EXPECT_EQ(failures.LastErrorMessage,
            QStringLiteral("officers.csvは大きすぎるため(%1 バイト)、表として読み込みません(x_x)")
                .arg(kLargestTableFile + 1));

  failures = {};
  // The oversized file from the step above still lies at tablePath and serves as an existing
  // target: a data file that cannot be read must not cost the user the old table.
  EXPECT_EQ(ExportTable(dir.filePath(QStringLiteral("data/none.s11")), {}, tablePath, failures),
            -1);
  EXPECT_FALSE(failures.LastFailureDescription.isEmpty());
  EXPECT_EQ(ReadBytes(tablePath).size(), kLargestTableFile + 1);  // left as it was
}

}  // namespace
}  // namespace karuvel
