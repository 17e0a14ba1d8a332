// SPDX-License-Identifier: GPL-3.0-or-later
// The officer list's context menu on the real window over the demo folder:
// how it opens, and each of its commands down to the bytes on disk.

#include "ConfigFixture.h"
#include "ControllerFixture.h"
#include "FileOffsets.h"
#include "ScriptedPrompts.h"
#include "TestFiles.h"
#include "UntouchedOffsets.h"
#include "app/OfficerListMenu.h"
#include "table/Csv.h"
#include "table/OfficerTable.h"
#include "widgets/ListBox.h"
#include "widgets/OptionGroup.h"
#include "widgets/TextBox.h"

#include <gtest/gtest.h>
#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QFileInfo>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>

#include <functional>

namespace karuvel {
namespace {

using testing::DifferingOffsets;
using testing::ReadBytes;
using testing::SlotOffset;
using testing::UntouchedOffsets;
using testing::WriteBytes;

// Runs each command of the menu as a user would and checks what was asked, what the log says and
// which bytes changed on disk. Set-up starts the controller and keeps the data file's bytes, the
// baseline that later comparisons use. A test queues answers in the scripted prompts and calls
// Choose, which opens the menu and triggers one entry; the command takes those answers while it
// runs, so they must be queued first. The log and the files are read right after Choose returns.
// List rows count from 0 and slots from 1, so row 2 is slot 3.
class OfficerListMenuTest : public testing::ControllerFixture {
 protected:
  void SetUp() override {
    ControllerFixture::SetUp();
    ASSERT_TRUE(Start().ok);
    original = ReadBytes(dataPath);
    // Only the path is set here and no backup is made, so a test that needs one must write it or
    // run the backup command first.
    backupPath = InDir(QStringLiteral("data/BackUp_MakeData.s11"));
  }
  void TearDown() override {
    // A failed assertion can leave a test while the menu is still open. An open Qt popup takes the
    // application's mouse and key input, so it is closed before the next test starts.
    if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
  }

  QMenu* Menu() { return controller->table().menu(); }

  // Compares the whole label, trailing dots included. A missing entry is recorded as a failure but
  // the caller still gets null, so callers check the pointer before they use it.
  QAction* Action(const QString& text) {
    for (QAction* action : Menu()->actions()) {
      if (action->text() == text) return action;
    }
    ADD_FAILURE() << "no menu entry " << text.toStdString();
    return nullptr;
  }

  // Chooses an entry as the user does: the menu opened on the list, then
  // the entry clicked.
  void Choose(const QString& text) {
    form->lstBusyo->setFocus();
    QTest::keyClick(form->lstBusyo, Qt::Key_F10, Qt::ShiftModifier);
    // The menu may appear only after events have been processed, hence the wait. A failing ASSERT
    // here returns from Choose alone; the calling test goes on and its own checks then run against
    // a command that never ran.
    ASSERT_TRUE(QTest::qWaitFor([&] { return Menu()->isVisible(); }));
    QAction* action = Action(text);
    ASSERT_NE(action, nullptr);
    // Return triggers whichever entry is active, so the wanted one is made active first and its
    // position in the menu does not matter. The key click is handled before it returns, and the
    // tests rely on the command being finished by then.
    Menu()->setActiveAction(action);
    QTest::keyClick(Menu(), Qt::Key_Return);
    EXPECT_FALSE(Menu()->isVisible());
  }

  QByteArray original;
  QString backupPath;
};

TEST_F(OfficerListMenuTest, MenuOpensOnTheListByMouseMenuKeyAndShiftF10) {
  form->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
  // Each way is a name for the failure message and an action that should open the same menu, so a
  // new way needs only one more row.
  const std::vector<std::pair<const char*, std::function<void()>>> ways{
      // Through the window, as the platform delivers a click: Qt makes the
      // context-menu event from the right button.
      {"right click",
       [&] {
         QWidget* viewport = form->lstBusyo->viewport();
         // The click goes to the window, so a point inside the list's viewport has to be
         // translated into window coordinates. The viewport is used because it is the part of the
         // list that receives the mouse.
         const QPoint at = viewport->mapTo(form.get(), QPoint(10, 10));
         QTest::mouseClick(form->windowHandle(), Qt::RightButton, {}, at);
       }},
      {"Menu key", [&] { QTest::keyClick(form->lstBusyo, Qt::Key_Menu); }},
      {"Shift+F10", [&] { QTest::keyClick(form->lstBusyo, Qt::Key_F10, Qt::ShiftModifier); }},
  };
  for (const auto& [name, open] : ways) {
    open();
    EXPECT_TRUE(QTest::qWaitFor([&] { return Menu()->isVisible(); })) << name;
    // Closed before the next way is tried; a menu left open would make the next wait succeed at
    // once and prove nothing.
    Menu()->close();
  }
  // F10 alone opens nothing, and the window's own keys stay as they were.
  QTest::keyClick(form->lstBusyo, Qt::Key_F10);
  EXPECT_FALSE(Menu()->isVisible());
}

TEST_F(OfficerListMenuTest, EveryEntryShowsItsShortcut) {
  const std::vector<std::pair<QString, QKeySequence>> entries{
      {QStringLiteral("全武将を表(CSV)に書き出す..."), QKeySequence(Qt::CTRL | Qt::Key_E)},
      {QStringLiteral("チェックした武将を表(CSV)に書き出す..."),
       QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_E)},
      {QStringLiteral("表(CSV)から読み込む..."), QKeySequence(Qt::CTRL | Qt::Key_I)},
      {QStringLiteral("表示中の武将をファイルに書き出す..."), QKeySequence(Qt::CTRL | Qt::Key_D)},
      {QStringLiteral("ファイルから武将をフォームに読み込む..."),
       QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_I)},
      {QStringLiteral("別の枠に保存..."), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S)},
      {QStringLiteral("バックアップからフォームに戻す"), QKeySequence(Qt::CTRL | Qt::Key_B)},
      {QStringLiteral("名前ファイルを選ぶ..."), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_N)},
  };
  for (const auto& [text, keys] : entries) {
    QAction* action = Action(text);
    ASSERT_NE(action, nullptr);
    EXPECT_EQ(action->shortcut(), keys) << text.toStdString();
    // Qt can leave shortcuts out of context menus depending on platform and style, so each action
    // has to ask for its shortcut to be shown.
    EXPECT_TRUE(action->isShortcutVisibleInContextMenu());
    // The window must own the action as well as the menu does. With the action in a closed popup
    // menu alone, its shortcut would not be caught while the user works in the form.
    EXPECT_TRUE(form->actions().contains(action));
  }
}

TEST_F(OfficerListMenuTest, ShortcutWorksWithTheFocusInATextBox) {
  // Qt matches a window's shortcuts only while that window is active, so this test needs it on
  // screen. The keys are sent to the window handle and so take the same route through the focused
  // box as real input.
  StartAndShow();
  form->txtName[0]->setFocus();
  QTest::keyClick(form->windowHandle(), Qt::Key_E, Qt::ControlModifier);
  ASSERT_EQ(prompts.tableFilesAsked.size(), 1);
  EXPECT_EQ(prompts.tableFilesAsked[0].folder, InDir(QStringLiteral("data")));
  EXPECT_EQ(prompts.tableFilesAsked[0].suggestedName, QStringLiteral("MakeData.csv"));
  EXPECT_TRUE(prompts.tableFilesAsked[0].forSaving);

  // No text box keeps any of the shortcuts for itself, and each runs its
  // entry once (the dialogs are cancelled, nothing is written).
  for (QAction* action : Menu()->actions()) {
    // Copy and paste are the list's own keys: the boxes keep theirs.
    if (action->isSeparator() || action->shortcutContext() == Qt::WidgetShortcut) continue;
    // A focused widget may claim a key before Qt looks for a shortcut, as text boxes do for their
    // editing keys. Boxes from three different groups take the focus in turn, since one of them
    // could behave differently from the others.
    for (TextBox* box : {form->txtName[0], form->txtParam[0], form->txtB_No[1]}) {
      box->setFocus();
      // A new spy for each box starts its count at 0, so exactly 1 means that this key press ran
      // the entry once, neither swallowed nor doubled.
      QSignalSpy triggered(action, &QAction::triggered);
      // Only the first chord is sent. A shortcut made of several chords would not fire here and
      // the count would stay 0.
      const QKeyCombination keys = action->shortcut()[0];
      QTest::keyClick(form->windowHandle(), keys.key(), keys.keyboardModifiers());
      EXPECT_EQ(triggered.count(), 1) << action->text().toStdString();
    }
  }
  EXPECT_EQ(ReadBytes(dataPath), original);
}

TEST_F(OfficerListMenuTest, ExportsAllOrTheTickedOfficers) {
  const QString table = InDir(QStringLiteral("officers.csv"));
  prompts.tableFileAnswers = {table};
  Choose(QStringLiteral("全武将を表(CSV)に書き出す..."));
  const CsvReadResult all = ReadCsv(ReadBytes(table));
  ASSERT_TRUE(all.table);
  // One heading row and one row for each slot, empty slots included: 1 + 150 = 151.
  EXPECT_EQ(all.table->rows.size(), 1 + kSlotCount);
  EXPECT_EQ(LogLines().last(), QStringLiteral("表に書き出しました : officers.csv (150枠)"));

  // Nothing ticked: said, and no dialog.
  Choose(QStringLiteral("チェックした武将を表(CSV)に書き出す..."));
  EXPECT_EQ(LogLines().last(),
            QStringLiteral("書き出す新武将(850～999)にチェックが付いていません(x_x)"));
  // Still the one dialog from the full export above, which shows that the empty selection was
  // noticed before a file name was asked for.
  EXPECT_EQ(prompts.tableFilesAsked.size(), 1);

  // The entries 851 and 852 (slots 2 and 3), and a game officer that is no slot.
  for (int row = 0; row < form->lstB_No->count(); ++row) {
    // An entry starts with its three-digit number, and a slot's number is the slot plus 849: slot
    // 2 is 851 and slot 3 is 852. Entry 005 lies below 850 and belongs to no slot, so ticking it
    // must add no row.
    const QString number = form->lstB_No->entryText(row).left(3);
    if (number == u"851" || number == u"852" || number == u"005")
      form->lstB_No->setTicked(row, true);
  }
  // The same file is used again. Three rows afterwards, the heading and two officers, also show
  // that the earlier 151 rows were replaced and not added to.
  prompts.tableFileAnswers = {table};
  Choose(QStringLiteral("チェックした武将を表(CSV)に書き出す..."));
  const CsvReadResult ticked = ReadCsv(ReadBytes(table));
  ASSERT_TRUE(ticked.table);
  ASSERT_EQ(ticked.table->rows.size(), 3);
  // The first column holds the slot number and not the list's entry number, so 851 appears as 2.
  EXPECT_EQ(ticked.table->rows[1][0], QStringLiteral("2"));
  EXPECT_EQ(ticked.table->rows[2][0], QStringLiteral("3"));
}

// Either export answered with the data file's own name leaves it whole.
TEST_F(OfficerListMenuTest, AnExportOntoTheDataFileIsRefusedAndWritesNothing) {
  for (const QString& entry : {QStringLiteral("全武将を表(CSV)に書き出す..."),
                               QStringLiteral("表示中の武将をファイルに書き出す...")}) {
    prompts.tableFileAnswers = {dataPath};
    Choose(entry);
    EXPECT_EQ(
        LogLines().last(),
        QStringLiteral("MakeData.s11はデータファイルです。表で上書きすると武将のデータが"
                       "失われるため、書き出しませんでした。別のファイル名を指定してください(x_x)"))
        << entry.toStdString();
    EXPECT_EQ(ReadBytes(dataPath), original) << entry.toStdString();
  }
}

// Either export answered with one of the program's files, or another letter
// case of its name, writes nothing and makes nothing.
TEST_F(OfficerListMenuTest, AnExportOntoTheProgramsOwnFilesIsRefusedAndWritesNothing) {
  const QByteArray config = ReadBytes(InDir(QStringLiteral("San11.ini")));
  const QByteArray names = ReadBytes(InDir(QStringLiteral("OfficerNames.txt")));
  // The folder listings matter as much as the bytes. Where file names are case-sensitive,
  // MAKEDATA.S11 would be a new file beside MakeData.s11; the byte checks would still pass and
  // only the listing would show it.
  const QStringList top = QDir(dir.path()).entryList(QDir::Files);
  const QStringList data = QDir(InDir(QStringLiteral("data"))).entryList(QDir::Files);
  struct Case {
    const char* target;
    const char* message;
  };
  // San11.ini is given under its exact name, and its message says which settings would be lost.
  // The other three differ from the real names in letter case only, so their messages speak of one
  // file being mistaken for another.
  const Case cases[] = {
      {"data/MAKEDATA.S11",
       "MAKEDATA.S11はデータファイルの名前です。この名前の表はデータファイルと取り違えられるため、"
       "書き出しませんでした。別のファイル名を指定してください(x_x)"},
      {"data/BACKUP_MakeData.s11",
       "BACKUP_MakeData.s11はバックアップファイルの名前です。この名前の表はバックアップファイルと"
       "取り違えられるため、書き出しませんでした。別のファイル名を指定してください(x_x)"},
      {"San11.ini",
       "San11.iniは設定ファイルです。表で上書きするとデータフォルダと名前ファイルの設定が"
       "失われるため、書き出しませんでした。別のファイル名を指定してください(x_x)"},
      {"OFFICERNAMES.txt",
       "OFFICERNAMES.txtは名前ファイルの名前です。この名前の表は名前ファイルと取り違えられるため、"
       "書き出しませんでした。別のファイル名を指定してください(x_x)"},
  };
  for (const QString& entry : {QStringLiteral("全武将を表(CSV)に書き出す..."),
                               QStringLiteral("表示中の武将をファイルに書き出す...")}) {
    // Every target is tried with both exports, eight runs in all, and all of them compare with the
    // same snapshots. A file made by one run would therefore fail the later runs too.
    for (const Case& c : cases) {
      SCOPED_TRACE(entry.toStdString() + " " + c.target);
      prompts.tableFileAnswers = {InDir(QString::fromUtf8(c.target))};
      Choose(entry);
      EXPECT_EQ(LogLines().last(), QString::fromUtf8(c.message));
      EXPECT_EQ(ReadBytes(dataPath), original);
      EXPECT_EQ(ReadBytes(InDir(QStringLiteral("San11.ini"))), config);
      EXPECT_EQ(ReadBytes(InDir(QStringLiteral("OfficerNames.txt"))), names);
      EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), top);
      EXPECT_EQ(QDir(InDir(QStringLiteral("data"))).entryList(QDir::Files), data);
    }
  }
}

// A table file the user may not write: asked about in the window, kept on
// a no, replaced (and still read-only) on a yes.
TEST_F(OfficerListMenuTest, AReadOnlyTableFileIsReplacedOnlyWhenTheUserSaysSo) {
  const QString table = InDir(QStringLiteral("officers.csv"));
  const QByteArray old("an old table\r\n");
  ASSERT_TRUE(WriteBytes(table, old));
  testing::OpenToOthers(InDir(QStringLiteral("data")));
  testing::SetPermissions(dataPath, testing::kReadOnlyForAll | QFile::WriteOwner);
  // Putting a new file in place of an old one takes write access to the folder, not to the old
  // file. With the folder open to everybody, the table's own read-only mark is the obstacle under
  // test.
  testing::SetPermissions(dir.path(), QFile::Permissions(0x7777));
  // Changing a file's owner takes root rights, so this step runs only when the tests run as root.
  // It comes before the table is made read-only.
  if (::geteuid() == 0) {
    ASSERT_EQ(::chown(QFile::encodeName(table).constData(), 65534, ::getegid()), 0);
  }
  testing::SetPermissions(table, testing::kReadOnlyForAll);
  const QString question = QStringLiteral(
      "officers.csvは書き込みが許可されていないファイルです。表で置き換えますが、よろしいですか");
  // No comes first because it must leave the old read-only file as it was, which is the state the
  // yes round starts from.
  for (const bool yes : {false, true}) {
    SCOPED_TRACE(yes);
    prompts.tableFileAnswers = {table};
    prompts.yesNoAnswers = {yes};
    prompts.shown.clear();
    {
      // Root is not held back by permission bits, so the export runs as an ordinary user. The
      // inner block ends that before the checks, which read the files with the test's own rights
      // again.
      testing::AsOrdinaryUser ordinary;
      Choose(QStringLiteral("全武将を表(CSV)に書き出す..."));
    }
    ASSERT_FALSE(prompts.shown.isEmpty());
    EXPECT_EQ(prompts.shown.back().kind, QStringLiteral("question"));
    EXPECT_EQ(prompts.shown.back().text, question);
    if (yes) {
      EXPECT_EQ(LogLines().last(), QStringLiteral("表に書き出しました : officers.csv (150枠)"));
      // These three bytes are the UTF-8 byte order mark. The old table did not begin with them, so
      // they also show that the file was replaced.
      EXPECT_TRUE(ReadBytes(table).startsWith("\xEF\xBB\xBF"));
      // Qt keeps separate digits for owner, current user, group and others. The mask 0x7077 drops
      // the current user's digit, which depends on who runs the test, and compares the other
      // three.
      EXPECT_EQ(QFileInfo(table).permissions() & 0x7077, testing::kReadOnlyForAll);
    } else {
      EXPECT_EQ(LogLines().last(), QStringLiteral("書き出しをやめました : officers.csv"));
      EXPECT_EQ(ReadBytes(table), old);
    }
  }
  EXPECT_EQ(ReadBytes(dataPath), original);
}

// An edited table through the menu: the report, the backup question, the
// write, the log and the reloaded list; or nothing at all when the user
// stops at the report.
TEST_F(OfficerListMenuTest, ImportShowsTheReportAsksForTheBackupAndWritesTheChangedRows) {
  const QString table = InDir(QStringLiteral("officers.csv"));
  prompts.tableFileAnswers = {table};
  Choose(QStringLiteral("全武将を表(CSV)に書き出す..."));
  // The import starts from a real export, so every cell that is not edited below matches the data
  // file and must not appear as a change.
  QList<QStringList> rows = ReadCsv(ReadBytes(table)).table->rows;
  rows[3][rows[0].indexOf(QStringLiteral("姓"))] = QStringLiteral("李");
  rows[3][rows[0].indexOf(QStringLiteral("配偶者"))] = QStringLiteral("900");
  rows[4][rows[0].indexOf(QStringLiteral("統率"))] = QStringLiteral("abc");
  ASSERT_TRUE(WriteBytes(table, WriteCsv(rows)));

  struct Case {
    const char* name;
    bool goOn;
  };
  // The stopped round comes first because it must leave the data file as it was, so the confirmed
  // round can still be compared with the same baseline.
  for (const Case c : {Case{"stopped at the report", false}, Case{"confirmed", true}}) {
    // A backup exists already, so the backup question is asked.
    ASSERT_TRUE(WriteBytes(backupPath, QByteArray("old backup")));
    prompts.shown.clear();
    prompts.reports.clear();
    prompts.tableFileAnswers = {table};
    prompts.reportAnswers = {c.goOn};
    // Yes is queued in both rounds. In the stopped round it must stay unused, which the count of 0
    // questions below confirms.
    prompts.yesNoAnswers = {true};
    Choose(QStringLiteral("表(CSV)から読み込む..."));
    ASSERT_EQ(prompts.reports.size(), 1) << c.name;
    const QString report = prompts.reports[0].join(u'\n');
    EXPECT_TRUE(report.contains(QStringLiteral("4行目 枠3 李太郎 : 姓 山田→李, 配偶者 854→900")))
        << report.toStdString();
    EXPECT_TRUE(
        report.contains(QStringLiteral("5行目 「統率」 \"abc\" : 入力できるのは数値のみです")));
    if (!c.goOn) {
      EXPECT_EQ(prompts.count(QStringLiteral("question")), 0);
      EXPECT_EQ(ReadBytes(dataPath), original);
      EXPECT_EQ(ReadBytes(backupPath), QByteArray("old backup"));
      EXPECT_EQ(LogLines().last(), QStringLiteral("表の読み込みをやめました : officers.csv"));
      continue;
    }
    // The report first, then the backup question, then the write.
    ASSERT_EQ(prompts.shown.size(), 3);
    EXPECT_EQ(prompts.shown[1].kind, QStringLiteral("report"));
    EXPECT_EQ(prompts.shown[2].text,
              QStringLiteral("現在あるバックアップファイルに上書きしちゃいますが、よろしいですか"));
    // The backup holds the bytes from before the import, so it was made ahead of the write and
    // replaced the old one.
    EXPECT_EQ(ReadBytes(backupPath), original);
    const QByteArray now = ReadBytes(dataPath);
    const std::vector<qint64> changed = DifferingOffsets(original, now);
    ASSERT_FALSE(changed.empty());
    for (const qint64 at : changed) {
      // Slot 3 starts at 90 + 2 * 757 = 1604, so only offsets 1604 to 1607 and 1674 to 1675 may
      // differ. A change in slot 4, whose row had the bad cell, would give an offset far above 71
      // and fail.
      const qint64 inSlot = at - SlotOffset(3);
      // 姓 (one character now, 00 00 after it) and 配偶者.
      EXPECT_TRUE((inSlot >= 0 && inSlot <= 3) || inSlot == 70 || inSlot == 71) << at;
    }
    const QStringList log = LogLines();
    EXPECT_TRUE(log.contains(QStringLiteral("保存しました : 李太郎 (3番目の枠)")));
    // The number 900 points at another slot (900 - 849 = 51). Whoever holds that slot here may not
    // be the officer meant where the table was made, so the import succeeds but says so.
    EXPECT_TRUE(
        log.contains(QStringLiteral("3番目の枠の李太郎 : 新武将(850～999)を指す関係 配偶者 900 "
                                    "は、元のファイルや枠での番号です。"
                                    "別の武将を指しているかもしれません")));
    EXPECT_TRUE(log.contains(QStringLiteral("表から読み込みました : officers.csv (1人を保存)")));
    // The lists were read again.
    EXPECT_EQ(form->lstBusyo->entryText(2), QStringLiteral("李太郎"));
  }
}

TEST_F(OfficerListMenuTest, ATableThatIsNoTableOfOfficersIsReportedAndNothingIsWritten) {
  const QString table = InDir(QStringLiteral("notes.csv"));
  // This is well-formed CSV, so reading it as a table succeeds; what it lacks is the slot column,
  // without which no row can be matched to a slot.
  ASSERT_TRUE(WriteBytes(table, QByteArray("name,note\r\nx,y\r\n")));
  prompts.tableFileAnswers = {table};
  Choose(QStringLiteral("表(CSV)から読み込む..."));
  ASSERT_EQ(prompts.reports.size(), 1);
  const QString noSlotColumn =
      QStringLiteral("「枠」の列がありません。区切り文字はカンマ・タブ・セミコロンを試しました");
  EXPECT_EQ(prompts.reports[0], QStringList{noSlotColumn});
  EXPECT_EQ(LogLines().last(), QStringLiteral("notes.csvを読み込めませんでした : ") + noSlotColumn +
                                   QStringLiteral("(x_x)"));
  EXPECT_EQ(ReadBytes(dataPath), original);
  // The refusal comes before the backup step as well, so a useless table leaves no new file
  // behind.
  EXPECT_FALSE(QFile::exists(backupPath));
}

// A shared officer: exported from slot 3, read into the form of empty slot
// 6, written only by the save.
TEST_F(OfficerListMenuTest, OneOfficerTravelsThroughAFileIntoTheFormOfAnotherSlot) {
  const QString file = InDir(QStringLiteral("yamada.csv"));
  form->lstBusyo->setCurrentRow(2);
  prompts.tableFileAnswers = {file};
  Choose(QStringLiteral("表示中の武将をファイルに書き出す..."));
  EXPECT_EQ(prompts.tableFilesAsked.back().suggestedName, QStringLiteral("山田太郎.csv"));
  const CsvReadResult written = ReadCsv(ReadBytes(file));
  ASSERT_TRUE(written.table);
  ASSERT_EQ(written.table->rows.size(), 2);
  // The file records where the officer came from. The load below still fills the form of the row
  // shown, slot 6, and does not jump to slot 3.
  EXPECT_EQ(written.table->rows[1][0], QStringLiteral("3"));

  form->lstBusyo->setCurrentRow(5);
  // The form has to be empty beforehand, or the name found after the load could be left over from
  // the officer shown earlier.
  EXPECT_EQ(form->txtName[0]->text(), QString());
  prompts.tableFileAnswers = {file};
  Choose(QStringLiteral("ファイルから武将をフォームに読み込む..."));
  EXPECT_EQ(form->txtName[0]->text(), QStringLiteral("山田"));
  EXPECT_EQ(form->txtName[3]->text(), QStringLiteral("ヤマダタロウ"));
  EXPECT_TRUE(LogLines().contains(
      QStringLiteral("ファイルから読み込みました : 山田太郎 "
                     "(yamada.csv)。保存するまでデータファイルは変わりません")));
  EXPECT_TRUE(LogLines().last().contains(QStringLiteral("新武将(850～999)を指す関係 血縁 851")));
  EXPECT_EQ(ReadBytes(dataPath), original);

  controller->Command1_Click();
  const QByteArray saved = ReadBytes(dataPath);
  // The surname's two characters take the first four bytes of a record, so equal bytes mean that
  // the name reached the new slot in the stored encoding.
  EXPECT_EQ(saved.mid(SlotOffset(6), 4), original.mid(SlotOffset(3), 4));
  // Slot 6 covers offsets 3875 to 4631 (90 + 5 * 757, then 757 bytes). A difference outside would
  // mean that the save touched the heading or another slot.
  for (const qint64 at : DifferingOffsets(original, saved)) {
    EXPECT_TRUE(at >= SlotOffset(6) && at < SlotOffset(7)) << at;
  }
}

// An officer's own file, read back into its own slot from beside its own
// data file, names the same officers with its numbers: no warning. Another
// slot, or a file from elsewhere, gets the warning.
TEST_F(OfficerListMenuTest, RelationsWarningOnlyWhenTheSlotOrTheFileDiffers) {
  const QString beside = InDir(QStringLiteral("data/yamada.csv"));
  const QString elsewhere = InDir(QStringLiteral("yamada.csv"));
  form->lstBusyo->setCurrentRow(2);
  // The same officer is written twice, so the two files differ only in where they lie: one in the
  // data file's folder, the other in the folder above it.
  for (const QString& file : {beside, elsewhere}) {
    prompts.tableFileAnswers = {file};
    Choose(QStringLiteral("表示中の武将をファイルに書き出す..."));
  }
  const struct {
    const char* what;
    QString file;
    int row;
    bool warned;
  } cases[] = {
      {"own slot, beside its data file", beside, 2, false},
      {"own slot, a file from elsewhere", elsewhere, 2, true},
      {"another slot", beside, 5, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    form->lstBusyo->setCurrentRow(c.row);
    prompts.tableFileAnswers = {c.file};
    Choose(QStringLiteral("ファイルから武将をフォームに読み込む..."));
    // Shows that the load itself worked; without this, a load that failed would pass as the case
    // without a warning.
    EXPECT_EQ(form->txtName[0]->text(), QStringLiteral("山田"));
    EXPECT_EQ(LogLines().last().contains(QStringLiteral("新武将(850～999)を指す関係 血縁 851")),
              c.warned)
        << LogLines().last().toStdString();
  }
  EXPECT_EQ(ReadBytes(dataPath), original);
}

TEST_F(OfficerListMenuTest, SaveIntoAnotherSlotPicksAsksForAnOccupiedSlotAndKeepsItsOwnBytes) {
  form->lstBusyo->setCurrentRow(2);  // 山田 太郎
  // An edit that is not saved yet. Finding 99 in the target slot later shows that the form's
  // contents were written and not the record of slot 3 on disk.
  form->txtParam[0]->setText(QStringLiteral("99"));

  // Slot 1 holds 佐藤 一郎: asked about, and No writes nothing.
  prompts.pickAnswers = {0};
  prompts.yesNoAnswers = {false};
  Choose(QStringLiteral("別の枠に保存..."));
  ASSERT_EQ(prompts.pickLists.size(), 1);
  EXPECT_EQ(prompts.pickLists[0].size(), kSlotCount);
  EXPECT_EQ(prompts.pickLists[0][0], QStringLiteral("001 佐藤一郎"));
  EXPECT_EQ(prompts.pickLists[0][5], QStringLiteral("006 (空き)"));
  // The first empty slot after the shown one is offered first.
  const int offered = prompts.pickCurrents[0];
  // Row 5 was just seen to be empty, so the first empty row after row 2 must be 3, 4 or 5. The
  // loop below then checks that no empty row was passed over.
  ASSERT_GT(offered, 2);
  ASSERT_LE(offered, 5);
  EXPECT_TRUE(prompts.pickLists[0][offered].endsWith(QStringLiteral("(空き)")));
  for (int row = 3; row < offered; ++row) {
    EXPECT_FALSE(prompts.pickLists[0][row].endsWith(QStringLiteral("(空き)"))) << row;
  }
  EXPECT_EQ(prompts.shown.last().text,
            QStringLiteral("1番目の枠の「佐藤一郎」に上書きしますが、よろしいですか"));
  EXPECT_EQ(ReadBytes(dataPath), original);

  // Slot 1 again, Yes: no backup exists yet, so none is asked about.
  prompts.pickAnswers = {0};
  prompts.yesNoAnswers = {true};
  Choose(QStringLiteral("別の枠に保存..."));
  const QByteArray now = ReadBytes(dataPath);
  EXPECT_EQ(ReadBytes(backupPath), original);
  for (const qint64 at : DifferingOffsets(original, now)) {
    // Slot 1 covers offsets 90 to 846. Within it, the offsets listed as untouched must keep the
    // target's own bytes and not take those of slot 3.
    ASSERT_TRUE(at >= SlotOffset(1) && at < SlotOffset(2)) << at;
    EXPECT_EQ(UntouchedOffsets().count(int(at - SlotOffset(1))), 0u) << at;
  }
  // The edited value is one byte at position 113 of the record, here file offset 90 + 113 = 203.
  EXPECT_EQ(uint8_t(now[SlotOffset(1) + 113]), 99);
  EXPECT_EQ(now.mid(SlotOffset(1), 4), original.mid(SlotOffset(3), 4));
  EXPECT_TRUE(LogLines().contains(QStringLiteral("保存しました : 山田太郎 (1番目の枠)")));
  EXPECT_TRUE(LogLines().last().startsWith(
      QStringLiteral("1番目の枠の山田太郎 : 新武将(850～999)を指す関係 血縁 851")));
  // The shown slot is as it was in the file; the form still shows slot 3.
  EXPECT_EQ(now.mid(SlotOffset(3), kRecordSize), original.mid(SlotOffset(3), kRecordSize));
  EXPECT_EQ(form->lstBusyo->currentRow(), 2);

  // A name the checks refuse: nothing picked, nothing written.
  form->txtName[0]->setText(QString());
  // The two earlier saves left their lists here. Once these are cleared, an empty container means
  // that the name was refused before any slot was offered.
  prompts.pickLists.clear();
  Choose(QStringLiteral("別の枠に保存..."));
  EXPECT_TRUE(prompts.pickLists.isEmpty());
  EXPECT_TRUE(LogLines().last().endsWith(QStringLiteral("パラメータ : 姓")));
}

TEST_F(OfficerListMenuTest, RestoreFillsTheFormFromTheBackupAndWritesNothing) {
  form->lstBusyo->setCurrentRow(2);
  const QString leadership = form->txtParam[0]->text();
  // The order matters: the backup is made before the edit is saved, so the backup holds the old
  // value and the data file holds 1. The value restored below can then only have come from the
  // backup.
  controller->Command2_Click();  // the backup
  form->txtParam[0]->setText(QStringLiteral("1"));
  controller->Command1_Click();
  const QByteArray saved = ReadBytes(dataPath);

  Choose(QStringLiteral("バックアップからフォームに戻す"));
  EXPECT_EQ(form->txtParam[0]->text(), leadership);
  EXPECT_EQ(LogLines().last(),
            QStringLiteral("バックアップから戻しました : 山田太郎 "
                           "(3番目の枠)。保存するまでデータファイルは変わりません"));
  EXPECT_EQ(ReadBytes(dataPath), saved);
}

TEST_F(OfficerListMenuTest, ABackupThatCannotGiveTheSlotChangesNothing) {
  form->lstBusyo->setCurrentRow(2);
  // A marker that is never saved. If a failed restore filled even part of the form, this 1 would
  // be replaced by the backup's value or cleared.
  form->txtParam[0]->setText(QStringLiteral("1"));
  struct Case {
    const char* name;
    std::function<void()> prepare;
    QString message;
  };
  // The cases build on each other. The missing backup must come first, the next two write the
  // file, and the folder comes last because it takes over the file's name. For the short file,
  // 1604 + 100 = 1704 bytes leave slot 3 only 100 of its 757.
  const Case cases[] = {
      {"missing", [] {},
       QStringLiteral("バックアップファイル(BackUp_MakeData.s11)がありません(x_x)")},
      {"short", [&] { ASSERT_TRUE(WriteBytes(backupPath, original.left(SlotOffset(3) + 100))); },
       QStringLiteral("BackUp_MakeData.s11が短いため(1704 バイト)、3番目の枠がありません(x_x)")},
      {"empty slot",
       [&] {
         QByteArray empty = original;
         empty.replace(SlotOffset(3), kRecordSize, QByteArray(kRecordSize, '\0'));
         ASSERT_TRUE(WriteBytes(backupPath, empty));
       },
       QStringLiteral("バックアップの3番目の枠は空きです。フォームはそのままです(x_x)")},
      {"a folder",
       [&] {
         QFile::remove(backupPath);
         ASSERT_TRUE(QDir().mkpath(backupPath));
       },
       QString()},
  };
  for (const Case& c : cases) {
    c.prepare();
    Choose(QStringLiteral("バックアップからフォームに戻す"));
    // The folder case has no fixed text to compare, so only the ending shared by the failure
    // messages is checked for it.
    if (!c.message.isEmpty()) {
      EXPECT_EQ(LogLines().last(), c.message) << c.name;
    }
    EXPECT_TRUE(LogLines().last().endsWith(QStringLiteral("(x_x)"))) << c.name;
    EXPECT_EQ(form->txtParam[0]->text(), QStringLiteral("1")) << c.name;
    EXPECT_EQ(ReadBytes(dataPath), original) << c.name;
  }
}

}  // namespace
}  // namespace karuvel
