// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The Japanese texts the program puts after a path for the system errors the
// tests bring about, written out so that a test sees what the user reads.

#include <gtest/gtest.h>
#include <QString>
#include <cerrno>

namespace karuvel::testing {

inline QString SystemText(int errorNumber) {
  switch (errorNumber) {
    case EACCES:
      return QStringLiteral("アクセスが許可されていません");
    case EIO:
      return QStringLiteral("ディスクの読み書きでエラーが起きました");
    case ENOSPC:
      return QStringLiteral("ディスクの空きがありません");
    case EISDIR:
      return QStringLiteral("ファイルではなくフォルダです");
    case ENOTDIR:
      return QStringLiteral("途中にフォルダではないものがあります");
    case ENOENT:
      return QStringLiteral("ファイルまたはフォルダがありません");
    case EROFS:
      return QStringLiteral("読み取り専用の場所です");
  }
  ADD_FAILURE() << "no expected text for errno " << errorNumber;
  return {};
}

}  // namespace karuvel::testing
