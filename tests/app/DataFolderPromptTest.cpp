// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ProgramFiles.h"
#include "config/DataFolder.h"

#include "ConfigFixture.h"
#include "ScriptedPrompts.h"
#include "SystemTexts.h"
#include "TestFiles.h"
#include "platform/FileSystem.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QDir>
#include <QTemporaryDir>

namespace karuvel {
namespace {

using testing::InFolder;
using testing::ReadBytes;
using testing::ScriptedPrompts;
using testing::Sjis;
using testing::SystemText;
using testing::WriteConfig;

// The log line of a folder that is used but could not be stored.
QString NotStoredNotice(const QString& reason, const QString& folder) {
  return QStringLiteral("データフォルダ名をSan11.iniに保存できませんでした(x_x) ") + reason +
         QStringLiteral("。今回はこのフォルダを使います : ") + folder;
}

class DataFolderPromptTest : public ::testing::Test {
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

TEST_F(DataFolderPromptTest, MissingConfigurationShowsItsBoxAndFails) {
  EXPECT_EQ(GetDataFolder(state, prompts), -1);
  const QString message = QStringLiteral("San11.iniが存在しません(x_x)");
  EXPECT_EQ(state.Failures.LastErrorMessage, message);
  ASSERT_EQ(prompts.shown.size(), 1);
  EXPECT_EQ(prompts.shown[0].kind, QStringLiteral("error"));
  EXPECT_EQ(prompts.shown[0].title, QStringLiteral("Karuvels11"));
  EXPECT_EQ(prompts.shown[0].text, message);
  EXPECT_FALSE(QFile::exists(ConfigPath()));
}

TEST_F(DataFolderPromptTest, StoredFolderIsTakenWithoutAsking) {
  WriteConfig(dir.path(),
              {QStringLiteral("FILEPATH=/ゲーム/データ"), QStringLiteral("B_FILENAME=names.txt")});
  const QByteArray before = ConfigBytes();
  EXPECT_EQ(GetDataFolder(state, prompts), 0);
  EXPECT_EQ(state.DataFolder, QStringLiteral("/ゲーム/データ"));
  EXPECT_TRUE(prompts.shown.isEmpty());
  EXPECT_EQ(ConfigBytes(), before);
}

// A configuration that names no folder asks for the data file, stores its
// folder in Shift-JIS, and the next start reads it without asking.
TEST_F(DataFolderPromptTest, NoStoredFolderAsksAndStoresTheChosenFolder) {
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

TEST_F(DataFolderPromptTest, CancelledDialogLeavesTheConfigurationUntouched) {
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
TEST_F(DataFolderPromptTest, ConfigurationUnderOtherLetterCaseIsTheOneUsed) {
  WriteConfig(dir.path(), {QStringLiteral("B_FILENAME=names.txt")});
  ASSERT_TRUE(QFile::rename(ConfigPath(), InFolder(dir.path(), QStringLiteral("SAN11.INI"))));
  prompts.openAnswers.push_back(QStringLiteral("/srv/data/MakeData.s11"));
  EXPECT_EQ(GetDataFolder(state, prompts), 0);
  EXPECT_EQ(ReadConfigKey(state.ProgramFolder, "FILEPATH"), QStringLiteral("/srv/data"));
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("SAN11.INI")});
  EXPECT_TRUE(state.PendingNotices.isEmpty());
}

// The data file at the root of the file system: the folder is what the
// platform takes as the folder of "/MakeData.s11", and joining it again
// gives the same file.
TEST_F(DataFolderPromptTest, DataFileAtTheRootKeepsARootFolder) {
  WriteConfig(dir.path(), {QStringLiteral("B_FILENAME=names.txt")});
  prompts.openAnswers.push_back(QStringLiteral("/MakeData.s11"));
  EXPECT_EQ(GetDataFolder(state, prompts), 0);
  EXPECT_EQ(state.DataFolder, QStringLiteral("/"));
  EXPECT_EQ(JoinPath(state.DataFolder, kDataFileName), QStringLiteral("/MakeData.s11"));
  EXPECT_TRUE(ConfigBytes().contains("FILEPATH=/\r\n"));
}

// A folder that would not read back as it is stays out of the configuration;
// it is used for this run and the log says why it was not stored.
TEST_F(DataFolderPromptTest, FolderThatCannotBeStoredIsUsedAndTold) {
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

// Odd configurations: what is read, when the user is asked, and what a
// chosen folder does to the file. Cancelling the dialog leaves every byte.
TEST_F(DataFolderPromptTest, OddConfigurationsAreReadAsTheWindowsCallsDo) {
  struct Case {
    const char* what;
    QByteArray config;
    QString folder;          // read without asking; empty: the user is asked
    QByteArray afterChoice;  // the file after /srv/data was chosen
  };
  const QByteArray longValue(1500, 'a');
  const Case cases[] = {
      {"no section PATH", "[OTHER]\r\nFILEPATH=/elsewhere\r\n", QString(),
       "[OTHER]\r\nFILEPATH=/elsewhere\r\n[PATH]\r\nFILEPATH=/srv/data\r\n"},
      {"duplicate keys, the first one empty", "[PATH]\r\nFILEPATH=\r\nFILEPATH=/second\r\n",
       QString(), "[PATH]\r\nFILEPATH=/srv/data\r\nFILEPATH=/second\r\n"},
      {"duplicate keys, the first one set",
       "[PATH]\r\nFILEPATH=/first\r\nFILEPATH=/second\r\n",
       QStringLiteral("/first"),
       {}},
      {"duplicate sections", "[PATH]\r\nB_FILENAME=n\r\n[PATH]\r\nFILEPATH=/second\r\n", QString(),
       "[PATH]\r\nB_FILENAME=n\r\nFILEPATH=/srv/data\r\n[PATH]\r\nFILEPATH=/second\r\n"},
      {"key in other letter case", "[path]\r\nfilepath=/lower\r\n", QStringLiteral("/lower"), {}},
      {"empty key in other letter case", "[Path]\r\nFilePath=\r\n", QString(),
       "[Path]\r\nFilePath=/srv/data\r\n"},
      {"value longer than 1023 bytes",
       "[PATH]\r\nFILEPATH=" + longValue + "\r\n",
       QString(1023, QLatin1Char('a')),
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(testing::WriteBytes(ConfigPath(), c.config));
    ProgramState cancelled;
    cancelled.ProgramFolder = dir.path();
    ScriptedPrompts cancelling;
    if (c.folder.isEmpty()) {
      EXPECT_EQ(GetDataFolder(cancelled, cancelling), -1);
      EXPECT_EQ(cancelled.Failures.LastErrorMessage,
                QStringLiteral("ファイルパスの取得が出来ませんでした(x_x)"));
      EXPECT_EQ(cancelling.count(QStringLiteral("open")), 1);
      EXPECT_EQ(ConfigBytes(), c.config);

      ProgramState chosen;
      chosen.ProgramFolder = dir.path();
      ScriptedPrompts choosing;
      choosing.openAnswers.push_back(QStringLiteral("/srv/data/MakeData.s11"));
      EXPECT_EQ(GetDataFolder(chosen, choosing), 0);
      EXPECT_EQ(chosen.DataFolder, QStringLiteral("/srv/data"));
      EXPECT_EQ(ConfigBytes(), c.afterChoice);
    } else {
      EXPECT_EQ(GetDataFolder(cancelled, cancelling), 0);
      EXPECT_EQ(cancelled.DataFolder, c.folder);
      EXPECT_TRUE(cancelling.shown.isEmpty());
      EXPECT_EQ(ConfigBytes(), c.config);
    }
  }
}

TEST_F(DataFolderPromptTest, UnreadableConfigurationFailsWithTheReasonAndAsksNothing) {
  WriteConfig(dir.path(), {QStringLiteral("B_FILENAME=names.txt")});
  const QByteArray before = ConfigBytes();
  testing::OpenToOthers(dir.path());
  testing::SetPermissions(ConfigPath(), {});
  {
    testing::AsOrdinaryUser ordinary;
    EXPECT_EQ(GetDataFolder(state, prompts), -1);
  }
  EXPECT_EQ(state.Failures.LastFailureDescription,
            QStringLiteral("San11.iniを読み込めませんでした : ") + ConfigPath() +
                QStringLiteral(": ") + SystemText(EACCES));
  EXPECT_TRUE(prompts.shown.isEmpty());
  testing::SetPermissions(ConfigPath(), QFile::ReadOwner | QFile::WriteOwner);
  EXPECT_EQ(ConfigBytes(), before);
}

// A read-only San11.ini is not written, also where the folder would let a
// rename replace it; the folder is used for the run and the log says why it
// was not stored.
TEST_F(DataFolderPromptTest, ConfigurationThatCannotBeWrittenKeepsTheFolderForTheRun) {
  struct Case {
    const char* what;
    bool writableFolder;
  };
  for (const Case c : {Case{"folder closed to the user", false},
                       Case{"the user's own file in a writable folder", true}}) {
    SCOPED_TRACE(c.what);
    QTemporaryDir programDir;
    ProgramState run;
    run.ProgramFolder = programDir.path();
    const QString config = InFolder(programDir.path(), QStringLiteral("San11.ini"));
    WriteConfig(programDir.path(), {QStringLiteral("B_FILENAME=names.txt")});
    const QByteArray before = ReadBytes(config);
    if (c.writableFolder) {
      testing::SetPermissions(programDir.path(), QFile::Permissions(0x7777));
      if (::geteuid() == 0) {  // "nobody"'s file, in the group a new file of it would get
        ASSERT_EQ(::chown(QFile::encodeName(config).constData(), 65534, ::getegid()), 0);
      }
    } else {
      testing::OpenToOthers(programDir.path());
    }
    testing::SetPermissions(config, testing::kReadOnlyForAll);
    ScriptedPrompts asked;
    asked.openAnswers.push_back(QStringLiteral("/srv/data/MakeData.s11"));
    {
      testing::AsOrdinaryUser ordinary;
      EXPECT_EQ(GetDataFolder(run, asked), 0);
    }
    EXPECT_EQ(run.DataFolder, QStringLiteral("/srv/data"));
    EXPECT_EQ(run.PendingNotices,
              QStringList{NotStoredNotice(config + QStringLiteral(": ") + SystemText(EACCES),
                                          QStringLiteral("/srv/data"))});
    EXPECT_EQ(ReadBytes(config), before);
    EXPECT_EQ(
        QDir(programDir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
        QStringList{QStringLiteral("San11.ini")});
  }
}

// The disk fails while the folder is being stored: the run goes on with the
// folder, the log says why it was not stored, and San11.ini keeps every byte.
TEST_F(DataFolderPromptTest, FailedWriteOfTheFolderLeavesTheConfigurationIntact) {
  // The failure starts once the user has chosen the file.
  class FailingAfterChoice : public ScriptedPrompts {
   public:
    FileStep failing = FileStep::Write;
    QString ShowOpenFileDialog(const QString& title, const QString& filter, const QString& name,
                               const OpenFilePlaces& places = {}) override {
      const FileStep step = failing;
      SetFileFaultHook([step](FileStep at, const QString&) { return at == step; });
      return ScriptedPrompts::ShowOpenFileDialog(title, filter, name, places);
    }
  };
  struct Case {
    FileStep step;
    int error;
  };
  const Case cases[] = {{FileStep::Open, EIO},
                        {FileStep::Write, ENOSPC},
                        {FileStep::Flush, EIO},
                        {FileStep::Rename, EIO}};
  WriteConfig(dir.path(), {QStringLiteral("; 設定"), QStringLiteral("FILEPATH="),
                           QStringLiteral("B_FILENAME=names.txt")});
  const QByteArray before = ConfigBytes();
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.step));
    ProgramState run;
    run.ProgramFolder = dir.path();
    FailingAfterChoice asked;
    asked.failing = c.step;
    asked.openAnswers.push_back(QStringLiteral("/srv/data/MakeData.s11"));
    const int16_t result = GetDataFolder(run, asked);
    SetFileFaultHook({});
    EXPECT_EQ(result, 0);
    EXPECT_EQ(run.DataFolder, QStringLiteral("/srv/data"));
    EXPECT_EQ(run.PendingNotices, QStringList{NotStoredNotice(ConfigPath() + QStringLiteral(": ") +
                                                                  SystemText(c.error),
                                                              QStringLiteral("/srv/data"))});
    EXPECT_EQ(ConfigBytes(), before);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("San11.ini")});
  }
}

}  // namespace
}  // namespace karuvel
