// SPDX-License-Identifier: GPL-3.0-or-later
#include "config/NameFileInstall.h"

#include "ConfigFixture.h"
#include "TestFiles.h"
#include "platform/FileSystem.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QTemporaryDir>

namespace karuvel {
namespace {

using testing::InFolder;
using testing::ReadBytes;
using testing::WriteBytes;
using testing::WriteConfig;

// Exercises installing a name file in two steps. FindNameFileTarget turns B_FILENAME into a
// target, which InstallNameFile then needs in order to write the bytes and keep any replaced file
// as a backup. Results are checked through the return value, the shared failures and log, and the
// files on disk. SetUp only writes the configuration, so the names folder is absent until a test
// or the install makes it.
class NameFileInstallTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    WriteConfig(dir.path(), {QStringLiteral("B_FILENAME=names/OfficerNames.txt")});
  }
  QString Names() const { return InFolder(dir.path(), QStringLiteral("names/OfficerNames.txt")); }
  QTemporaryDir dir;
  FailureState failures;
  QStringList log;
};

TEST_F(NameFileInstallTest, NewFileGoesWhereSan11IniSaysWithItsFolder) {
  NameFileTarget target;
  ASSERT_EQ(FindNameFileTarget(dir.path(), failures, target), 0);
  EXPECT_EQ(target.path, Names());
  EXPECT_FALSE(target.exists);
  ASSERT_EQ(InstallNameFile(target, "a\rb\r", failures, log), 0);
  EXPECT_EQ(ReadBytes(Names()), QByteArray("a\rb\r"));
  EXPECT_FALSE(QFile::exists(target.backupPath));
  EXPECT_EQ(log, QStringList{QStringLiteral("名前ファイルを取り込みました : ") + Names()});
}

// The file replaced is kept as the backup; one found in another letter case
// is replaced under its own name.
TEST_F(NameFileInstallTest, ReplacedFileIsKeptAsTheBackup) {
  // Differs from the configured name only in letter case, so the target must take its path from
  // the file found on disk.
  const QString upper = InFolder(dir.path(), QStringLiteral("names/OFFICERNAMES.TXT"));
  ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("names")));
  ASSERT_TRUE(WriteBytes(upper, "old\r"));
  NameFileTarget target;
  ASSERT_EQ(FindNameFileTarget(dir.path(), failures, target), 0);
  EXPECT_EQ(target.path, upper);
  EXPECT_TRUE(target.exists);
  EXPECT_TRUE(NameFileHolds(target, "old\r"));
  EXPECT_FALSE(NameFileHolds(target, "new\r"));
  ASSERT_EQ(InstallNameFile(target, "new\r", failures, log), 0);
  EXPECT_EQ(ReadBytes(upper), QByteArray("new\r"));
  EXPECT_EQ(ReadBytes(upper + QStringLiteral(".bak")), QByteArray("old\r"));
}

// A write that fails leaves the name file wholly old.
TEST_F(NameFileInstallTest, FailedWriteLeavesTheOldFile) {
  ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("names")));
  ASSERT_TRUE(WriteBytes(Names(), "old\r"));
  NameFileTarget target;
  ASSERT_EQ(FindNameFileTarget(dir.path(), failures, target), 0);
  const QString names = Names();
  // Returning true makes a step fail. Only the rename onto the name file is hit, so the steps
  // before it, the backup among them, still run.
  SetFileFaultHook([names](FileStep step, const QString& path) {
    return step == FileStep::Rename && path == names;
  });
  // EXPECT rather than ASSERT, so that a mismatch does not skip the hook's removal below and leave
  // it set for later tests.
  EXPECT_EQ(InstallNameFile(target, "new\r", failures, log), -1);
  SetFileFaultHook({});
  EXPECT_TRUE(failures.LastFailureDescription.startsWith(
      QStringLiteral("名前ファイルを書き込めませんでした : ")));
  EXPECT_EQ(ReadBytes(Names()), QByteArray("old\r"));
  // Hidden files are listed too, so a leftover temporary file would show up here.
  EXPECT_EQ(
      QDir(dir.path() + QStringLiteral("/names")).entryList(QDir::Files | QDir::Hidden),
      (QStringList{QStringLiteral("OfficerNames.txt"), QStringLiteral("OfficerNames.txt.bak")}));
}

TEST_F(NameFileInstallTest, NoNameInSan11IniIsRefused) {
  // Overwrites the configuration from SetUp: the key is present but its value is empty.
  WriteConfig(dir.path(), {QStringLiteral("B_FILENAME=")});
  NameFileTarget target;
  EXPECT_EQ(FindNameFileTarget(dir.path(), failures, target), -1);
  EXPECT_EQ(failures.LastFailureDescription,
            QStringLiteral("San11.iniのB_FILENAMEに名前ファイルが指定されていません"));
}

}  // namespace
}  // namespace karuvel
