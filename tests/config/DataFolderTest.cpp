#include "config/DataFolder.h"

#include "ConfigFixture.h"
#include "ScriptedPrompts.h"
#include "TestFiles.h"
#include "platform/FileSystem.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QTemporaryDir>

namespace karuvel {
namespace {

using testing::InFolder;
using testing::ReadBytes;
using testing::ScriptedPrompts;
using testing::Sjis;
using testing::WriteConfig;

class DataFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    state.ProgramFolder = dir.path();
  }
  QString ConfigPath() const { return InFolder(dir.path(), QStringLiteral("San11.ini")); }
  QByteArray ConfigBytes() const { return ReadBytes(ConfigPath()); }

  QTemporaryDir dir;
  ProgramState state;
  ScriptedPrompts prompts;
};

TEST_F(DataFolderTest, MissingConfigurationShowsItsBoxAndFails) {
  EXPECT_EQ(GetDataFolder(state, prompts), -1);
  const QString message = QStringLiteral("San11.iniが存在しません(x_x)");
  EXPECT_EQ(state.Failures.LastErrorMessage, message);
  ASSERT_EQ(prompts.shown.size(), 1);
  EXPECT_EQ(prompts.shown[0].kind, QStringLiteral("error"));
  EXPECT_EQ(prompts.shown[0].title, QStringLiteral("Karuvels11"));
  EXPECT_EQ(prompts.shown[0].text, message);
  EXPECT_FALSE(QFile::exists(ConfigPath()));
}

TEST_F(DataFolderTest, StoredFolderIsTakenWithoutAsking) {
  WriteConfig(dir.path(),
              {QStringLiteral("FILEPATH=/ゲーム/データ"), QStringLiteral("B_FILENAME=names.txt")});
  const QByteArray before = ConfigBytes();
  EXPECT_EQ(GetDataFolder(state, prompts), 0);
  EXPECT_EQ(state.DataFolder, QStringLiteral("/ゲーム/データ"));
  EXPECT_TRUE(prompts.shown.isEmpty());
  EXPECT_EQ(ConfigBytes(), before);
}

TEST_F(DataFolderTest, ReadConfigKeyCutsAtTheBufferAndTellsTheCount) {
  WriteConfig(dir.path(), {QStringLiteral("FILEPATH=") + QString(1500, QLatin1Char('a')),
                           QStringLiteral("B_FILENAME=武将.txt")});
  uint32_t copied = 0;
  EXPECT_EQ(ReadConfigKey(state, "FILEPATH", &copied), QString(1023, QLatin1Char('a')));
  EXPECT_EQ(copied, 1023u);
  EXPECT_EQ(ReadConfigKey(state, "b_filename", &copied), QStringLiteral("武将.txt"));
  EXPECT_EQ(copied, 8u);
  EXPECT_EQ(ReadConfigKey(state, "T_FILENAME", &copied), QString());
  EXPECT_EQ(copied, 0u);
}

// A configuration that names no folder asks for the data file, stores its
// folder in Shift-JIS, and the next start reads it without asking.
TEST_F(DataFolderTest, NoStoredFolderAsksAndStoresTheChosenFolder) {
  const QStringList configurations[] = {
      {QStringLiteral("B_FILENAME=names.txt")},
      {QStringLiteral("FILEPATH="), QStringLiteral("B_FILENAME=names.txt")},
  };
  for (const QStringList& lines : configurations) {
    SCOPED_TRACE(lines.join(QLatin1Char('|')).toStdString());
    WriteConfig(dir.path(), lines);
    ProgramState first;
    first.ProgramFolder = dir.path();
    ScriptedPrompts asked;
    const QString folder = dir.path() + QStringLiteral("/ゲーム データ");
    asked.openAnswers.push_back(folder + QStringLiteral("/MakeData.s11   "));

    EXPECT_EQ(GetDataFolder(first, asked), 0);
    EXPECT_EQ(first.DataFolder, folder);
    ASSERT_EQ(asked.shown.size(), 1);
    EXPECT_EQ(asked.shown[0].kind, QStringLiteral("open"));
    EXPECT_EQ(asked.shown[0].title, QStringLiteral("MakeData.s11を指定してください"));
    EXPECT_EQ(asked.shown[0].text, QStringLiteral("S11ファイル (*.S11)"));
    EXPECT_TRUE(first.PendingNotices.isEmpty());
    EXPECT_TRUE(ConfigBytes().contains("FILEPATH=" + Sjis(folder) + "\r\n"));
    EXPECT_TRUE(ConfigBytes().contains("B_FILENAME=names.txt\r\n"));

    ProgramState next;
    next.ProgramFolder = dir.path();
    ScriptedPrompts notAsked;
    EXPECT_EQ(GetDataFolder(next, notAsked), 0);
    EXPECT_EQ(next.DataFolder, folder);
    EXPECT_TRUE(notAsked.shown.isEmpty());
  }
}

TEST_F(DataFolderTest, CancelledDialogLeavesTheConfigurationUntouched) {
  WriteConfig(dir.path(), {QStringLiteral("; 設定"), QStringLiteral("B_FILENAME=names.txt")});
  const QByteArray before = ConfigBytes();
  EXPECT_EQ(GetDataFolder(state, prompts), -1);
  EXPECT_EQ(state.Failures.LastErrorMessage,
            QStringLiteral("ファイルパスの取得が出来ませんでした(x_x)"));
  EXPECT_EQ(state.DataFolder, QString());
  EXPECT_EQ(prompts.count(QStringLiteral("open")), 1);
  EXPECT_EQ(ConfigBytes(), before);
}

// A configuration under other letter case is the one read and written.
TEST_F(DataFolderTest, ConfigurationUnderOtherLetterCaseIsTheOneUsed) {
  WriteConfig(dir.path(), {QStringLiteral("B_FILENAME=names.txt")});
  ASSERT_TRUE(QFile::rename(ConfigPath(), InFolder(dir.path(), QStringLiteral("SAN11.INI"))));
  prompts.openAnswers.push_back(QStringLiteral("/srv/data/MakeData.s11"));
  EXPECT_EQ(GetDataFolder(state, prompts), 0);
  EXPECT_EQ(ReadConfigKey(state, "FILEPATH"), QStringLiteral("/srv/data"));
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("SAN11.INI")});
  EXPECT_TRUE(state.PendingNotices.isEmpty());
}

// The data file at the root of the file system: the folder is what the
// platform takes as the folder of "/MakeData.s11", and joining it again
// gives the same file.
TEST_F(DataFolderTest, DataFileAtTheRootKeepsARootFolder) {
  WriteConfig(dir.path(), {QStringLiteral("B_FILENAME=names.txt")});
  prompts.openAnswers.push_back(QStringLiteral("/MakeData.s11"));
  EXPECT_EQ(GetDataFolder(state, prompts), 0);
  EXPECT_EQ(state.DataFolder, QStringLiteral("/"));
  EXPECT_EQ(JoinPath(state.DataFolder, kDataFileName), QStringLiteral("/MakeData.s11"));
  EXPECT_TRUE(ConfigBytes().contains("FILEPATH=/\r\n"));
}

// A folder that would not read back as it is stays out of the configuration;
// it is used for this run and the log says why it was not stored.
TEST_F(DataFolderTest, FolderThatCannotBeStoredIsUsedAndTold) {
  struct Case {
    const char* what;
    QString folderName;
    QString reason;
  };
  const Case cases[] = {
      {"euro sign", QStringLiteral("データ€"), QStringLiteral("Shift-JIS")},
      {"emoji", QStringLiteral("武将😀"), QStringLiteral("Shift-JIS")},
      {"line feed", QStringLiteral("a\nb"), QStringLiteral("改行")},
      {"carriage return", QStringLiteral("a\rb"), QStringLiteral("改行")},
      {"too long to read back", QString(600, QChar(u'長')), QStringLiteral("長すぎます")},
  };
  WriteConfig(dir.path(), {QStringLiteral("FILEPATH="), QStringLiteral("B_FILENAME=names.txt")});
  const QByteArray before = ConfigBytes();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ProgramState run;
    run.ProgramFolder = dir.path();
    ScriptedPrompts asked;
    const QString folder = dir.path() + QLatin1Char('/') + c.folderName;
    asked.openAnswers.push_back(folder + QStringLiteral("/MakeData.s11"));
    EXPECT_EQ(GetDataFolder(run, asked), 0);
    EXPECT_EQ(run.DataFolder, folder);
    ASSERT_EQ(run.PendingNotices.size(), 1);
    EXPECT_TRUE(run.PendingNotices[0].startsWith(
        QStringLiteral("データフォルダ名をSan11.iniに保存できませんでした(x_x)")));
    EXPECT_TRUE(run.PendingNotices[0].contains(c.reason));
    EXPECT_TRUE(run.PendingNotices[0].contains(folder));
    EXPECT_EQ(ConfigBytes(), before);
  }
}

TEST_F(DataFolderTest, ConfigurationThatCannotBeWrittenKeepsTheFolderForTheRun) {
  WriteConfig(dir.path(), {QStringLiteral("B_FILENAME=names.txt")});
  const QByteArray before = ConfigBytes();
  testing::OpenToOthers(dir.path());
  testing::SetPermissions(ConfigPath(), testing::kReadOnlyForAll);
  prompts.openAnswers.push_back(QStringLiteral("/srv/data/MakeData.s11"));
  {
    testing::AsOrdinaryUser ordinary;
    EXPECT_EQ(GetDataFolder(state, prompts), 0);
  }
  EXPECT_EQ(state.DataFolder, QStringLiteral("/srv/data"));
  ASSERT_EQ(state.PendingNotices.size(), 1);
  EXPECT_TRUE(state.PendingNotices[0].startsWith(
      QStringLiteral("データフォルダ名をSan11.iniに保存できませんでした(x_x)")));
  EXPECT_EQ(ConfigBytes(), before);
}

}  // namespace
}  // namespace karuvel
