// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A program folder in a temporary folder with "San11.ini" naming the name
// file "names.txt", and name files built line by line. `State` is what the
// procedures under test are handed.

#include "ConfigFixture.h"
#include "TestFiles.h"

#include <gtest/gtest.h>
#include <QStringList>
#include <QTemporaryDir>

namespace karuvel::testing {

inline QString NameOf(int i) { return QStringLiteral("武将%1").arg(i); }

// A name file of `lines` names, each ended by `lineEnd`.
inline QByteArray NameFileOf(int lines, const QByteArray& lineEnd) {
  QByteArray bytes;
  for (int i = 0; i < lines; ++i) bytes += Sjis(NameOf(i)) + lineEnd;
  return bytes;
}

template <typename State>
class NameFolderFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    state.ProgramFolder = dir.path();
    WriteConfig(dir.path(),
                {QStringLiteral("B_FILENAME=names.txt"), QStringLiteral("T_FILENAME=t.txt")});
  }
  void WriteNameFile(const QByteArray& bytes) {
    ASSERT_TRUE(WriteBytes(InFolder(dir.path(), QStringLiteral("names.txt")), bytes));
  }

  QTemporaryDir dir;
  State state;
  QStringList entries;
};

}  // namespace karuvel::testing
