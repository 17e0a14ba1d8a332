// SPDX-License-Identifier: GPL-3.0-or-later
#include "config/ConfigFolder.h"

#include "ConfigFixture.h"
#include "FakeHome.h"
#include "SystemTexts.h"
#include "TestFiles.h"
#include "platform/FileSystem.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <functional>
#include <optional>

namespace karuvel {
namespace {

using testing::AsOrdinaryUser;
using testing::FakeHome;
using testing::InFolder;
using testing::SystemText;
using testing::OpenToOthers;
using testing::ReadBytes;
using testing::SetPermissions;
using testing::Sjis;
using testing::WriteBytes;

// Where each placement keeps San11.ini, for each way XDG_CONFIG_HOME may be
// set. Paths in `expected` are relative to the fake home unless absolute.
struct FolderCase {
  const char* what;
  ConfigPlacement placement;
  std::optional<QByteArray> xdgConfigHome;  // relative to the home when it starts with "~/"
  QString expected;
};

TEST(ConfigFolderTest, EachPlacementAndConfigHome) {
  const QString program = QStringLiteral("/opt/Karuvel");
  const FolderCase cases[] = {
      {"beside the program", ConfigPlacement::BesideProgram, std::nullopt, program},
      {"beside the program whatever XDG says", ConfigPlacement::BesideProgram, "~/cfg", program},
      {"the default configuration home", ConfigPlacement::UserConfigFolder, std::nullopt,
       QStringLiteral(".config/karuvel")},
      {"an absolute XDG_CONFIG_HOME", ConfigPlacement::UserConfigFolder, "~/my config",
       QStringLiteral("my config/karuvel")},
      {"an empty XDG_CONFIG_HOME is ignored", ConfigPlacement::UserConfigFolder, "",
       QStringLiteral(".config/karuvel")},
      {"a relative XDG_CONFIG_HOME is ignored", ConfigPlacement::UserConfigFolder, "cfg",
       QStringLiteral(".config/karuvel")},
  };
  for (const FolderCase& c : cases) {
    SCOPED_TRACE(c.what);
    FakeHome home;
    ASSERT_TRUE(home.valid());
    if (c.xdgConfigHome) {
      QByteArray value = *c.xdgConfigHome;
      if (value.startsWith("~/")) value = home.home().toLocal8Bit() + value.mid(1);
      qputenv("XDG_CONFIG_HOME", value);
    }
    const QString expected =
        QDir::isAbsolutePath(c.expected) ? c.expected : InFolder(home.home(), c.expected);
    EXPECT_EQ(ConfigFolder(c.placement, program), expected);
  }
}

TEST(ConfigFolderTest, TemplateLiesInTheSharedDataOfTheProgramsInstallation) {
  EXPECT_EQ(ConfigTemplatePath(QStringLiteral("/usr/bin")),
            QStringLiteral("/usr/share/karuvel/San11.ini"));
  EXPECT_EQ(ConfigTemplatePath(QStringLiteral("/tmp/root/usr/bin")),
            QStringLiteral("/tmp/root/usr/share/karuvel/San11.ini"));
  EXPECT_EQ(ConfigTemplatePath(QStringLiteral("/proc/self/fd/7")),
            QStringLiteral("/proc/self/fd/7/../share/karuvel/San11.ini"));
}

// A program unpacked into a folder named in raw Shift-JIS is reached
// through /proc/self/fd; its template is still found beside it.
TEST(ConfigFolderTest, TemplateOfAProgramInAFolderNamedInShiftJis) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QByteArray usr = QFile::encodeName(dir.path()) + "/usr";
  const QByteArray bin = usr + "/" + Sjis(QStringLiteral("ゲーム"));  // not UTF-8
  ASSERT_EQ(::mkdir(usr.constData(), 0755), 0);
  ASSERT_EQ(::mkdir(bin.constData(), 0755), 0);
  const QString templatePath = InFolder(dir.path(), QStringLiteral("usr/share/karuvel/San11.ini"));
  ASSERT_TRUE(QDir().mkpath(QFileInfo(templatePath).path()));
  ASSERT_TRUE(WriteBytes(templatePath, "[PATH]\r\n"));

  QString error;
  const std::optional<QString> programFolder = FolderPathOfExecutable(bin + "/karuvel", &error);
  ASSERT_TRUE(programFolder) << error.toStdString();
  ASSERT_TRUE(programFolder->startsWith(QStringLiteral("/proc/self/fd/")));
  EXPECT_EQ(ReadBytes(ConfigTemplatePath(*programFolder)), "[PATH]\r\n");
}

class ProvideConfigFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(home.valid());
    templatePath = InFolder(home.home(), QStringLiteral("usr/share/karuvel/San11.ini"));
    ASSERT_TRUE(QDir().mkpath(QFileInfo(templatePath).path()));
    ASSERT_TRUE(WriteBytes(templatePath, templateBytes));
    folder = ConfigFolder(ConfigPlacement::UserConfigFolder, QStringLiteral("/usr/bin"));
  }
  QString Config() const { return InFolder(folder, QStringLiteral("San11.ini")); }
  QStringList Entries() const {
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
  }

  FakeHome home;
  const QByteArray templateBytes =
      "[PATH]\r\nB_FILENAME=" + Sjis(QStringLiteral("武将名.txt")) + "\r\nT_FILENAME=t.txt\r\n";
  QString templatePath;
  QString folder;
};

TEST_F(ProvideConfigFileTest, FirstStartMakesThePrivateFolderAndCopiesTheTemplate) {
  EXPECT_EQ(ProvideConfigFile(folder, templatePath), QString());
  EXPECT_EQ(ReadBytes(Config()), templateBytes);
  EXPECT_EQ(Entries(), QStringList{QStringLiteral("San11.ini")});
  for (const QString& made : {folder, QFileInfo(folder).path()}) {
    struct stat st {};
    ASSERT_EQ(::stat(made.toLocal8Bit().constData(), &st), 0) << made.toStdString();
    EXPECT_EQ(st.st_mode & 0777, 0700u) << made.toStdString();
  }
}

// A San11.ini that is there, in any letter case, is the user's: kept as it is.
TEST_F(ProvideConfigFileTest, ExistingConfigurationIsNeverTouched) {
  for (const QString& name : {QStringLiteral("San11.ini"), QStringLiteral("SAN11.INI")}) {
    SCOPED_TRACE(name.toStdString());
    ASSERT_TRUE(QDir(folder).removeRecursively());
    ASSERT_TRUE(QDir().mkpath(folder));
    const QByteArray mine = "[PATH]\r\nFILEPATH=/games/data\r\nB_FILENAME=mine.txt\r\n";
    ASSERT_TRUE(WriteBytes(InFolder(folder, name), mine));

    EXPECT_EQ(ProvideConfigFile(folder, templatePath), QString());
    EXPECT_EQ(ReadBytes(InFolder(folder, name)), mine);
    EXPECT_EQ(Entries(), QStringList{name});
  }
}

TEST_F(ProvideConfigFileTest, MissingTemplateIsNamedAndNothingIsMade) {
  ASSERT_TRUE(QFile::remove(templatePath));
  EXPECT_EQ(ProvideConfigFile(folder, templatePath),
            QStringLiteral("San11.iniの雛形が見つかりません : ") + templatePath);
  EXPECT_FALSE(QFileInfo::exists(folder));
}

// Each failure leaves its reason and no San11.ini, whole or in part.
TEST_F(ProvideConfigFileTest, FolderThatCannotBeMadeOrWrittenGivesItsReason) {
  const QString configHome = QFileInfo(folder).path();
  struct Case {
    const char* what;
    std::function<void()> arrange;
    bool asOrdinaryUser;
    QString expectedStart;
    QString expectedCause;
  };
  const Case cases[] = {
      {"a file where ~/.config belongs",
       [&] { ASSERT_TRUE(WriteBytes(configHome, "not a folder")); }, false,
       QStringLiteral("設定フォルダを作れませんでした : "), SystemText(ENOTDIR)},
      {"a folder named San11.ini", [&] { ASSERT_TRUE(QDir().mkpath(Config())); }, false,
       QStringLiteral("San11.iniを用意できませんでした : "), SystemText(EISDIR)},
      {"a folder the user may not write",
       [&] {
         ASSERT_TRUE(QDir().mkpath(folder));
         // Everything on the way open to the ordinary user, the folder read-only.
         for (QString up = QFileInfo(templatePath).path(); up.startsWith(home.home());
              up = QFileInfo(up).path()) {
           OpenToOthers(up);
         }
         OpenToOthers(configHome);
         SetPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                    QFile::ReadOther | QFile::ExeOther);
       },
       true, QStringLiteral("San11.iniを用意できませんでした : "),
       SystemText(EACCES)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QFile::remove(configHome);
    QDir(configHome).removeRecursively();
    c.arrange();

    QString reason;
    if (c.asOrdinaryUser) {
      AsOrdinaryUser nobody;
      reason = ProvideConfigFile(folder, templatePath);
    } else {
      reason = ProvideConfigFile(folder, templatePath);
    }
    EXPECT_TRUE(reason.startsWith(c.expectedStart)) << reason.toStdString();
    EXPECT_TRUE(reason.contains(c.expectedCause)) << reason.toStdString();
    EXPECT_FALSE(QFileInfo(Config()).isFile());
    if (QFileInfo(folder).isDir()) {
      EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList());
    }
  }
}

}  // namespace
}  // namespace karuvel
