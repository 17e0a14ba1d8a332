// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// POSIX building blocks of the file services and the profile files. Only
// platform/ includes this header; the rest of the program uses FileSystem.h.

#include "platform/FileSystem.h"

#include <sys/types.h>
#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace karuvel::posix {

// The description of a failed call on `path`: the path and the Japanese text
// of errno `errorNumber` (SystemErrorText).
QString ErrorText(const QString& path, int errorNumber);

// Asks the fault hook whether `step` on `path` is to fail; when it is, errno
// is set to the error the step reports (ENOSPC for a write, EIO otherwise).
bool FaultAt(FileStep step, const QString& path);

// An open file descriptor, closed on destruction.
class Fd {
 public:
  explicit Fd(int fd = -1) : fd_(fd) {}
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  ~Fd();
  int get() const { return fd_; }
  bool valid() const { return fd_ >= 0; }
  // Closes now; false (errno set) when close(2) reports an error.
  bool Close();
  // Closes the descriptor held (errors ignored) and holds `fd` instead.
  void Reset(int fd);
  // Gives the descriptor up without closing it.
  int Release();

 private:
  int fd_;
};

// open(2) through the fault hook; `hookPath` is the path the hook is told.
int Open(const QString& path, int flags, mode_t mode, const QString& hookPath, QString* error);

// Opens an existing file for reading (O_RDONLY) or for reading and writing
// (O_RDWR) as Open does, and refuses anything but a regular file: a folder
// fails with EISDIR, a named pipe, a device or a socket with a text saying
// what it is. The open itself never waits (a pipe without a writer would
// otherwise block it for good).
int OpenRegular(const QString& path, int accessMode, const QString& hookPath, QString* error);

// Why `path`, whose type is in `mode`, is no regular file.
QString NotRegularFileText(const QString& path, mode_t mode);

// Reads from `fd` until the end of the file or `limit` bytes, from `offset`.
bool ReadAll(int fd, int64_t offset, int64_t limit, QByteArray* out, const QString& path,
             QString* error);

// Opens `path` read-only and reads all of it; a file longer than `maxSize`
// bytes (when not negative) is refused unread.
bool ReadFile(const QString& path, QByteArray* out, QString* error, int64_t maxSize = -1);

// pwrite(2) in a loop until every byte is written. *written (when given)
// gets the count of bytes written, also on failure.
bool WriteAll(int fd, int64_t offset, QByteArrayView bytes, const QString& path, QString* error,
              int64_t* written = nullptr);

// Overwrites the bytes at `offset` of the open file `fd` and fsyncs it, so
// that a failure leaves them as they were: the disk space for the range is
// reserved first (a full disk then fails before any byte is written, even
// over a hole in a sparse file), and a write or flush that fails all the same
// puts the old bytes and the old length back.
bool OverwriteRange(int fd, int64_t offset, QByteArrayView bytes, const QString& path,
                    QString* error);

// fsync(2) through the fault hook.
bool Sync(int fd, const QString& path, QString* error);

struct ReplaceOptions {
  // Fail when the target does not exist yet (instead of creating it).
  bool targetMustExist = false;
  // When a temporary file cannot be made beside the target (a folder the
  // user may not write to), or when the swap would lose the owner or a hard
  // link, rewrite the target in place instead.
  bool inPlaceFallback = false;
  // Permission bits of a target that does not exist yet (the umask applies).
  mode_t newFileMode = 0666;
  // Refuse an existing target that the caller may not write to (a read-only
  // file): a rename in a writable folder would replace it all the same.
  bool targetMustBeWritable = false;
  // Replace the file a symbolic link at `target` names, keeping the link.
  // Off, the link itself is replaced by the new file and the file it names
  // is never written.
  bool followLink = true;
};

// Gives `target` the content `bytes`. A symbolic link is followed (unless
// followLink is off): the file it points to is replaced, the link stays. The
// new file takes the old one's mode (and owner where the system allows).
// Written to a temporary file in the real file's folder, fsynced, renamed
// over the real file, and the folder is fsynced; any failure removes the
// temporary file and leaves the target as it was.
//
// The temporary file has no name while it is written (O_TMPFILE); it is
// linked under ".NAME.xxxxxxxx" just before the rename, or made under that
// name from the start where the file system cannot make unnamed files. It is
// locked while in use, so that such files left by a killed process, and
// only those, are removed before the next replacement of the same target.
bool ReplaceContents(const QString& target, QByteArrayView bytes, const ReplaceOptions& options,
                     QString* error);

}  // namespace karuvel::posix
