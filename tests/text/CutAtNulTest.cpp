// SPDX-License-Identifier: GPL-3.0-or-later
#include "text/CutAtNul.h"

#include <gtest/gtest.h>

namespace karuvel {
namespace {

// Checks that a text ends before its first NUL and otherwise stays whole.
TEST(CutAtNul, CutsAtTheFirstNulOrKeepsTheWholeText) {
  // The explicit length 5 carries the NUL into the QString; without it fromUtf8 would stop at
  // "AB".
  EXPECT_EQ(CutAtNul(QString::fromUtf8("AB\0CD", 5)), QStringLiteral("AB"));
  EXPECT_EQ(CutAtNul(QStringLiteral("ABC")), QStringLiteral("ABC"));
  EXPECT_EQ(CutAtNul(QString::fromUtf8("\0X", 2)), QString());
  EXPECT_EQ(CutAtNul(QString()), QString());
}

}  // namespace
}  // namespace karuvel
