// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A standard stream on a file, for a program that runs without a window.

#include <fcntl.h>
#include <unistd.h>
#include <QString>

namespace karuvel::testing {

// One of the standard streams on a file while the object lives, as when a
// script starts the program with `< answers` or `2> messages`.
class StreamOnFile {
 public:
  StreamOnFile(int stream, const QString& path, int flags)
      : stream_(stream),
        saved_(::dup(stream)),
        fd_(::open(path.toLocal8Bit().constData(), flags, 0600)) {
    if (fd_ >= 0) ::dup2(fd_, stream_);
  }
  ~StreamOnFile() {
    ::dup2(saved_, stream_);
    ::close(saved_);
    if (fd_ >= 0) ::close(fd_);
  }
  StreamOnFile(const StreamOnFile&) = delete;
  StreamOnFile& operator=(const StreamOnFile&) = delete;
  bool isValid() const { return saved_ >= 0 && fd_ >= 0; }

 private:
  int stream_;
  int saved_;
  int fd_;
};

}  // namespace karuvel::testing
