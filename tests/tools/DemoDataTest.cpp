// SPDX-License-Identifier: GPL-3.0-or-later
#include "TestFiles.h"
#include "datafile/RecordLayout.h"
#include "demodata/DemoData.h"
#include "text/Cp932.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>
#include <map>
#include <set>

namespace karuvel::demo {
namespace {

// Checks the generated demo files: a data file of fixed-size records behind a header, a list of
// names and a configuration. Records are cut out of the data file by slot number, or generated
// singly, and then decoded with the same layout code that reads real records. The later tests
// write the files to a temporary folder and compare them byte for byte with freshly generated
// ones. Those comparisons hold only because generation gives the same bytes on each call, which
// the last test checks.
RecordBytes SlotOf(const QByteArray& file, int slot) {
  RecordBytes record;
  // Slots count from 1, so slot 1 starts right after the header. Nothing here checks the bounds:
  // the file must reach to the end of the slot.
  const char* start = file.constData() + kHeaderSize + qsizetype(slot - 1) * kRecordSize;
  std::copy(start, start + kRecordSize, record.begin());
  return record;
}

TEST(DemoDataFile, HasTheFullLengthAnOpaqueHeaderAndSlot3IsYamadaTaro) {
  const QByteArray file = MakeDemoDataFile();
  // Stops the test on a wrong length, because cutting out a slot below would otherwise read past
  // the end.
  ASSERT_EQ(file.size(), kFullFileSize);
  EXPECT_EQ(file.left(kHeaderSize), MakeDemoHeader());
  EXPECT_EQ(MakeDemoHeader().count('\0'), 0);

  const RecordBytes slot3 = SlotOf(file, 3);
  EXPECT_TRUE(IsUsedRecord(slot3));
  EXPECT_EQ(FamilyName(slot3), QStringLiteral("山田"));
  EXPECT_EQ(GivenName(slot3), QStringLiteral("太郎"));
  // The record in the file equals the one generated alone, so tests may take a record either way.
  EXPECT_EQ(slot3, MakeDemoRecord(3));
}

TEST(DemoDataFile, ADozenUsedSlotsAndTheRestAllZero) {
  const QByteArray file = MakeDemoDataFile();
  const std::vector<int>& used = DemoUsedSlots();
  EXPECT_EQ(used.size(), 12u);
  for (int slot = 1; slot <= kSlotCount; ++slot) {
    const RecordBytes record = SlotOf(file, slot);
    const bool isUsed = std::find(used.begin(), used.end(), slot) != used.end();
    EXPECT_EQ(IsUsedRecord(record), isUsed) << "slot " << slot;
    if (!isUsed) {
      // Compares the whole record, since a stray byte could go unnoticed by the used-slot test
      // above.
      EXPECT_EQ(record, RecordBytes{}) << "slot " << slot;
    }
  }
}

TEST(DemoDataFile, UsedRecordsAreConsistentWithTheLayout) {
  const QByteArray file = MakeDemoDataFile();
  // Pairs of first and last offset, both inclusive; a single byte is written as the same offset
  // twice.
  const std::vector<std::pair<int, int>> untouched{
      {62, 62}, {69, 69}, {72, 74}, {95, 99}, {101, 106}, {144, 734}, {741, 756}, {4, 4}, {39, 39}};
  for (int slot : DemoUsedSlots()) {
    const RecordBytes record = SlotOf(file, slot);
    const OfficerFields shown = DecodeRecord(record);
    EXPECT_FALSE(shown.txtName[0].isEmpty());
    EXPECT_FALSE(shown.txtName[3].isEmpty());
    for (auto [first, last] : untouched) {
      for (int i = first; i <= last; ++i) {
        // These bytes are filled so that a save which cleared one of them would show up in the
        // count of changes below.
        EXPECT_NE(record[size_t(i)], 0) << "slot " << slot << " offset " << i;
      }
    }
    // Loading and saving unchanged keeps the record, except the one code
    // outside its table.
    RecordBytes saved = record;
    // Encoding writes over a copy of the original record, so bytes it does not set keep their
    // values. An optional with a value means failure here.
    ASSERT_FALSE(EncodeRecord(shown, saved).has_value()) << "slot " << slot;
    int changed = 0;
    for (int i = 0; i < kRecordSize; ++i) changed += saved[size_t(i)] != record[size_t(i)];
    EXPECT_EQ(changed, slot == kDemoOutOfTableSlot ? 1 : 0) << "slot " << slot;
  }
  EXPECT_EQ(SlotOf(file, kDemoOutOfTableSlot)[131], 7);  // 口調 outside its table
}

TEST(DemoDataFile, EveryCodeOfEveryTableOccurs) {
  std::map<int, std::set<int>> seen;  // offset -> codes
  bool womanSpeakingAsZhangFei = false;
  for (int slot : DemoUsedSlots()) {
    const RecordBytes record = MakeDemoRecord(slot);
    // These offsets must match those in the list of tables below. One missing here would leave an
    // empty set, and each code of its table would be reported.
    for (int offset : {55, 118, 129, 130, 131, 132}) seen[offset].insert(record[size_t(offset)]);
    const OfficerFields shown = DecodeRecord(record);
    // A pairing of two fields, which the check table by table can't see.
    womanSpeakingAsZhangFei |= shown.optSei == 1 && shown.optKuchou == 9;
  }
  const std::vector<std::pair<int, const CodeTable*>> tables{
      {55, &SexCodes()},    {118, &GrowthCodes()}, {129, &PersonalityCodes()},
      {130, &VoiceCodes()}, {131, &SpeechCodes()}, {132, &KanshitsuCodes()}};
  for (auto [offset, table] : tables) {
    // Looks only from table to records, so the code outside its table does no harm here.
    for (const CodeRow& row : table->rows) {
      EXPECT_TRUE(seen[offset].count(row.code)) << "offset " << offset << " code " << int(row.code);
    }
  }
  EXPECT_TRUE(womanSpeakingAsZhangFei);
}

TEST(DemoDataFile, RelationsReachTheGameAndTheNewOfficers) {
  bool game = false, fresh = false, officerZero = false, nobody = false;
  for (int slot : DemoUsedSlots()) {
    const OfficerFields shown = DecodeRecord(MakeDemoRecord(slot));
    for (int k = 1; k < 18; ++k) {
      const QString& text = shown.txtB_No[size_t(k)];
      const int number = text.toInt();
      // Compared as text because toInt() also gives 0 for a text that is no number. For the same
      // reason the test for game officers below leaves 0 out.
      officerZero |= text == QStringLiteral("000");
      nobody |= number == kNoOfficer;
      game |= number > 0 && number < 800;
      fresh |= number >= 850 && number <= 999;
      EXPECT_TRUE(number < 800 || (number >= 850 && number <= 999) || number == kNoOfficer)
          << "slot " << slot << " txtB_No(" << k << ") = " << text.toStdString();
    }
  }
  EXPECT_TRUE(game);
  EXPECT_TRUE(fresh);
  EXPECT_TRUE(officerZero);
  EXPECT_TRUE(nobody);
}

TEST(DemoNameFile, Has800CrEndedShiftJisLines) {
  const QByteArray bytes = MakeDemoNameFile();
  EXPECT_FALSE(bytes.contains('\n'));
  // Cutting at the raw byte is sound because the second byte of a Shift_JIS character is never
  // below 0x40. A carriage return after the last line yields one more, empty piece, hence the
  // greater-than below.
  const QList<QByteArray> lines = bytes.split('\r');
  ASSERT_GT(lines.size(), kDemoNameCount);
  std::set<QString> names;
  int longNames = 0;
  for (int i = 0; i < kDemoNameCount; ++i) {
    const QString name = DecodeCp932(lines[i]);
    EXPECT_EQ(name, DemoOfficerName(i));
    EXPECT_EQ(EncodeCp932(name), std::optional<QByteArray>(lines[i])) << "line " << i;
    if (i == kDemoEmptyNameLine) {
      EXPECT_TRUE(name.isEmpty());
      continue;
    }
    ASSERT_FALSE(name.isEmpty()) << "line " << i;
    longNames += name.size() > 4;
    names.insert(name);
  }
  // One line is empty and was skipped, so 799 different names must remain of 800 lines.
  EXPECT_EQ(names.size(), size_t(kDemoNameCount - 1)) << "names repeat";
  EXPECT_GE(longNames, 3);
}

TEST(DemoConfig, IsAPathSectionWithCrLfLines) {
  const QByteArray bytes =
      MakeDemoConfig(QStringLiteral("名前.txt"), QStringLiteral("/tmp/データ"));
  EXPECT_EQ(DecodeCp932(bytes),
            QStringLiteral("[PATH]\r\nFILEPATH=/tmp/データ\r\nB_FILENAME=名前.txt\r\n"
                           "T_FILENAME=OfficerNotes.txt\r\n"));
  // Encoding the decoded text again shows that no byte was lost or replaced in decoding.
  EXPECT_EQ(EncodeCp932(DecodeCp932(bytes)), std::optional<QByteArray>(bytes));
}

TEST(DemoLayOut, WritesTheThreeFilesAndReplacesThemOnTheNextRun) {
  QTemporaryDir temp;
  ASSERT_TRUE(temp.isValid());
  // This folder does not exist yet, so laying out the demo has to create it.
  const QString dir = QDir(temp.path()).filePath(QStringLiteral("demo"));
  QString error;
  ASSERT_TRUE(LayOutDemo(dir, &error)) << error.toStdString();

  using testing::InFolder;
  using testing::ReadBytes;
  const QString dataFolder = InFolder(dir, kDemoDataFolderName);
  const QString dataFile = InFolder(dataFolder, kDataFileName);
  EXPECT_EQ(ReadBytes(dataFile), MakeDemoDataFile());
  EXPECT_EQ(ReadBytes(InFolder(dir, kDemoNameFileName)), MakeDemoNameFile());
  EXPECT_EQ(ReadBytes(InFolder(dir, kConfigFileName)),
            MakeDemoConfig(kDemoNameFileName, QDir::toNativeSeparators(dataFolder)));

  // Spoils the data file so that the second run can pass only by writing it anew.
  ASSERT_TRUE(testing::WriteBytes(dataFile, QByteArrayLiteral("edited")));
  ASSERT_TRUE(LayOutDemo(dir, &error)) << error.toStdString();
  EXPECT_EQ(ReadBytes(dataFile), MakeDemoDataFile());
}

TEST(DemoLayOut, FailsWithADescriptionWhereNoFolderCanBeMade) {
  QTemporaryDir temp;
  ASSERT_TRUE(temp.isValid());
  // An ordinary file stands where a parent folder would be needed, so creating the folder fails
  // whatever the user's permissions.
  const QString file = QDir(temp.path()).filePath(QStringLiteral("plain"));
  ASSERT_TRUE(testing::WriteBytes(file, QByteArrayLiteral("x")));
  QString error;
  EXPECT_FALSE(LayOutDemo(QDir(file).filePath(QStringLiteral("demo")), &error));
  EXPECT_FALSE(error.isEmpty());
}

TEST(DemoData, GenerationIsDeterministic) {
  EXPECT_EQ(MakeDemoDataFile(), MakeDemoDataFile());
  EXPECT_EQ(MakeDemoNameFile(), MakeDemoNameFile());
  for (int slot : DemoUsedSlots()) EXPECT_EQ(MakeDemoRecord(slot), MakeDemoRecord(slot));
}

}  // namespace
}  // namespace karuvel::demo
