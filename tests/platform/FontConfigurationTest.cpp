// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/FontConfiguration.h"

#include "TestFiles.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <optional>

#include <fontconfig/fontconfig.h>

namespace karuvel {
namespace {

using testing::InFolder;
using testing::ReadBytes;
using testing::WriteBytes;

const QByteArray kSystemConfig = QByteArrayLiteral(
    "<?xml version=\"1.0\"?>\n<fontconfig>\n\t<dir>/usr/share/fonts</dir>\n"
    "\t<include ignore_missing=\"yes\">conf.d</include>\n"
    "\t<cachedir>/var/cache/fontconfig</cachedir>\n</fontconfig>\n");

// Sets an environment variable for one scope and puts the old value back.
class ScopedVariable {
 public:
  ScopedVariable(const char* name, std::optional<QByteArray> value)
      : name_(name),
        old_(qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name)) : std::nullopt) {
    Set(value);
  }
  ~ScopedVariable() { Set(old_); }

 private:
  void Set(const std::optional<QByteArray>& value) {
    if (value) {
      qputenv(name_, *value);
    } else {
      qunsetenv(name_);
    }
  }
  const char* name_;
  std::optional<QByteArray> old_;
};

TEST(FontConfigurationTest, OnlyFamilyAliasesAreLeftOut) {
  struct Case {
    const char* file;
    bool alias;
  };
  const Case cases[] = {
      {"30-metric-aliases.conf", true},
      {"45-latin.conf", true},
      {"65-nonlatin.conf", true},
      {"61-urw-nimbus-sans.conf", true},
      {"57-dejavu-sans.conf", true},
      {"20-unhint-small-vera.conf", true},
      {"10-hinting-slight.conf", false},
      {"10-sub-pixel-rgb.conf", false},
      {"11-lcdfilter-default.conf", false},
      {"50-user.conf", false},
      {"51-local.conf", false},
      {"70-no-bitmaps.conf", false},
      {"90-synthetic.conf", false},
      {"64-language-selector-prefer.conf", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsFamilyAliasRuleFile(QString::fromUtf8(c.file)), c.alias) << c.file;
  }
}

TEST(FontConfigurationTest, ConfDirIsIncludedFileByFileInNameOrder) {
  const std::optional<QByteArray> lean = LeanFontConfiguration(
      kSystemConfig, QStringLiteral("/etc/fonts/conf.d"),
      {QStringLiteral("90-synthetic.conf"), QStringLiteral("README"),
       QStringLiteral("45-latin.conf"), QStringLiteral("10-hinting-slight.conf"),
       QStringLiteral("50-user.conf"), QStringLiteral("60 & <odd>.conf")});
  ASSERT_TRUE(lean);
  EXPECT_EQ(
      *lean,
      "<?xml version=\"1.0\"?>\n<fontconfig>\n\t<dir>/usr/share/fonts</dir>\n"
      "\t<include ignore_missing=\"yes\">/etc/fonts/conf.d/10-hinting-slight.conf</include>\n"
      "\t<include ignore_missing=\"yes\">/etc/fonts/conf.d/50-user.conf</include>\n"
      "\t<include ignore_missing=\"yes\">/etc/fonts/conf.d/60 &amp; &lt;odd&gt;.conf</include>\n"
      "\t<include ignore_missing=\"yes\">/etc/fonts/conf.d/90-synthetic.conf</include>\n"
      "\t<cachedir>/var/cache/fontconfig</cachedir>\n</fontconfig>\n");
}

TEST(FontConfigurationTest, UnusualSystemConfigurationIsNotRewritten) {
  const QByteArray include = QByteArrayLiteral("<include ignore_missing=\"yes\">conf.d</include>");
  const QByteArray cases[] = {
      QByteArrayLiteral("<fontconfig><dir>/usr/share/fonts</dir></fontconfig>"),
      "<fontconfig>" + include + include + "</fontconfig>",
      QByteArrayLiteral("<fontconfig><include>conf.d</include></fontconfig>"),
  };
  for (const QByteArray& config : cases) {
    EXPECT_FALSE(LeanFontConfiguration(config, QStringLiteral("/etc/fonts/conf.d"), {}))
        << config.toStdString();
  }
}

class LeanFontConfigurationOnDisk : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(folder.isValid());
    system = InFolder(folder.path(), QStringLiteral("etc-fonts"));
    ASSERT_TRUE(QDir().mkpath(InFolder(system, QStringLiteral("conf.d"))));
    ASSERT_TRUE(WriteBytes(InFolder(system, QStringLiteral("fonts.conf")), kSystemConfig));
    for (const char* rule : {"10-hinting-slight.conf", "30-metric-aliases.conf"}) {
      ASSERT_TRUE(WriteBytes(InFolder(system, QStringLiteral("conf.d/") + QString::fromUtf8(rule)),
                             "<fontconfig/>\n"));
    }
    target = InFolder(folder.path(), QStringLiteral("cache/karuvel/fonts.conf"));
  }

  QTemporaryDir folder;
  QString system;
  QString target;
};

TEST_F(LeanFontConfigurationOnDisk, WritesTheConfigurationAndPointsFontconfigAtIt) {
  ScopedVariable file("FONTCONFIG_FILE", std::nullopt);
  ScopedVariable path("FONTCONFIG_PATH", std::nullopt);
  UseLeanFontConfiguration(system, target);
  EXPECT_EQ(qgetenv("FONTCONFIG_FILE"), QFile::encodeName(target));
  const QByteArray written = ReadBytes(target);
  EXPECT_TRUE(written.contains("conf.d/10-hinting-slight.conf</include>"));
  EXPECT_FALSE(written.contains("30-metric-aliases"));
  EXPECT_TRUE(written.contains("<cachedir>/var/cache/fontconfig</cachedir>"));
}

TEST_F(LeanFontConfigurationOnDisk, UsersChoiceAndMissingSystemConfigurationAreLeftAlone) {
  {
    ScopedVariable file("FONTCONFIG_FILE", QByteArrayLiteral("/home/u/my-fonts.conf"));
    UseLeanFontConfiguration(system, target);
    EXPECT_EQ(qgetenv("FONTCONFIG_FILE"), QByteArrayLiteral("/home/u/my-fonts.conf"));
  }
  {
    ScopedVariable file("FONTCONFIG_FILE", std::nullopt);
    ScopedVariable path("FONTCONFIG_PATH", QByteArrayLiteral("/opt/fonts"));
    UseLeanFontConfiguration(system, target);
    EXPECT_FALSE(qEnvironmentVariableIsSet("FONTCONFIG_FILE"));
  }
  {
    ScopedVariable file("FONTCONFIG_FILE", std::nullopt);
    ScopedVariable path("FONTCONFIG_PATH", std::nullopt);
    UseLeanFontConfiguration(InFolder(folder.path(), QStringLiteral("no-such-folder")), target);
    EXPECT_FALSE(qEnvironmentVariableIsSet("FONTCONFIG_FILE"));
  }
  EXPECT_FALSE(QFile::exists(target));
}

TEST_F(LeanFontConfigurationOnDisk, UnwritableTargetLeavesTheSystemConfiguration) {
  ScopedVariable file("FONTCONFIG_FILE", std::nullopt);
  ScopedVariable path("FONTCONFIG_PATH", std::nullopt);
  // A file where the folder should be.
  const QString blocked = InFolder(folder.path(), QStringLiteral("blocked"));
  ASSERT_TRUE(WriteBytes(blocked, "x"));
  UseLeanFontConfiguration(system, InFolder(blocked, QStringLiteral("fonts.conf")));
  EXPECT_FALSE(qEnvironmentVariableIsSet("FONTCONFIG_FILE"));
}

// This machine's own configuration, made lean, as fontconfig itself reads
// it: the program's faces are found and rendered with the same settings.
TEST_F(LeanFontConfigurationOnDisk, ThisSystemsFacesMatchWithTheSameRenderingSettings) {
  const QString match = QStandardPaths::findExecutable(QStringLiteral("fc-match"));
  if (match.isEmpty() || !QFile::exists(QStringLiteral("/etc/fonts/fonts.conf")))
    GTEST_SKIP() << "fc-match or /etc/fonts/fonts.conf is missing";
  ScopedVariable file("FONTCONFIG_FILE", std::nullopt);
  ScopedVariable path("FONTCONFIG_PATH", std::nullopt);
  UseLeanFontConfiguration(QStringLiteral("/etc/fonts"), target);
  ASSERT_EQ(qgetenv("FONTCONFIG_FILE"), QFile::encodeName(target));
  auto matched = [&](const QString& pattern, bool lean) {
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    if (!lean) environment.remove(QStringLiteral("FONTCONFIG_FILE"));
    process.setProcessEnvironment(environment);
    process.start(match, {QStringLiteral("--format=%{family[0]}|%{file}|%{hintstyle}|%{hinting}|"
                                         "%{antialias}|%{rgba}|%{lcdfilter}|%{embolden}"),
                          pattern});
    process.waitForFinished(10000);
    return process.readAllStandardOutput();
  };
  for (const QString& pattern : {QStringLiteral("IPAPGothic"), QStringLiteral("IPAPGothic:bold"),
                                 QStringLiteral("IPAGothic")}) {
    const QByteArray lean = matched(pattern, true);
    EXPECT_FALSE(lean.isEmpty()) << pattern.toStdString();
    EXPECT_EQ(lean, matched(pattern, false)) << pattern.toStdString();
  }
}

// fontconfig's configuration made by the program: the lean file and the
// system's fonts, none of fontconfig's templates.
TEST_F(LeanFontConfigurationOnDisk, LoadedConfigurationHasTheFontsAndNoTemplates) {
  if (!QFile::exists(QStringLiteral("/etc/fonts/fonts.conf")))
    GTEST_SKIP() << "/etc/fonts/fonts.conf is missing";
  ScopedVariable file("FONTCONFIG_FILE", std::nullopt);
  ScopedVariable path("FONTCONFIG_PATH", std::nullopt);
  UseLeanFontConfiguration(QStringLiteral("/etc/fonts"), target);
  ASSERT_TRUE(LoadFontConfiguration());

  FcConfig* config = FcConfigGetCurrent();
  QStringList parsed;
  FcConfigFileInfoIter files;
  FcConfigFileInfoIterInit(config, &files);
  do {
    FcChar8* name = nullptr;
    FcChar8* description = nullptr;
    FcBool enabled = FcFalse;
    if (!FcConfigFileInfoIterGet(config, &files, &name, &description, &enabled)) continue;
    parsed << QString::fromUtf8(reinterpret_cast<const char*>(name));
    FcStrFree(name);
    FcStrFree(description);
  } while (FcConfigFileInfoIterNext(config, &files));
  EXPECT_TRUE(parsed.contains(target)) << parsed.join(u' ').toStdString();
  for (const QString& name : parsed) {
    EXPECT_FALSE(name.contains(QLatin1String("conf.avail"))) << name.toStdString();
    EXPECT_FALSE(IsFamilyAliasRuleFile(QFileInfo(name).fileName())) << name.toStdString();
  }

  FcPattern* ipa = FcNameParse(reinterpret_cast<const FcChar8*>("IPAPGothic"));
  FcObjectSet* family = FcObjectSetBuild(FC_FAMILY, nullptr);
  FcFontSet* found = FcFontList(config, ipa, family);
  EXPECT_TRUE(found != nullptr && found->nfont > 0);
  if (found != nullptr) FcFontSetDestroy(found);
  FcObjectSetDestroy(family);
  FcPatternDestroy(ipa);
}

}  // namespace
}  // namespace karuvel
