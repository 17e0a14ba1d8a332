// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/DataFileLookout.h"

#include <QDir>
#include <QCursor>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScopeGuard>

namespace karuvel {

namespace {

// Finds named one by one in the log; the rest are counted.
constexpr int kFindsLogged = 5;

// The first mention keeps its place, so the order of the calls is the order of the side bar.
// Folders are compared as text, so two spellings of one folder both stay.
void AddOnce(QStringList& folders, const QString& folder) {
  if (!folder.isEmpty() && !folders.contains(folder)) folders << folder;
}

}  // namespace

OpenFilePlaces LookForDataFile(const QString& fileName, const QString& home,
                               const QString& winePrefix, const DataFileSearchLimits& limits,
                               QStringList& logLines, std::vector<DataFileFind>* finds) {
  // An override cursor needs a QGuiApplication. Under a plain QCoreApplication, or with no
  // application object at all, the cast gives null and the cursor is left alone.
  const bool showsCursor = qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
  if (showsCursor) QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
  // Qt stacks override cursors, so the one set above needs exactly one restore. The guard gives it
  // on each way out of the function.
  const auto restoreCursor = qScopeGuard([showsCursor] {
    if (showsCursor) QGuiApplication::restoreOverrideCursor();
  });
  const DataFileSearchResult result = SearchForDataFile(fileName, home, winePrefix, limits);

  OpenFilePlaces places;
  for (const DataFileFind& find : result.finds) AddOnce(places.sideBar, QFileInfo(find.path).path());
  AddOnce(places.sideBar, home);
  for (const QString& place : result.places) AddOnce(places.sideBar, place);
  // The first find is taken as the best one, so the dialog opens on its folder with the file
  // selected. Without finds it opens on the home folder.
  if (result.finds.empty()) {
    places.startFolder = home;
  } else {
    const QFileInfo best(result.finds.front().path);
    places.startFolder = best.path();
    places.selectedFile = best.fileName();
  }

  for (size_t i = 0; i < result.finds.size() && i < size_t(kFindsLogged); ++i) {
    logLines << QStringLiteral("%1が見つかりました : %2").arg(fileName, result.finds[i].path);
  }
  // Seven finds give five lines with paths and this one, which counts the other 2.
  if (result.finds.size() > size_t(kFindsLogged)) {
    logLines << QStringLiteral("%1はほかに%2か所で見つかりました")
                    .arg(fileName)
                    .arg(result.finds.size() - size_t(kFindsLogged));
  }
  if (result.timedOut) {
    logLines << QStringLiteral("%1を探す時間が切れたため、探せなかったフォルダがあります")
                    .arg(fileName);
  }
  if (finds) *finds = result.finds;
  return places;
}

OpenFilePlaces LookForDataFile(const QString& fileName, QStringList& logLines,
                               std::vector<DataFileFind>* finds) {
  DataFileSearchLimits limits;
  // The deadline is made anew for each call, since one kept from an earlier search would already
  // have run down.
  limits.timeUp = DeadlineAfter(kLookoutMilliseconds);
  return LookForDataFile(fileName, QDir::homePath(), qEnvironmentVariable("WINEPREFIX"), limits,
                         logLines, finds);
}

}  // namespace karuvel
