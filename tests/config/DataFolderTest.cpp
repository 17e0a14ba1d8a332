// SPDX-License-Identifier: GPL-3.0-or-later
#include "config/DataFolder.h"

#include "ConfigFixture.h"
#include "TestFiles.h"

#include <gtest/gtest.h>
#include <QTemporaryDir>

namespace karuvel {
namespace {

using testing::InFolder;
using testing::ReadBytes;
using testing::Sjis;
using testing::WriteConfig;

// Exercises reading, storing and forgetting keys on a real configuration file in a temporary
// folder. Each test writes its starting file with WriteConfig, calls the functions under test with
// that folder and checks what they return; the storing test also compares the file's bytes. The
// folder belongs to the fixture object, which GoogleTest makes anew for each test, so no file
// carries over.
class DataFolderTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(dir.isValid()); }

  QTemporaryDir dir;
};

TEST_F(DataFolderTest, ReadConfigKeyCutsAtTheBufferAndTellsTheCount) {
  WriteConfig(dir.path(), {QStringLiteral("FILEPATH=") + QString(1500, QLatin1Char('a')),
                           QStringLiteral("B_FILENAME=武将.txt")});
  uint32_t copied = 0;
  EXPECT_EQ(ReadConfigKey(dir.path(), "FILEPATH", &copied), QString(1023, QLatin1Char('a')));
  EXPECT_EQ(copied, 1023u);
  EXPECT_EQ(ReadConfigKey(dir.path(), "b_filename", &copied), QStringLiteral("武将.txt"));
  // The count is in Shift-JIS bytes, not characters: two kanji of two bytes each and four for
  // ".txt" make 8, though the string has 6 characters.
  EXPECT_EQ(copied, 8u);
  // A missing key must also reset the count, which still holds 8 from the call before.
  EXPECT_EQ(ReadConfigKey(dir.path(), "T_FILENAME", &copied), QString());
  EXPECT_EQ(copied, 0u);
}

// A folder stored under FILEPATH reads back as it was; one that would not
// read back leaves the file as it was and a notice; forgetting removes the
// key, so that nothing is stored any more.
TEST_F(DataFolderTest, StoredFolderReadsBackOrIsToldAndForgotten) {
  struct Case {
    const char* what;
    QString folder;
    bool stored;
  };
  // Shift-JIS has no code for the euro sign, and a line feed would end the value early, so neither
  // folder could read back.
  const Case cases[] = {
      {"plain", QStringLiteral("/srv/ゲーム データ"), true},
      {"root", QStringLiteral("/"), true},
      {"euro sign", QStringLiteral("/srv/データ€"), false},
      {"line feed", QStringLiteral("/srv/a\nb"), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteConfig(dir.path(), {QStringLiteral("FILEPATH=/before"), QStringLiteral("B_FILENAME=n")});
    const QByteArray before = ReadBytes(InFolder(dir.path(), kConfigFileName));
    QStringList notices;
    StoreDataFolder(dir.path(), c.folder, notices);

    FailureState failures;
    std::optional<QString> read;
    ASSERT_EQ(ReadStoredDataFolder(dir.path(), failures, read), 0);
    if (c.stored) {
      EXPECT_TRUE(notices.isEmpty());
      EXPECT_EQ(read, c.folder);
      EXPECT_TRUE(ReadBytes(InFolder(dir.path(), kConfigFileName))
                      .contains("FILEPATH=" + Sjis(c.folder) + "\r\n"));
    } else {
      ASSERT_EQ(notices.size(), 1);
      EXPECT_TRUE(notices[0].contains(c.folder));
      EXPECT_EQ(read, QStringLiteral("/before"));
      EXPECT_EQ(ReadBytes(InFolder(dir.path(), kConfigFileName)), before);
    }
    ForgetDataFolder(dir.path());
    ASSERT_EQ(ReadStoredDataFolder(dir.path(), failures, read), 0);
    EXPECT_EQ(read, std::nullopt);
    // The neighbouring key must survive, so forgetting cannot simply empty the section.
    EXPECT_EQ(ReadConfigKey(dir.path(), "B_FILENAME"), QStringLiteral("n"));
    EXPECT_TRUE(failures.LastFailureDescription.isEmpty());
  }
}

}  // namespace
}  // namespace karuvel
