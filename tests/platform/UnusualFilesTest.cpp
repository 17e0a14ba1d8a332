// SPDX-License-Identifier: GPL-3.0-or-later
// The file services against what a player's disk may hold instead of a plain
// file, and against a disk or a process that gives out halfway.
#include "platform/FileSystem.h"
#include "platform/ProfileFile.h"

#include "FilesInFolder.h"
#include "SystemTexts.h"
#include "TestFiles.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <cstring>
#include <functional>

namespace karuvel {
namespace {

using testing::InFolder;
using testing::ReadBytes;
using testing::SystemText;
using testing::WriteBytes;

QByteArray Encoded(const QString& path) { return QFile::encodeName(path); }

bool MakeSymlink(const QString& target, const QString& link) {
  return ::symlink(Encoded(target).constData(), Encoded(link).constData()) == 0;
}

class UnusualFiles : public FilesInFolder {
 protected:
  void SetUp() override {
    // A call that waits for the other end of a pipe would hang the run.
    ::alarm(60);
  }
  void TearDown() override {
    ::alarm(0);
    FilesInFolder::TearDown();
  }
};

// Puts something that is not a regular file at `path`.
using MakeOdd = std::function<bool(const QString& path)>;

bool MakeFifo(const QString& path) { return ::mkfifo(Encoded(path).constData(), 0644) == 0; }

bool MakeSocket(const QString& path) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const QByteArray name = Encoded(path);
  if (size_t(name.size()) >= sizeof address.sun_path) return false;
  std::memcpy(address.sun_path, name.constData(), size_t(name.size()));
  const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  const bool bound =
      fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  if (fd >= 0) ::close(fd);
  return bound;
}

struct OddCase {
  const char* what;
  MakeOdd make;
  QString reason;  // the end of the failure text
  bool isLink = false;
};

const OddCase kOddFiles[] = {
    {"named pipe", MakeFifo, QStringLiteral("通常のファイルではありません(名前付きパイプです)")},
    {"socket", MakeSocket, QStringLiteral("通常のファイルではありません(ソケットです)")},
    {"link to an endless device",
     [](const QString& path) { return MakeSymlink(QStringLiteral("/dev/zero"), path); },
     QStringLiteral("通常のファイルではありません(デバイスです)"), true},
    {"folder", [](const QString& path) { return QDir().mkdir(path); }, SystemText(EISDIR)},
};

// Every read and write refuses at once what is not a regular file (an open
// of a pipe would otherwise wait for a writer for good, and a device would
// be read without end), says what it is, and leaves it and the rest alone.
TEST_F(UnusualFiles, OnlyRegularFilesAreReadOrWritten) {
  const QByteArray data = QByteArray(90 + 150 * 757, '\x81');
  for (const OddCase& c : kOddFiles) {
    SCOPED_TRACE(c.what);
    QTemporaryDir folder;
    const QString odd = InFolder(folder.path(), QStringLiteral("MakeData.s11"));
    ASSERT_TRUE(c.make(odd));
    const QString source = InFolder(folder.path(), QStringLiteral("source.s11"));
    ASSERT_TRUE(WriteBytes(source, data));
    const QString expected = odd + QStringLiteral(": ") + c.reason;

    struct Call {
      const char* what;
      std::function<bool(QString*)> run;
    };
    char buffer[16];
    // A copy to a link replaces the link itself (the test below).
    const Call calls[] = {
        {"read whole", [&](QString* e) { return ReadWholeFile(odd, e).has_value(); }},
        {"length", [&](QString* e) { return FileLength(odd, e).has_value(); }},
        {"read range", [&](QString* e) { return ReadFileRange(odd, 0, 757, e).has_value(); }},
        {"write at", [&](QString* e) { return WriteFileAt(odd, 90, "x", e); }},
        {"copy from",
         [&](QString* e) {
           return CopyFileReplacing(odd, InFolder(folder.path(), QStringLiteral("copy")), e);
         }},
        {"replace", [&](QString* e) { return ReplaceFileContents(odd, "x", e); }},
        {"copy to", [&](QString* e) { return CopyFileReplacing(source, odd, e); }},
        {"profile read",
         [&](QString* e) {
           GetPrivateProfileString("PATH", "FILEPATH", "", buffer, sizeof buffer, odd, e);
           return e->isEmpty();
         }},
        {"profile write",
         [&](QString* e) {
           return WritePrivateProfileString("PATH", "FILEPATH", QByteArrayView("/x"), odd, e);
         }},
    };
    for (const Call& call : calls) {
      SCOPED_TRACE(call.what);
      QString error;
      if (c.isLink && std::strcmp(call.what, "copy to") == 0) continue;
      EXPECT_FALSE(call.run(&error));
      EXPECT_EQ(error, expected);
    }
    EXPECT_EQ(QDir(folder.path())
                  .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
              (QStringList{QStringLiteral("MakeData.s11"), QStringLiteral("source.s11")}))
        << "nothing was made";
    EXPECT_EQ(ReadBytes(source), data);
  }
}

// A symbolic link at a copy's target is replaced by the copy; the place it
// points to is never written, wherever it is. A symbolic link to the data
// file stays the user's choice: writes land in the file it names.
TEST_F(UnusualFiles, CopyReplacesALinkAtItsTargetAndNotWhatItNames) {
  QTemporaryDir elsewhere;
  const QString precious = InFolder(elsewhere.path(), QStringLiteral("precious.s11"));
  const QString folder = InFolder(elsewhere.path(), QStringLiteral("folder"));
  ASSERT_TRUE(WriteBytes(precious, "keep me"));
  ASSERT_TRUE(QDir().mkdir(folder));
  struct Case {
    const char* what;
    QString pointsTo;
  };
  const Case cases[] = {
      {"file elsewhere", precious},
      {"folder elsewhere", folder},
      {"nothing", InFolder(elsewhere.path(), QStringLiteral("absent"))},
  };
  const QByteArray data("\x00\x81\x40\xFF", 4);
  const QString source = Make(QStringLiteral("MakeData.s11"), data);
  const QString backup = Path(QStringLiteral("BackUp_MakeData.s11"));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QFile::remove(backup);
    ASSERT_TRUE(MakeSymlink(c.pointsTo, backup));
    QString error;
    ASSERT_TRUE(CopyFileReplacing(source, backup, &error)) << error.toStdString();
    EXPECT_FALSE(QFileInfo(backup).isSymLink());
    EXPECT_EQ(ReadBytes(backup), data);
    EXPECT_EQ(ReadBytes(precious), "keep me");
    EXPECT_TRUE(QDir(folder).isEmpty());
    EXPECT_FALSE(QFileInfo::exists(InFolder(elsewhere.path(), QStringLiteral("absent"))));
    EXPECT_EQ(QDir(elsewhere.path())
                  .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
              (QStringList{QStringLiteral("folder"), QStringLiteral("precious.s11")}));
  }

  const QString linkedData = Path(QStringLiteral("linked.s11"));
  ASSERT_TRUE(MakeSymlink(precious, linkedData));
  QString error;
  ASSERT_TRUE(WriteFileAt(linkedData, 0, "K", &error)) << error.toStdString();
  ASSERT_TRUE(ReplaceFileContents(linkedData, "replaced", &error)) << error.toStdString();
  EXPECT_TRUE(QFileInfo(linkedData).isSymLink());
  EXPECT_EQ(ReadBytes(precious), "replaced");
}

// A disk that fills up takes part of a write, then fails. Whatever step
// fails, the bytes of the range are the old ones afterwards, over a hole of
// a sparse file as over written bytes.
TEST_F(UnusualFiles, FailedWriteLeavesTheRangeAsItWas) {
  constexpr int64_t kLength = 90 + 150 * 757;
  constexpr int64_t kSlot = 90 + 2 * 757;
  struct Case {
    const char* what;
    std::function<bool(FileStep, int)> fails;  // the step and its count so far
    int error;
  };
  const Case cases[] = {
      {"part of the write, then disk full",
       [](FileStep step, int count) {
         return step == FileStep::PartialWrite || (step == FileStep::Write && count == 2);
       },
       ENOSPC},
      {"a third of it, then disk full",
       [](FileStep step, int count) {
         return step == FileStep::PartialWrite || (step == FileStep::Write && count == 3);
       },
       ENOSPC},
      {"no room to reserve", [](FileStep step, int) { return step == FileStep::Reserve; }, ENOSPC},
      {"flush", [](FileStep step, int) { return step == FileStep::Flush; }, EIO},
  };
  const QByteArray slot(757, '\x93');
  for (const bool sparse : {true, false}) {
    const QString path = Path(QStringLiteral("MakeData.s11"));
    QFile::remove(path);
    {
      QFile file(path);
      ASSERT_TRUE(file.open(QIODevice::WriteOnly));
      if (sparse) {
        file.write(QByteArray(90, 'H'));
        ASSERT_TRUE(file.resize(kLength));
      } else {
        file.write(QByteArray(kLength, 'o'));
      }
    }
    const QByteArray before = ReadBytes(path);
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.what) + (sparse ? ", sparse" : ", dense"));
      int counts[8] = {};
      SetFileFaultHook(
          [&](FileStep step, const QString&) { return c.fails(step, ++counts[int(step)]); });
      QString error;
      EXPECT_FALSE(WriteFileAt(path, kSlot, slot, &error));
      SetFileFaultHook({});
      EXPECT_EQ(error, path + QStringLiteral(": ") + SystemText(c.error));
      const QByteArray after = ReadBytes(path);
      EXPECT_EQ(after.size(), before.size());
      EXPECT_TRUE(after == before)
          << "first changed byte at "
          << std::mismatch(after.begin(), after.end(), before.begin()).first - after.begin();
    }
    // Writes cut short without an error go on until every byte is down.
    SetFileFaultHook([](FileStep step, const QString&) { return step == FileStep::PartialWrite; });
    QString error;
    ASSERT_TRUE(WriteFileAt(path, kSlot, slot, &error)) << error.toStdString();
    EXPECT_EQ(ReadBytes(path), QByteArray(before).replace(kSlot, slot.size(), slot));
  }
}

// Temporary files are named ".NAME." and eight letters or digits.
const QString kStale = QStringLiteral(".BackUp_MakeData.s11.k3x9q0za");

// A process killed while it replaces a file leaves no temporary file, or, at
// the last instant before the rename, one that the next replacement of the
// same file removes.
TEST_F(UnusualFiles, KilledReplacementLeavesNoTemporaryFile) {
  const QByteArray data(90 + 150 * 757, '\x8a');
  const QString source = Make(QStringLiteral("MakeData.s11"), data);
  const QString backup = Make(QStringLiteral("BackUp_MakeData.s11"), "old backup");
  const QStringList untouched{QStringLiteral("BackUp_MakeData.s11"),
                              QStringLiteral("MakeData.s11")};
  struct Case {
    FileStep killedAt;
    bool mayLeaveOne;
  };
  const Case cases[] = {
      {FileStep::Write, false}, {FileStep::Flush, false}, {FileStep::Rename, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.killedAt));
    EXPECT_EXIT(
        {
          SetFileFaultHook([&](FileStep step, const QString&) {
            if (step == c.killedAt) ::raise(SIGKILL);
            return false;
          });
          QString error;
          CopyFileReplacing(source, backup, &error);
          std::_Exit(0);
        },
        ::testing::KilledBySignal(SIGKILL), "");
    EXPECT_EQ(ReadBytes(backup), "old backup");
    if (!c.mayLeaveOne) {
      EXPECT_EQ(Entries(), untouched);
    }
    EXPECT_LE(Entries().size(), 3);
  }
  QString error;
  ASSERT_TRUE(CopyFileReplacing(source, backup, &error)) << error.toStdString();
  EXPECT_EQ(Entries(), untouched);
  EXPECT_EQ(ReadBytes(backup), data);
}

// Only temporary files of the file being replaced whose writer is gone are
// removed: one still held open by a running replacement stays, and so do
// the user's own files with similar names.
TEST_F(UnusualFiles, OnlyAbandonedTemporaryFilesAreRemoved) {
  const QString source = Make(QStringLiteral("MakeData.s11"), "data");
  const QString backup = Path(QStringLiteral("BackUp_MakeData.s11"));
  struct Case {
    QString name;
    bool removed;
  };
  const Case cases[] = {
      {kStale, true},
      {QStringLiteral(".BackUp_MakeData.s11.00000000"), true},
      {QStringLiteral(".BackUp_MakeData.s11.inuse123"), false},  // locked below
      {QStringLiteral(".BackUp_MakeData.s11.ABCDEFGH"), false},
      {QStringLiteral(".BackUp_MakeData.s11.short"), false},
      {QStringLiteral(".BackUp_MakeData.s11.k3x9q0za1"), false},
      {QStringLiteral("BackUp_MakeData.s11.k3x9q0za"), false},
      {QStringLiteral(".MakeData.s11.k3x9q0za"), false},
  };
  for (const Case& c : cases) Make(c.name, "left over");
  QFile inUse(Path(QStringLiteral(".BackUp_MakeData.s11.inuse123")));
  ASSERT_TRUE(inUse.open(QIODevice::ReadOnly));
  ASSERT_EQ(::flock(inUse.handle(), LOCK_EX), 0);

  QString error;
  ASSERT_TRUE(CopyFileReplacing(source, backup, &error)) << error.toStdString();
  EXPECT_EQ(ReadBytes(backup), "data");
  for (const Case& c : cases) {
    EXPECT_EQ(QFileInfo::exists(Path(c.name)), !c.removed) << c.name.toStdString();
    if (!c.removed) {
      EXPECT_EQ(ReadBytes(Path(c.name)), "left over") << c.name.toStdString();
    }
  }
}

}  // namespace
}  // namespace karuvel
