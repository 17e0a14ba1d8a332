// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/StandardInput.h"

#include <unistd.h>
#include <cerrno>

namespace karuvel {

namespace {

constexpr qsizetype kLongestLine = 64 * 1024;

}  // namespace

std::optional<QByteArray> ReadPipedInputLine() {
  if (::isatty(STDIN_FILENO)) return std::nullopt;
  QByteArray line;
  // One byte at a time, so that nothing after the line is taken from the
  // input.
  for (;;) {
    char c = 0;
    const ssize_t got = ::read(STDIN_FILENO, &c, 1);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) {
      if (line.isEmpty()) return std::nullopt;
      break;
    }
    if (c == '\n') break;
    if (line.size() == kLongestLine) return std::nullopt;
    line.append(c);
  }
  if (line.endsWith('\r')) line.chop(1);
  return line;
}

}  // namespace karuvel
