// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Before the program asks for the data file it looks where Linux players
// keep the game, so that the open-file dialog opens on the file instead of
// in a home folder whose game folders are all hidden.

#include "config/DataFileSearch.h"
#include "platform/UserPrompts.h"

#include <QString>
#include <QStringList>

namespace karuvel {

// Searches for `fileName` under `home` and `winePrefix` within `limits`,
// with the busy cursor shown, and says where the dialog opens: in the folder
// of the best find with that file selected, or in the home folder. Its side
// bar holds the folder of every find, the home folder and the Steam roots,
// libraries and prefixes that exist. Where the file was found is appended to
// `logLines`, and the finds, best first, to `finds` when given. Nothing
// found is opened.
OpenFilePlaces LookForDataFile(const QString& fileName, const QString& home,
                               const QString& winePrefix, const DataFileSearchLimits& limits,
                               QStringList& logLines, std::vector<DataFileFind>* finds = nullptr);

// The same for the user running the program: $HOME, $WINEPREFIX and a time
// limit of kLookoutMilliseconds.
OpenFilePlaces LookForDataFile(const QString& fileName, QStringList& logLines,
                               std::vector<DataFileFind>* finds = nullptr);

inline constexpr int kLookoutMilliseconds = 1000;

}  // namespace karuvel
