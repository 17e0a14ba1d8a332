// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where "San11.ini" and the name file are kept. A portable Karuvel folder
// keeps them beside the program; a system install (the Debian package) has
// no folder of its own that the user may write, so it keeps them in the
// user's configuration folder and starts from a packaged "San11.ini".

#include <QString>

namespace karuvel {

enum class ConfigPlacement { BesideProgram, UserConfigFolder };

// The placement this build was made for: UserConfigFolder when it was
// configured with KARUVEL_SYSTEM_INSTALL, else BesideProgram.
ConfigPlacement BuiltConfigPlacement();

// The folder of "San11.ini" and the name file for a program that lies in
// `programFolder`: that folder itself, or $XDG_CONFIG_HOME/karuvel
// (~/.config/karuvel; a relative XDG_CONFIG_HOME is ignored, as the base
// directory rules say).
QString ConfigFolder(ConfigPlacement placement, const QString& programFolder);

// The packaged "San11.ini" of a system install: share/karuvel/San11.ini of
// the installation that holds `programFolder` (/usr/share/karuvel/San11.ini
// for /usr/bin). A program folder named through /proc/self/fd keeps the
// "../" that leads there.
QString ConfigTemplatePath(const QString& programFolder);

// Makes sure `configFolder` holds a "San11.ini" (in any letter case): where
// none is there yet, creates the folder and copies `templatePath` into it.
// An existing file is never touched. Returns an empty text on success, else
// the reason in Japanese; nothing is left half-written.
QString ProvideConfigFile(const QString& configFolder, const QString& templatePath);

}  // namespace karuvel
