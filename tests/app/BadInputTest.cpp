// SPDX-License-Identifier: GPL-3.0-or-later
// Bad input and failing writes, driven through the real window: each case
// shows its message in the log (or the start-up message) and leaves the
// data file, its backup and San11.ini as they were, byte for byte.

#include "ConfigFixture.h"
#include "ControllerFixture.h"
#include "FirstStartPages.h"
#include "ModalDialogs.h"
#include "SystemTexts.h"
#include "TestFiles.h"
#include "editor/MessageLog.h"
#include "platform/FileSystem.h"
#include "platform/widgets/QtUserPrompts.h"
#include "text/Cp932.h"
#include "widgets/TextBox.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>

#include <cerrno>
#include <functional>

namespace karuvel {
namespace {

using testing::ReadBytes;
using testing::SystemText;
using testing::WriteBytes;

qint64 SlotStart(int slot) { return kHeaderSize + qint64(slot - 1) * kRecordSize; }

// True when `after` has the length of `before` and differs from it at most
// inside slot `slot`.
::testing::AssertionResult ChangedAtMostSlot(const QByteArray& before, const QByteArray& after,
                                             int slot) {
  if (after.size() != before.size()) {
    return ::testing::AssertionFailure()
           << "length " << after.size() << " instead of " << before.size();
  }
  const qint64 start = SlotStart(slot);
  for (qint64 i = 0; i < after.size(); ++i) {
    if (after[i] != before[i] && (i < start || i >= start + kRecordSize)) {
      return ::testing::AssertionFailure() << "byte " << i << " outside slot " << slot;
    }
  }
  return ::testing::AssertionSuccess();
}

const QString kSaved = QStringLiteral("保存しました");

class BadInputTest : public testing::ControllerFixture {
 protected:
  void TearDown() override { SetFileFaultHook({}); }

  QString BackupPath() const { return InDir(QStringLiteral("data/BackUp_MakeData.s11")); }
  QString ConfigPath() const { return InDir(kConfigFileName); }
  QString NamePath() const { return InDir(demo::kDemoNameFileName); }
  // San11.ini naming the name file and no data folder; its bytes.
  QByteArray WriteConfigWithoutFolder() const {
    const QByteArray config =
        QByteArrayLiteral("[PATH]\r\nB_FILENAME=") + demo::kDemoNameFileName.toLatin1() + "\r\n";
    EXPECT_TRUE(WriteBytes(ConfigPath(), config));
    return config;
  }
  // The program's state as a new start has it.
  void FreshState() {
    state = {};
    state.ProgramFolder = dir.path();
  }
  QStringList DataFolderEntries() const {
    return QDir(InDir(QStringLiteral("data")))
        .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
  }
  // Starts on the demo folder and reads line `row`.
  void StartAt(int row) {
    const auto started = Start();
    ASSERT_TRUE(started.ok) << started.message.toStdString();
    form->lstBusyo->setCurrentRow(row);
    ASSERT_TRUE(state.RecordBufferValid);
  }
};

// A short file lists its missing slots as empty with one notice, at start-up
// and at every reload; a save into a slot that does not lie wholly inside it
// is refused. The file keeps every byte and its length.
TEST_F(BadInputTest, ShortDataFileIsNoticedAndNeverWrittenPastItsEnd) {
  struct Case {
    const char* what;
    qint64 size;
    QString line3;  // line 3 of the list after the reload
  };
  const Case cases[] = {
      {"0 bytes", 0, QString()},
      {"89 bytes", 89, QString()},
      {"ending inside slot 3", SlotStart(3) + 300, QStringLiteral("山田太郎")},
  };
  const QByteArray whole = ReadBytes(dataPath);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const QString notice = QStringLiteral(
                               "MakeData.s11が想定より短いです（%1 バイト、本来は 113640 バイト）。"
                               "足りない部分は空きとして表示します")
                               .arg(c.size);
    const QByteArray shortFile = whole.left(c.size);

    ASSERT_TRUE(WriteBytes(dataPath, shortFile));
    const auto started = Start();
    ASSERT_TRUE(started.ok) << started.message.toStdString();
    EXPECT_EQ(LogLines(), QStringList{notice});
    EXPECT_EQ(form->lstBusyo->count(), 150);
    EXPECT_EQ(ReadBytes(dataPath), shortFile);

    // The file shrinks while slot 3 is open in the editor.
    ASSERT_TRUE(WriteBytes(dataPath, whole));
    form->lstBusyo->setCurrentRow(2);
    ASSERT_EQ(form->txtName[0]->text(), QStringLiteral("山田"));
    ASSERT_TRUE(WriteBytes(dataPath, shortFile));
    controller->Command1_Click();
    EXPECT_EQ(
        LogLines().last(),
        QStringLiteral("MakeData.s11が短すぎるため(%1 バイト)、3番目の枠には保存できません(x_x)")
            .arg(c.size));
    EXPECT_EQ(LinesStartingWith(kSaved), 0);
    EXPECT_EQ(ReadBytes(dataPath), shortFile);

    controller->Command4_Click();
    EXPECT_EQ(LogLines().last(), notice);
    EXPECT_EQ(form->lstBusyo->entryText(2), c.line3);
    EXPECT_EQ(form->lstBusyo->currentRow(), 2);
    EXPECT_EQ(ReadBytes(dataPath), shortFile);
  }
}

TEST_F(BadInputTest, SlotInsideAShortFileCanStillBeSaved) {
  const QByteArray shortFile = ReadBytes(dataPath).left(SlotStart(3) + 300);
  ASSERT_TRUE(WriteBytes(dataPath, shortFile));
  StartAt(0);
  form->txtName[0]->setText(QStringLiteral("李"));
  controller->Command1_Click();
  EXPECT_EQ(LogLines().last(), QStringLiteral("保存しました : 李") + form->txtName[1]->text());
  const QByteArray after = ReadBytes(dataPath);
  EXPECT_TRUE(ChangedAtMostSlot(shortFile, after, 1));
  EXPECT_NE(after, shortFile);
}

// Bytes after slot 150 are never read, and a save of slot 150 and a backup
// keep them.
TEST_F(BadInputTest, TailAfterTheLastSlotIsKept) {
  const QByteArray tail = QByteArray(1000, '\x5A') + "tail";
  const QByteArray longer = ReadBytes(dataPath) + tail;
  ASSERT_TRUE(WriteBytes(dataPath, longer));
  StartAt(149);
  EXPECT_TRUE(LogLines().isEmpty());
  form->txtName[0]->setText(QStringLiteral("李"));
  controller->Command1_Click();
  ASSERT_EQ(LinesStartingWith(kSaved), 1) << LogLines().join(u'|').toStdString();
  const QByteArray after = ReadBytes(dataPath);
  EXPECT_TRUE(ChangedAtMostSlot(longer, after, 150));
  EXPECT_EQ(after.right(tail.size()), tail);

  controller->Command2_Click();
  EXPECT_EQ(ReadBytes(BackupPath()), after);
}

TEST_F(BadInputTest, FolderInPlaceOfTheDataFileStopsStartupAndStaysAFolder) {
  ASSERT_TRUE(QFile::remove(dataPath));
  ASSERT_TRUE(QDir().mkdir(dataPath));
  const QByteArray config = ReadBytes(ConfigPath());
  const auto started = Start();
  EXPECT_FALSE(started.ok);
  EXPECT_TRUE(started.needsErrorBox);
  EXPECT_EQ(started.message, QStringLiteral("データファイルを読み込めませんでした : ") + dataPath +
                                 QStringLiteral(": ") + SystemText(EISDIR) +
                                 QStringLiteral("(x_x)"));
  EXPECT_TRUE(prompts.shown.isEmpty());
  EXPECT_TRUE(QFileInfo(dataPath).isDir());
  EXPECT_EQ(DataFolderEntries(), QStringList{kDataFileName});
  EXPECT_EQ(ReadBytes(ConfigPath()), config);
}

// A named pipe put in place of the data file while the window is open:
// selecting, saving and backing up each say so at once instead of waiting
// for the pipe's other end for good, and the pipe and the backup stay.
TEST_F(BadInputTest, PipeInPlaceOfTheDataFileIsRefusedAtOnce) {
  ::alarm(60);  // a command that waits on the pipe would hang the run
  StartAt(2);
  controller->Command2_Click();
  const QByteArray backup = ReadBytes(BackupPath());
  ASSERT_FALSE(backup.isEmpty());
  ASSERT_TRUE(QFile::remove(dataPath));
  ASSERT_EQ(::mkfifo(QFile::encodeName(dataPath).constData(), 0644), 0);
  const QString notRegular =
      dataPath + QStringLiteral(": 通常のファイルではありません(名前付きパイプです)(x_x)");
  struct Step {
    const char* what;
    std::function<void()> run;
    QString logged;
  };
  const Step steps[] = {
      {"save", [&] { controller->Command1_Click(); },
       QStringLiteral("データファイルの大きさを確かめられませんでした : ") + notRegular},
      {"backup",
       [&] {
         prompts.yesNoAnswers = {true};  // replace the backup
         controller->Command2_Click();
       },
       QStringLiteral("バックアップできませんでした : ") + notRegular},
      {"select", [&] { form->lstBusyo->setCurrentRow(4); },
       QStringLiteral("データファイルを読み込めませんでした : ") + notRegular},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    step.run();
    EXPECT_EQ(LogLines().last(), step.logged) << LogLines().join(u'\n').toStdString();
    struct stat st {};
    EXPECT_TRUE(::lstat(QFile::encodeName(dataPath).constData(), &st) == 0 && S_ISFIFO(st.st_mode));
    EXPECT_EQ(ReadBytes(BackupPath()), backup);
  }
  EXPECT_EQ(LinesStartingWith(kSaved), 0);
  ::alarm(0);
}

// A data file the player may only read: the save is refused with the reason
// in the player's language, and the file keeps every byte.
TEST_F(BadInputTest, ReadOnlyDataFileRefusesTheSaveInJapanese) {
  StartAt(2);
  const QByteArray before = ReadBytes(dataPath);
  testing::OpenToOthers(dir.path());
  testing::OpenToOthers(InDir(QStringLiteral("data")));
  testing::SetPermissions(dataPath, testing::kReadOnlyForAll);
  form->txtName[0]->setText(QStringLiteral("李"));
  {
    testing::AsOrdinaryUser ordinary;
    controller->Command1_Click();
  }
  testing::SetPermissions(dataPath, QFile::ReadOwner | QFile::WriteOwner);
  EXPECT_EQ(LogLines().last(), QStringLiteral("データファイルに書き込めませんでした : ") +
                                   dataPath + QStringLiteral(": アクセスが許可されていません(x_x)"));
  EXPECT_EQ(LinesStartingWith(kSaved), 0);
  EXPECT_EQ(ReadBytes(dataPath), before);
  EXPECT_EQ(DataFolderEntries(), QStringList{kDataFileName});
}

TEST_F(BadInputTest, FolderPutInPlaceOfTheDataFileRefusesTheSave) {
  StartAt(2);
  ASSERT_TRUE(QFile::remove(dataPath));
  ASSERT_TRUE(QDir().mkdir(dataPath));
  controller->Command1_Click();
  EXPECT_EQ(LogLines().last(), QStringLiteral("データファイルの大きさを確かめられませんでした : ") +
                                   dataPath + QStringLiteral(": ") + SystemText(EISDIR) +
                                   QStringLiteral("(x_x)"));
  EXPECT_EQ(LinesStartingWith(kSaved), 0);
  EXPECT_TRUE(QFileInfo(dataPath).isDir());
  EXPECT_EQ(DataFolderEntries(), QStringList{kDataFileName});
}

// Bytes that are no Shift-JIS show as U+FFFD; such a name is not saved until
// the user types it again.
TEST_F(BadInputTest, UndecodableNameBytesAreShownAndNotSavedBack) {
  QByteArray file = ReadBytes(dataPath);
  file.replace(SlotStart(3), 4, QByteArray::fromHex("85408E52"));  // 8540 is unassigned, then 山
  ASSERT_TRUE(WriteBytes(dataPath, file));
  StartAt(2);
  EXPECT_EQ(form->lstBusyo->entryText(2), QStringLiteral("\uFFFD山太郎"));
  EXPECT_EQ(form->txtName[0]->text(), QStringLiteral("\uFFFD山"));

  controller->Command1_Click();
  EXPECT_EQ(LogLines().last(),
            QStringLiteral("「姓」の「\uFFFD」(U+FFFD)は全角のシフトJIS文字に変換できません(x_x)"));
  EXPECT_EQ(LinesStartingWith(kSaved), 0);
  EXPECT_EQ(ReadBytes(dataPath), file);

  form->txtName[0]->setText(QStringLiteral("山田"));
  controller->Command1_Click();
  EXPECT_EQ(LogLines().last(), QStringLiteral("保存しました : 山田太郎"));
  const QByteArray after = ReadBytes(dataPath);
  EXPECT_TRUE(ChangedAtMostSlot(file, after, 3));
  EXPECT_EQ(after.mid(SlotStart(3), 4), EncodeCp932(QStringLiteral("山田")));
}

// A character that code page 932 has no double-byte form for refuses the
// save; the file keeps every byte.
TEST_F(BadInputTest, NameOutsideTheCodePageRefusesTheSave) {
  struct Case {
    size_t box;
    QString text;
    QString message;
  };
  const Case cases[] = {
      {0, QStringLiteral("𠮷"),
       QStringLiteral("「姓」の「𠮷」(U+20BB7)は全角のシフトJIS文字に変換できません(x_x)")},
      {0, QStringLiteral("😀"),
       QStringLiteral("「姓」の「😀」(U+1F600)は全角のシフトJIS文字に変換できません(x_x)")},
      {1, QStringLiteral("郎😀"),
       QStringLiteral("「名」の「😀」(U+1F600)は全角のシフトJIS文字に変換できません(x_x)")},
      {3, QStringLiteral("ヤマ€"),
       QStringLiteral("「姓名読み」の「€」(U+20AC)は全角のシフトJIS文字に変換できません(x_x)")},
      // A private-use character whose bytes would read back as №.
      {0, QStringLiteral("山\uF86F"),
       QStringLiteral("「姓」の「\uF86F」(U+F86F)は全角のシフトJIS文字に変換できません(x_x)")},
  };
  StartAt(2);
  const QByteArray before = ReadBytes(dataPath);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text.toStdString());
    form->lstBusyo->setCurrentRow(3);
    form->lstBusyo->setCurrentRow(2);
    form->txtName[c.box]->setText(c.text);
    controller->Command1_Click();
    EXPECT_EQ(LogLines().last(), c.message);
    EXPECT_EQ(LinesStartingWith(kSaved), 0);
    EXPECT_EQ(ReadBytes(dataPath), before);
  }
}

// A save whose open, reservation, write or flush fails logs the failure;
// the file is as it was, also when the disk took part of the slot first.
TEST_F(BadInputTest, FailedSaveLogsAndLeavesTheFileAsItWas) {
  struct Case {
    const char* what;
    FileStep step;
    int nth;  // which call of that step fails
    QString message;
  };
  const QString writeFailed = QStringLiteral("データファイルに書き込めませんでした : %1: ");
  const Case cases[] = {
      {"length check cannot open", FileStep::Open, 1,
       QStringLiteral("データファイルの大きさを確かめられませんでした : %1: ") + SystemText(EIO)},
      {"open for writing", FileStep::Open, 3, writeFailed + SystemText(EIO)},
      {"no room to reserve", FileStep::Reserve, 1, writeFailed + SystemText(ENOSPC)},
      {"disk full", FileStep::Write, 1, writeFailed + SystemText(ENOSPC)},
      {"disk full after part of the slot", FileStep::Write, 2, writeFailed + SystemText(ENOSPC)},
      {"flush", FileStep::Flush, 1, writeFailed + SystemText(EIO)},
  };
  StartAt(2);
  const QByteArray before = ReadBytes(dataPath);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(WriteBytes(dataPath, before));
    form->lstBusyo->setCurrentRow(3);
    form->lstBusyo->setCurrentRow(2);
    form->txtName[0]->setText(QStringLiteral("李"));
    int calls = 0;
    // Every write puts down only half of what is left, as a filling disk may.
    // The steps counted are the data file's (the journal's are its own).
    SetFileFaultHook([&](FileStep step, const QString& path) {
      return step == FileStep::PartialWrite ||
             (path == dataPath && step == c.step && ++calls == c.nth);
    });
    controller->Command1_Click();
    SetFileFaultHook({});
    EXPECT_EQ(LogLines().last(), c.message.arg(dataPath) + QStringLiteral("(x_x)"));
    EXPECT_EQ(LinesStartingWith(kSaved), 0);
    const QByteArray after = ReadBytes(dataPath);
    EXPECT_TRUE(ChangedAtMostSlot(before, after, 3));
    EXPECT_EQ(after, before);
    EXPECT_EQ(DataFolderEntries(), QStringList{kDataFileName});
  }
  // Nothing is left in a state that stops the next save.
  controller->Command1_Click();
  EXPECT_EQ(LogLines().last(), QStringLiteral("保存しました : 李太郎"));
}

// A backup that fails at any step logs the failure and keeps the previous
// backup; no temporary file stays behind.
TEST_F(BadInputTest, FailedBackupLogsAndKeepsThePreviousBackup) {
  struct Case {
    const char* what;
    FileStep step;
    bool onSource;  // the failure names the data file, not the backup
    int error;
  };
  const Case cases[] = {
      {"data file cannot be opened", FileStep::Open, true, EIO},
      {"disk full", FileStep::Write, false, ENOSPC},
      {"flush", FileStep::Flush, false, EIO},
      {"rename", FileStep::Rename, false, EIO},
  };
  StartAt(0);
  const QByteArray data = ReadBytes(dataPath);
  const QByteArray oldBackup = "the previous backup";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(WriteBytes(BackupPath(), oldBackup));
    prompts.yesNoAnswers = {true};
    const int linesBefore = form->lstMsg->count();
    SetFileFaultHook([&](FileStep step, const QString&) { return step == c.step; });
    controller->Command2_Click();
    SetFileFaultHook({});
    EXPECT_EQ(LogLines().mid(linesBefore),
              QStringList{QStringLiteral("バックアップできませんでした : ") +
                          (c.onSource ? dataPath : BackupPath()) + QStringLiteral(": ") +
                          SystemText(c.error) + QStringLiteral("(x_x)")});
    EXPECT_EQ(ReadBytes(BackupPath()), oldBackup);
    EXPECT_EQ(ReadBytes(dataPath), data);
    EXPECT_EQ(DataFolderEntries(),
              (QStringList{QStringLiteral("BackUp_MakeData.s11"), kDataFileName}));
  }
}

// A name file that is empty or short does not stop start-up: the officers
// it lacks are numbers without names, the log says why, no box comes and
// nothing is written.
TEST_F(BadInputTest, UnusableNameFileStartsWithNumbersAndALogLine) {
  struct Case {
    const char* what;
    QByteArray bytes;
    QString logStart;
    QString lastEntry;
  };
  QByteArray lines799;
  for (int i = 0; i < 799; ++i) lines799 += "name\r";
  const Case cases[] = {
      {"0 bytes", QByteArray(),
       QStringLiteral("ゲームの武将(000〜799)の名前は表示されません(OfficerNames.txtが空です)。"),
       QStringLiteral("799 ")},
      {"799 lines", lines799,
       QStringLiteral("名前ファイルOfficerNames.txtは799行だけのため、武将799〜799の名前は"
                      "表示されません。"),
       QStringLiteral("799 ")},
      {"a megabyte in one line", QByteArray(1 << 20, 'A'),
       QStringLiteral("名前ファイルOfficerNames.txtは1行だけのため、武将001〜799の名前は"
                      "表示されません。"),
       QStringLiteral("799 ")},
  };
  const QByteArray data = ReadBytes(dataPath);
  const QByteArray config = ReadBytes(ConfigPath());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(WriteBytes(NamePath(), c.bytes));
    FreshState();
    const auto started = Start();
    EXPECT_TRUE(started.ok) << started.message.toStdString();
    EXPECT_TRUE(prompts.shown.isEmpty());
    ASSERT_EQ(form->lstB_No->count(), 950);
    EXPECT_EQ(form->lstB_No->entryText(799), c.lastEntry);
    EXPECT_EQ(LinesStartingWith(c.logStart), 1) << LogLines().join(u'\n').toStdString();
    EXPECT_EQ(form->lblBusyoCnt->text(), QStringLiteral("001/150"));
    EXPECT_EQ(ReadBytes(NamePath()), c.bytes);
    EXPECT_EQ(ReadBytes(dataPath), data);
    EXPECT_EQ(ReadBytes(ConfigPath()), config);
  }
}

// A configuration that exists but cannot be read stops start-up with the
// reason; nobody is asked for the data file and nothing is written.
TEST_F(BadInputTest, UnreadableConfigurationStopsStartupWithTheReason) {
  const QByteArray config = ReadBytes(ConfigPath());
  SetFileFaultHook([&](FileStep step, const QString& path) {
    return step == FileStep::Open && path == ConfigPath();
  });
  const auto started = Start();
  SetFileFaultHook({});
  EXPECT_FALSE(started.ok);
  EXPECT_TRUE(started.needsErrorBox);
  EXPECT_EQ(started.message, QStringLiteral("San11.iniを読み込めませんでした : ") + ConfigPath() +
                                 QStringLiteral(": ") + SystemText(EIO) + QStringLiteral("(x_x)"));
  EXPECT_TRUE(prompts.shown.isEmpty());
  EXPECT_EQ(ReadBytes(ConfigPath()), config);
}

// A chosen folder whose name San11.ini cannot hold is used for the run; the
// log says why it was not stored and the configuration keeps every byte.
TEST_F(BadInputTest, FolderThatCannotBeStoredIsUsedAndTheLogSaysWhy) {
  struct Case {
    const char* what;
    QString folderName;
    QString reason;
  };
  const Case cases[] = {
      {"no code page 932 form", QStringLiteral("データ€"),
       QStringLiteral("フォルダ名にShift-JISで表せない文字が含まれています")},
      {"a line break", QStringLiteral("デー\nタ"),
       QStringLiteral("フォルダ名に改行文字が含まれています")},
  };
  const QByteArray data = ReadBytes(dataPath);
  const QByteArray config = WriteConfigWithoutFolder();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const QString folder = InDir(c.folderName);
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_TRUE(WriteBytes(QDir(folder).filePath(kDataFileName), data));
    FreshState();
    prompts.openAnswers.push_back(QDir(folder).filePath(kDataFileName));
    const auto started = Start();
    ASSERT_TRUE(started.ok) << started.message.toStdString();
    EXPECT_EQ(
        LogLines(),
        QStringList{QStringLiteral("データフォルダ名をSan11.iniに保存できませんでした(x_x) ") +
                    c.reason + QStringLiteral("。今回はこのフォルダを使います : ") + folder});
    EXPECT_EQ(form->lstBusyo->entryText(2), QStringLiteral("山田太郎"));
    EXPECT_EQ(ReadBytes(ConfigPath()), config);
  }
}

// The real dialog at start-up, with San11.ini naming no folder. A folder
// whose name has no Shift-JIS form is used for the run and the log says it
// was not stored; a path too long for the dialog's buffer is told in a box
// before start-up ends; a cancel ends it without a word. San11.ini keeps
// every byte.
TEST_F(BadInputTest, FolderChosenInTheRealDialogAtStartup) {
  // A folder name that brings the whole path to 250 bytes, one too many.
  const int fixed = int((dir.path() + QStringLiteral("//MakeData.s11")).toUtf8().size());
  struct Case {
    const char* what;
    QString folderName;  // empty: the dialog is cancelled
    bool starts;
    QString boxStart;  // the start of the box shown, if one is
  };
  const Case cases[] = {
      {"no Shift-JIS form", QStringLiteral("한글"), true, QString()},
      {"too long", QString(250 - fixed, u'x'), false,
       QStringLiteral("選ばれたファイルのパスが長すぎます(Shift-JISで249バイトまで)")},
      {"cancelled", QString(), false, QString()},
  };
  const QByteArray data = ReadBytes(dataPath);
  const QByteArray config = WriteConfigWithoutFolder();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const QString chosen = InDir(c.folderName + QStringLiteral("/MakeData.s11"));
    if (!c.folderName.isEmpty()) {
      ASSERT_TRUE(QDir().mkpath(InDir(c.folderName)));
      ASSERT_TRUE(WriteBytes(chosen, data));
    }
    FreshState();
    QWidget owner;
    QtUserPrompts real(&owner);
    QString boxText;
    QString boxTitle;
    QPointer<QTimer> boxWatch;
    testing::ElsewhereOnFirstStartPage();
    testing::WhenShown<QFileDialog>([&](QFileDialog* dialog) {
      if (c.folderName.isEmpty()) {
        dialog->reject();
        return;
      }
      boxWatch = testing::WhenShown<QMessageBox>([&](QMessageBox* box) {
        boxText = box->text();
        boxTitle = box->windowTitle();
        box->accept();
      });
      dialog->selectFile(chosen);
      static_cast<QDialog*>(dialog)->accept();  // QFileDialog's own, with its checks
    });
    const auto started = Start(&real);
    delete boxWatch.data();
    EXPECT_EQ(started.ok, c.starts) << started.message.toStdString();
    EXPECT_FALSE(started.needsErrorBox) << "a second box for the same failure";
    EXPECT_TRUE(boxText.startsWith(c.boxStart)) << boxText.toStdString();
    EXPECT_EQ(boxText.isEmpty(), c.boxStart.isEmpty()) << boxText.toStdString();
    // Titled as every other box of the start, not as the dialog.
    if (!boxText.isEmpty()) {
      EXPECT_EQ(boxTitle, QStringLiteral("Karuvels11"));
    }
    if (c.starts) {
      EXPECT_EQ(LogLines(),
                QStringList{QStringLiteral("データフォルダ名をSan11.iniに保存できませんでした(x_x) "
                                           "フォルダ名にShift-JISで表せない文字が含まれています。"
                                           "今回はこのフォルダを使います : ") +
                            InDir(c.folderName)});
      EXPECT_EQ(form->lstBusyo->entryText(2), QStringLiteral("山田太郎"));
    } else {
      EXPECT_EQ(started.message, QStringLiteral("ファイルパスの取得が出来ませんでした(x_x)"));
      EXPECT_EQ(started.unseenMessage, started.message);
    }
    EXPECT_EQ(ReadBytes(ConfigPath()), config);
  }
}

}  // namespace
}  // namespace karuvel
