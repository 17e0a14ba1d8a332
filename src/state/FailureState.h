// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a failing procedure leaves behind for the message log.

#include <QString>
#include <cstdint>
#include <utility>

namespace karuvel {

// A procedure's own ready message, or the description of an unexpected
// failure (which ShowLastError ends with "(x_x)").
struct FailureState {
  QString LastErrorMessage;
  QString LastFailureDescription;

  // Records an unexpected failure and returns -1, so a procedure can
  // `return failures.Fail(...)`.
  int16_t Fail(QString description) {
    LastFailureDescription = std::move(description);
    return -1;
  }
};

}  // namespace karuvel
