// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A data folder in a temporary folder that is also the program's folder:
// "San11.ini" naming it, and data files built byte by byte. `State` is what
// the procedures under test are handed: the program's state, or the fields
// of it that a lower layer takes.

#include "ConfigFixture.h"
#include "ScriptedPrompts.h"
#include "TestFiles.h"
#include "datafile/FileFormat.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QTemporaryDir>

namespace karuvel::testing {

inline qint64 SlotStart(int n) { return qint64(kHeaderSize) + qint64(n - 1) * kRecordSize; }

// Every byte differs from its neighbours' slots, so a byte read from the
// wrong place shows.
inline QByteArray PatternBytes(qint64 size) {
  QByteArray bytes(size, '\0');
  for (qint64 i = 0; i < size; ++i) bytes[i] = char((i * 7 + i / kRecordSize + 3) & 0xFF);
  return bytes;
}

// Writes a Shift-JIS name of at most four bytes into the field at
// `fieldOffset` of slot `n`, NUL-filled.
inline void PutName(QByteArray& file, int n, int fieldOffset, const QByteArray& name) {
  const qint64 at = SlotStart(n) + fieldOffset;
  file.replace(at, 5, QByteArray(5, '\0'));
  file.replace(at, name.size(), name);
}

// A whole data file: slot 3 is 山田 太郎, slot 5 all zero, slot 150 最後 武将,
// every other byte a pattern.
inline QByteArray SampleDataFile() {
  QByteArray file = PatternBytes(kFullFileSize);
  PutName(file, 3, 0, "\x8E\x52\x93\x63");  // 山田
  PutName(file, 3, 5, "\x91\xBE\x98\x59");  // 太郎
  file.replace(SlotStart(5), kRecordSize, QByteArray(kRecordSize, '\0'));
  PutName(file, 150, 0, Sjis(QStringLiteral("最後")));
  PutName(file, 150, 5, Sjis(QStringLiteral("武将")));
  return file;
}

inline RecordBytes RecordAt(const QByteArray& file, qint64 offset) {
  RecordBytes record{};
  for (int i = 0; i < kRecordSize && offset + i < file.size(); ++i) {
    record[i] = uint8_t(file[offset + i]);
  }
  return record;
}

template <typename State>
class DataFolderFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    folder = dir.path();
    state.ProgramFolder = folder;
    WriteConfig(folder,
                {QStringLiteral("FILEPATH=") + folder, QStringLiteral("B_FILENAME=names.txt")});
    state.DataFolder = folder;
  }
  QString DataPath(const QString& name = kDataFileName) const { return InFolder(folder, name); }
  void WriteDataFile(const QByteArray& bytes, const QString& name = kDataFileName) {
    ASSERT_TRUE(WriteBytes(DataPath(name), bytes));
  }
  QStringList FolderEntries() const {
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                                  QDir::Name);
  }

  QTemporaryDir dir;
  QString folder;
  State state;
  ScriptedPrompts prompts;
};

}  // namespace karuvel::testing
