// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A program folder in a temporary folder: "San11.ini", the name file, and a
// way to act as an ordinary user where the tests run as root.

#include "TestFiles.h"
#include "text/Cp932.h"

#include <sys/fsuid.h>
#include <unistd.h>
#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>

namespace karuvel::testing {

inline QByteArray Sjis(const QString& text) { return EncodeCp932(text).value_or("<unencodable>"); }

// "San11.ini" with section "PATH" and the given key lines, Windows line ends.
inline void WriteConfig(const QString& programFolder, const QStringList& keyLines) {
  QByteArray body = "[PATH]\r\n";
  for (const QString& line : keyLines) body += Sjis(line) + "\r\n";
  WriteBytes(InFolder(programFolder, QStringLiteral("San11.ini")), body);
}

// Permission checks of this thread's file calls as user "nobody" while it
// lives (root passes every check, so a read-only file would prove nothing).
// The folders on the way must be open to others (OpenToOthers).
class AsOrdinaryUser {
 public:
  AsOrdinaryUser() {
    if (geteuid() == 0) setfsuid(65534);
  }
  ~AsOrdinaryUser() {
    if (geteuid() == 0) setfsuid(0);
  }
  AsOrdinaryUser(const AsOrdinaryUser&) = delete;
  AsOrdinaryUser& operator=(const AsOrdinaryUser&) = delete;
};

inline void SetPermissions(const QString& path, QFile::Permissions permissions) {
  QFile::setPermissions(path, permissions);
}

inline void OpenToOthers(const QString& folder) {
  SetPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup |
                             QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther);
}

inline constexpr QFile::Permissions kReadOnlyForAll =
    QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther;

}  // namespace karuvel::testing
