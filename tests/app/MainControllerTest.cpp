// SPDX-License-Identifier: GPL-3.0-or-later
#include "ConfigFixture.h"
#include "ControllerFixture.h"
#include "ScriptedPrompts.h"
#include "TestFiles.h"
#include "UntouchedOffsets.h"
#include "datafile/DataFile.h"
#include "demodata/DemoData.h"
#include "editor/MessageLog.h"
#include "platform/widgets/QtUserPrompts.h"
#include "text/Cp932.h"
#include "widgets/Frame.h"
#include "widgets/ListBox.h"
#include "widgets/OptionGroup.h"
#include "widgets/TextBox.h"

#include <gtest/gtest.h>
#include <QAbstractButton>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

#include <set>

namespace karuvel {
namespace {

using demo::kDemoNameFileName;
using testing::ReadBytes;
using testing::ScriptedPrompts;
using testing::UntouchedOffsets;
using testing::WriteBytes;

// Runs the controller on a data folder with a main window and, but for one test, scripted prompts,
// and checks the lists, the message log and the bytes on disk. Start reads the files and fills the
// window, a change of the current row reads that record into the boxes, Command1_Click writes it
// back and Command4_Click reads both files again. The state object carries whether the record in
// hand may be saved. Slots count from 1 and list rows from 0, so row 6 is slot 7, six records past
// the header.
qint64 SlotOffset(int slot) { return kHeaderSize + qint64(slot - 1) * kRecordSize; }

class MainControllerTest : public testing::ControllerFixture {};

TEST_F(MainControllerTest, StartupOnTheDemoDataSelectsTheFirstLine) {
  const auto started = Start();
  ASSERT_TRUE(started.ok) << started.message.toStdString();
  EXPECT_EQ(form->lstBusyo->count(), 150);
  // The reference list holds the 800 officers of the name file, then the 150 slots of the data
  // file.
  EXPECT_EQ(form->lstB_No->count(), 950);
  EXPECT_EQ(form->lstBusyo->currentRow(), 0);
  EXPECT_EQ(form->lblBusyoCnt->text(), QStringLiteral("001/150"));
  EXPECT_EQ(form->txtName[0]->text(), QStringLiteral("佐藤"));
  EXPECT_EQ(form->lstBusyo->entryText(2), QStringLiteral("山田太郎"));
  // Row 802 is 800 + 2, the third slot, but its number is 852: the numbers jump from 799 to 850
  // where the slots begin.
  EXPECT_EQ(form->lstB_No->entryText(802), QStringLiteral("852 山田太郎"));
  EXPECT_EQ(form->Combo1[0]->count(), 6);
  EXPECT_EQ(prompts.shown.size(), 0);

  form->lstBusyo->setCurrentRow(149);
  EXPECT_EQ(form->lblBusyoCnt->text(), QStringLiteral("150/150"));
  EXPECT_TRUE(state.RecordBufferValid);
}

// The controls the window never shows cost nothing at start: they join the
// window when first asked for, as they would have been built, and the
// entries the start gave the list are there.
TEST_F(MainControllerTest, NeverShownControlsAreBuiltWhenFirstAskedFor) {
  const auto started = Start();
  ASSERT_TRUE(started.ok) << started.message.toStdString();
  // Asked before anything touches the controls, because the conversion to a pointer further down
  // is what builds the box.
  EXPECT_FALSE(form->Combo1[0].isMade());
  EXPECT_FALSE(form->txtRetsuden.isMade());
  EXPECT_TRUE(form->findChildren<QComboBox*>().isEmpty());
  EXPECT_TRUE(form->findChildren<QPlainTextEdit*>().isEmpty());
  for (const char* name : {"lblList(0)", "lblRetsuden(0)"}) {
    EXPECT_EQ(form->findChild<QLabel*>(QString::fromLatin1(name)), nullptr) << name;
  }

  QComboBox* list = form->Combo1[0];
  EXPECT_EQ(list->parentWidget(), form->Frame3);
  EXPECT_TRUE(list->isHidden());
  const QStringList entries = {QStringLiteral("平凡"), QStringLiteral("猛将"), QStringLiteral("識者"),
                               QStringLiteral("策士"), QStringLiteral("将軍"), QStringLiteral("万能")};
  // An ASSERT, since the loop below indexes entries by the box's own count.
  ASSERT_EQ(list->count(), entries.size());
  for (int i = 0; i < list->count(); ++i) EXPECT_EQ(list->itemText(i), entries[i]) << i;
  // Built once: asking again gives the same control.
  EXPECT_EQ(static_cast<QComboBox*>(form->Combo1[0]), list);
  EXPECT_EQ(form->findChildren<QComboBox*>().size(), 1);
  EXPECT_EQ(form->lblRetsuden[0]->parentWidget(), form->Frame3);
  // The search by name that gave null before now finds this very label, so a control built late
  // also gets its object name.
  EXPECT_EQ(form->findChild<QLabel*>(QStringLiteral("lblRetsuden(0)")), form->lblRetsuden[0].get());
}

TEST_F(MainControllerTest, MissingConfigurationShowsItsBoxAndNeverLoadsTheNames) {
  QFile::remove(QDir(dir.path()).filePath(kConfigFileName));
  const auto started = Start();
  EXPECT_FALSE(started.ok);
  EXPECT_FALSE(started.needsErrorBox);  // the box was shown already
  ASSERT_EQ(prompts.shown.size(), 1);
  EXPECT_EQ(prompts.shown[0].text, QStringLiteral("San11.iniが存在しません(x_x)"));
  EXPECT_EQ(prompts.shown[0].title, QStringLiteral("Karuvels11"));
  // The configuration is needed before the name file is read, so its failure leaves both the bytes
  // and the reference list empty.
  EXPECT_TRUE(state.NameFileBytes.isEmpty());
  EXPECT_EQ(form->lstB_No->count(), 0);
  EXPECT_EQ(started.message, QStringLiteral("San11.iniが存在しません(x_x)"));
  // message holds the text in either case, while unseenMessage is empty because a box has told it
  // already. A cancelled dialog shows no box, and there the two are equal.
  EXPECT_EQ(started.unseenMessage, QString());
}

TEST_F(MainControllerTest, MissingConfigurationShowsTheRealMessageBox) {
  QFile::remove(QDir(dir.path()).filePath(kConfigFileName));
  QWidget owner;
  QtUserPrompts real(&owner);
  QString boxText;
  QTimer::singleShot(0, [&] {
    std::function<void()> close = [&] {
      if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
        boxText = box->text();
        box->button(QMessageBox::Ok)->click();
      } else {
        QTimer::singleShot(5, close);
      }
    };
    close();
  });
  // The modal box keeps Start from returning until it is closed, so the click on OK has to be
  // queued before this call and run from the box's own event loop.
  const auto started = Start(&real);
  EXPECT_FALSE(started.ok);
  EXPECT_EQ(boxText, QStringLiteral("San11.iniが存在しません(x_x)"));
  EXPECT_TRUE(state.NameFileBytes.isEmpty());
}

TEST_F(MainControllerTest, ShortNameFileGivesItsNamesAndNumbersAfter) {
  QByteArray names;
  // One line short of 800, each ended by a lone carriage return: rows 0 to 798 get a name, and row
  // 799 keeps its number with nothing after it.
  for (int i = 0; i < 799; ++i) names += "name\r";
  ASSERT_TRUE(WriteBytes(QDir(dir.path()).filePath(kDemoNameFileName), names));
  const auto started = Start();
  EXPECT_TRUE(started.ok);
  EXPECT_EQ(form->lstB_No->count(), 950);
  EXPECT_EQ(form->lstB_No->entryText(798), QStringLiteral("798 name"));
  EXPECT_EQ(form->lstB_No->entryText(799), QStringLiteral("799 "));
  EXPECT_EQ(form->lstBusyo->count(), 150);
  // A short name file is only logged; no box interrupts the start.
  EXPECT_EQ(prompts.shown.size(), 0);
  EXPECT_EQ(LinesStartingWith(QStringLiteral("名前ファイル") + kDemoNameFileName +
                              QStringLiteral("は799行だけ")),
            1);
}

// A missing name file is told at the first start (the one that asks for the
// data file) once; a later start, and every reload, only logs it. Start-up
// goes on: the officers 000-799 are numbers, and picks and saves work.
TEST_F(MainControllerTest, MissingNameFileIsToldOnceAndStartUpGoesOn) {
  QFile::remove(QDir(dir.path()).filePath(kDemoNameFileName));
  const QString logStart = QStringLiteral("ゲームの武将(000〜799)の名前は表示されません(") +
                           kDemoNameFileName + QStringLiteral("がありません)。");
  // A later start: San11.ini names the data folder.
  auto started = Start();
  EXPECT_TRUE(started.ok);
  EXPECT_EQ(prompts.count(QStringLiteral("error")), 0);
  EXPECT_EQ(LinesStartingWith(logStart), 1);
  ASSERT_EQ(form->lstB_No->count(), 950);
  EXPECT_EQ(form->lstB_No->entryText(0), QStringLiteral("000 "));
  EXPECT_EQ(form->lstB_No->entryText(799), QStringLiteral("799 "));
  EXPECT_EQ(form->lblBusyoCnt->text(), QStringLiteral("001/150"));
  controller->Command4_Click();
  EXPECT_EQ(prompts.count(QStringLiteral("error")), 0);
  // The reload logs the line a second time, while the count of error boxes stays at 0.
  EXPECT_EQ(LinesStartingWith(logStart), 2);

  // The first start: the dialog that asks for the data file shows no name
  // file's state, so the box follows it, with its text as before.
  testing::WriteConfig(dir.path(), {QStringLiteral("B_FILENAME=") + kDemoNameFileName});
  // A fresh state drops what the earlier start left behind, so the folder has to be given again.
  // The configuration now names no data file, which makes Start ask for one and take the queued
  // answer.
  state = ProgramState{};
  state.ProgramFolder = dir.path();
  prompts.openAnswers.push_back(dataPath);
  started = Start();
  EXPECT_TRUE(started.ok) << started.message.toStdString();
  // The prompts are counted across both starts, and the count was 0 until here, so this one box
  // belongs to the second start.
  ASSERT_EQ(prompts.count(QStringLiteral("error")), 1);
  EXPECT_EQ(prompts.shown.last().text, kDemoNameFileName + QStringLiteral("が見つかりません。"));
  EXPECT_EQ(prompts.shown.last().title, QStringLiteral("Karuvels11"));
  controller->Command4_Click();
  EXPECT_EQ(prompts.count(QStringLiteral("error")), 1);
  EXPECT_EQ(form->lblBusyoCnt->text(), QStringLiteral("001/150"));
}

TEST_F(MainControllerTest, CancelledDialogEndsStartupQuietly) {
  // The configuration names no data file and no answer is queued, so the open dialog comes up and
  // counts as cancelled.
  ASSERT_TRUE(WriteBytes(QDir(dir.path()).filePath(kConfigFileName),
                         "[PATH]\r\nB_FILENAME=OfficerNames.txt\r\n"));
  const auto started = Start();
  EXPECT_FALSE(started.ok);
  EXPECT_FALSE(started.needsErrorBox);
  EXPECT_EQ(prompts.count(QStringLiteral("open")), 1);
  EXPECT_EQ(started.message, QStringLiteral("ファイルパスの取得が出来ませんでした(x_x)"));
  EXPECT_EQ(started.unseenMessage, started.message);
}

TEST_F(MainControllerTest, ReloadKeepsTheLineAndLogsNoErrorForTheClearedList) {
  ASSERT_TRUE(Start().ok);
  form->lstBusyo->setCurrentRow(4);
  // Clearing the list during the reload passes through a moment without a current line. An
  // unchanged count shows that nothing was logged for it.
  const int logBefore = form->lstMsg->count();
  controller->Command4_Click();
  EXPECT_EQ(form->lstMsg->count(), logBefore);
  EXPECT_EQ(form->lstBusyo->currentRow(), 4);
  EXPECT_EQ(form->lblBusyoCnt->text(), QStringLiteral("005/150"));
  EXPECT_TRUE(state.RecordBufferValid);
}

// A reload reads both files again. Lists whose entries come back the same
// keep their scroll position and selection; any changed entry is shown. In
// every case the ticks are gone, as the lists' entries are new.
TEST_F(MainControllerTest, ReloadShowsWhatTheFilesHoldAndKeepsUnchangedListsWhereTheyWere) {
  struct Case {
    const char* what;
    bool changeName;  // an officer of the name file
    bool changeSlot;  // 姓 of slot 7 in the data file
  };
  const Case cases[] = {
      {"nothing changed", false, false},
      {"a name in the name file", true, false},
      {"a family name in the data file", false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    StartAndShow();
    CheckListBox& reference = *form->lstB_No;
    form->lstBusyo->setCurrentRow(40);
    // Setting the current row may scroll the list, so the scroll position is set after it.
    form->lstBusyo->verticalScrollBar()->setValue(30);
    reference.setCurrentRow(300);
    reference.verticalScrollBar()->setValue(280);
    QCoreApplication::processEvents();
    // Rows 3 and 300 come from the name file and row 900 from the data file, so the ticks cover
    // both parts of the list.
    for (int row : {3, 300, 900}) reference.setTicked(row, true);
    const QString firstEntry = reference.entryText(0);
    const QString slotSevenLine = form->lstBusyo->entryText(6);

    if (c.changeName) {
      const QString namePath = InDir(kDemoNameFileName);
      QByteArray names = ReadBytes(namePath);
      // The entry starts with three digits and a space, so mid(4) is the bare name. Its three
      // double-byte characters make 6 bytes, the same as the replacement, so no other line of the
      // file moves.
      const QByteArray old = *EncodeCp932(firstEntry.mid(4));
      ASSERT_EQ(old.size(), 6);
      names.replace(names.indexOf(old), old.size(), *EncodeCp932(QStringLiteral("李誠李")));
      ASSERT_TRUE(WriteBytes(namePath, names));
    }
    if (c.changeSlot) {
      // The slot begins with the family name, so the first two bytes are its first character and
      // the rest of the record stays as it was.
      QByteArray data = ReadBytes(dataPath);
      // 伊藤 becomes 李藤.
      data.replace(SlotOffset(7), 2, *EncodeCp932(QStringLiteral("李")));
      ASSERT_TRUE(WriteBytes(dataPath, data));
    }
    controller->Command4_Click();
    QCoreApplication::processEvents();  // the lists lay themselves out again

    EXPECT_EQ(reference.entryText(0), c.changeName ? QStringLiteral("000 李誠李") : firstEntry);
    EXPECT_EQ(form->lstBusyo->entryText(6),
              c.changeSlot ? QStringLiteral("李") + slotSevenLine.mid(1) : slotSevenLine);
    // The current officer is kept in all three cases; scroll positions and the reference list's
    // row are checked only where nothing changed.
    EXPECT_EQ(form->lstBusyo->currentRow(), 40);
    EXPECT_EQ(form->lblBusyoCnt->text(), QStringLiteral("041/150"));
    for (int row : {3, 300, 900}) EXPECT_FALSE(reference.isTicked(row)) << row;
    if (!c.changeName && !c.changeSlot) {
      EXPECT_EQ(form->lstBusyo->verticalScrollBar()->value(), 30);
      EXPECT_EQ(reference.verticalScrollBar()->value(), 280);
      EXPECT_EQ(reference.currentRow(), 300);
    }
    // Puts the demo files back, so the next case starts from unedited names and records.
    ASSERT_TRUE(demo::LayOutDemo(dir.path(), nullptr));
  }
}

TEST_F(MainControllerTest, SavingSlotSevenChangesOnlyOwnedBytesOfThatSlot) {
  ASSERT_TRUE(Start().ok);
  const QByteArray before = ReadBytes(dataPath);
  form->lstBusyo->setCurrentRow(6);
  // Only the family name is edited; the given name 誠 still comes from the record, which is why the
  // log shows 李誠.
  form->txtName[0]->setText(QStringLiteral("李"));
  controller->Command1_Click();
  EXPECT_EQ(LogLines().last(), QStringLiteral("保存しました : 李誠"));

  const QByteArray after = ReadBytes(dataPath);
  ASSERT_EQ(after.size(), before.size());
  const qint64 start = SlotOffset(7);
  const std::set<int>& untouched = UntouchedOffsets();
  for (qint64 i = 0; i < after.size(); ++i) {
    if (after[i] == before[i]) continue;
    // An ASSERT, so that a write to the wrong place ends the loop at its first byte instead of
    // reporting thousands.
    ASSERT_TRUE(i >= start && i < start + kRecordSize) << "byte " << i << " outside slot 7";
    // The set holds offsets within a record, so the slot's start is taken off first.
    EXPECT_EQ(untouched.count(int(i - start)), 0u) << "record byte " << (i - start);
  }
  const QByteArray li = *EncodeCp932(QStringLiteral("李"));
  // The old name 伊藤 filled all four bytes. 李 needs two, and the other two must become zero, or 藤
  // would remain behind it.
  EXPECT_EQ(after.mid(start, 4), li + QByteArray(2, '\0'));

  // The list keeps the old name until a reload, which then shows the new one.
  EXPECT_EQ(form->lstBusyo->entryText(6), QStringLiteral("伊藤誠"));
  controller->Command4_Click();
  EXPECT_EQ(form->lstBusyo->entryText(6), QStringLiteral("李誠"));
  EXPECT_EQ(form->lstBusyo->currentRow(), 6);
}

// A new player's file holds only empty slots: no used record has filled
// the model boxes, and the first officer is saved all the same, with 0 in
// every model box. Where a used record comes first, its model values stay
// for the empty slot after it.
TEST_F(MainControllerTest, FirstOfficerOfAFileOfEmptySlotsCanBeSaved) {
  struct Case {
    const char* what;
    int usedSlot;       // 0: none
    QByteArray models;  // bytes 135-143 saved into slot 2
  };
  // Read before the loop, because each case overwrites the data file and still needs the original
  // header and records.
  const QByteArray demo = ReadBytes(dataPath);
  const Case cases[] = {
      {"only empty slots", 0, QByteArray(9, '\0')},
      {"a used slot first", 1, demo.mid(SlotOffset(1) + 135, 9)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The header stays and all 150 records are zero, so the file keeps its full size.
    QByteArray file = demo.left(kHeaderSize) + QByteArray(150 * kRecordSize, '\0');
    if (c.usedSlot) {
      file.replace(SlotOffset(c.usedSlot), kRecordSize,
                   demo.mid(SlotOffset(c.usedSlot), kRecordSize));
    }
    ASSERT_TRUE(WriteBytes(dataPath, file));
    ASSERT_TRUE(Start().ok);
    // Row 1 is slot 2. Start has already selected row 0, so in the second case the used slot 1 has
    // filled the model boxes by now.
    form->lstBusyo->setCurrentRow(1);
    form->txtName[0]->setText(QStringLiteral("李"));
    form->txtName[1]->setText(QStringLiteral("誠"));
    form->txtName[3]->setText(QStringLiteral("リマコト"));
    // Nothing in a file of empty slots chooses the options; the player does,
    // told so by the save.
    for (OptionGroup* group :
         {form->optSeiGroup, form->optSeichouGroup, form->optNouryokuGroup, form->optSeikakuGroup,
          form->optOnseiGroup, form->optKuchouGroup, form->optKanshitsuGroup}) {
      // An index below 0 means nothing is chosen; an option that a used record has set is left
      // alone.
      if (group->checkedIndex() < 0) group->setChecked(0);
    }
    controller->Command1_Click();
    EXPECT_EQ(LogLines().last(), QStringLiteral("保存しました : 李誠"));
    const QByteArray after = ReadBytes(dataPath);
    // Compared as hex, so a failure prints readable bytes.
    EXPECT_EQ(after.mid(SlotOffset(2) + 135, 9).toHex(), c.models.toHex());
    EXPECT_EQ(after.left(SlotOffset(2)), file.left(SlotOffset(2)));
    // Everything from slot 3 to the end is compared, so a record written too long would show here.
    EXPECT_EQ(after.mid(SlotOffset(3)), file.mid(SlotOffset(3)));
  }
}

TEST_F(MainControllerTest, ReloadDropsUnsavedEdits) {
  ASSERT_TRUE(Start().ok);
  form->txtName[0]->setText(QStringLiteral("李"));
  // Reaches the reload by way of the key handler instead of the button's method.
  controller->Form_KeyUp(kKeyCodeF5);
  EXPECT_EQ(form->txtName[0]->text(), QStringLiteral("佐藤"));
}

TEST_F(MainControllerTest, SaveIsRefusedAfterAFailedRead) {
  ASSERT_TRUE(Start().ok);
  const QByteArray before = ReadBytes(dataPath);
  const QString hidden = dataPath + QStringLiteral(".away");
  ASSERT_TRUE(QFile::rename(dataPath, hidden));
  // Changing the row makes the controller read the record, which fails as the file has been
  // renamed.
  form->lstBusyo->setCurrentRow(2);  // the dialog is cancelled
  EXPECT_EQ(prompts.count(QStringLiteral("open")), 1);
  EXPECT_FALSE(state.RecordBufferValid);
  // The file is back before the save is tried, so the refusal comes from the invalid record buffer
  // and not from a missing file.
  ASSERT_TRUE(QFile::rename(hidden, dataPath));

  const int saves = LinesStartingWith(QStringLiteral("保存しました"));
  controller->Command1_Click();
  EXPECT_EQ(LinesStartingWith(QStringLiteral("保存しました")), saves);
  EXPECT_FALSE(LogLines().last().isEmpty());
  EXPECT_EQ(ReadBytes(dataPath), before);

  // Reading the line again makes saving possible again.
  form->lstBusyo->setCurrentRow(3);
  // The test goes by way of row 3, since choosing the row that is already current would raise no
  // change and read nothing.
  form->lstBusyo->setCurrentRow(2);
  controller->Command1_Click();
  EXPECT_EQ(LogLines().last(), QStringLiteral("保存しました : 山田太郎"));
}

TEST_F(MainControllerTest, HoldingF1DownSavesOnce) {
  StartAndShow();
  form->txtParam[0]->setFocus();
  QWindow* window = form->windowHandle();
  for (int i = 0; i < 5; ++i) {
    QTest::sendKeyEvent(QTest::Press, window, Qt::Key_F1, QString(), Qt::NoModifier);
    // While a key is held, a window system may send releases marked as auto-repeat between the
    // presses. These five must not save; only the real release after the loop does.
    QTest::simulateEvent(window, false, Qt::Key_F1, Qt::NoModifier, QString(), true);
  }
  QTest::keyRelease(window, Qt::Key_F1);
  EXPECT_EQ(LinesStartingWith(QStringLiteral("保存しました")), 1);
}

TEST_F(MainControllerTest, FunctionKeysWorkWhereverTheFocusIs) {
  StartAndShow();
  form->txtName[1]->setFocus();
  // Only a release is sent, with the focus in a text box: the function keys act on key up and do
  // not depend on the focused control.
  QTest::keyRelease(form->windowHandle(), Qt::Key_F9);
  EXPECT_TRUE(QFile::exists(QDir(dir.path()).filePath(QStringLiteral("data/BackUp_MakeData.s11"))));
  EXPECT_EQ(LogLines().mid(LogLines().size() - 2),
            (QStringList{QStringLiteral("念のためバックアップしておきました"),
                         QStringLiteral("ファイル名 : BackUp_MakeData.s11")}));
  form->lstBusyo->setFocus();
  QTest::keyRelease(form->windowHandle(), Qt::Key_F12);
  EXPECT_EQ(LogLines().last(), QStringLiteral("タイムカウントモード オン(*_*)ｷﾗｰﾝ"));
  QTest::keyRelease(form->windowHandle(), Qt::Key_F12);
  EXPECT_EQ(LogLines().last(), QStringLiteral("タイムカウント オフ(x_x)"));
}

TEST_F(MainControllerTest, TimedSaveReportsTheTimeSinceTheSelection) {
  ASSERT_TRUE(Start().ok);
  ticks.now = 0xFFFFF000u;  // the tick count passes the end of its range meanwhile
  // Switched on before the row changes, because the selection is what starts the clock.
  controller->ToggleTimeCountMode();
  form->lstBusyo->setCurrentRow(2);
  // 0xFFFFF000 is 4096 below the wrap, so adding 9999 leaves 5903. Unsigned subtraction still
  // gives 9999, shown as 9.999 seconds.
  ticks.now += 9999;
  controller->Command1_Click();
  EXPECT_EQ(LogLines().last(),
            QStringLiteral("保存しました : 山田太郎 (所要時間：9.999 <やったねゾロ目！(*_*)>)"));

  // The next timed save counts from the last one.
  ticks.now += 81;
  controller->Command1_Click();
  EXPECT_EQ(
      LogLines().last(),
      QStringLiteral("保存しました : 山田太郎 (所要時間：0.081 <シャア専用機もビックリ！(*_*)>)"));
}

TEST_F(MainControllerTest, BackupQuestionNoDoesNothing) {
  ASSERT_TRUE(Start().ok);
  // The first backup finds no earlier one and asks nothing. The second finds the file, and that
  // brings up the one question counted below.
  controller->Command2_Click();
  // Counted after the first backup, whose own log lines must not be mistaken for lines of the
  // refused one.
  const int lines = form->lstMsg->count();
  prompts.yesNoAnswers = {false};
  controller->Command2_Click();
  EXPECT_EQ(prompts.count(QStringLiteral("question")), 1);
  EXPECT_EQ(prompts.shown.last().title, QStringLiteral("Karuvel-s11"));
  EXPECT_EQ(form->lstMsg->count(), lines);
}

}  // namespace
}  // namespace karuvel
