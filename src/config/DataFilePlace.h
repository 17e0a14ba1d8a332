// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where a data file the search found lies, said the way a player knows the
// place: a Steam library, a Proton prefix and its game's app id, a Wine,
// Lutris, Heroic, Bottles or PlayOnLinux prefix. Pure: it reads only the path.

#include <QString>

namespace karuvel {

// `path` is a find's path, `home` the home folder it was searched from. The
// text is Japanese; a folder under the home is written from "~".
QString DescribeDataFilePlace(const QString& path, const QString& home);

}  // namespace karuvel
