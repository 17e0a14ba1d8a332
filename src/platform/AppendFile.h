// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a log kept beside another file needs of the system: the identity of
// the file it belongs to, appending with a flush, and taking back the tail.

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <optional>

namespace karuvel {

// Which file a path names: its real path (links resolved), its device and
// inode, and its length.
struct FileIdentity {
  QString realPath;
  uint64_t device = 0;
  uint64_t inode = 0;
  int64_t size = 0;
};

std::optional<FileIdentity> IdentifyFile(const QString& path, QString* error);

// Appends `bytes` to the regular file at `path` (made, private to the user,
// when missing) and flushes it to the disk. *offset (when given) gets where
// the bytes begin. On failure the file is cut back to its old length.
bool AppendToFile(const QString& path, const QByteArray& bytes, QString* error,
                  int64_t* offset = nullptr);

// Overwrites bytes at `offset` of an existing file without a flush: for a
// mark that the reader can also work out when it is lost.
bool PatchFileAt(const QString& path, int64_t offset, const QByteArray& bytes, QString* error);

// Opens the existing regular file at `path` for writing and closes it
// again, changing nothing: whether a write could start.
bool CheckWritable(const QString& path, QString* error);

// Cuts the file at `path` to `length` bytes.
bool TruncateFile(const QString& path, int64_t length, QString* error);

}  // namespace karuvel
