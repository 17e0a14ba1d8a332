// SPDX-License-Identifier: GPL-3.0-or-later
// The floor for the table commands: what a command-line program must do at
// the least to give the same result with the same safety, and nothing else
// (no Qt, no table rules). It reads the data file whole, as the commands do,
// and:
//   startup_floor export DATA TABLE_BYTES OUT   writes TABLE_BYTES' bytes to
//                                               OUT: a file beside it,
//                                               fsync, rename, fsync of the
//                                               folder;
//   startup_floor read DATA TABLE               reads TABLE too (an import
//                                               that finds nothing to write);
//   startup_floor write DATA TABLE SLOT         reads TABLE, copies DATA to
//                                               its backup as the export
//                                               writes OUT, then writes slot
//                                               SLOT's bytes in place and
//                                               fsyncs (an import of one
//                                               changed cell).

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

constexpr long kHeaderSize = 90;
constexpr long kRecordSize = 757;

bool ReadWhole(const char* path, std::string& bytes) {
  const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  char buffer[65536];
  ssize_t got = 0;
  while ((got = ::read(fd, buffer, sizeof buffer)) > 0) bytes.append(buffer, size_t(got));
  ::close(fd);
  return got == 0;
}

bool SyncFolderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash + 1);
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool synced = ::fsync(fd) == 0;
  ::close(fd);
  return synced;
}

// The whole file replaced or not at all.
bool Replace(const std::string& path, const std::string& bytes) {
  const std::string temporary = path + ".tmp";
  const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  const bool written =
      ::write(fd, bytes.data(), bytes.size()) == ssize_t(bytes.size()) && ::fsync(fd) == 0;
  ::close(fd);
  return written && ::rename(temporary.c_str(), path.c_str()) == 0 && SyncFolderOf(path);
}

bool WriteInPlace(const char* path, long offset, const std::string& bytes) {
  const int fd = ::open(path, O_WRONLY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool written =
      ::pwrite(fd, bytes.data(), bytes.size(), offset) == ssize_t(bytes.size()) && ::fsync(fd) == 0;
  ::close(fd);
  return written;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string mode = argc > 1 ? argv[1] : "";
  std::string data;
  std::string table;
  if (argc < 4 || !ReadWhole(argv[2], data) || !ReadWhole(argv[3], table)) {
    std::fprintf(stderr, "usage: startup_floor export|read|write DATA TABLE [OUT|SLOT]\n");
    return 2;
  }
  if (mode == "read") return 0;
  if (mode == "export" && argc == 5) return Replace(argv[4], table) ? 0 : 1;
  if (mode == "write" && argc == 5) {
    const std::string dataPath = argv[2];
    const size_t slash = dataPath.rfind('/');
    const std::string backup = dataPath.substr(0, slash + 1) + "BackUp_MakeData.s11";
    const long offset = kHeaderSize + (std::atol(argv[4]) - 1) * kRecordSize;
    if (offset < kHeaderSize || offset + kRecordSize > long(data.size())) return 2;
    return Replace(backup, data) &&
                   WriteInPlace(argv[2], offset, data.substr(size_t(offset), kRecordSize))
               ? 0
               : 1;
  }
  return 2;
}
