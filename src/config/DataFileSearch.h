// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where Linux players keep the game: a bounded search for the data file in
// the Steam libraries (the games and the Proton prefixes) and in the Wine
// prefixes of plain Wine, Lutris, Heroic, Bottles and PlayOnLinux.
//
// The search only lists folders and looks at file names and times: no file
// it finds is opened, and it reads nothing but Steam's list of libraries.
// It asks nothing; the caller decides what to do with the finds.
//
// It looks where the game most likely is first: the games of every Steam
// library (steamapps/common/*) and every prefix's drive_c/Program Files and
// Program Files (x86), then the rest of each place. Both rounds take the
// folders breadth-first and in turns, one game or program folder after the
// other, so that one huge folder cannot use up the time of the others. A
// symbolic link is followed only where it stays inside the place being
// searched (the library, the prefix, the Wine folder), and Wine's links
// from drive_c/users/<user> to the folders of the home (Documents ...).

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace karuvel {

struct DataFileSearchLimits {
  // Folder levels entered below each place (a drive_c, a steamapps/common):
  // enough for drive_c/users/<user>/Documents/<maker>/<game>/<sub>.
  int maxDepth = 6;
  // Asked before every folder is listed, and between now and then in the
  // steps that list none (reading Steam's list of libraries, resolving the
  // libraries and prefixes it names); true ends the search, which keeps
  // what it has found, and is not asked again. Empty: no time limit.
  std::function<bool()> timeUp;
};

// A limit of `milliseconds` from now on the steady clock.
std::function<bool()> DeadlineAfter(int milliseconds);

struct DataFileFind {
  QString path;           // as reached from the home folder
  qint64 modifiedNs = 0;  // the file's modification time, nanoseconds since 1970
};

struct DataFileSearchResult {
  // Best first: the most recently modified file; equal times keep the order
  // of the places. A file reached by two roads is listed once.
  std::vector<DataFileFind> finds;
  // The Steam roots, Steam libraries and Wine prefixes that exist, each once,
  // in the order searched (Proton's prefixes are not listed: one per game).
  QStringList places;
  bool timedOut = false;
  int foldersListed = 0;
  int foldersUnreadable = 0;
  // Places (a library's steamapps/common, a drive_c, a game folder) taken
  // into the search; none once the time is up.
  int placesEntered = 0;
  // Steam's lists of libraries read: each real file once, however many
  // roots lead to it.
  int libraryListsRead = 0;
};

// Searches for `fileName` (letter case ignored) under `home`; `winePrefix` is
// $WINEPREFIX, ignored when empty or relative.
DataFileSearchResult SearchForDataFile(const QString& fileName, const QString& home,
                                       const QString& winePrefix,
                                       const DataFileSearchLimits& limits = {});

// The library folders a Steam libraryfolders.vdf names: the "path" values of
// the current format and the numbered values of the old one, each once, in
// the order of their first mention.
QStringList SteamLibraryPaths(const QByteArray& vdf);

}  // namespace karuvel
