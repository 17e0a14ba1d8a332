// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/FileSystem.h"
#include "platform/ProfileFile.h"

#include "FilesInFolder.h"
#include "SystemTexts.h"
#include "TestFiles.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cerrno>

namespace karuvel {
namespace {

using testing::InFolder;
using testing::ReadBytes;
using testing::SystemText;
using testing::WriteBytes;

TEST(Paths, FolderAndJoinGiveBackThePath) {
  struct Case {
    QString path;
    std::optional<QString> folder;
  };
  const Case cases[] = {
      {QStringLiteral("/home/u/Game/MakeData.s11"), QStringLiteral("/home/u/Game")},
      {QStringLiteral("/MakeData.s11"), QStringLiteral("/")},
      {QStringLiteral("Game/MakeData.s11"), QStringLiteral("Game")},
      {QStringLiteral("MakeData.s11"), std::nullopt},
  };
  for (const Case& c : cases) {
    const std::optional<QString> folder = FolderOfPath(c.path);
    EXPECT_EQ(folder, c.folder) << c.path.toStdString();
    if (folder) {
      EXPECT_EQ(JoinPath(*folder, QStringLiteral("MakeData.s11")), c.path);
    }
  }
  EXPECT_EQ(JoinPath(QString(), QStringLiteral("MakeData.s11")), QStringLiteral("/MakeData.s11"));
}

TEST_F(FilesInFolder, FindFileIgnoreCaseGivesTheRealName) {
  Make(QStringLiteral("MAKEDATA.S11"), "x");
  const QString name = QStringLiteral("MakeData.s11");
  EXPECT_EQ(FindFileIgnoreCase(dir.path(), name), Path(QStringLiteral("MAKEDATA.S11")));
  EXPECT_EQ(FindFileIgnoreCase(dir.path(), name, FileKind::RegularOnly),
            Path(QStringLiteral("MAKEDATA.S11")));

  Make(QStringLiteral("makedata.s11"), "y");
  Make(name, "z");
  EXPECT_EQ(FindFileIgnoreCase(dir.path(), name), Path(name)) << "the exact name comes first";
  EXPECT_EQ(FindFileIgnoreCase(dir.path(), QStringLiteral("NoSuch.s11")), std::nullopt);
}

TEST_F(FilesInFolder, RegularOnlySkipsFoldersAndHiddenFiles) {
  const QString name = QStringLiteral("BACKUP_MakeData.s11");
  ASSERT_TRUE(QDir(dir.path()).mkdir(name));
  EXPECT_EQ(FindFileIgnoreCase(dir.path(), name), Path(name));
  EXPECT_EQ(FindFileIgnoreCase(dir.path(), name, FileKind::RegularOnly), std::nullopt);

  Make(QStringLiteral("bAcKuP_makedata.S11"), "x");
  EXPECT_EQ(FindFileIgnoreCase(dir.path(), name, FileKind::RegularOnly),
            Path(QStringLiteral("bAcKuP_makedata.S11")));

  Make(QStringLiteral(".Hidden.s11"), "x");
  EXPECT_EQ(FindFileIgnoreCase(dir.path(), QStringLiteral(".hidden.S11"), FileKind::RegularOnly),
            std::nullopt);
  EXPECT_EQ(FindFileIgnoreCase(dir.path(), QStringLiteral(".hidden.S11")),
            Path(QStringLiteral(".Hidden.s11")));
}

TEST_F(FilesInFolder, ReadsWorkOnAReadOnlyFile) {
  const QString path = Make(QStringLiteral("MakeData.s11"), "0123456789");
  ASSERT_TRUE(QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup));
  QString error;
  EXPECT_EQ(ReadWholeFile(path, &error), QByteArray("0123456789"));
  EXPECT_EQ(FileLength(path, &error), 10);
  EXPECT_EQ(ReadFileRange(path, 3, 4, &error), QByteArray("3456"));
  EXPECT_EQ(ReadFileRange(path, 8, 5, &error), QByteArray("89")) << "fewer at the end";
  EXPECT_EQ(ReadFileRange(path, 12, 5, &error), QByteArray());
}

TEST_F(FilesInFolder, MissingFileFailsWithItsPathAndIsNotCreated) {
  const QString path = Path(QStringLiteral("MakeData.s11"));
  QString error;
  EXPECT_FALSE(ReadWholeFile(path, &error));
  EXPECT_TRUE(error.startsWith(path)) << error.toStdString();
  error.clear();
  EXPECT_FALSE(FileLength(path, &error));
  EXPECT_FALSE(error.isEmpty());
  error.clear();
  EXPECT_FALSE(ReadFileRange(path, 0, 1, &error));
  EXPECT_FALSE(error.isEmpty());
  error.clear();
  EXPECT_FALSE(WriteFileAt(path, 90, QByteArray(757, 'x'), &error));
  EXPECT_FALSE(error.isEmpty());
  EXPECT_TRUE(Entries().isEmpty());
}

// A folder's own size is no file length: a save would otherwise be judged
// by it and refused as "too short" or tried.
TEST_F(FilesInFolder, FolderInPlaceOfAFileHasNoLength) {
  const QString path = Path(QStringLiteral("MakeData.s11"));
  ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("MakeData.s11")));
  QString error;
  EXPECT_FALSE(FileLength(path, &error));
  EXPECT_EQ(error, path + QStringLiteral(": ") + SystemText(EISDIR));
  error.clear();
  EXPECT_FALSE(WriteFileAt(path, 90, QByteArray(757, 'x'), &error));
  EXPECT_FALSE(error.isEmpty());
  EXPECT_TRUE(QFileInfo(path).isDir());
  EXPECT_TRUE(QDir(path).isEmpty());
}

TEST_F(FilesInFolder, WriteFileAtChangesOnlyItsBytes) {
  const QString path = Make(QStringLiteral("MakeData.s11"), "0123456789");
  QString error;
  ASSERT_TRUE(WriteFileAt(path, 2, "ab", &error)) << error.toStdString();
  EXPECT_EQ(ReadBytes(path), "01ab456789");

  for (const FileStep failing : {FileStep::Open, FileStep::Write, FileStep::Flush}) {
    SetFileFaultHook([failing](FileStep step, const QString&) { return step == failing; });
    error.clear();
    EXPECT_FALSE(WriteFileAt(path, 2, "cd", &error)) << int(failing);
    EXPECT_TRUE(error.startsWith(path)) << error.toStdString();
    if (failing != FileStep::Flush) {
      EXPECT_EQ(ReadBytes(path), "01ab456789") << int(failing);
    }
  }
}

TEST_F(FilesInFolder, ReplacementsReplaceOrCreate) {
  const QString target = Make(QStringLiteral("BackUp_MakeData.s11"), "old backup");
  const QString source = Make(QStringLiteral("MakeData.s11"), QByteArray("\x00\x81\x40\xFF", 4));
  QString error;
  ASSERT_TRUE(CopyFileReplacing(source, target, &error)) << error.toStdString();
  EXPECT_EQ(ReadBytes(target), ReadBytes(source));

  const QString fresh = Path(QStringLiteral("new.s11"));
  ASSERT_TRUE(CopyFileReplacing(source, fresh, &error)) << error.toStdString();
  EXPECT_EQ(ReadBytes(fresh), ReadBytes(source));
  ASSERT_TRUE(ReplaceFileContents(fresh, "replaced", &error)) << error.toStdString();
  EXPECT_EQ(ReadBytes(fresh), "replaced");
  EXPECT_EQ(Entries(), (QStringList{QStringLiteral("BackUp_MakeData.s11"),
                                    QStringLiteral("MakeData.s11"), QStringLiteral("new.s11")}));

  EXPECT_FALSE(CopyFileReplacing(Path(QStringLiteral("absent")), target, &error));
  EXPECT_EQ(ReadBytes(target), ReadBytes(source));
}

TEST_F(FilesInFolder, FailedReplacementLeavesTheTargetAsItWas) {
  const QByteArray source = QByteArray(90 + 150 * 757, '\x81');
  const QString data = Make(QStringLiteral("MakeData.s11"), source);
  const QString target = Make(QStringLiteral("BackUp_MakeData.s11"), "old backup");
  for (const FileStep failing : {FileStep::Write, FileStep::Flush, FileStep::Rename}) {
    SetFileFaultHook(
        [&](FileStep step, const QString& path) { return step == failing && path == target; });
    QString error;
    EXPECT_FALSE(CopyFileReplacing(data, target, &error)) << int(failing);
    EXPECT_TRUE(error.startsWith(target)) << error.toStdString();
    EXPECT_FALSE(ReplaceFileContents(target, "new", &error)) << int(failing);
    EXPECT_EQ(ReadBytes(target), "old backup") << int(failing);
    EXPECT_EQ(ReadBytes(data), source);
    EXPECT_EQ(Entries(),
              (QStringList{QStringLiteral("BackUp_MakeData.s11"), QStringLiteral("MakeData.s11")}))
        << "a temporary file was left";
  }
  // A first backup that fails leaves no file behind.
  const QString absent = Path(QStringLiteral("second.s11"));
  SetFileFaultHook([](FileStep step, const QString&) { return step == FileStep::Rename; });
  QString error;
  EXPECT_FALSE(CopyFileReplacing(data, absent, &error));
  EXPECT_FALSE(QFile::exists(absent));
}

// The program's folder is found from the system's bytes. A folder named in
// raw Shift-JIS (unpacked from a Japanese archive) has no text form; it is
// still found, read and written, a link in it included, and nothing but
// what was written changes.
TEST_F(FilesInFolder, ProgramFolderFromTheSystemsBytes) {
  const QByteArray root = QFile::encodeName(dir.path());
  struct Case {
    const char* what;
    QByteArray folderName;
    bool reachedThroughProc;
  };
  const Case cases[] = {
      {"UTF-8", "\xE3\x82\xB2\xE3\x83\xBC\xE3\x83\xA0", false},  // ゲーム
      {"raw Shift-JIS", "\x83\x51\x81\x5B\x83\x80", true},       // ゲーム
  };
  const auto bytesAt = [](const QByteArray& path) {
    QByteArray bytes(4096, '\0');
    const int fd = ::open(path.constData(), O_RDONLY);
    const ssize_t got = fd < 0 ? -1 : ::read(fd, bytes.data(), size_t(bytes.size()));
    if (fd >= 0) ::close(fd);
    return got < 0 ? QByteArray("(unreadable)") : bytes.left(got);
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const QByteArray folder = root + '/' + c.folderName;
    ASSERT_EQ(::mkdir(folder.constData(), 0755), 0);
    const QByteArray ini = "[PATH]\r\nB_FILENAME=names.txt\r\n";
    for (const char* name : {"/real.ini", "/San11.ini"}) {
      const int fd = ::open((folder + name).constData(), O_WRONLY | O_CREAT | O_EXCL, 0644);
      ASSERT_GE(fd, 0);
      ASSERT_EQ(::write(fd, ini.constData(), size_t(ini.size())), ini.size());
      ::close(fd);
    }
    ASSERT_EQ(::symlink("real.ini", (folder + "/linked.ini").constData()), 0);

    QString error;
    const std::optional<QString> path = FolderPathOfExecutable(folder + "/karuvel", &error);
    ASSERT_TRUE(path) << error.toStdString();
    EXPECT_EQ(path->startsWith(QStringLiteral("/proc/self/fd/")), c.reachedThroughProc);
    const std::optional<QString> config =
        FindFileIgnoreCase(*path, QStringLiteral("SAN11.INI"), FileKind::RegularOnly);
    ASSERT_TRUE(config);
    char buffer[64];
    EXPECT_EQ(
        GetPrivateProfileString("PATH", "B_FILENAME", "", buffer, sizeof buffer, *config, &error),
        9u)
        << error.toStdString();
    EXPECT_EQ(QByteArray(buffer), "names.txt");
    for (const char* name : {"San11.ini", "linked.ini"}) {
      ASSERT_TRUE(WritePrivateProfileString("PATH", "FILEPATH", QByteArrayView("/data"),
                                            JoinPath(*path, QString::fromLatin1(name)), &error))
          << name << ": " << error.toStdString();
    }
    const QByteArray written = ini + "FILEPATH=/data\r\n";
    EXPECT_EQ(bytesAt(folder + "/San11.ini"), written);
    EXPECT_EQ(bytesAt(folder + "/real.ini"), written);
    char link[64] = {};
    EXPECT_EQ(::readlink((folder + "/linked.ini").constData(), link, sizeof link - 1), 8);
    EXPECT_STREQ(link, "real.ini");
    EXPECT_EQ(
        QDir(*path).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                              QDir::Name),
        (QStringList{QStringLiteral("San11.ini"), QStringLiteral("linked.ini"),
                     QStringLiteral("real.ini")}));
  }

  QString error;
  EXPECT_EQ(FolderPathOfExecutable("/karuvel", &error), QStringLiteral("/"));
  EXPECT_FALSE(FolderPathOfExecutable("karuvel", &error));
  EXPECT_TRUE(error.startsWith(QStringLiteral("プログラムのフォルダが分かりません")))
      << error.toStdString();
  const std::optional<QString> running = ProgramFolderPath(nullptr, &error);
  ASSERT_TRUE(running) << error.toStdString();
  EXPECT_TRUE(QFileInfo(*running).isDir());
}

}  // namespace
}  // namespace karuvel
