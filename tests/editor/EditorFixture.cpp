// SPDX-License-Identifier: GPL-3.0-or-later
#include "QtTestApp.h"

#include <gtest/gtest.h>

namespace {

// One application object for the whole test program, made before the first
// test that needs widgets (the fixtures build the window as a member).
class QtApplicationEnvironment : public ::testing::Environment {
 public:
  void SetUp() override { karuvel::testing::EnsureQApplication(); }
};
::testing::Environment* const kQtEnvironment =
    ::testing::AddGlobalTestEnvironment(new QtApplicationEnvironment);

}  // namespace
