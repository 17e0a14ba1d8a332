// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// File services. Every operating-system call of the program lives in
// platform/; a failure comes back as false or nullopt with a description.

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace karuvel {

// Joins a folder and a file name with the system's separator ("/"). A folder
// that already ends in the separator (the root "/") gets none added, and an
// empty folder gives "/" + name, so that JoinPath(FolderOfPath(p), name)
// names `name` beside p for every absolute p.
QString JoinPath(const QString& folder, const QString& name);

// The folder part of a path: everything before the last separator. A file
// at the root ("/MakeData.s11") has the folder "/", never an empty text,
// since an empty folder means "no folder" to the callers.
// nullopt when the path has no separator.
std::optional<QString> FolderOfPath(const QString& path);

// The folder of the running program, found from the bytes the system names
// its executable with (/proc/self/exe, else `argv0`), without a round trip
// through text that could lose them. nullopt, with the reason in *error,
// when the folder cannot be found or reached.
std::optional<QString> ProgramFolderPath(const char* argv0, QString* error);

// The folder of the executable at `executable` (the system's bytes), as a
// path the functions here can use. A folder whose name has no text form
// (bytes that are not UTF-8, such as a Shift-JIS name unpacked from an
// archive) is opened once and named through /proc/self/fd for the rest of
// the run; where that cannot work, nullopt says that the name cannot be read.
std::optional<QString> FolderPathOfExecutable(const QByteArray& executable, QString* error);

enum class FileKind { Any, RegularOnly };

// Looks for `name` in `folder`, letter case ignored; an exact match wins,
// else the first entry in name order whose name equals `name` ignoring case.
// Returns the full path (JoinPath of `folder`) under the file's real name,
// or nullopt. RegularOnly skips folders, hidden files (a leading ".") and
// anything else that is not a regular file (a link to one counts).
std::optional<QString> FindFileIgnoreCase(const QString& folder, const QString& name,
                                          FileKind kind = FileKind::Any);

struct FileError {
  QString description;
};

// Every function below opens the file for the one call and closes it before
// returning. A failure description is the path, ": " and the Japanese text
// of the error (SystemErrorText). Only regular files are read or written: a folder,
// a named pipe, a device or a socket in a file's place is refused at once
// with a text that says what it is (an open never waits for a pipe's other
// end).

// Reads a whole file (opened read-only).
std::optional<QByteArray> ReadWholeFile(const QString& path, QString* error);

// True when both paths name one existing file (symbolic links followed,
// hard links and letter case seen through).
bool IsSameFile(const QString& a, const QString& b);

// The modification time of the regular file at `path`, in nanoseconds since
// 1970. A symbolic link is followed only with `followLink`; unfollowed, or
// naming anything but a regular file, it gives nullopt.
std::optional<int64_t> ModificationTimeNs(const QString& path, bool followLink);

// Gives the regular file at `path` (never through a symbolic link) the
// modification time `nanoseconds`; its access time stays.
bool SetModificationTimeNs(const QString& path, int64_t nanoseconds, QString* error);

// What one stat(2) of `nativePath` (the system's bytes, symbolic links
// followed) tells: which file it is, its kind, its modification time.
struct FileStatus {
  uint64_t device = 0;
  uint64_t inode = 0;
  bool folder = false;
  bool regular = false;
  int64_t modifiedNs = 0;  // nanoseconds since 1970
};
std::optional<FileStatus> StatusOfPath(const char* nativePath);

// One entry of a folder: its name and what it is itself (a symbolic link is
// a Link, whatever it names).
struct FolderEntry {
  enum class Kind { Folder, File, Link, Other };
  std::string name;
  Kind kind = Kind::Other;
};
// The entries of the folder `nativePath`, "." and ".." left out, in the
// order the system gives; nullopt when it cannot be listed.
std::optional<std::vector<FolderEntry>> FolderEntriesOf(const char* nativePath);

// `nativePath` with every symbolic link, "." and ".." resolved (realpath(3));
// nullopt when a part of it is missing or cannot be reached.
std::optional<std::string> RealPathOf(const char* nativePath);

// Whether `nativePath` is itself a symbolic link.
bool IsSymbolicLink(const char* nativePath);

// Length of a regular file; nullopt when it cannot be opened or is none (a
// folder fails with EISDIR).
std::optional<int64_t> FileLength(const QString& path, QString* error);

// Reads up to `count` bytes from `offset` (read-only); fewer at the end of file.
std::optional<QByteArray> ReadFileRange(const QString& path, int64_t offset, int64_t count,
                                        QString* error);

// Writes bytes at an offset of an existing file (never creates it), then
// fsyncs. False with a description on failure, and then the bytes at the
// offset are as they were: the room is reserved before the first byte is
// written (a full disk under a hole in a sparse file fails at once), and a
// write or flush that fails midway puts the old bytes back.
bool WriteFileAt(const QString& path, int64_t offset, const QByteArray& bytes, QString* error);

// Replaces `target` with `bytes`: written to a temporary file in the same
// folder, fsynced, then renamed over the target, and the folder fsynced. A
// failure removes the temporary file and leaves the target as it was. A
// symbolic link is followed (the link stays, the file it names is
// replaced); the new file takes the old one's mode, and its owner where the
// system allows. A missing target is created (mode 0666 less the umask).
bool ReplaceFileContents(const QString& target, const QByteArray& bytes, QString* error);

// ReplaceFileContents for a target the user must be allowed to write: an
// existing file the user may not write to (a read-only file) is refused,
// where a rename in a writable folder would replace it all the same.
bool ReplaceWritableFileContents(const QString& target, const QByteArray& bytes, QString* error);

// True when `path` names an existing regular file (a symbolic link
// followed) that the user may not open for writing.
bool IsReadOnlyFile(const QString& path);

// Copies `source` to `target` through a temporary file and a rename, so a
// failed copy never destroys an existing target. As ReplaceFileContents,
// except that a symbolic link at `target` is itself replaced by the copy:
// the file it points to, wherever it is, is never written. A new target
// takes the source's permission bits (less the umask).
bool CopyFileReplacing(const QString& source, const QString& target, QString* error);

// Creates `folder` and any missing folder above it, each with mode 0700
// (private to the user, as the base directory rules ask). True when the
// folder exists afterwards; a file in its place fails with ENOTDIR.
bool MakeFolderPath(const QString& folder, QString* error);

// Test seam: a hook that can make an open, a write, a flush, a rename or the
// reservation of disk space fail, as a full disk or an I/O error would (a
// write and a reservation fail with ENOSPC, the other steps with EIO). It is
// asked before each such step of every function here and of the profile
// files; `path` is the path the caller gave (the target, also while its
// temporary file is written). PartialWrite, asked before each write, makes
// that write put down only half of its bytes, as a disk that fills up does.
enum class FileStep { Open, Write, Flush, Rename, Reserve, PartialWrite };
using FileFaultHook = std::function<bool(FileStep step, const QString& path)>;  // true = fail
void SetFileFaultHook(FileFaultHook hook);  // an empty hook removes it

}  // namespace karuvel
