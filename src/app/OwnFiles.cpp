// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/OwnFiles.h"

#include "config/DataFolder.h"
#include "platform/FileSystem.h"

namespace karuvel {

// Lists the configuration file and, when its B_FILENAME key has a value, the name file, each with
// a label and a description; nothing here checks that the files exist.
std::vector<OwnFile> ConfigOwnFiles(const QString& programFolder) {
  if (programFolder.isEmpty()) return {};
  std::vector<OwnFile> files{{ConfigFilePath(programFolder), QStringLiteral("設定ファイル"),
                              QStringLiteral("データフォルダと名前ファイルの設定")}};
  const QString nameFile = ReadConfigKey(programFolder, "B_FILENAME");
  if (!nameFile.isEmpty()) {
    files.push_back({JoinPath(programFolder, nameFile), QStringLiteral("名前ファイル"),
                     QStringLiteral("武将の名前の一覧")});
  }
  return files;
}

}  // namespace karuvel
