// SPDX-License-Identifier: GPL-3.0-or-later
// A player who has only the game: a fake Proton home holds the data file,
// San11.ini names no folder and there is no name file. Launch and Enter
// reach officer 1 with numbers in the reference list and a log line about
// the names, F1 saves exactly the changed byte, and a UTF-8 name file with
// LF ends, adopted afterwards, shows its names without a restart. Through
// the real page and dialogs, and through the console prompts.

#include "app/ConsolePrompts.h"
#include "app/NameFileAdoption.h"
#include "app/TableCli.h"
#include "app/OfficerListMenu.h"

#include "ConfigFixture.h"
#include "ControllerFixture.h"
#include "FakeHome.h"
#include "FirstStartPages.h"
#include "StreamOnFile.h"
#include "TestFiles.h"
#include "editor/MessageLog.h"
#include "platform/widgets/QtUserPrompts.h"
#include "text/Cp932.h"
#include "widgets/TextBox.h"

#include <gtest/gtest.h>
#include <QFileDialog>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRadioButton>

namespace karuvel {
namespace {

using testing::FakeHome;
using testing::ReadBytes;
using testing::WriteBytes;

std::vector<qint64> DifferingOffsets(const QByteArray& a, const QByteArray& b) {
  std::vector<qint64> offsets;
  for (qint64 i = 0; i < std::min(a.size(), b.size()); ++i) {
    if (a[i] != b[i]) offsets.push_back(i);
  }
  return offsets;
}

QString NameOfOfficer(int i) { return QStringLiteral("名将%1").arg(i); }

// A name file as a player on Linux writes it: UTF-8, LF ends.
QByteArray Utf8NameFile() {
  QByteArray bytes;
  for (int i = 0; i < 800; ++i) bytes += NameOfOfficer(i).toUtf8() + '\n';
  return bytes;
}

QByteArray StoredNameFile() {
  QByteArray bytes;
  for (int i = 0; i < 800; ++i) bytes += *EncodeCp932(NameOfOfficer(i)) + '\r';
  return bytes;
}

// Runs `act` on the report dialog (the box with its lines) once it is up.
QTimer* WhenReportShown(std::function<void(QDialog*)> act) {
  auto* poll = new QTimer;
  poll->setInterval(5);
  QObject::connect(poll, &QTimer::timeout, [poll, act] {
    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (dialog && dialog->findChild<QPlainTextEdit*>(QStringLiteral("report"))) {
      poll->stop();
      poll->deleteLater();
      act(dialog);
    }
  });
  poll->start();
  return poll;
}

class FirstStartTest : public testing::ControllerFixture {
 protected:
  void SetUp() override {
    ControllerFixture::SetUp();
    ASSERT_TRUE(home.valid());
    qunsetenv("WINEPREFIX");
    // The game's file in its Proton prefix; the program knows no folder and
    // has no name file.
    protonFolder = home.Folder(QStringLiteral(
        ".local/share/Steam/steamapps/compatdata/4242/pfx/drive_c/users/steamuser/Documents/"
        "Maker/Strategy"));
    protonData = protonFolder + QStringLiteral("/MakeData.s11");
    ASSERT_TRUE(QFile::rename(dataPath, protonData));
    dataPath = protonData;
    testing::WriteConfig(dir.path(), {QStringLiteral("B_FILENAME=OfficerNames.txt")});
    QFile::remove(InDir(QStringLiteral("OfficerNames.txt")));
    namesToAdopt = home.at(QStringLiteral("names.txt"));
    ASSERT_TRUE(WriteBytes(namesToAdopt, Utf8NameFile()));
  }

  // Officer 1 shown, the reference list's numbers without names and the
  // log line that says how to add them.
  void ExpectOfficerOneWithNumbers() {
    EXPECT_EQ(state.DataFolder, protonFolder);
    EXPECT_EQ(form->lstBusyo->currentRow(), 0);
    EXPECT_EQ(form->lblBusyoCnt->text(), QStringLiteral("001/150"));
    ASSERT_EQ(form->lstB_No->count(), 950);
    EXPECT_EQ(form->lstB_No->entryText(0), QStringLiteral("000 "));
    EXPECT_EQ(form->lstB_No->entryText(799), QStringLiteral("799 "));
    EXPECT_EQ(LinesStartingWith(QStringLiteral("ゲームの武将(000〜799)の名前は表示されません")), 1)
        << LogLines().join(u'\n').toStdString();
  }

  // F1 after one box changed writes that one byte.
  void ExpectF1SavesTheChangedByte() {
    const QByteArray before = ReadBytes(dataPath);
    TextBox* box = form->txtParam[0];
    const int value = box->text().toInt();
    box->setText(QString::number(value == 1 ? 2 : value - 1));
    controller->Form_KeyUp(kKeyCodeF1);
    EXPECT_TRUE(LogLines().last().startsWith(QStringLiteral("保存しました")))
        << LogLines().last().toStdString();
    EXPECT_EQ(DifferingOffsets(before, ReadBytes(dataPath)).size(), 1u);
    EXPECT_EQ(ReadBytes(dataPath).size(), before.size());
  }

  void ExpectNamesShown() {
    EXPECT_EQ(form->lstB_No->entryText(0), QStringLiteral("000 名将0"));
    EXPECT_EQ(form->lstB_No->entryText(799), QStringLiteral("799 名将799"));
    EXPECT_EQ(ReadBytes(InDir(QStringLiteral("OfficerNames.txt"))), StoredNameFile());
    EXPECT_EQ(form->lblBusyoCnt->text(), QStringLiteral("001/150"));
  }

  // Starts through the real page; the page says what a box would, so no
  // box comes.
  void StartWithoutABox(QtUserPrompts& real) {
    bool boxSeen = false;
    QPointer<QTimer> boxWatch = testing::WhenShown<QMessageBox>([&](QMessageBox* box) {
      boxSeen = true;
      box->accept();
    });
    const auto started = Start(&real);
    delete boxWatch.data();
    EXPECT_TRUE(started.ok) << started.message.toStdString();
    EXPECT_FALSE(boxSeen) << "the page said it already";
  }

  // Starts with `input` on standard input; what the console said.
  QString StartOnConsole(ConsolePrompts& console, const QByteArray& input) {
    const QString inputFile = InDir(QStringLiteral("input"));
    const QString messages = InDir(QStringLiteral("messages"));
    EXPECT_TRUE(WriteBytes(inputFile, input));
    {
      testing::StreamOnFile in(STDIN_FILENO, inputFile, O_RDONLY);
      testing::StreamOnFile err(STDERR_FILENO, messages, O_WRONLY | O_CREAT | O_TRUNC);
      EXPECT_TRUE(in.isValid() && err.isValid());
      const auto started = Start(&console);
      EXPECT_TRUE(started.ok) << started.message.toStdString();
    }
    return QString::fromLocal8Bit(ReadBytes(messages));
  }

  FakeHome home;
  QString protonFolder;
  QString protonData;
  QString namesToAdopt;
};

TEST_F(FirstStartTest, RealPageEnterThenTheMenuAdoptsANameFile) {
  QWidget owner;
  QtUserPrompts real(&owner);
  bool pageSeen = false;
  testing::WhenShown<FirstStartDialog>([&](FirstStartDialog* page) {
    pageSeen = true;
    auto* state = page->findChild<QLabel*>(QStringLiteral("nameFileState"));
    EXPECT_TRUE(state->text().startsWith(QStringLiteral("OfficerNames.txtが見つかりません。")));
    EXPECT_TRUE(page->findChild<QRadioButton*>(QStringLiteral("withoutNames"))->isChecked());
    EXPECT_NE(page->findChild<QPushButton*>(QStringLiteral("chooseNameFile")), nullptr);
    QTest::keyClick(page->findChild<QListWidget*>(QStringLiteral("finds")), Qt::Key_Return);
  });
  StartWithoutABox(real);
  EXPECT_TRUE(pageSeen);
  ExpectOfficerOneWithNumbers();
  ExpectF1SavesTheChangedByte();

  // The menu's entry: Qt's file dialog, the report, OK.
  bool reportSeen = false;
  QPointer<QTimer> reportWatch;
  testing::WhenShown<QFileDialog>([&](QFileDialog* dialog) {
    reportWatch = WhenReportShown([&](QDialog* report) {
      reportSeen = true;
      EXPECT_TRUE(report->findChild<QPlainTextEdit*>(QStringLiteral("report"))
                      ->toPlainText()
                      .contains(QStringLiteral("行数 : 800行")));
      report->accept();
    });
    dialog->selectFile(namesToAdopt);
    static_cast<QDialog*>(dialog)->accept();
  });
  controller->table().ChooseNameFile();
  delete reportWatch.data();
  EXPECT_TRUE(reportSeen);
  ExpectNamesShown();
}

// "選ぶ..." on the real page opens Qt's file dialog for the name file; the
// file chosen is adopted before the lists are read, so officer 1 comes with
// the names, and no box follows.
TEST_F(FirstStartTest, RealPageAdoptsTheNameFileChosenOnIt) {
  QWidget owner;
  QtUserPrompts real(&owner);
  testing::WhenShown<FirstStartDialog>([&](FirstStartDialog* page) {
    testing::WhenShown<QFileDialog>([&](QFileDialog* dialog) {
      EXPECT_EQ(dialog->directory().path(), home.home());
      dialog->selectFile(namesToAdopt);
      static_cast<QDialog*>(dialog)->accept();
    });
    page->findChild<QPushButton*>(QStringLiteral("chooseNameFile"))->click();
    auto* withFile = page->findChild<QRadioButton*>(QStringLiteral("withNameFile"));
    EXPECT_TRUE(withFile->isChecked());
    EXPECT_TRUE(withFile->text().endsWith(namesToAdopt));
    page->findChild<QPushButton*>(QStringLiteral("open"))->click();
  });
  StartWithoutABox(real);
  ExpectNamesShown();
  EXPECT_EQ(LinesStartingWith(QStringLiteral("名前ファイルを取り込みました : ")), 1);
}

// With nothing found, the page says so and Enter opens the file dialog.
TEST_F(FirstStartTest, RealPageWithoutFindsOpensTheFileDialogOnEnter) {
  QFile::remove(protonData);
  QWidget owner;
  QtUserPrompts real(&owner);
  bool dialogSeen = false;
  testing::WhenShown<FirstStartDialog>([&](FirstStartDialog* page) {
    EXPECT_NE(page->findChild<QLabel*>(QStringLiteral("noFinds")), nullptr);
    EXPECT_FALSE(page->findChild<QPushButton*>(QStringLiteral("open"))->isEnabled());
    EXPECT_TRUE(page->findChild<QPushButton*>(QStringLiteral("elsewhere"))->isDefault());
    testing::WhenShown<QFileDialog>([&](QFileDialog* dialog) {
      dialogSeen = true;
      dialog->reject();
    });
    QTest::keyClick(page, Qt::Key_Return);
    page->reject();
  });
  const auto started = Start(&real);
  EXPECT_FALSE(started.ok);
  EXPECT_TRUE(dialogSeen);
  EXPECT_FALSE(QFile::exists(InDir(QStringLiteral("OfficerNames.txt"))));
}

// Without a display: an empty line on standard input is Enter on the page,
// and --install-name-file adopts the name file for the reload.
TEST_F(FirstStartTest, ConsoleEnterThenTheCommandLineAdoptsANameFile) {
  ConsolePrompts console;
  const QString said = StartOnConsole(console, "\n");
  EXPECT_TRUE(said.contains(QStringLiteral("1: Proton のプレフィックス(アプリID 4242")))
      << said.toStdString();
  EXPECT_TRUE(said.contains(QStringLiteral("名前ファイル : OfficerNames.txtが見つかりません。")));
  EXPECT_TRUE(said.contains(QStringLiteral("→ 名前なしで続ける")));
  EXPECT_FALSE(said.contains(QStringLiteral("Karuvels11: OfficerNames.txt")))
      << "no box after the page";
  ExpectOfficerOneWithNumbers();
  ExpectF1SavesTheChangedByte();

  CommandLine command;
  command.action = CommandLine::Action::InstallNameFile;
  command.nameFile = namesToAdopt;
  TableCliOutput output;
  EXPECT_EQ(RunNameFileCli(command, dir.path(), output), 0) << output.err.join(u'\n').toStdString();
  controller->Command4_Click();
  ExpectNamesShown();
}

// The console page takes a name file's path on its second line: adopted
// before the lists are read, its report in the log.
TEST_F(FirstStartTest, ConsolePageAdoptsTheNameFileGivenOnItsSecondLine) {
  ConsolePrompts console;
  StartOnConsole(console, "1\n" + namesToAdopt.toLocal8Bit() + "\n");
  ExpectNamesShown();
  EXPECT_EQ(LinesStartingWith(QStringLiteral("ゲームの武将(000〜799)の名前は表示されません")), 0);
  EXPECT_EQ(LinesStartingWith(QStringLiteral("名前ファイルを取り込みました : ")), 1)
      << LogLines().join(u'\n').toStdString();
}

}  // namespace
}  // namespace karuvel
