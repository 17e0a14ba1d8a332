// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ProgramFiles.h"

#include "DataFileFixture.h"
#include "platform/FileSystem.h"

#include <gtest/gtest.h>
#include <unistd.h>
#include <QFileInfo>
#include <QTemporaryDir>

namespace karuvel {
namespace {

using testing::InFolder;
using testing::ReadBytes;
using testing::SampleDataFile;

const QString kQuestion =
    QStringLiteral("現在あるバックアップファイルに上書きしちゃいますが、よろしいですか");
const QString kCaption = QStringLiteral("Karuvel-s11");

class BackupTest : public testing::DataFolderFixture<ProgramState> {
 protected:
  void TearDown() override { SetFileFaultHook({}); }
  int16_t Backup() { return BackupDataFile(state, prompts, kCaption, logLines); }
  QStringList LogFor(const QString& name) const {
    return {QStringLiteral("念のためバックアップしておきました"),
            QStringLiteral("ファイル名 : ") + name};
  }
  QStringList logLines;
};

TEST_F(BackupTest, FirstBackupCopiesWithoutAsking) {
  const QByteArray file = SampleDataFile();
  WriteDataFile(file);
  ASSERT_EQ(Backup(), 0);
  EXPECT_TRUE(prompts.shown.isEmpty());
  EXPECT_EQ(logLines, LogFor(QStringLiteral("BackUp_MakeData.s11")));
  EXPECT_EQ(ReadBytes(DataPath(QStringLiteral("BackUp_MakeData.s11"))), file);
  EXPECT_EQ(ReadBytes(DataPath()), file);
}

TEST_F(BackupTest, SecondBackupAsksAndNoDoesNothing) {
  WriteDataFile("first");
  ASSERT_EQ(Backup(), 0);
  WriteDataFile("second");
  logLines.clear();

  prompts.yesNoAnswers = {false};
  EXPECT_EQ(Backup(), 0);
  ASSERT_EQ(prompts.shown.size(), 1);
  EXPECT_EQ(prompts.shown[0].kind, QStringLiteral("question"));
  EXPECT_EQ(prompts.shown[0].title, kCaption);
  EXPECT_EQ(prompts.shown[0].text, kQuestion);
  EXPECT_TRUE(logLines.isEmpty());
  EXPECT_EQ(ReadBytes(DataPath(QStringLiteral("BackUp_MakeData.s11"))), "first");

  prompts.yesNoAnswers = {true};
  EXPECT_EQ(Backup(), 0);
  EXPECT_EQ(prompts.count(QStringLiteral("question")), 2);
  EXPECT_EQ(logLines, LogFor(QStringLiteral("BackUp_MakeData.s11")));
  EXPECT_EQ(ReadBytes(DataPath(QStringLiteral("BackUp_MakeData.s11"))), "second");
}

// A backup under other letter case is the one generation that is replaced,
// and the data file is copied under its own real name.
TEST_F(BackupTest, BackupUnderOtherLetterCaseIsReplaced) {
  WriteDataFile("data", QStringLiteral("makedata.S11"));
  WriteDataFile("old backup", QStringLiteral("bAcKuP_makedata.S11"));
  prompts.yesNoAnswers = {true};
  ASSERT_EQ(Backup(), 0);
  EXPECT_EQ(prompts.count(QStringLiteral("question")), 1);
  EXPECT_EQ(logLines, LogFor(QStringLiteral("bAcKuP_makedata.S11")));
  EXPECT_EQ(ReadBytes(DataPath(QStringLiteral("bAcKuP_makedata.S11"))), "data");
  EXPECT_EQ(FolderEntries(),
            (QStringList{QStringLiteral("San11.ini"), QStringLiteral("bAcKuP_makedata.S11"),
                         QStringLiteral("makedata.S11")}));
}

TEST_F(BackupTest, DataFileUnderOtherLetterCaseGetsTheProgramsBackupName) {
  WriteDataFile("data", QStringLiteral("MAKEDATA.S11"));
  ASSERT_EQ(Backup(), 0);
  EXPECT_EQ(ReadBytes(DataPath(QStringLiteral("BackUp_MakeData.s11"))), "data");
  EXPECT_EQ(logLines, LogFor(QStringLiteral("BackUp_MakeData.s11")));
}

TEST_F(BackupTest, FolderNamedLikeTheBackupIsNoBackup) {
  WriteDataFile("data");
  ASSERT_TRUE(QDir(folder).mkdir(QStringLiteral("BACKUP_MAKEDATA.S11")));
  ASSERT_EQ(Backup(), 0);
  EXPECT_TRUE(prompts.shown.isEmpty());
  EXPECT_EQ(ReadBytes(DataPath(QStringLiteral("BackUp_MakeData.s11"))), "data");
}

// A backup name that is a link to a file elsewhere counts as a backup: the
// question is asked, and Yes replaces the link in the data folder with the
// copy. The file elsewhere keeps its bytes.
TEST_F(BackupTest, LinkAtTheBackupNameIsReplacedNotWrittenThrough) {
  QTemporaryDir elsewhere;
  const QString precious = InFolder(elsewhere.path(), QStringLiteral("diary.txt"));
  ASSERT_TRUE(testing::WriteBytes(precious, "not a data file"));
  const QString backup = DataPath(QStringLiteral("BackUp_MakeData.s11"));
  ASSERT_EQ(
      ::symlink(QFile::encodeName(precious).constData(), QFile::encodeName(backup).constData()), 0);
  const QByteArray file = SampleDataFile();
  WriteDataFile(file);
  const QStringList entries = FolderEntries();
  prompts.yesNoAnswers = {true};
  ASSERT_EQ(Backup(), 0);
  EXPECT_EQ(prompts.count(QStringLiteral("question")), 1);
  EXPECT_EQ(logLines, LogFor(QStringLiteral("BackUp_MakeData.s11")));
  EXPECT_FALSE(QFileInfo(backup).isSymLink());
  EXPECT_EQ(ReadBytes(backup), file);
  EXPECT_EQ(ReadBytes(precious), "not a data file");
  EXPECT_EQ(FolderEntries(), entries) << "nothing left beside them";
}

TEST_F(BackupTest, MissingDataFileFailsWithoutLogLines) {
  WriteDataFile("old backup", QStringLiteral("BackUp_MakeData.s11"));
  EXPECT_EQ(Backup(), -1);
  EXPECT_TRUE(logLines.isEmpty());
  EXPECT_TRUE(state.Failures.LastErrorMessage.isEmpty());
  EXPECT_TRUE(state.Failures.LastFailureDescription.contains(QStringLiteral("MakeData.s11")));
  EXPECT_EQ(ReadBytes(DataPath(QStringLiteral("BackUp_MakeData.s11"))), "old backup");
}

// A copy that fails at any step keeps the previous backup and leaves no
// temporary file behind.
TEST_F(BackupTest, FailedCopyKeepsThePreviousBackup) {
  for (FileStep failing : {FileStep::Open, FileStep::Write, FileStep::Flush, FileStep::Rename}) {
    SCOPED_TRACE(int(failing));
    WriteDataFile("new data");
    WriteDataFile("old backup", QStringLiteral("BackUp_MakeData.s11"));
    SetFileFaultHook([failing](FileStep step, const QString&) { return step == failing; });
    prompts.yesNoAnswers = {true};
    logLines.clear();
    state.Failures = {};

    EXPECT_EQ(Backup(), -1);
    SetFileFaultHook({});
    EXPECT_TRUE(logLines.isEmpty());
    EXPECT_FALSE(state.Failures.LastFailureDescription.isEmpty());
    EXPECT_EQ(ReadBytes(DataPath(QStringLiteral("BackUp_MakeData.s11"))), "old backup");
    EXPECT_EQ(FolderEntries(),
              (QStringList{QStringLiteral("BackUp_MakeData.s11"), QStringLiteral("MakeData.s11"),
                           QStringLiteral("San11.ini")}));
  }
}

}  // namespace
}  // namespace karuvel
