#pragma once
// POSIX building blocks of the file services and the profile files. Only
// platform/ includes this header; the rest of the program uses FileSystem.h.

#include "platform/FileSystem.h"

#include <sys/types.h>
#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace karuvel::posix {

// The description of a failed call on `path`: the path and the system's text
// for errno `errorNumber`.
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

 private:
  int fd_;
};

// open(2) through the fault hook; `hookPath` is the path the hook is told.
int Open(const QString& path, int flags, mode_t mode, const QString& hookPath, QString* error);

// Reads from `fd` until the end of the file or `limit` bytes, from `offset`.
bool ReadAll(int fd, int64_t offset, int64_t limit, QByteArray* out, const QString& path,
             QString* error);

// Opens `path` read-only and reads all of it.
bool ReadFile(const QString& path, QByteArray* out, QString* error);

// pwrite(2) in a loop until every byte is written.
bool WriteAll(int fd, int64_t offset, QByteArrayView bytes, const QString& path, QString* error);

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
};

// Gives `target` the content `bytes`. A symbolic link is followed: the file
// it points to is replaced, the link stays. The new file takes the old one's
// mode (and owner where the system allows). Written to a temporary file in
// the real file's folder, fsynced, renamed over the real file, and the
// folder is fsynced; any failure removes the temporary file and leaves the
// target as it was.
bool ReplaceContents(const QString& target, QByteArrayView bytes, const ReplaceOptions& options,
                     QString* error);

}  // namespace karuvel::posix
