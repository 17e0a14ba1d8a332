// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/TickSource.h"

#include <time.h>

namespace karuvel {

// Forms the milliseconds in 64 bits before the cast, so a reading past 2^32 wraps: 4294967301
// gives 5.
uint32_t SystemTickSource::Now() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  const uint64_t ms = uint64_t(ts.tv_sec) * 1000u + uint64_t(ts.tv_nsec) / 1000000u;
  return uint32_t(ms);
}

}  // namespace karuvel
