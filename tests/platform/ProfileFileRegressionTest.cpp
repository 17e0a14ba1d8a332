// SPDX-License-Identifier: GPL-3.0-or-later
// Faults found by fuzzing the profile-file reader and writer.
#include "platform/ProfileFile.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <vector>

namespace karuvel {
namespace {

QByteArray ReadBack(QByteArrayView file, QByteArrayView section, QByteArrayView key) {
  std::vector<char> buffer(size_t(file.size()) + 16);
  const uint32_t count =
      ProfileRead(file, section, key, "(default)", buffer.data(), uint32_t(buffer.size()));
  return QByteArray(buffer.data(), qsizetype(count));
}

struct NameCase {
  const char* what;
  QByteArray section;
  QByteArray key;
};

// A write used to succeed for names that no read finds again, so the value
// was lost while the write reported success. The fuzzer's first input: key
// ";" in an empty file, written as ";=", a comment.
TEST(ProfileWriteRegression, RefusesNamesThatWouldNotReadBack) {
  const NameCase cases[] = {
      {"key that starts a comment", "PATILENE", ";"},
      {"key that starts a section line", "PATH", "[KEY"},
      {"key with a leading blank", "PATH", " KEY"},
      {"key with a trailing tab", "PATH", "KEY\t"},
      {"section with a leading blank", " PATH", "KEY"},
      {"section with a trailing blank", "PATH ", "KEY"},
      {"section ending in a lead byte, which takes the bracket", "PATH\x81", "KEY"},
  };
  for (const QByteArray& file : {QByteArray(), QByteArray("[PATH]\r\nKEY=old\r\n")}) {
    for (const NameCase& c : cases) {
      SCOPED_TRACE(c.what);
      EXPECT_FALSE(ProfileWrite(file, c.section, c.key, QByteArrayView("value")).has_value());
    }
  }
}

// Names that look odd but do read back stay writable.
TEST(ProfileWriteRegression, KeepsWritingNamesThatReadBack) {
  const NameCase cases[] = {
      {"empty key", "PATH", ""},
      {"empty section", "", "KEY"},
      {"comment and bracket characters inside a key", "PATH", "A;B[C]"},
      {"section holding a character whose second byte is ']'", "\x81\x5D", "KEY"},
      {"blanks inside names", "MY PATH", "MY KEY"},
  };
  for (const NameCase& c : cases) {
    SCOPED_TRACE(c.what);
    const std::optional<QByteArray> written =
        ProfileWrite("[PATH]\r\nKEY=old\r\n", c.section, c.key, QByteArrayView("value"));
    ASSERT_TRUE(written.has_value());
    EXPECT_EQ(ReadBack(*written, c.section, c.key), "value");
  }
}

}  // namespace
}  // namespace karuvel
