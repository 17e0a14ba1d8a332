// SPDX-License-Identifier: GPL-3.0-or-later
#include "config/DataFilePlace.h"

#include <QStringList>

namespace karuvel {

namespace {

QString FromHome(const QString& folder, const QString& home) {
  if (!home.isEmpty() && home != QLatin1String("/")) {
    if (folder == home) return QStringLiteral("~");
    if (folder.startsWith(home + u'/')) return u'~' + folder.mid(home.size());
  }
  return folder;
}

// The folder of `parts` up to (without) index `end`.
QString Joined(const QStringList& parts, qsizetype end) { return parts.mid(0, end).join(u'/'); }

// The index of the first run of `names` in `parts`, or -1.
qsizetype IndexOfRun(const QStringList& parts, const QStringList& names) {
  for (qsizetype i = 0; i + names.size() <= parts.size(); ++i) {
    if (parts.mid(i, names.size()) == names) return i;
  }
  return -1;
}

}  // namespace

QString DescribeDataFilePlace(const QString& path, const QString& home) {
  const QStringList parts = path.split(u'/');
  const QString relative = FromHome(path, home);
  const QStringList fromHome = relative.split(u'/');
  // The name of the prefix that follows `folder` under the home.
  const auto prefixAfter = [&](const QStringList& folder) -> QString {
    if (fromHome.value(0) != QLatin1String("~")) return {};
    const QStringList head = QStringList{QStringLiteral("~")} + folder;
    if (fromHome.size() > head.size() + 1 && fromHome.mid(0, head.size()) == head) {
      return fromHome[head.size()];
    }
    return {};
  };

  const qsizetype compat =
      IndexOfRun(parts, {QStringLiteral("steamapps"), QStringLiteral("compatdata")});
  if (compat >= 0 && parts.size() > compat + 4 && parts[compat + 3] == QLatin1String("pfx")) {
    return QStringLiteral("Proton のプレフィックス(アプリID %1、Steamライブラリ %2)")
        .arg(parts[compat + 2], FromHome(Joined(parts, compat), home));
  }
  const qsizetype common =
      IndexOfRun(parts, {QStringLiteral("steamapps"), QStringLiteral("common")});
  if (common >= 0 && parts.size() > common + 3) {
    return QStringLiteral("Steamライブラリ %1 のゲーム %2")
        .arg(FromHome(Joined(parts, common), home), parts[common + 2]);
  }
  const struct {
    QStringList folder;
    const char* text;
  } prefixes[] = {
      {{QStringLiteral("Games"), QStringLiteral("Heroic"), QStringLiteral("Prefixes")},
       "Heroic のプレフィックス %1"},
      {{QStringLiteral(".local"), QStringLiteral("share"), QStringLiteral("bottles"),
        QStringLiteral("bottles")},
       "Bottles のボトル %1"},
      {{QStringLiteral(".var"), QStringLiteral("app"), QStringLiteral("com.usebottles.bottles"),
        QStringLiteral("data"), QStringLiteral("bottles"), QStringLiteral("bottles")},
       "Bottles (Flatpak) のボトル %1"},
      {{QStringLiteral(".PlayOnLinux"), QStringLiteral("wineprefix")},
       "PlayOnLinux のプレフィックス %1"},
  };
  for (const auto& prefix : prefixes) {
    const QString name = prefixAfter(prefix.folder);
    if (!name.isEmpty()) return QString::fromUtf8(prefix.text).arg(name);
  }
  const QString game = prefixAfter({QStringLiteral("Games")});
  if (!game.isEmpty()) {
    return fromHome.value(3) == QLatin1String("drive_c")
               ? QStringLiteral("Lutris のプレフィックス %1").arg(game)
               : QStringLiteral("Lutris のゲームフォルダ %1").arg(game);
  }
  const qsizetype drive = parts.indexOf(QStringLiteral("drive_c"));
  if (drive > 0) {
    return QStringLiteral("Wine のプレフィックス %1").arg(FromHome(Joined(parts, drive), home));
  }
  return QStringLiteral("フォルダ %1").arg(FromHome(Joined(parts, parts.size() - 1), home));
}

}  // namespace karuvel
