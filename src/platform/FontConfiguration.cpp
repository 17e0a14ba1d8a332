// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/FontConfiguration.h"

#include "platform/FileSystem.h"

#include <QDir>

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <array>

namespace karuvel {

namespace {

const QByteArray kConfDirInclude =
    QByteArrayLiteral("<include ignore_missing=\"yes\">conf.d</include>");

// The conf.d files that fontconfig and the common font packages ship whose
// rules only rewrite family names.
constexpr std::array<const char*, 17> kFamilyAliasPrefixes = {
    "20-unhint-small-", "30-metric-aliases", "40-nonlatin",      "45-generic", "45-latin",
    "48-spacing",       "49-sansserif",      "57-dejavu-",       "58-dejavu-", "60-generic",
    "60-latin",         "61-urw-",           "65-fonts-persian", "65-khmer",   "65-nonlatin",
    "69-unifont",       "80-delicious",
};

QByteArray XmlEscaped(const QString& text) { return text.toHtmlEscaped().toUtf8(); }

QString CacheFolder() {
  const QString cache = qEnvironmentVariable("XDG_CACHE_HOME");
  if (QDir::isAbsolutePath(cache)) return cache;
  const QString home = qEnvironmentVariable("HOME");
  return home.isEmpty() ? QString() : JoinPath(home, QStringLiteral(".cache"));
}

}  // namespace

bool IsFamilyAliasRuleFile(const QString& fileName) {
  return std::any_of(
      kFamilyAliasPrefixes.begin(), kFamilyAliasPrefixes.end(),
      [&](const char* prefix) { return fileName.startsWith(QLatin1String(prefix)); });
}

std::optional<QByteArray> LeanFontConfiguration(const QByteArray& systemConfig,
                                                const QString& confDir, QStringList ruleFiles) {
  const qsizetype at = systemConfig.indexOf(kConfDirInclude);
  if (at < 0 || systemConfig.indexOf(kConfDirInclude, at + 1) >= 0) return std::nullopt;
  // fontconfig reads a folder's files in name order, and only those ending
  // in ".conf".
  ruleFiles.sort();
  QByteArray includes;
  for (const QString& file : ruleFiles) {
    if (!file.endsWith(QLatin1String(".conf")) || IsFamilyAliasRuleFile(file)) continue;
    if (!includes.isEmpty()) includes += "\n\t";
    includes +=
        "<include ignore_missing=\"yes\">" + XmlEscaped(JoinPath(confDir, file)) + "</include>";
  }
  QByteArray lean = systemConfig;
  lean.replace(at, kConfDirInclude.size(), includes);
  return lean;
}

void UseLeanFontConfiguration(const QString& systemFolder, const QString& target) {
  if (qEnvironmentVariableIsSet("FONTCONFIG_FILE") || qEnvironmentVariableIsSet("FONTCONFIG_PATH"))
    return;
  QString error;
  const std::optional<QByteArray> system =
      ReadWholeFile(JoinPath(systemFolder, QStringLiteral("fonts.conf")), &error);
  if (!system) return;
  const QString confDir = JoinPath(systemFolder, QStringLiteral("conf.d"));
  const QStringList ruleFiles = QDir(confDir).entryList(QDir::Files | QDir::System);
  const std::optional<QByteArray> lean = LeanFontConfiguration(*system, confDir, ruleFiles);
  if (!lean) return;
  const std::optional<QByteArray> written = ReadWholeFile(target, &error);
  if (written != lean) {
    const std::optional<QString> folder = FolderOfPath(target);
    if (!folder || !QDir().mkpath(*folder) || !ReplaceFileContents(target, *lean, &error)) return;
  }
  qputenv("FONTCONFIG_FILE", QFile::encodeName(target));
}

void UseLeanFontConfiguration() {
  const QString cache = CacheFolder();
  if (!cache.isEmpty()) {
    UseLeanFontConfiguration(
        QStringLiteral("/etc/fonts"),
        JoinPath(JoinPath(cache, QStringLiteral("karuvel")), QStringLiteral("fonts.conf")));
  }
  LoadFontConfiguration();
}

bool LoadFontConfiguration() {
  FcConfig* config = FcConfigCreate();
  if (config == nullptr) return false;
  // A null name: FONTCONFIG_FILE, else the system's configuration file.
  const bool loaded = FcConfigParseAndLoad(config, nullptr, FcTrue) && FcConfigBuildFonts(config) &&
                      FcConfigSetCurrent(config);
  // Since 2.13.91 the current configuration holds its own reference; before,
  // it takes over the caller's, which must then stay.
  constexpr int kSetCurrentReferences = 21391;
  if (!loaded || FcGetVersion() >= kSetCurrentReferences) FcConfigDestroy(config);
  return loaded;
}

}  // namespace karuvel
