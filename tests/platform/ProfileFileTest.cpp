// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/FileSystem.h"
#include "platform/ProfileFile.h"

#include "TestFiles.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <string>

namespace karuvel {
namespace {

using testing::InFolder;
using testing::ReadBytes;
using testing::WriteBytes;

// The value a read gives, with the count the call returned.
struct ReadResult {
  uint32_t count;
  QByteArray value;
};

ReadResult Read(QByteArrayView file, QByteArrayView section, QByteArrayView key,
                uint32_t bufferSize = 1024, QByteArrayView defaultValue = {}) {
  QByteArray buffer(qsizetype(bufferSize) + 8, '#');
  const uint32_t count = ProfileRead(file, section, key, defaultValue, buffer.data(), bufferSize);
  if (bufferSize > 0) {
    EXPECT_EQ(buffer[qsizetype(count)], '\0');
  }
  EXPECT_EQ(buffer.mid(qsizetype(bufferSize)), QByteArray(8, '#')) << "wrote past the buffer";
  return {count, buffer.left(qsizetype(count))};
}

struct ReadCase {
  const char* what;
  QByteArray file;
  QByteArray section;
  QByteArray key;
  QByteArray expected;  // empty: copies nothing
};

TEST(ProfileRead, FindsKeysAsTheWindowsCallDoes) {
  const ReadCase cases[] = {
      {"letter case of section and key", "[path]\r\nfilepath=C:\\Game\r\n", "PATH", "FILEPATH",
       "C:\\Game"},
      {"blanks around names and value", "  [ PATH ]\t\r\n \t FILEPATH \t=  /a b \t\r\n", "PATH",
       "FILEPATH", "/a b"},
      {"double quotes", "[PATH]\nFILEPATH=\" /a \"\n", "PATH", "FILEPATH", " /a "},
      {"single quotes", "[PATH]\nFILEPATH='x'\n", "PATH", "FILEPATH", "x"},
      {"quotes that do not match", "[PATH]\nFILEPATH=\"x'\n", "PATH", "FILEPATH", "\"x'"},
      {"a lone quote", "[PATH]\nFILEPATH=\"\n", "PATH", "FILEPATH", "\""},
      {"first of two keys", "[PATH]\nK=1\nk=2\n", "PATH", "K", "1"},
      {"first of two sections", "[PATH]\nA=1\n[OTHER]\nB=2\n[path]\nB=3\n", "PATH", "B", ""},
      {"key of a later section", "[PATH]\nA=1\n[OTHER]\nB=2\n", "PATH", "B", ""},
      {"CR line ends", "[X]\rA=1\r[PATH]\rB=2\rC=3", "PATH", "C", "3"},
      {"mixed line ends", "[X]\r\nA=1\n[PATH]\rB=2\r\nC=3\n", "PATH", "B", "2"},
      {"a comment is no key", "[PATH]\n;FILEPATH=x\n", "PATH", ";FILEPATH", ""},
      {"a key before any section", "FILEPATH=x\n[PATH]\n", "PATH", "FILEPATH", ""},
      {"a line without '='", "[PATH]\nFILEPATH\n", "PATH", "FILEPATH", ""},
      {"'=' inside the value", "[PATH]\nK=a=b\n", "PATH", "K", "a=b"},
      {"text after the bracket", "[PATH] ; paths\nK=v\n", "PATH", "K", "v"},
      // ゾ is 83 5D: its second byte is a ']' that does not end the name.
      {"bracket byte inside a double-byte name", "[\x83]]\nK=v\n", "\x83]", "K", "v"},
      // ア (83 41) and 83 61 differ only in the case of their second byte.
      {"second bytes compared exactly", "[\x83\x41]\nK=v\n", "\x83\x61", "K", ""},
      {"Shift-JIS value", "[PATH]\nK=\x90\xdd\x92\xe8\n", "PATH", "K", "\x90\xdd\x92\xe8"},
      {"empty value", "[PATH]\nFILEPATH=\n", "PATH", "FILEPATH", ""},
      {"empty quotes", "[PATH]\nFILEPATH=\"\"\n", "PATH", "FILEPATH", ""},
  };
  for (const ReadCase& c : cases) {
    const ReadResult got = Read(c.file, c.section, c.key);
    EXPECT_EQ(got.value, c.expected) << c.what;
    EXPECT_EQ(got.count, uint32_t(c.expected.size())) << c.what;
  }
}

TEST(ProfileRead, CutsAtTheBufferAndCopiesTheDefaultOnlyForAnAbsentKey) {
  const QByteArray file = "[PATH]\nK=0123456789\nE=\n";
  EXPECT_EQ(Read(file, "PATH", "K", 11).value, "0123456789");
  EXPECT_EQ(Read(file, "PATH", "K", 10).value, "012345678");
  EXPECT_EQ(Read(file, "PATH", "K", 5).count, 4u);
  EXPECT_EQ(Read(file, "PATH", "K", 1).count, 0u);
  EXPECT_EQ(Read(file, "PATH", "Absent", 1024, "dflt").value, "dflt");
  EXPECT_EQ(Read(file, "PATH", "Absent", 3, "dflt").value, "df");
  EXPECT_EQ(Read(file, "PATH", "E", 1024, "dflt").count, 0u);
  EXPECT_EQ(Read(file, "PATH", "Absent", 1024).count, 0u);
}

struct WriteCase {
  const char* what;
  QByteArray file;
  QByteArray key;
  std::optional<QByteArray> value;
  QByteArray expected;
};

TEST(ProfileWrite, ChangesOnlyWhatTheWriteNames) {
  const WriteCase cases[] = {
      {"value replaced, key and blanks kept", "[path]\r\n  filepath = old  \r\nB=1\r\n", "FILEPATH",
       "/new", "[path]\r\n  filepath = /new\r\nB=1\r\n"},
      {"first of two keys", "[PATH]\nK=1\nK=2\n", "K", "9", "[PATH]\nK=9\nK=2\n"},
      {"first of two sections", "[PATH]\nA=1\n\n[PATH]\nK=2\n", "K", "9",
       "[PATH]\nA=1\nK=9\n\n[PATH]\nK=2\n"},
      {"missing key after the last key", "[PATH]\r\nA=1\r\n;note\r\n\r\n[X]\r\n", "K", "v",
       "[PATH]\r\nA=1\r\nK=v\r\n;note\r\n\r\n[X]\r\n"},
      {"missing key in a section without keys", "[PATH]\n[X]\n", "K", "v", "[PATH]\nK=v\n[X]\n"},
      {"missing key on a last line without line end", "[PATH]\rA=1", "K", "v", "[PATH]\rA=1\rK=v"},
      {"missing section, file's line end", "[X]\rA=1\r", "K", "v", "[X]\rA=1\r[PATH]\rK=v\r"},
      {"missing section after a line without end", "[X]\nA=1", "K", "v", "[X]\nA=1\n[PATH]\nK=v\n"},
      {"missing section in an empty file", "", "K", "v", "[PATH]\r\nK=v\r\n"},
      {"removal takes the line and its end", "[PATH]\r\nA=1\r\nK=v\r\nB=2", "k", std::nullopt,
       "[PATH]\r\nA=1\r\nB=2"},
      {"removal of an absent key", "[PATH]\nA=1\n", "K", std::nullopt, "[PATH]\nA=1\n"},
      {"removal in an absent section", "[X]\n", "K", std::nullopt, "[X]\n"},
      {"empty value", "[PATH]\nK=v\n", "K", "", "[PATH]\nK=\n"},
      {"blanks at the ends are quoted", "[PATH]\nK=v\n", "K", " /a ", "[PATH]\nK=\" /a \"\n"},
      {"a quoted value is quoted again", "[PATH]\nK=v\n", "K", "'x'", "[PATH]\nK=\"'x'\"\n"},
  };
  for (const WriteCase& c : cases) {
    const std::optional<QByteArray> got = ProfileWrite(
        c.file, "PATH", c.key, c.value ? std::optional<QByteArrayView>(*c.value) : std::nullopt);
    ASSERT_TRUE(got) << c.what;
    EXPECT_EQ(*got, c.expected) << c.what;
    if (c.value) {
      EXPECT_EQ(Read(*got, "PATH", c.key).value, *c.value) << c.what;
    }
  }
}

TEST(ProfileWrite, RefusesLineBreaks) {
  for (const QByteArray& value : {QByteArray("/a\nb"), QByteArray("/a\rb"), QByteArray("\n")}) {
    EXPECT_FALSE(ProfileWrite("[PATH]\nK=v\n", "PATH", "K", QByteArrayView(value)));
  }
  EXPECT_FALSE(ProfileWrite("[PATH]\n", "PATH", "K\nL", QByteArrayView("v")));
  EXPECT_FALSE(ProfileWrite("[PATH]\n", "PA\rTH", "K", QByteArrayView("v")));
}

// A real "San11.ini" in a temporary folder.
class ProfileFileOnDisk : public ::testing::Test {
 protected:
  void TearDown() override { SetFileFaultHook({}); }

  QString Make(const QByteArray& bytes) {
    const QString path = InFolder(dir.path(), QStringLiteral("San11.ini"));
    EXPECT_TRUE(WriteBytes(path, bytes));
    return path;
  }
  QStringList Entries() const {
    return QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
  }

  QTemporaryDir dir;
};

// Odd bytes, Shift-JIS comments, every kind of line end.
const QByteArray kHead = QByteArrayLiteral(
    "\xEF\xBB\xBF; \x90\xdd\x92\xe8\x83t\x83@\x83"
    "C\x83\x8b\r\n"
    "\r"
    "[PATH]\n"
    "\x81@;\x83R\x83\x81\x83\x93\x83g\x00\xFF\xFE\r\n"
    "B_FILENAME = names.txt \r"
    "FILEPATH=");
const QByteArray kOldValue = "C:\\Old\\\x83t\x83H\x83\x8b\x83_";
const QByteArray kTail =
    "\r\n"
    "T_FILENAME=\t'\x83_'\r\n"
    "[\x83]]\n"
    "FILEPATH=other\r\n"
    "\x1A";

TEST_F(ProfileFileOnDisk, WriteKeepsEveryOtherByte) {
  const QString path = Make(kHead + kOldValue + kTail);
  const QByteArray newValue = "/home/\x83t\x83H\x83\x8b\x83_/data";
  QString error;
  ASSERT_TRUE(WritePrivateProfileString("path", "filepath", QByteArrayView(newValue), path, &error))
      << error.toStdString();
  EXPECT_EQ(ReadBytes(path), kHead + newValue + kTail);

  char buffer[1024];
  EXPECT_EQ(GetPrivateProfileString("PATH", "FILEPATH", "", buffer, sizeof buffer, path),
            uint32_t(newValue.size()));
  EXPECT_EQ(QByteArray(buffer), newValue);
  EXPECT_EQ(Entries(), QStringList{QStringLiteral("San11.ini")}) << "a temporary file was left";
}

TEST_F(ProfileFileOnDisk, RefusedValueLeavesTheFileUntouched) {
  const QString path = Make(kHead + kOldValue + kTail);
  QString error;
  EXPECT_FALSE(WritePrivateProfileString("PATH", "FILEPATH", QByteArrayView("/a\nB_FILENAME=x"),
                                         path, &error));
  EXPECT_FALSE(error.isEmpty());
  EXPECT_EQ(ReadBytes(path), kHead + kOldValue + kTail);
}

TEST_F(ProfileFileOnDisk, MissingFileReadsTheDefaultAndIsNeverCreated) {
  const QString path = InFolder(dir.path(), QStringLiteral("San11.ini"));
  char buffer[16] = "xxxxxxxxxxxxxxx";
  EXPECT_EQ(GetPrivateProfileString("PATH", "FILEPATH", "", buffer, sizeof buffer, path), 0u);
  EXPECT_EQ(buffer[0], '\0');
  EXPECT_EQ(GetPrivateProfileString("PATH", "FILEPATH", "d", buffer, sizeof buffer, path), 1u);

  QString error;
  EXPECT_FALSE(WritePrivateProfileString("PATH", "FILEPATH", QByteArrayView("/x"), path, &error));
  EXPECT_TRUE(error.contains(QStringLiteral("San11.ini")));
  EXPECT_TRUE(Entries().isEmpty());
}

TEST_F(ProfileFileOnDisk, WriteThroughASymbolicLinkKeepsLinkAndMode) {
  ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("real")));
  const QString real = InFolder(dir.path(), QStringLiteral("real/San11.ini"));
  ASSERT_TRUE(WriteBytes(real, "[PATH]\nFILEPATH=old\n"));
  ASSERT_EQ(::chmod(QFile::encodeName(real).constData(), 0640), 0);
  const QString link = InFolder(dir.path(), QStringLiteral("San11.ini"));
  ASSERT_TRUE(QFile::link(real, link));

  QString error;
  ASSERT_TRUE(WritePrivateProfileString("PATH", "FILEPATH", QByteArrayView("/new"), link, &error))
      << error.toStdString();
  EXPECT_TRUE(QFileInfo(link).isSymLink());
  EXPECT_EQ(ReadBytes(real), "[PATH]\nFILEPATH=/new\n");
  struct stat st {};
  ASSERT_EQ(::stat(QFile::encodeName(real).constData(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  EXPECT_EQ(QDir(InFolder(dir.path(), QStringLiteral("real")))
                .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
            QStringList{QStringLiteral("San11.ini")});
}

TEST_F(ProfileFileOnDisk, WriteKeepsTheOwnerAndHardLinks) {
  const QString path = Make("[PATH]\nFILEPATH=old\n");
  const QByteArray encoded = QFile::encodeName(path);
  if (::geteuid() == 0) {
    ASSERT_EQ(::chown(encoded.constData(), 4321, 4322), 0);
  }
  struct stat before {};
  ASSERT_EQ(::stat(encoded.constData(), &before), 0);
  QString error;
  ASSERT_TRUE(WritePrivateProfileString("PATH", "FILEPATH", QByteArrayView("/a"), path, &error));
  struct stat after {};
  ASSERT_EQ(::stat(encoded.constData(), &after), 0);
  EXPECT_EQ(after.st_uid, before.st_uid);
  EXPECT_EQ(after.st_gid, before.st_gid);

  // A second name of the same file sees the change: the file is rewritten,
  // not replaced.
  const QString second = InFolder(dir.path(), QStringLiteral("second.ini"));
  ASSERT_EQ(::link(encoded.constData(), QFile::encodeName(second).constData()), 0);
  ASSERT_TRUE(WritePrivateProfileString("PATH", "FILEPATH", QByteArrayView("/longer/folder"), path,
                                        &error));
  EXPECT_EQ(ReadBytes(second), "[PATH]\nFILEPATH=/longer/folder\n");
  ASSERT_TRUE(WritePrivateProfileString("PATH", "FILEPATH", QByteArrayView("/b"), path, &error));
  EXPECT_EQ(ReadBytes(second), "[PATH]\nFILEPATH=/b\n");
}

TEST_F(ProfileFileOnDisk, FolderWithoutWriteAccessRewritesInPlace) {
  if (::geteuid() == 0) GTEST_SKIP() << "folder permissions do not bind the superuser";
  const QString path = Make("[PATH]\nFILEPATH=old\n");
  ASSERT_TRUE(QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner));
  QString error;
  const bool written =
      WritePrivateProfileString("PATH", "FILEPATH", QByteArrayView("/new"), path, &error);
  QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  EXPECT_TRUE(written) << error.toStdString();
  EXPECT_EQ(ReadBytes(path), "[PATH]\nFILEPATH=/new\n");
}

TEST_F(ProfileFileOnDisk, FailedStepLeavesTheFileIntact) {
  const QByteArray original = kHead + kOldValue + kTail;
  const QString path = Make(original);
  for (const FileStep failing :
       {FileStep::Open, FileStep::Write, FileStep::Flush, FileStep::Rename}) {
    // Reading the old content is an open too; fail only what follows it.
    int opens = 0;
    SetFileFaultHook([&](FileStep step, const QString&) {
      if (step == FileStep::Open) return failing == FileStep::Open && ++opens > 1;
      return step == failing;
    });
    QString error;
    EXPECT_FALSE(
        WritePrivateProfileString("PATH", "FILEPATH", QByteArrayView("/new"), path, &error))
        << int(failing);
    EXPECT_TRUE(error.contains(QStringLiteral("San11.ini"))) << error.toStdString();
    EXPECT_EQ(ReadBytes(path), original) << int(failing);
    EXPECT_EQ(Entries(), QStringList{QStringLiteral("San11.ini")}) << int(failing);
  }
}

// A file with a second name is rewritten in place; a failure before its
// first byte is written leaves both names with the old bytes.
TEST_F(ProfileFileOnDisk, FailedInPlaceRewriteLeavesTheFileIntact) {
  const QByteArray original = kHead + kOldValue + kTail;
  const QString path = Make(original);
  const QString second = InFolder(dir.path(), QStringLiteral("second.ini"));
  ASSERT_EQ(::link(QFile::encodeName(path).constData(), QFile::encodeName(second).constData()), 0);
  for (const FileStep failing : {FileStep::Open, FileStep::Write}) {
    int opens = 0;
    SetFileFaultHook([&](FileStep step, const QString&) {
      if (step == FileStep::Open) return failing == FileStep::Open && ++opens > 1;
      return step == failing;
    });
    QString error;
    EXPECT_FALSE(WritePrivateProfileString("PATH", "FILEPATH", QByteArrayView("/a/longer/folder"),
                                           path, &error))
        << int(failing);
    SetFileFaultHook({});
    EXPECT_TRUE(error.contains(QStringLiteral("San11.ini"))) << error.toStdString();
    EXPECT_EQ(ReadBytes(path), original) << int(failing);
    EXPECT_EQ(ReadBytes(second), original) << int(failing);
    EXPECT_EQ(Entries().size(), 2) << int(failing);
  }
}

// A profile file holds a few lines. One past the size limit is refused
// unread, for reading as for writing, and stays as it was; one at the limit
// reads and writes as any other.
TEST_F(ProfileFileOnDisk, OverlongFileIsRefusedUnread) {
  const QByteArray section = "[PATH]\r\nFILEPATH=/games/data\r\n";
  const auto sized = [&](int64_t size) {
    return section + QByteArray(qsizetype(size) - section.size(), ';');
  };
  struct Case {
    int64_t size;
    bool readable;
  };
  const Case cases[] = {{kMaxProfileFileSize, true},
                        {kMaxProfileFileSize + 1, false},
                        {8 * kMaxProfileFileSize, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.size);
    const QByteArray original = sized(c.size);
    ASSERT_EQ(original.size(), c.size);
    const QString path = Make(original);
    char buffer[64];
    QString error;
    const uint32_t count =
        GetPrivateProfileString("PATH", "FILEPATH", "", buffer, sizeof buffer, path, &error);
    const bool written =
        WritePrivateProfileString("PATH", "FILEPATH", QByteArrayView("/new"), path, &error);
    if (c.readable) {
      EXPECT_EQ(QByteArray(buffer, count), "/games/data");
      EXPECT_TRUE(written) << error.toStdString();
      EXPECT_EQ(ReadBytes(path), QByteArray(original).replace("/games/data", "/new"));
      continue;
    }
    EXPECT_EQ(count, 0u);
    EXPECT_FALSE(written);
    EXPECT_EQ(error, path + QStringLiteral(": ファイルが大きすぎます(%1 バイト。読み込むのは "
                                           "1048576 バイトまでです)")
                                .arg(c.size));
    EXPECT_EQ(ReadBytes(path), original);
    EXPECT_EQ(Entries(), QStringList{QStringLiteral("San11.ini")});
  }
}

}  // namespace
}  // namespace karuvel
