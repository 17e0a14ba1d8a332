// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A player's home folder in a temporary folder, with HOME pointed at it while
// the object lives: Steam roots and libraries, Proton and Wine prefixes, laid
// out as those programs lay them out, with files of chosen modification times.
// XDG_CONFIG_HOME is cleared meanwhile, so the configuration folder is the
// home's own ~/.config.

#include "TestFiles.h"

#include <QByteArray>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

namespace karuvel::testing {

class FakeHome {
 public:
  FakeHome()
      : oldHome_(qgetenv("HOME")),
        hadHome_(qEnvironmentVariableIsSet("HOME")),
        oldConfigHome_(qgetenv("XDG_CONFIG_HOME")),
        hadConfigHome_(qEnvironmentVariableIsSet("XDG_CONFIG_HOME")) {
    // Open to others, so that a test can act as an ordinary user in it.
    QFile::setPermissions(root_.path(), QFile::permissions(root_.path()) | QFile::ReadOther |
                                            QFile::ExeOther | QFile::ReadGroup | QFile::ExeGroup);
    QDir(root_.path()).mkpath(QStringLiteral("home"));
    qputenv("HOME", home().toUtf8());
    qunsetenv("XDG_CONFIG_HOME");
  }
  ~FakeHome() {
    if (hadHome_) {
      qputenv("HOME", oldHome_);
    } else {
      qunsetenv("HOME");
    }
    if (hadConfigHome_) {
      qputenv("XDG_CONFIG_HOME", oldConfigHome_);
    } else {
      qunsetenv("XDG_CONFIG_HOME");
    }
  }
  FakeHome(const FakeHome&) = delete;
  FakeHome& operator=(const FakeHome&) = delete;

  bool valid() const { return root_.isValid(); }
  QString home() const { return root_.filePath(QStringLiteral("home")); }
  // A folder beside the home, for a Steam library on another disk.
  QString outside(const QString& relative) const { return root_.filePath(relative); }
  QString at(const QString& relative) const { return QDir(home()).filePath(relative); }

  // Makes the folder `path` (absolute, or relative to the home) and those above it.
  QString Folder(const QString& path) const {
    const QString full = Full(path);
    QDir().mkpath(full);
    return full;
  }

  // A file of a few bytes, modified `minute` minutes after a fixed moment.
  QString File(const QString& path, int minute = 0, const QByteArray& bytes = "s11") const {
    const QString full = Full(path);
    QDir().mkpath(QFileInfo(full).path());
    WriteBytes(full, bytes);
    QFile file(full);
    if (file.open(QIODevice::ReadWrite)) {
      file.setFileTime(kMoment.addSecs(60 * minute), QFileDevice::FileModificationTime);
    }
    return full;
  }

  // A symbolic link at `path` to `target` (absolute, or relative to the home).
  QString Link(const QString& path, const QString& target) const {
    const QString full = Full(path);
    QDir().mkpath(QFileInfo(full).path());
    QFile::link(Full(target), full);
    return full;
  }

 private:
  QString Full(const QString& path) const {
    return QDir::isAbsolutePath(path) ? path : at(path);
  }

  inline static const QDateTime kMoment{QDate(2024, 4, 1), QTime(12, 0), Qt::UTC};
  QTemporaryDir root_;
  QByteArray oldHome_;
  bool hadHome_;
  QByteArray oldConfigHome_;
  bool hadConfigHome_;
};

}  // namespace karuvel::testing
