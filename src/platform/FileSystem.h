#pragma once
// File services. Every operating-system call of the program lives in
// platform/; a failure comes back as false or nullopt with a description.

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <functional>
#include <optional>

namespace karuvel {

// Joins a folder and a file name with the system's separator.
QString JoinPath(const QString& folder, const QString& name);

// The folder part of a path: everything before the last separator.
// nullopt when the path has no separator.
std::optional<QString> FolderOfPath(const QString& path);

enum class FileKind { Any, RegularOnly };

// Looks for `name` in `folder`, letter case ignored; an exact match wins.
// Returns the full path under the file's real name, or nullopt.
// RegularOnly skips folders and hidden files.
std::optional<QString> FindFileIgnoreCase(const QString& folder, const QString& name,
                                          FileKind kind = FileKind::Any);

struct FileError {
  QString description;
};

// Reads a whole file (opened read-only).
std::optional<QByteArray> ReadWholeFile(const QString& path, QString* error);

// Length of a file, nullopt when it cannot be read.
std::optional<int64_t> FileLength(const QString& path, QString* error);

// Reads up to `count` bytes from `offset` (read-only); fewer at the end of file.
std::optional<QByteArray> ReadFileRange(const QString& path, int64_t offset, int64_t count,
                                        QString* error);

// Writes bytes at an offset of an existing file (never creates it), then
// fsyncs. False with a description on failure.
bool WriteFileAt(const QString& path, int64_t offset, const QByteArray& bytes, QString* error);

// Replaces `target` with `bytes`: written to a temporary file in the same
// folder, fsynced, then renamed over the target. A failure leaves the target
// as it was.
bool ReplaceFileContents(const QString& target, const QByteArray& bytes, QString* error);

// Copies `source` to `target` through a temporary file and a rename, so a
// failed copy never destroys an existing target.
bool CopyFileReplacing(const QString& source, const QString& target, QString* error);

// Test seam: a hook that can make a write, a flush or a rename fail.
enum class FileStep { Open, Write, Flush, Rename };
using FileFaultHook = std::function<bool(FileStep step, const QString& path)>;  // true = fail
void SetFileFaultHook(FileFaultHook hook);  // an empty hook removes it

}  // namespace karuvel
