// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A temporary folder for tests of the file services, with the fault hook
// removed after each test.

#include "platform/FileSystem.h"

#include "TestFiles.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QTemporaryDir>

namespace karuvel {

class FilesInFolder : public ::testing::Test {
 protected:
  void TearDown() override { SetFileFaultHook({}); }

  QString Path(const QString& name) const { return testing::InFolder(dir.path(), name); }
  QString Make(const QString& name, const QByteArray& bytes) {
    EXPECT_TRUE(testing::WriteBytes(Path(name), bytes));
    return Path(name);
  }
  // Every entry, hidden ones, pipes and sockets included, in name order.
  QStringList Entries() const {
    return QDir(dir.path())
        .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                   QDir::Name);
  }

  QTemporaryDir dir;
};

}  // namespace karuvel
