// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What every fuzz target shares: a property check that stops the run.

#include <cstdio>

// A violated property is a finding: name it and abort, so that libFuzzer
// keeps the input as a crash file.
#define KARUVEL_REQUIRE(condition)                                                  \
  do {                                                                              \
    if (!(condition)) {                                                             \
      std::fprintf(stderr, "property violated: %s (%s:%d)\n", #condition, __FILE__, \
                   __LINE__);                                                       \
      __builtin_trap();                                                             \
    }                                                                               \
  } while (0)
