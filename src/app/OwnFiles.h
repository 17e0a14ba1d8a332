// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program's own files in the configuration's folder, which a table must
// never replace: for the window's menu and the command line alike.

#include "table/TableFiles.h"

#include <QString>
#include <vector>

namespace karuvel {

// "San11.ini" in `programFolder` and the name file it names; none when no
// folder is given.
std::vector<OwnFile> ConfigOwnFiles(const QString& programFolder);

}  // namespace karuvel
