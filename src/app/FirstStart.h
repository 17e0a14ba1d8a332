// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The first start's page: what the search found, said for a player, and
// the name file's state.

#include "config/DataFileSearch.h"
#include "platform/UserPrompts.h"

#include <QString>
#include <vector>

namespace karuvel {

// One line for a find: where it is, its modification time and whether its
// size is that of a full file, then its path.
QString FindLine(const DataFileFind& find, const QString& home);

// The name file's line on the page: found, or the missing file's box text.
struct NameFileState {
  bool missing = false;
  QString text;
  QString folder;  // where "選ぶ..." opens
};

// The page for `finds` (best first); the open-file dialog of "他の場所から
// 選ぶ..." opens at `places`.
FirstStartPage MakeFirstStartPage(const std::vector<DataFileFind>& finds,
                                  const OpenFilePlaces& places, const QString& home,
                                  const NameFileState& nameFile);

}  // namespace karuvel
