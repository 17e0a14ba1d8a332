#include "platform/PosixFile.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QFile>
#include <QRandomGenerator>
#include <cerrno>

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
// names nothing yet.
QString RealFile(const QString& path) {
  char* resolved = ::realpath(Encoded(path).constData(), nullptr);
  if (!resolved) return path;
  const QString real = QFile::decodeName(resolved);
  ::free(resolved);
  return real;
}

// Makes a new, empty file beside `real`, named after it with a random tail.
int CreateTemporary(const QString& real, mode_t mode, const QString& hookPath, QString* tempPath,
                    QString* error) {
  const QString folder = FolderOf(real);
  const QString base = real.mid(real.lastIndexOf(u'/') + 1);
  static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  for (int attempt = 0; attempt < 100; ++attempt) {
    QString tail;
    for (int i = 0; i < 8; ++i) {
      tail += QLatin1Char(kLetters[QRandomGenerator::global()->bounded(int(sizeof kLetters - 1))]);
    }
    const QString candidate = folder + QStringLiteral("/.") + base + u'.' + tail;
    const int fd =
        Open(candidate, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode, hookPath, nullptr);
    if (fd >= 0) {
      *tempPath = candidate;
      return fd;
    }
    if (errno != EEXIST) break;
  }
  const int saved = errno;
  if (error) *error = ErrorText(real, saved);
  errno = saved;
  return -1;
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
// undo a rewrite that failed, so its own failure is not reported.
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
  Fd fd(Open(real, O_RDWR | O_CLOEXEC, 0, hookPath, error));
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
  return path + QStringLiteral(": ") + qt_error_string(errorNumber);
}

bool FaultAt(FileStep step, const QString& path) {
  const FileFaultHook& hook = FaultHook();
  if (!hook || !hook(step, path)) return false;
  errno = step == FileStep::Write ? ENOSPC : EIO;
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

bool ReadFile(const QString& path, QByteArray* out, QString* error) {
  Fd fd(Open(path, O_RDONLY | O_CLOEXEC, 0, path, error));
  return fd.valid() && ReadAll(fd.get(), 0, -1, out, path, error);
}

bool WriteAll(int fd, int64_t offset, QByteArrayView bytes, const QString& path, QString* error) {
  int64_t done = 0;
  while (done < bytes.size()) {
    if (FaultAt(FileStep::Write, path)) return Fail(path, error);
    const ssize_t put =
        ::pwrite(fd, bytes.data() + done, size_t(bytes.size() - done), off_t(offset + done));
    if (put < 0) {
      if (errno == EINTR) continue;
      return Fail(path, error);
    }
    done += put;
  }
  return true;
}

bool Sync(int fd, const QString& path, QString* error) {
  if (FaultAt(FileStep::Flush, path) || ::fsync(fd) != 0) return Fail(path, error);
  return true;
}

bool ReplaceContents(const QString& target, QByteArrayView bytes, const ReplaceOptions& options,
                     QString* error) {
  const QString real = RealFile(target);
  struct stat old {};
  const bool exists = ::stat(Encoded(real).constData(), &old) == 0;
  if (!exists && (errno != ENOENT || options.targetMustExist)) return Fail(target, error);
  if (exists && !S_ISREG(old.st_mode)) {
    if (error) *error = ErrorText(target, S_ISDIR(old.st_mode) ? EISDIR : EINVAL);
    return false;
  }
  if (exists && options.targetMustBeWritable) {
    // Opening for writing changes nothing; it only asks for the permission.
    Fd probe(Open(real, O_WRONLY | O_CLOEXEC, 0, target, error));
    if (!probe.valid()) return false;
  }
  if (exists && options.inPlaceFallback && old.st_nlink > 1) {
    return RewriteInPlace(real, bytes, target, error);
  }

  QString temp;
  Fd fd(CreateTemporary(real, exists ? (old.st_mode & 0777) : options.newFileMode, target, &temp,
                        error));
  if (!fd.valid()) {
    const bool folderLocked = errno == EACCES || errno == EPERM;
    if (exists && options.inPlaceFallback && folderLocked) {
      return RewriteInPlace(real, bytes, target, error);
    }
    return false;
  }
  const auto discard = [&](bool describe) {
    if (describe) Fail(target, error);
    fd.Close();
    ::unlink(Encoded(temp).constData());
    return false;
  };

  if (exists) {
    struct stat fresh {};
    if (::fstat(fd.get(), &fresh) != 0) return discard(true);
    if ((fresh.st_uid != old.st_uid || fresh.st_gid != old.st_gid) &&
        ::fchown(fd.get(), old.st_uid, old.st_gid) != 0 && options.inPlaceFallback) {
      discard(false);
      return RewriteInPlace(real, bytes, target, error);
    }
    // After the owner: a change of owner clears the set-id bits.
    if (::fchmod(fd.get(), old.st_mode & 07777) != 0) return discard(true);
  }
  if (!WriteAll(fd.get(), 0, bytes, target, error)) return discard(false);
  if (!Sync(fd.get(), target, error)) return discard(false);
  if (!fd.Close()) return discard(true);
  if (FaultAt(FileStep::Rename, target) ||
      ::rename(Encoded(temp).constData(), Encoded(real).constData()) != 0) {
    return discard(true);
  }
  SyncFolder(FolderOf(real));
  return true;
}

}  // namespace posix
}  // namespace karuvel
