// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// fontconfig's configuration for the program.
//
// fontconfig, when it starts by itself, first parses every template in its
// conf.avail folder (some fifty files it only lists, never applies), then
// the configuration. The program makes the configuration itself before any
// font is asked for: the same configuration file (FONTCONFIG_FILE, or the
// system's fonts.conf), the same fonts, without the templates.
//
// The system's fonts.conf reads
// every rule file in its conf.d folder, and most of them only map family
// names onto others (metric aliases, per-script preferences, generic names);
// the program asks for one installed face by its own name and needs none of
// them, yet parsing them and applying them to every font it loads is a fifth
// of its start-up. So the program points fontconfig (FONTCONFIG_FILE) at a
// copy of the system's fonts.conf that includes conf.d's files one by one,
// all but those family aliases. Kept: the font and cache folders, every
// rendering rule (hinting, antialiasing, subpixel order, LCD filter, bitmap
// fonts, synthetic bold), the user's own configuration (50-user.conf:
// ~/.config/fontconfig) and the system's local.conf (51-local.conf), and any
// file the list below does not name.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

namespace karuvel {

// Whether a conf.d file is one of the family aliases the program does without.
bool IsFamilyAliasRuleFile(const QString& fileName);

// The program's configuration made from the system's fonts.conf and the
// names of the files in its conf.d folder (`confDir`, absolute): the include
// of conf.d replaced by one include per kept file, in name order. nullopt
// when fonts.conf does not include conf.d in the one way fontconfig ships it.
std::optional<QByteArray> LeanFontConfiguration(const QByteArray& systemConfig,
                                                const QString& confDir, QStringList ruleFiles);

// Writes the program's configuration to `target` (when it differs from what
// is there) and sets FONTCONFIG_FILE to it. Call before the application
// object exists. Does nothing where the user has chosen a configuration
// (FONTCONFIG_FILE or FONTCONFIG_PATH set), where the system has no
// fonts.conf of the usual shape, or where the file cannot be written:
// fontconfig then reads the system's configuration as it always does.
void UseLeanFontConfiguration(const QString& systemFolder, const QString& target);

// UseLeanFontConfiguration for /etc/fonts, written to fonts.conf in the
// user's cache folder for the program ($XDG_CACHE_HOME or ~/.cache, then
// karuvel), then LoadFontConfiguration.
void UseLeanFontConfiguration();

// Makes fontconfig's current configuration from its configuration file
// (FONTCONFIG_FILE, else the system's) and the fonts it names, as fontconfig
// would at its first use but without parsing the templates. False, with
// fontconfig left to start by itself, where the file cannot be loaded.
bool LoadFontConfiguration();

}  // namespace karuvel
