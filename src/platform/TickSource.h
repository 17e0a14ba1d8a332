// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The millisecond tick count. Wraps at 2^32 like the system's tick; elapsed
// times are the unsigned 32-bit difference of two readings.

#include <cstdint>

namespace karuvel {

class TickSource {
 public:
  virtual ~TickSource() = default;
  virtual uint32_t Now() = 0;
};

// Milliseconds of the monotonic clock, truncated to 32 bits.
class SystemTickSource final : public TickSource {
 public:
  uint32_t Now() override;
};

inline uint32_t ElapsedTicks(uint32_t start, uint32_t now) { return now - start; }

}  // namespace karuvel
