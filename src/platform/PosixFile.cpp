// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/PosixFile.h"

#include "platform/SystemErrorText.h"

#include <fcntl.h>
#include <limits.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <cerrno>
#include <cstring>

namespace karuvel {

namespace {

FileFaultHook& FaultHook() {
  static FileFaultHook hook;
  return hook;
}

}  // namespace

void SetFileFaultHook(FileFaultHook hook) { FaultHook() = std::move(hook); }

namespace posix {

namespace {

QByteArray Encoded(const QString& path) { return QFile::encodeName(path); }

bool Fail(const QString& path, QString* error) {
  if (error) *error = ErrorText(path, errno);
  return false;
}

QString FolderOf(const QString& path) {
  const qsizetype slash = path.lastIndexOf(u'/');
  if (slash < 0) return QStringLiteral(".");
  if (slash == 0) return QStringLiteral("/");
  return path.left(slash);
}

// The file a path names after every symbolic link; the path itself when it
// names nothing yet. Where the real name has no text form (a folder reached
// through /proc/self/fd because its name is not UTF-8), only the links at
// the path's end are followed, as far as their targets can be held as text.
QString RealFile(const QString& path) {
  char* resolved = ::realpath(Encoded(path).constData(), nullptr);
  if (!resolved) return path;
  const QByteArray bytes(resolved);
  ::free(resolved);
  const QString real = QFile::decodeName(bytes);
  if (Encoded(real) == bytes) return real;
  QString current = path;
  for (int hop = 0; hop < 40; ++hop) {
    char target[PATH_MAX];
    const ssize_t length = ::readlink(Encoded(current).constData(), target, sizeof target);
    if (length <= 0 || length >= ssize_t(sizeof target)) break;
    const QByteArray link(target, qsizetype(length));
    const QString next = QFile::decodeName(link);
    if (Encoded(next) != link) break;
    current = next.startsWith(u'/') ? next : FolderOf(current) + u'/' + next;
  }
  return current;
}

constexpr int kTailLength = 8;
constexpr char kTailLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";

QString BaseName(const QString& path) { return path.mid(path.lastIndexOf(u'/') + 1); }

// The name prefix of the temporary files for `real`: ".NAME.".
QString TemporaryPrefix(const QString& real) { return QStringLiteral(".") + BaseName(real) + u'.'; }

QString RandomTemporaryPath(const QString& real) {
  QString tail;
  for (int i = 0; i < kTailLength; ++i) {
    tail += QLatin1Char(
        kTailLetters[QRandomGenerator::global()->bounded(int(sizeof kTailLetters - 1))]);
  }
  return FolderOf(real) + u'/' + TemporaryPrefix(real) + tail;
}

bool IsTemporaryName(const QString& name, const QString& prefix) {
  if (name.size() != prefix.size() + kTailLength || !name.startsWith(prefix)) return false;
  for (const QChar c : QStringView(name).sliced(prefix.size())) {
    if (c.unicode() >= 0x80 || !std::strchr(kTailLetters, char(c.unicode()))) return false;
  }
  return true;
}

// Removes the temporary files for `real` that a process killed while
// replacing it left behind. A temporary file in use is locked by its
// writer, so only unlocked ones are removed. Best effort: what cannot be
// removed stays, and the replacement goes on.
void RemoveStaleTemporaries(const QString& real) {
  const QString prefix = TemporaryPrefix(real);
  const QDir folder(FolderOf(real));
  const QStringList names =
      folder.entryList({prefix + u'*'}, QDir::Files | QDir::Hidden | QDir::System);
  for (const QString& name : names) {
    if (!IsTemporaryName(name, prefix)) continue;
    const QByteArray path = Encoded(folder.filePath(name));
    Fd fd(::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    struct stat st {};
    if (!fd.valid() || ::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
    if (::flock(fd.get(), LOCK_EX | LOCK_NB) == 0) ::unlink(path.constData());
  }
}

// The file a replacement is written to before it takes the target's place.
struct Temporary {
  Fd fd;
  QString path;  // empty while it has no name
};

bool FileSystemLacksUnnamedFiles(int errorNumber) {
  return errorNumber == EOPNOTSUPP || errorNumber == EISDIR || errorNumber == EINVAL;
}

// Makes a new, empty, locked file beside `real`: an unnamed one where the
// file system allows, else one named after `real` with a random tail.
bool CreateTemporary(const QString& real, mode_t mode, bool unnamed, const QString& hookPath,
                     Temporary* temp, QString* error) {
  const int saved = [&] {
    if (unnamed) {
      const int fd =
          Open(FolderOf(real), O_TMPFILE | O_WRONLY | O_CLOEXEC, mode, hookPath, nullptr);
      if (fd >= 0 || !FileSystemLacksUnnamedFiles(errno)) {
        temp->fd.Reset(fd);
        return fd >= 0 ? 0 : errno;
      }
    }
    for (int attempt = 0; attempt < 100; ++attempt) {
      const QString candidate = RandomTemporaryPath(real);
      const int fd =
          Open(candidate, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode, hookPath, nullptr);
      if (fd >= 0) {
        temp->fd.Reset(fd);
        temp->path = candidate;
        return 0;
      }
      if (errno != EEXIST) break;
    }
    return errno;
  }();
  if (saved != 0) {
    if (error) *error = ErrorText(real, saved);
    errno = saved;
    return false;
  }
  // Marks the file as in use for RemoveStaleTemporaries of other processes.
  [[maybe_unused]] const int locked = ::flock(temp->fd.get(), LOCK_EX);
  return true;
}

// Gives an unnamed temporary file a name beside `real`; false (errno set)
// when the system cannot link it.
bool NameTemporary(const QString& real, Temporary* temp) {
  const QByteArray self = "/proc/self/fd/" + QByteArray::number(temp->fd.get());
  for (int attempt = 0; attempt < 100; ++attempt) {
    const QString candidate = RandomTemporaryPath(real);
    const QByteArray name = Encoded(candidate);
    int rc = ::linkat(AT_FDCWD, self.constData(), AT_FDCWD, name.constData(), AT_SYMLINK_FOLLOW);
    if (rc != 0 && errno == ENOENT) {
      // No /proc: linking the descriptor itself needs a privilege.
      rc = ::linkat(temp->fd.get(), "", AT_FDCWD, name.constData(), AT_EMPTY_PATH);
    }
    if (rc == 0) {
      temp->path = candidate;
      return true;
    }
    if (errno != EEXIST) return false;
  }
  return false;
}

void SyncFolder(const QString& folder) {
  // Best effort: the rename has happened; a folder that cannot be synced
  // (some file systems refuse) does not undo it.
  Fd dir(::open(Encoded(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dir.valid()) ::fsync(dir.get());
}

int64_t CommonPrefix(QByteArrayView a, QByteArrayView b) {
  const int64_t n = std::min(a.size(), b.size());
  int64_t i = 0;
  while (i < n && a[i] == b[i]) ++i;
  return i;
}

// Puts `bytes` back at `offset` as far as the system lets it; used only to
// undo a write that failed, so its own failure is not reported.
void PutBack(int fd, int64_t offset, QByteArrayView bytes) {
  int64_t done = 0;
  while (done < bytes.size()) {
    const ssize_t put =
        ::pwrite(fd, bytes.data() + done, size_t(bytes.size() - done), off_t(offset + done));
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) return;
    done += put;
  }
}

// Rewrites an existing file through its own descriptor, from the first byte
// that changes. Room for a longer content is reserved before any byte is
// written, so a full disk fails early. A write that fails puts the old
// bytes and the old length back.
bool RewriteInPlace(const QString& real, QByteArrayView bytes, const QString& hookPath,
                    QString* error) {
  Fd fd(OpenRegular(real, O_RDWR, hookPath, error));
  if (!fd.valid()) return false;
  QByteArray old;
  if (!ReadAll(fd.get(), 0, -1, &old, real, error)) return false;
  const auto undo = [&](int64_t from) {
    const int saved = errno;
    PutBack(fd.get(), from, QByteArrayView(old).sliced(from));
    // The first failure is the one reported; a failing truncate adds nothing.
    [[maybe_unused]] const int truncated = ::ftruncate(fd.get(), old.size());
    errno = saved;
    return false;
  };
  if (bytes.size() > old.size()) {
    // Reserving the room makes the file longer at once.
    const int rc = ::posix_fallocate(fd.get(), old.size(), bytes.size() - old.size());
    if (rc != 0 && rc != EOPNOTSUPP && rc != EINVAL) {
      if (error) *error = ErrorText(real, rc);
      return undo(old.size());
    }
  }
  const int64_t start = CommonPrefix(old, bytes);
  if (!WriteAll(fd.get(), start, bytes.sliced(start), hookPath, error)) return undo(start);
  if (bytes.size() < old.size() && ::ftruncate(fd.get(), bytes.size()) != 0) {
    Fail(real, error);
    return undo(start);
  }
  if (!Sync(fd.get(), hookPath, error)) return false;
  if (!fd.Close()) return Fail(real, error);
  return true;
}

}  // namespace

QString ErrorText(const QString& path, int errorNumber) {
  return path + QStringLiteral(": ") + SystemErrorText(errorNumber);
}

bool FaultAt(FileStep step, const QString& path) {
  const FileFaultHook& hook = FaultHook();
  if (!hook || !hook(step, path)) return false;
  errno = (step == FileStep::Write || step == FileStep::Reserve) ? ENOSPC : EIO;
  return true;
}

Fd::~Fd() {
  if (fd_ >= 0) ::close(fd_);
}

bool Fd::Close() {
  const int fd = fd_;
  fd_ = -1;
  return fd < 0 || ::close(fd) == 0;
}

void Fd::Reset(int fd) {
  Close();
  fd_ = fd;
}

int Fd::Release() {
  const int fd = fd_;
  fd_ = -1;
  return fd;
}

int Open(const QString& path, int flags, mode_t mode, const QString& hookPath, QString* error) {
  if (FaultAt(FileStep::Open, hookPath)) {
    Fail(path, error);
    return -1;
  }
  int fd;
  do {
    fd = ::open(Encoded(path).constData(), flags, mode);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) {
    const int saved = errno;
    Fail(path, error);
    errno = saved;
  }
  return fd;
}

QString NotRegularFileText(const QString& path, mode_t mode) {
  if (S_ISDIR(mode)) return ErrorText(path, EISDIR);
  const QString kind = S_ISFIFO(mode) ? QStringLiteral("名前付きパイプです")
                       : (S_ISCHR(mode) || S_ISBLK(mode)) ? QStringLiteral("デバイスです")
                       : S_ISSOCK(mode)                   ? QStringLiteral("ソケットです")
                                        : QStringLiteral("特殊なファイルです");
  return path + QStringLiteral(": 通常のファイルではありません(%1)").arg(kind);
}

int OpenRegular(const QString& path, int accessMode, const QString& hookPath, QString* error) {
  Fd fd(Open(path, accessMode | O_NONBLOCK | O_CLOEXEC, 0, hookPath, error));
  if (!fd.valid()) {
    // A socket cannot be opened at all, nor a pipe for writing alone while
    // no one reads it: said as what they are.
    struct stat st {};
    const int saved = errno;
    if ((saved == ENXIO || saved == ENODEV) && ::stat(Encoded(path).constData(), &st) == 0 &&
        !S_ISREG(st.st_mode) && error) {
      *error = NotRegularFileText(path, st.st_mode);
    }
    errno = saved;
    return -1;
  }
  struct stat st {};
  if (::fstat(fd.get(), &st) != 0) {
    Fail(path, error);
    return -1;
  }
  if (!S_ISREG(st.st_mode)) {
    if (error) *error = NotRegularFileText(path, st.st_mode);
    errno = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
    return -1;
  }
  // Reads and writes of a regular file wait for the disk as usual.
  ::fcntl(fd.get(), F_SETFL, ::fcntl(fd.get(), F_GETFL) & ~O_NONBLOCK);
  return fd.Release();
}

bool ReadAll(int fd, int64_t offset, int64_t limit, QByteArray* out, const QString& path,
             QString* error) {
  out->clear();
  char chunk[65536];
  while (limit < 0 || out->size() < limit) {
    size_t want = sizeof chunk;
    if (limit >= 0) want = size_t(std::min<int64_t>(int64_t(want), limit - out->size()));
    const ssize_t got = ::pread(fd, chunk, want, off_t(offset + out->size()));
    if (got < 0) {
      if (errno == EINTR) continue;
      return Fail(path, error);
    }
    if (got == 0) break;
    out->append(chunk, qsizetype(got));
  }
  return true;
}

bool ReadFile(const QString& path, QByteArray* out, QString* error, int64_t maxSize) {
  out->clear();
  Fd fd(OpenRegular(path, O_RDONLY, path, error));
  if (!fd.valid()) return false;
  const auto tooLong = [&](int64_t size) {
    out->clear();
    if (error) {
      *error = path +
               QStringLiteral(": ファイルが大きすぎます(%1 バイト。読み込むのは %2 バイトまでです)")
                   .arg(size)
                   .arg(maxSize);
    }
    return false;
  };
  struct stat st {};
  if (maxSize >= 0 && ::fstat(fd.get(), &st) == 0 && st.st_size > maxSize)
    return tooLong(st.st_size);
  // One byte more than allowed tells a file that grows while it is read.
  if (!ReadAll(fd.get(), 0, maxSize < 0 ? -1 : maxSize + 1, out, path, error)) return false;
  if (maxSize >= 0 && out->size() > maxSize) return tooLong(out->size());
  return true;
}

bool WriteAll(int fd, int64_t offset, QByteArrayView bytes, const QString& path, QString* error,
              int64_t* written) {
  int64_t done = 0;
  const auto finish = [&](bool ok) {
    if (written) *written = done;
    return ok || Fail(path, error);
  };
  while (done < bytes.size()) {
    if (FaultAt(FileStep::Write, path)) return finish(false);
    size_t want = size_t(bytes.size() - done);
    // A disk filling up takes part of a write before it fails.
    if (want > 1 && FaultAt(FileStep::PartialWrite, path)) want /= 2;
    const ssize_t put = ::pwrite(fd, bytes.data() + done, want, off_t(offset + done));
    if (put < 0) {
      if (errno == EINTR) continue;
      return finish(false);
    }
    done += put;
  }
  return finish(true);
}

bool OverwriteRange(int fd, int64_t offset, QByteArrayView bytes, const QString& path,
                    QString* error) {
  struct stat st {};
  if (::fstat(fd, &st) != 0) return Fail(path, error);
  QByteArray old;
  if (!ReadAll(fd, offset, bytes.size(), &old, path, error)) return false;
  const auto undo = [&](int64_t written) {
    const int saved = errno;
    PutBack(fd, offset, QByteArrayView(old).first(std::min<int64_t>(written, old.size())));
    if (int64_t(st.st_size) < offset + bytes.size()) {
      [[maybe_unused]] const int truncated = ::ftruncate(fd, st.st_size);
    }
    errno = saved;
    return false;
  };
  const auto reserve = [&] {
    if (FaultAt(FileStep::Reserve, path)) return false;
    int rc;
    do {
      rc = ::fallocate(fd, 0, offset, off_t(bytes.size()));
    } while (rc != 0 && errno == EINTR);
    // A file system that cannot reserve (FAT, some network ones) is written
    // without; the put-back below still guards it.
    return rc == 0 || errno == EOPNOTSUPP || errno == ENOSYS;
  };
  if (!bytes.isEmpty() && !reserve()) {
    // Reserving may have made the file longer before it failed.
    Fail(path, error);
    return undo(0);
  }
  int64_t written = 0;
  if (!WriteAll(fd, offset, bytes, path, error, &written)) return undo(written);
  if (!Sync(fd, path, error)) {
    // The new bytes may never reach the disk; the old ones are put back in
    // their place and given a second chance to.
    undo(written);
    ::fsync(fd);
    return false;
  }
  return true;
}

bool Sync(int fd, const QString& path, QString* error) {
  if (FaultAt(FileStep::Flush, path) || ::fsync(fd) != 0) return Fail(path, error);
  return true;
}

bool ReplaceContents(const QString& target, QByteArrayView bytes, const ReplaceOptions& options,
                     QString* error) {
  const QString real = options.followLink ? RealFile(target) : target;
  struct stat old {};
  const int found = options.followLink ? ::stat(Encoded(real).constData(), &old)
                                       : ::lstat(Encoded(real).constData(), &old);
  if (found != 0 && (errno != ENOENT || options.targetMustExist)) return Fail(target, error);
  // A link that is not followed is a name to give the new file, as a
  // missing target is.
  const bool exists = found == 0 && !S_ISLNK(old.st_mode);
  if (exists && !S_ISREG(old.st_mode)) {
    if (error) *error = NotRegularFileText(target, old.st_mode);
    return false;
  }
  if (exists && options.targetMustBeWritable) {
    // Opening for writing changes nothing; it only asks for the permission.
    Fd probe(OpenRegular(real, O_WRONLY, target, error));
    if (!probe.valid()) return false;
  }
  if (exists && options.inPlaceFallback && old.st_nlink > 1) {
    return RewriteInPlace(real, bytes, target, error);
  }

  RemoveStaleTemporaries(real);
  const mode_t mode = exists ? (old.st_mode & 0777) : options.newFileMode;
  // A second round with a named file only when an unnamed one cannot be
  // linked into the folder.
  for (const bool unnamed : {true, false}) {
    Temporary temp;
    if (!CreateTemporary(real, mode, unnamed, target, &temp, error)) {
      const bool folderLocked = errno == EACCES || errno == EPERM;
      if (exists && options.inPlaceFallback && folderLocked) {
        return RewriteInPlace(real, bytes, target, error);
      }
      return false;
    }
    const auto discard = [&](bool describe) {
      if (describe) Fail(target, error);
      if (!temp.path.isEmpty()) ::unlink(Encoded(temp.path).constData());
      temp.fd.Close();
      return false;
    };

    if (exists) {
      struct stat fresh {};
      if (::fstat(temp.fd.get(), &fresh) != 0) return discard(true);
      if ((fresh.st_uid != old.st_uid || fresh.st_gid != old.st_gid) &&
          ::fchown(temp.fd.get(), old.st_uid, old.st_gid) != 0 && options.inPlaceFallback) {
        discard(false);
        return RewriteInPlace(real, bytes, target, error);
      }
      // After the owner: a change of owner clears the set-id bits.
      if (::fchmod(temp.fd.get(), old.st_mode & 07777) != 0) return discard(true);
    }
    if (!WriteAll(temp.fd.get(), 0, bytes, target, error)) return discard(false);
    if (!Sync(temp.fd.get(), target, error)) return discard(false);
    if (temp.path.isEmpty() && !NameTemporary(real, &temp)) continue;
    // The file stays open, and so locked, until it has taken the target's
    // place.
    if (FaultAt(FileStep::Rename, target) ||
        ::rename(Encoded(temp.path).constData(), Encoded(real).constData()) != 0) {
      return discard(true);
    }
    // The bytes were flushed before the rename; closing cannot lose them.
    temp.fd.Close();
    SyncFolder(FolderOf(real));
    return true;
  }
  return false;
}

}  // namespace posix
}  // namespace karuvel
