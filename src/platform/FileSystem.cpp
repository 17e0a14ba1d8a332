#include "platform/FileSystem.h"

#include "platform/PosixFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <QDir>
#include <QFileInfo>

namespace karuvel {

namespace {

constexpr QChar kSeparator = u'/';

bool Fits(const QFileInfo& info, FileKind kind) {
  if (!info.exists()) return false;
  return kind == FileKind::Any || (info.isFile() && !info.isHidden());
}

}  // namespace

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
  if (name.isEmpty()) return std::nullopt;
  const QString exact = JoinPath(folder, name);
  if (Fits(QFileInfo(exact), kind)) return exact;

  QDir dir(folder.isEmpty() ? QString(kSeparator) : folder);
  const QDir::Filters filters =
      QDir::NoDotAndDotDot |
      (kind == FileKind::Any ? QDir::AllEntries | QDir::Hidden | QDir::System : QDir::Files);
  const QFileInfoList entries = dir.entryInfoList(filters, QDir::Name);
  for (const QFileInfo& entry : entries) {
    if (entry.fileName().compare(name, Qt::CaseInsensitive) == 0 && Fits(entry, kind)) {
      return JoinPath(folder, entry.fileName());
    }
  }
  return std::nullopt;
}

std::optional<QByteArray> ReadWholeFile(const QString& path, QString* error) {
  QByteArray bytes;
  if (!posix::ReadFile(path, &bytes, error)) return std::nullopt;
  return bytes;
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
  if (!fd.Close()) {
    if (error) *error = posix::ErrorText(path, errno);
    return false;
  }
  return true;
}

bool ReplaceFileContents(const QString& target, const QByteArray& bytes, QString* error) {
  return posix::ReplaceContents(target, bytes, {}, error);
}

bool CopyFileReplacing(const QString& source, const QString& target, QString* error) {
  posix::Fd fd(posix::OpenRegular(source, O_RDONLY, source, error));
  if (!fd.valid()) return false;
  struct stat st {};
  if (::fstat(fd.get(), &st) != 0) {
    if (error) *error = posix::ErrorText(source, errno);
    return false;
  }
  QByteArray bytes;
  if (!posix::ReadAll(fd.get(), 0, -1, &bytes, source, error)) return false;
  fd.Close();
  posix::ReplaceOptions options;
  options.newFileMode = st.st_mode & 0777;
  options.followLink = false;
  return posix::ReplaceContents(target, bytes, options, error);
}

}  // namespace karuvel
