// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A tick source whose time the test sets.

#include "platform/TickSource.h"

namespace karuvel::testing {

class ManualTicks : public TickSource {
 public:
  uint32_t now = 0;
  uint32_t Now() override { return now; }
};

}  // namespace karuvel::testing
