// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/AppendFile.h"

#include "platform/PosixFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QFile>
#include <QFileInfo>
#include <cerrno>

namespace karuvel {

namespace {

// Identifies, appends to, patches, probes and cuts files by path, each call opening its own
// descriptor, so nothing is shared between calls. The posix helpers are handed the error pointer
// themselves, while failures of direct system calls go through Failed, whose constant false can be
// returned at once. A writing call succeeds only when its explicit close does too.
bool Failed(const QString& path, QString* error, int errorNumber) {
  if (error) *error = posix::ErrorText(path, errorNumber);
  return false;
}

}  // namespace

std::optional<FileIdentity> IdentifyFile(const QString& path, QString* error) {
  posix::Fd fd(posix::OpenRegular(path, O_RDONLY, path, error));
  if (!fd.valid()) return std::nullopt;
  struct stat st {};
  if (::fstat(fd.get(), &st) != 0) {
    Failed(path, error, errno);
    return std::nullopt;
  }
  FileIdentity identity;
  identity.realPath = QFileInfo(path).canonicalFilePath();
  // canonicalFilePath is empty when the path no longer resolves, as when the file was removed
  // after the open; the absolute path then stands in.
  if (identity.realPath.isEmpty()) identity.realPath = QFileInfo(path).absoluteFilePath();
  identity.device = uint64_t(st.st_dev);
  identity.inode = uint64_t(st.st_ino);
  identity.size = int64_t(st.st_size);
  return identity;
}

bool AppendToFile(const QString& path, const QByteArray& bytes, QString* error, int64_t* offset) {
  posix::Fd fd(
      posix::Open(path, O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0600, path, error));
  if (!fd.valid()) return false;
  struct stat st {};
  if (::fstat(fd.get(), &st) != 0) return Failed(path, error, errno);
  if (!S_ISREG(st.st_mode)) {
    if (error) *error = posix::NotRegularFileText(path, st.st_mode);
    return false;
  }
  // The old length serves twice: as the offset of the new bytes and as the length to cut back to
  // when the write or the flush fails.
  const int64_t start = int64_t(st.st_size);
  if (!posix::WriteAll(fd.get(), start, bytes, path, error) ||
      !posix::Sync(fd.get(), path, error)) {
    // The cut and its fsync may overwrite errno, so the cause of the first failure is kept for the
    // caller.
    const int saved = errno;
    if (::ftruncate(fd.get(), off_t(start)) == 0) ::fsync(fd.get());
    errno = saved;
    return false;
  }
  if (!fd.Close()) return Failed(path, error, errno);
  // Set only after everything succeeded; on failure the caller's variable keeps its value.
  if (offset) *offset = start;
  return true;
}

bool PatchFileAt(const QString& path, int64_t offset, const QByteArray& bytes, QString* error) {
  posix::Fd fd(posix::OpenRegular(path, O_RDWR, path, error));
  if (!fd.valid()) return false;
  if (!posix::WriteAll(fd.get(), offset, bytes, path, error)) return false;
  if (!fd.Close()) return Failed(path, error, errno);
  return true;
}

bool CheckWritable(const QString& path, QString* error) {
  posix::Fd fd(posix::OpenRegular(path, O_RDWR, path, error));
  return fd.valid();
}

bool TruncateFile(const QString& path, int64_t length, QString* error) {
  posix::Fd fd(posix::OpenRegular(path, O_RDWR, path, error));
  if (!fd.valid()) return false;
  // ftruncate also lengthens: a length beyond the end would add zero bytes, so a caller that means
  // to cut must pass no more than the current size.
  if (::ftruncate(fd.get(), off_t(length)) != 0) return Failed(path, error, errno);
  if (!fd.Close()) return Failed(path, error, errno);
  return true;
}

}  // namespace karuvel
