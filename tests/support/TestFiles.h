// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Small helpers for tests on real files in temporary folders.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

namespace karuvel::testing {

inline QByteArray ReadBytes(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  return file.readAll();
}

inline bool WriteBytes(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
  return file.write(bytes) == bytes.size();
}

inline QString InFolder(const QString& folder, const QString& name) {
  return QDir(folder).filePath(name);
}

}  // namespace karuvel::testing
