// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/FileSystem.h"

#include "platform/PosixFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>

namespace karuvel {

namespace {

// Finds, reads, stamps and replaces files through POSIX calls. For the direct calls a QString path
// is turned into bytes with QFile::encodeName, while functions taking const char* use the system's
// bytes as given. Contents are read and written through the shared posix helpers, and whole-file
// replacement goes to posix::ReplaceContents, where the callers differ only in their options.
// Nothing is kept between calls except the folder descriptor that FolderPathOfExecutable may leave
// open.
constexpr QChar kSeparator = u'/';

bool Fits(const QFileInfo& info, FileKind kind) {
  // exists() follows links, so a dangling link fits neither kind.
  if (!info.exists()) return false;
  return kind == FileKind::Any || (info.isFile() && !info.isHidden());
}

// The text of a name from the system, when it gives back the same bytes.
std::optional<QString> LosslessName(const QByteArray& bytes) {
  QString name = QFile::decodeName(bytes);
  // Decoding replaces bytes that are not valid text: under UTF-8 a lone 0x83 becomes U+FFFD and
  // encodes back as EF BF BD, which differs from the input.
  if (QFile::encodeName(name) != bytes) return std::nullopt;
  return name;
}

}  // namespace

std::optional<QString> ProgramFolderPath(const char* argv0, QString* error) {
  QByteArray executable(PATH_MAX + 1, Qt::Uninitialized);
  const ssize_t length = ::readlink("/proc/self/exe", executable.data(), size_t(executable.size()));
  // readlink adds no terminator and cuts a long name silently. A result that fills the whole
  // buffer therefore counts as cut and falls through to argv0; the spare byte in the size lets a
  // name of exactly PATH_MAX bytes pass.
  if (length > 0 && length < executable.size()) {
    executable.truncate(length);
  } else if (char* resolved =
                 argv0 && std::strchr(argv0, '/') ? ::realpath(argv0, nullptr) : nullptr) {
    // No /proc: the name the program was started by, where it holds a folder.
    executable = resolved;
    ::free(resolved);
  } else if (QCoreApplication::instance()) {
    // Started through PATH: Qt searches it as the shell did.
    executable = QFile::encodeName(QCoreApplication::applicationFilePath());
  } else {
    if (error) {
      *error = QStringLiteral("プログラムのフォルダが分かりません : %1")
                   .arg(argv0 ? QFile::decodeName(argv0) : QString());
    }
    return std::nullopt;
  }
  return FolderPathOfExecutable(executable, error);
}

std::optional<QString> FolderPathOfExecutable(const QByteArray& executable, QString* error) {
  const qsizetype slash = executable.lastIndexOf('/');
  // "/opt/app/run" gives "/opt/app", while "/run" has its slash at 0 and would give an empty
  // folder without the special case. A name with no slash is refused by the next test.
  const QByteArray folder = slash == 0 ? QByteArray("/") : executable.left(slash);
  if (slash < 0 || folder.isEmpty()) {
    if (error)
      *error = QStringLiteral("プログラムのフォルダが分かりません : %1")
                   .arg(QFile::decodeName(executable));
    return std::nullopt;
  }
  if (std::optional<QString> name = LosslessName(folder)) return name;

  const QString unreadable = QStringLiteral(
                                 "プログラムのフォルダ名を読み取れません(UTF-8 ではない名前です)。"
                                 "フォルダの名前を付け直してください : %1")
                                 .arg(QFile::decodeName(folder));
  // Held open for the whole run: the folder is reached through it.
  const int fd = ::open(folder.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  struct stat byFd {
  }, byName{};
  const QString viaFd = QStringLiteral("/proc/self/fd/%1").arg(fd);
  // Proves that the /proc path leads back to the opened folder, by device and inode; without a
  // mounted /proc the stat fails. A failed open stops the chain before the useless
  // "/proc/self/fd/-1" is tried.
  if (fd < 0 || ::fstat(fd, &byFd) != 0 ||
      ::stat(QFile::encodeName(viaFd).constData(), &byName) != 0 || byFd.st_dev != byName.st_dev ||
      byFd.st_ino != byName.st_ino) {
    if (fd >= 0) ::close(fd);
    if (error) *error = unreadable;
    return std::nullopt;
  }
  // Closing the descriptor would leave the path dangling, or naming whatever file gets that number
  // next. The path holds in this process only, since "self" is another process in a child and
  // O_CLOEXEC closes the descriptor on exec.
  return viaFd;
}

QString JoinPath(const QString& folder, const QString& name) {
  if (folder.endsWith(kSeparator)) return folder + name;
  return folder + kSeparator + name;
}

std::optional<QString> FolderOfPath(const QString& path) {
  const qsizetype last = path.lastIndexOf(kSeparator);
  if (last < 0) return std::nullopt;
  if (last == 0) return QString(kSeparator);
  return path.left(last);
}

std::optional<QString> FindFileIgnoreCase(const QString& folder, const QString& name,
                                          FileKind kind) {
  // An empty name would join to the folder itself, which exists and would pass as a match under
  // FileKind::Any.
  if (name.isEmpty()) return std::nullopt;
  const QString exact = JoinPath(folder, name);
  // Tried before the listing, where another spelling could sort first: with "B.txt" and "b.txt"
  // both present, a request for "b.txt" must not get "B.txt".
  if (Fits(QFileInfo(exact), kind)) return exact;

  // Reads an empty folder as the root, as JoinPath does; QDir would take an empty path for the
  // current directory.
  QDir dir(folder.isEmpty() ? QString(kSeparator) : folder);
  const QDir::Filters filters =
      QDir::NoDotAndDotDot |
      (kind == FileKind::Any ? QDir::AllEntries | QDir::Hidden | QDir::System : QDir::Files);
  const QFileInfoList entries = dir.entryInfoList(filters, QDir::Name);
  for (const QFileInfo& entry : entries) {
    // The filters let more through than is wanted, such as dangling links under QDir::System, so
    // each name that matches is put through Fits again.
    if (entry.fileName().compare(name, Qt::CaseInsensitive) == 0 && Fits(entry, kind)) {
      return JoinPath(folder, entry.fileName());
    }
  }
  return std::nullopt;
}

bool MakeFolderPath(const QString& folder, QString* error) {
  // Removes doubled and trailing separators, so that every cut below ends in a real folder name.
  const QString clean = QDir::cleanPath(folder);
  // Each folder on the way, from the first below the root to `folder` itself.
  qsizetype end = 0;
  do {
    // The search starts past the previous separator, at first past the leading "/". For "/a/b" it
    // finds 2 and makes "/a", then finds nothing, makes "/a/b" and ends the loop.
    end = clean.indexOf(kSeparator, end + 1);
    const QString step = end < 0 ? clean : clean.left(end);
    // EEXIST also comes back for a file in the folder's place. One in the middle makes the next
    // mkdir fail; one at the end is caught by the stat after the loop.
    if (::mkdir(QFile::encodeName(step).constData(), 0700) != 0 && errno != EEXIST) {
      if (error) *error = posix::ErrorText(step, errno);
      return false;
    }
  } while (end >= 0);
  struct stat st {};
  // stat follows links, so a link to a folder is accepted as the folder.
  if (::stat(QFile::encodeName(clean).constData(), &st) != 0 || !S_ISDIR(st.st_mode)) {
    if (error) *error = posix::ErrorText(clean, ENOTDIR);
    return false;
  }
  return true;
}

std::optional<QByteArray> ReadWholeFile(const QString& path, QString* error) {
  QByteArray bytes;
  if (!posix::ReadFile(path, &bytes, error)) return std::nullopt;
  return bytes;
}

bool IsSameFile(const QString& a, const QString& b) {
  struct stat first {};
  struct stat second {};
  // Inode numbers are unique only within one device, so both must agree. A path that cannot be
  // reached gives false, even when both texts are equal.
  return ::stat(QFile::encodeName(a).constData(), &first) == 0 &&
         ::stat(QFile::encodeName(b).constData(), &second) == 0 && first.st_dev == second.st_dev &&
         first.st_ino == second.st_ino;
}

std::optional<FileStatus> StatusOfPath(const char* nativePath) {
  struct stat st {};
  if (::stat(nativePath, &st) != 0) return std::nullopt;
  FileStatus status;
  status.device = uint64_t(st.st_dev);
  status.inode = uint64_t(st.st_ino);
  status.folder = S_ISDIR(st.st_mode);
  status.regular = S_ISREG(st.st_mode);
  // Seconds are widened to 64 bits before the multiplication; the sum fits until the year 2262.
  status.modifiedNs = int64_t(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec;
  return status;
}

std::optional<std::vector<FolderEntry>> FolderEntriesOf(const char* nativePath) {
  DIR* folder = ::opendir(nativePath);
  if (!folder) return std::nullopt;
  std::vector<FolderEntry> entries;
  while (const struct dirent* entry = ::readdir(folder)) {
    const char* name = entry->d_name;
    // Matches exactly "." and ".."; names such as ".x" or "..." stay in the list.
    if (name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'))) continue;
    unsigned char type = entry->d_type;
    // Some file systems leave d_type unset, so the entry is asked for itself, relative to the open
    // folder and without following a link. If that fails too, it is listed as Other.
    if (type == DT_UNKNOWN) {
      struct stat st {};
      if (::fstatat(::dirfd(folder), name, &st, AT_SYMLINK_NOFOLLOW) == 0) {
        type = S_ISDIR(st.st_mode)   ? DT_DIR
               : S_ISREG(st.st_mode) ? DT_REG
               : S_ISLNK(st.st_mode) ? DT_LNK
                                     : DT_UNKNOWN;
      }
    }
    using Kind = FolderEntry::Kind;
    const Kind kind = type == DT_DIR   ? Kind::Folder
                      : type == DT_REG ? Kind::File
                      : type == DT_LNK ? Kind::Link
                                       : Kind::Other;
    entries.push_back({name, kind});
  }
  ::closedir(folder);
  return entries;
}

std::optional<std::string> RealPathOf(const char* nativePath) {
  char* real = ::realpath(nativePath, nullptr);
  if (!real) return std::nullopt;
  // realpath allocated the buffer, so the name is copied before the buffer is freed.
  std::string path(real);
  ::free(real);
  return path;
}

bool IsSymbolicLink(const char* nativePath) {
  struct stat st {};
  return ::lstat(nativePath, &st) == 0 && S_ISLNK(st.st_mode);
}

std::optional<int64_t> ModificationTimeNs(const QString& path, bool followLink) {
  struct stat st {};
  const QByteArray name = QFile::encodeName(path);
  const int result = followLink ? ::stat(name.constData(), &st) : ::lstat(name.constData(), &st);
  // lstat reports a link's own mode, which is not that of a regular file, so the one test also
  // refuses links when they are not followed.
  if (result != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
  return int64_t(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec;
}

bool SetModificationTimeNs(const QString& path, int64_t nanoseconds, QString* error) {
  // A negative time would split into a negative nanosecond part (-1 % 1'000'000'000 is -1), which
  // utimensat does not accept. A missing file, a link and a folder are refused here as well, all
  // with EINVAL.
  if (nanoseconds < 0 || !ModificationTimeNs(path, false)) {
    if (error) *error = posix::ErrorText(path, EINVAL);
    return false;
  }
  // The first element is the access time, left alone by UTIME_OMIT; the second is the modification
  // time. 1'500'000'000 splits into 1 second and 500'000'000 nanoseconds.
  const struct timespec times[2] = {
      {0, UTIME_OMIT}, {time_t(nanoseconds / 1'000'000'000), long(nanoseconds % 1'000'000'000)}};
  // The link is not followed here either, since the path may have become one after the check
  // above.
  if (::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, AT_SYMLINK_NOFOLLOW) != 0) {
    if (error) *error = posix::ErrorText(path, errno);
    return false;
  }
  return true;
}

std::optional<int64_t> FileLength(const QString& path, QString* error) {
  // A folder's size says nothing about a file that could be written.
  posix::Fd fd(posix::OpenRegular(path, O_RDONLY, path, error));
  if (!fd.valid()) return std::nullopt;
  struct stat st {};
  if (::fstat(fd.get(), &st) != 0) {
    if (error) *error = posix::ErrorText(path, errno);
    return std::nullopt;
  }
  return int64_t(st.st_size);
}

std::optional<QByteArray> ReadFileRange(const QString& path, int64_t offset, int64_t count,
                                        QString* error) {
  // A negative count must not reach ReadAll, where CopyFileReplacing uses -1 to ask for the whole
  // file.
  if (offset < 0 || count < 0) {
    if (error) *error = posix::ErrorText(path, EINVAL);
    return std::nullopt;
  }
  posix::Fd fd(posix::OpenRegular(path, O_RDONLY, path, error));
  QByteArray bytes;
  if (!fd.valid() || !posix::ReadAll(fd.get(), offset, count, &bytes, path, error)) {
    return std::nullopt;
  }
  return bytes;
}

bool WriteFileAt(const QString& path, int64_t offset, const QByteArray& bytes, QString* error) {
  if (offset < 0) {
    if (error) *error = posix::ErrorText(path, EINVAL);
    return false;
  }
  // O_RDWR without O_CREAT: a missing file stays missing.
  posix::Fd fd(posix::OpenRegular(path, O_RDWR, path, error));
  if (!fd.valid()) return false;
  if (!posix::OverwriteRange(fd.get(), offset, bytes, path, error)) return false;
  // Some file systems report a failed write only at close, so its result counts as part of the
  // write.
  if (!fd.Close()) {
    if (error) *error = posix::ErrorText(path, errno);
    return false;
  }
  return true;
}

bool ReplaceFileContents(const QString& target, const QByteArray& bytes, QString* error) {
  return posix::ReplaceContents(target, bytes, {}, error);
}

bool ReplaceWritableFileContents(const QString& target, const QByteArray& bytes, QString* error) {
  posix::ReplaceOptions options;
  options.targetMustBeWritable = true;
  return posix::ReplaceContents(target, bytes, options, error);
}

bool IsReadOnlyFile(const QString& path) {
  const QByteArray name = QFile::encodeName(path);
  struct stat st {};
  // False for a missing path or a folder too, so a false result does not mean that the file can be
  // written.
  if (::stat(name.constData(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  // Opening for writing changes nothing; it only asks for the permission.
  const int fd = ::open(name.constData(), O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd >= 0) {
    ::close(fd);
    return false;
  }
  // Only refusals of permission count; running out of descriptors, for one, says nothing about the
  // file and gives false.
  return errno == EACCES || errno == EPERM || errno == EROFS;
}

bool CopyFileReplacing(const QString& source, const QString& target, QString* error) {
  posix::Fd fd(posix::OpenRegular(source, O_RDONLY, source, error));
  if (!fd.valid()) return false;
  struct stat st {};
  // Taken from the descriptor that is read below, so the mode and the bytes belong to one file
  // even if the path is renamed meanwhile.
  if (::fstat(fd.get(), &st) != 0) {
    if (error) *error = posix::ErrorText(source, errno);
    return false;
  }
  QByteArray bytes;
  if (!posix::ReadAll(fd.get(), 0, -1, &bytes, source, error)) return false;
  fd.Close();
  posix::ReplaceOptions options;
  // Keeps the nine permission bits and drops the file type, set-user-ID, set-group-ID and sticky
  // bits: 0104755 becomes 0755.
  options.newFileMode = st.st_mode & 0777;
  options.followLink = false;
  return posix::ReplaceContents(target, bytes, options, error);
}

}  // namespace karuvel
