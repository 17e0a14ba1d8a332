// SPDX-License-Identifier: GPL-3.0-or-later
// Officers by hand on the real window over the demo folder: copied to the
// real clipboard, pasted back from it, dropped on the window and dragged
// between the lines of the list, down to the bytes on disk.

#include "ControllerFixture.h"
#include "FileOffsets.h"
#include "TestFiles.h"
#include "UntouchedOffsets.h"
#include "app/OfficerClipboard.h"
#include "app/OfficerListMenu.h"
#include "datafile/RecordLayout.h"
#include "table/Csv.h"
#include "table/OfficerTable.h"
#include "table/TableText.h"
#include "widgets/ListBox.h"
#include "widgets/TextBox.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QClipboard>
#include <QDrag>
#include <QDropEvent>
#include <QMenu>
#include <QMimeData>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <QUrl>

namespace karuvel {
namespace {

using testing::DifferingOffsets;
using testing::ReadBytes;
using testing::SlotOffset;
using testing::UntouchedOffsets;
using testing::WriteBytes;

constexpr int kYamada = 3;  // 山田 太郎
constexpr int kEmptySlot = 8;
constexpr int kItou = 7;                // 伊藤 誠
constexpr int kLeadershipOffset = 113;  // 統率

RecordBytes SlotBytes(const QByteArray& file, int slot) {
  RecordBytes record{};
  const QByteArray bytes = file.mid(SlotOffset(slot), kRecordSize);
  std::copy(bytes.begin(), bytes.end(), reinterpret_cast<char*>(record.data()));
  return record;
}

QString ClipboardText() { return QApplication::clipboard()->text(); }

// The clipboard's rows with one cell changed, as a spreadsheet gives them
// back: tabs, CR LF, a note column it quotes for its tab, quote and break.
QString EditedInASpreadsheet(const QString& copied, const QString& caption, const QString& value) {
  const TableText text = ReadPastedText(copied);
  QList<QStringList> rows = text.rows;
  rows.removeAll(QStringList{QString()});
  const qsizetype column = rows[0].indexOf(caption);
  rows[1][column] = value;
  rows[0].append(QStringLiteral("メモ"));
  rows[1].append(QStringLiteral("槍\t\"一番\"\n二行目"));
  return WriteDelimitedText(rows, u'\t').replace(u'\n', QStringLiteral("\r\n"));
}

class OfficerClipboardTest : public testing::ControllerFixture {
 protected:
  void SetUp() override {
    ControllerFixture::SetUp();
    StartAndShow();
    QApplication::clipboard()->clear();
    original = ReadBytes(dataPath);
    backupPath = InDir(QStringLiteral("data/BackUp_MakeData.s11"));
  }

  void Select(int slot) {
    form->lstBusyo->setCurrentRow(slot - 1);
    form->lstBusyo->setFocus();
  }

  // A key with Ctrl, as the user presses it on the window.
  void Press(Qt::Key key) { QTest::keyClick(form->windowHandle(), key, Qt::ControlModifier); }

  void Paste(const QString& text) {
    QApplication::clipboard()->setText(text);
    form->lstBusyo->setFocus();
    Press(Qt::Key_V);
  }

  // A drag over `target` and the drop at `at`, as the platform delivers
  // them; whether the drag was taken.
  bool DragAndDrop(QWidget* target, QPoint at, const QMimeData& data) {
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(target, &enter);
    QDragMoveEvent move(at, Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(target, &move);
    QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(target, &drop);
    // The drop is read once the drag has ended.
    QCoreApplication::processEvents();
    return enter.isAccepted() && drop.isAccepted();
  }

  QPoint LineCentre(int slot) { return form->lstBusyo->entryRect(slot - 1).center(); }

  OfficerClipboard& Clipboard() { return controller->clipboard(); }

  // `now` differs from the original file in `slot` only, and there only in
  // bytes the form writes.
  void ExpectOnlyTheFormsBytesOf(int slot, const QByteArray& now) {
    ASSERT_NE(now, original);
    for (const qint64 at : DifferingOffsets(original, now)) {
      ASSERT_TRUE(at >= SlotOffset(slot) && at < SlotOffset(slot + 1)) << at;
      EXPECT_EQ(UntouchedOffsets().count(int(at - SlotOffset(slot))), 0u) << at;
    }
  }

  QByteArray original;
  QString backupPath;
};

TEST_F(OfficerClipboardTest, CopiesTheSelectedOrTheTickedOfficersAsTheTablesRows) {
  const std::vector<RecordBytes> records{SlotBytes(original, 2), SlotBytes(original, kYamada)};
  Select(kYamada);
  Press(Qt::Key_C);
  const QList<QStringList> one = OfficerTableRows({{kYamada, records[1]}});
  const QMimeData* copied = QApplication::clipboard()->mimeData();
  EXPECT_EQ(copied->text(), WriteDelimitedText(one, u'\t'));
  EXPECT_EQ(copied->data(QStringLiteral("text/csv")), WriteDelimitedText(one, u',').toUtf8());
  EXPECT_EQ(LogLines().last(), QStringLiteral("武将をコピーしました : 山田太郎"));

  // The ticked new officers 851 and 852 (slots 2 and 3), by the menu entry.
  for (int row = 0; row < form->lstB_No->count(); ++row) {
    const QString number = form->lstB_No->entryText(row).left(3);
    if (number == u"851" || number == u"852") form->lstB_No->setTicked(row, true);
  }
  // Both entries head the list's menu, their keys shown.
  const QList<QAction*> menu = controller->table().menu()->actions();
  ASSERT_GE(menu.size(), 3);
  EXPECT_EQ(menu[0]->text(), QStringLiteral("武将をコピー"));
  EXPECT_EQ(menu[0]->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_C));
  EXPECT_EQ(menu[1]->text(), QStringLiteral("武将を貼り付け"));
  EXPECT_EQ(menu[1]->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_V));
  EXPECT_TRUE(menu[0]->isShortcutVisibleInContextMenu() &&
              menu[1]->isShortcutVisibleInContextMenu());
  EXPECT_TRUE(menu[2]->isSeparator());
  menu[0]->trigger();
  EXPECT_EQ(ClipboardText(),
            WriteDelimitedText(OfficerTableRows({{2, records[0]}, {kYamada, records[1]}}), u'\t'));
  EXPECT_EQ(LogLines().last(), QStringLiteral("武将をコピーしました : 鈴木次郎 ほか1枠"));

  // The boxes keep their own Ctrl+C.
  form->txtName[0]->setFocus();
  form->txtName[0]->selectAll();
  Press(Qt::Key_C);
  EXPECT_EQ(ClipboardText(), QStringLiteral("山田"));
  // And their own Ctrl+V.
  QApplication::clipboard()->setText(QStringLiteral("李"));
  form->txtName[0]->selectAll();
  Press(Qt::Key_V);
  EXPECT_EQ(form->txtName[0]->text(), QStringLiteral("李"));
  EXPECT_EQ(prompts.shown.size(), 0);
  QApplication::clipboard()->setText(QStringLiteral("山田"));

  // An empty slot alone has nothing to copy.
  form->lstB_No->untickAll();
  Select(6);
  Press(Qt::Key_C);
  EXPECT_EQ(LogLines().last(),
            QStringLiteral("6番目の枠は空きです。コピーする武将がいません(x_x)"));
  EXPECT_EQ(ClipboardText(), QStringLiteral("山田"));
  EXPECT_EQ(ReadBytes(dataPath), original);
}

TEST_F(OfficerClipboardTest, PastingTheCopiedOfficersBackWritesNothing) {
  for (const int slot : {kYamada, 1}) {
    Select(slot);
    Press(Qt::Key_C);
    Press(Qt::Key_V);
  }
  // Several: every new officer ticked, the empty slots among them.
  for (int row = 0; row < form->lstB_No->count(); ++row) {
    if (form->lstB_No->entryText(row).left(3).toInt() >= kFirstNewOfficer)
      form->lstB_No->setTicked(row, true);
  }
  Press(Qt::Key_C);
  EXPECT_EQ(ReadPastedText(ClipboardText()).rows.size(), 1 + kSlotCount);
  Press(Qt::Key_V);
  ASSERT_EQ(prompts.count(QStringLiteral("report")), 3);
  EXPECT_TRUE(prompts.reports.last().contains(QStringLiteral("変わらない行 : 150")));
  EXPECT_EQ(prompts.shown.last().text,
            QStringLiteral("書き込む武将はいません。何も書き込みません。"));
  EXPECT_EQ(LogLines().last(),
            QStringLiteral("表から書き込む武将はいませんでした : クリップボードの文字"));
  EXPECT_EQ(ReadBytes(dataPath), original);
  EXPECT_FALSE(QFile::exists(backupPath));
}

// Officer 3 copied, 統率 changed in a spreadsheet, copied back and pasted:
// after the report and the confirm, that one byte has changed.
TEST_F(OfficerClipboardTest, ACellChangedInASpreadsheetChangesExactlyItsByte) {
  Select(kYamada);
  Press(Qt::Key_C);
  const QString edited =
      EditedInASpreadsheet(ClipboardText(), QStringLiteral("統率"), QStringLiteral("99"));
  prompts.reportAnswers = {true};
  Paste(edited);
  ASSERT_EQ(prompts.reports.size(), 1);
  const QString report = prompts.reports[0].join(u'\n');
  EXPECT_TRUE(report.contains(QStringLiteral("2行目 枠3 山田太郎 : 統率 ")) &&
              report.contains(QStringLiteral("→99")))
      << report.toStdString();
  EXPECT_TRUE(report.contains(QStringLiteral("知らない列(読み込みません) : メモ")));
  EXPECT_EQ(prompts.reports[0].front(), QStringLiteral("文字コード : 貼り付けた文字"));
  const QByteArray now = ReadBytes(dataPath);
  EXPECT_EQ(DifferingOffsets(original, now),
            std::vector<qint64>{SlotOffset(kYamada) + kLeadershipOffset});
  EXPECT_EQ(uint8_t(now[SlotOffset(kYamada) + kLeadershipOffset]), 99);
  EXPECT_EQ(ReadBytes(backupPath), original);
  EXPECT_TRUE(LogLines().contains(
      QStringLiteral("表から読み込みました : クリップボードの文字 (1人を保存)")));
}

// The copied row with another slot's number: that slot gets the officer,
// over its own bytes, and no other byte of the file changes.
TEST_F(OfficerClipboardTest, PastingIntoAnotherSlotWritesOnlyTheBytesTheFormWrites) {
  Select(kYamada);
  Press(Qt::Key_C);
  prompts.reportAnswers = {true};
  Paste(EditedInASpreadsheet(ClipboardText(), QStringLiteral("枠"), QString::number(kEmptySlot)));
  const QByteArray now = ReadBytes(dataPath);
  ExpectOnlyTheFormsBytesOf(kEmptySlot, now);
  // The officer is the same: the table reads the same row from both slots.
  EXPECT_EQ(DecodeRecord(SlotBytes(now, kEmptySlot)), DecodeRecord(SlotBytes(original, kYamada)));
  EXPECT_EQ(form->lstBusyo->entryText(kEmptySlot - 1), QStringLiteral("山田太郎"));
}

TEST_F(OfficerClipboardTest, ARowWithoutASlotNumberGoesIntoTheFormAndTheFileChangesOnSave) {
  Select(kYamada);
  Press(Qt::Key_C);
  const QString row = EditedInASpreadsheet(ClipboardText(), QStringLiteral("枠"), QString());
  Select(kEmptySlot);
  EXPECT_EQ(form->txtName[0]->text(), QString());
  Paste(row);
  EXPECT_EQ(form->txtName[0]->text(), QStringLiteral("山田"));
  EXPECT_EQ(prompts.count(QStringLiteral("report")), 0);
  EXPECT_TRUE(LogLines().contains(
      QStringLiteral("ファイルから読み込みました : 山田太郎 (クリップボードの文字)。"
                     "保存するまでデータファイルは変わりません")));
  EXPECT_EQ(ReadBytes(dataPath), original);

  controller->Command1_Click();
  const QByteArray saved = ReadBytes(dataPath);
  EXPECT_EQ(saved.mid(SlotOffset(kEmptySlot), 4), original.mid(SlotOffset(kYamada), 4));
  for (const qint64 at : DifferingOffsets(original, saved)) {
    EXPECT_TRUE(at >= SlotOffset(kEmptySlot) && at < SlotOffset(kEmptySlot + 1)) << at;
  }
}

TEST_F(OfficerClipboardTest, WhatIsNoOfficerIsRefusedSayingWhatWasExpected) {
  Select(kYamada);
  const QString shownName = form->txtName[0]->text();
  const struct {
    QString text;
    QString message;
  } cases[] = {
      {QStringLiteral("こんにちは"),
       QStringLiteral("クリップボードの文字を貼り付けられませんでした : 武将の表として読めません。"
                      "見出しの行(枠・空き・姓・名…)を付けるか、表の列の順にカンマ・タブ・"
                      "セミコロンで区切った行にしてください(x_x)")},
      {QStringLiteral("  \r\n"),
       QStringLiteral("クリップボードに文字がありません。武将の表の行をコピーしてから"
                      "貼り付けてください(x_x)")},
      {QStringLiteral("枠\t統率\r\n\r\n"),
       QStringLiteral(
           "クリップボードの文字を貼り付けられませんでした : 武将の行がありません(x_x)")},
      {QStringLiteral("姓\t名\n山田\t一\n山田\t二\n"),
       QStringLiteral(
           "クリップボードの文字を貼り付けられませんでした : 枠の番号がない行が2行"
           "あります。2人以上を貼り付けるときは、どの行にも枠の番号を入れてください(x_x)")},
  };
  for (const auto& c : cases) {
    Paste(c.text);
    EXPECT_EQ(LogLines().last(), c.message) << c.text.toStdString();
  }
  EXPECT_EQ(prompts.shown.size(), 0);
  EXPECT_EQ(form->txtName[0]->text(), shownName);
  EXPECT_EQ(ReadBytes(dataPath), original);
}

TEST_F(OfficerClipboardTest, DropsOnTheWindowOpenFilesAndReadText) {
  // A table of two officers, 統率 of slot 3 changed: the report, then the write.
  QList<QStringList> rows =
      OfficerTableRows({{1, SlotBytes(original, 1)}, {kYamada, SlotBytes(original, kYamada)}});
  rows[2][rows[0].indexOf(QStringLiteral("統率"))] = QStringLiteral("98");
  const QString table = InDir(QStringLiteral("二人.csv"));
  ASSERT_TRUE(WriteBytes(table, WriteCsv(rows)));
  QMimeData tableFile;
  tableFile.setUrls({QUrl::fromLocalFile(table)});
  prompts.reportAnswers = {true};
  // Over a box, which takes no drops, the window takes it.
  const QString givenName = form->txtName[1]->text();
  EXPECT_FALSE(form->txtName[1]->acceptDrops());
  EXPECT_TRUE(
      DragAndDrop(form.get(), form->txtName[1]->mapTo(form.get(), QPoint(2, 2)), tableFile));
  ASSERT_EQ(prompts.reports.size(), 1);
  EXPECT_EQ(prompts.shown.last().title, QStringLiteral("表(CSV)から読み込む : 二人.csv"));
  EXPECT_EQ(DifferingOffsets(original, ReadBytes(dataPath)),
            std::vector<qint64>{SlotOffset(kYamada) + kLeadershipOffset});
  EXPECT_EQ(form->txtName[1]->text(), givenName);
  const QByteArray written = ReadBytes(dataPath);

  // The officer dragged out of the window, as a file manager hands it back:
  // a one-officer file goes into the form.
  Select(kItou);
  const std::unique_ptr<QMimeData> dragged = Clipboard().DragData(1);
  ASSERT_NE(dragged, nullptr);
  QMimeData officerFile;
  officerFile.setUrls(dragged->urls());
  Select(kEmptySlot);
  EXPECT_TRUE(DragAndDrop(form.get(), QPoint(600, 300), officerFile));
  EXPECT_EQ(form->txtName[0]->text(), QStringLiteral("佐藤"));
  EXPECT_EQ(prompts.reports.size(), 1);

  // Text dropped is read as a paste.
  QMimeData text;
  text.setText(QStringLiteral("枠\t統率\n3\t97\n"));
  prompts.reportAnswers = {false};
  EXPECT_TRUE(DragAndDrop(form.get(), QPoint(600, 300), text));
  ASSERT_EQ(prompts.reports.size(), 2);
  EXPECT_EQ(prompts.shown.last().title, QStringLiteral("表(CSV)から読み込む : ドロップした文字"));

  // Two files, or no file and no text: refused, nothing changes.
  QMimeData twoFiles;
  twoFiles.setUrls({QUrl::fromLocalFile(table), QUrl::fromLocalFile(table)});
  EXPECT_TRUE(DragAndDrop(form.get(), QPoint(600, 300), twoFiles));
  EXPECT_EQ(LogLines().last(),
            QStringLiteral(
                "ファイルは1つずつドロップしてください(2個ありました)。何も変えていません(x_x)"));
  QMimeData picture;
  picture.setData(QStringLiteral("image/png"), QByteArray("\x89PNG\r\n", 6));
  EXPECT_TRUE(DragAndDrop(form.get(), QPoint(600, 300), picture));
  EXPECT_EQ(LogLines().last(),
            QStringLiteral("ドロップできるのは武将の表(CSV)のファイル1つか、表の行の文字です。"
                           "何も変えていません(x_x)"));
  EXPECT_EQ(prompts.reports.size(), 2);
  EXPECT_EQ(ReadBytes(dataPath), written);
}

TEST_F(OfficerClipboardTest, AnOfficerDraggedOutIsItsRowsAndAOneOfficerFile) {
  const std::unique_ptr<QMimeData> data = Clipboard().DragData(kYamada);
  ASSERT_NE(data, nullptr);
  const QList<QStringList> rows = OfficerTableRows({{kYamada, SlotBytes(original, kYamada)}});
  EXPECT_EQ(data->text(), WriteDelimitedText(rows, u'\t'));
  EXPECT_EQ(data->data(QStringLiteral("text/csv")), WriteDelimitedText(rows, u',').toUtf8());
  ASSERT_EQ(data->urls().size(), 1);
  const QString file = data->urls().front().toLocalFile();
  EXPECT_TRUE(file.endsWith(QStringLiteral("/003_山田太郎.csv"))) << file.toStdString();
  EXPECT_EQ(ReadBytes(file), ExportOfficerTable({{kYamada, SlotBytes(original, kYamada)}}));
  // An empty slot gives nothing to drag.
  EXPECT_EQ(Clipboard().DragData(6), nullptr);
}

// A press on a line and a move drag that line's officer, not the selection.
TEST_F(OfficerClipboardTest, PressingALineAndMovingStartsTheDragOfItsOfficer) {
  Select(1);
  QWidget* lines = form->lstBusyo->viewport();
  QStringList formats;
  QString text;
  QTest::mousePress(lines, Qt::LeftButton, {}, LineCentre(kYamada));
  EXPECT_EQ(form->lstBusyo->currentRow(), kYamada - 1);
  QTest::mouseMove(lines, LineCentre(kYamada + 3));
  // The drag has ended (no display takes drops); it is deleted later.
  if (QDrag* drag = form->lstBusyo->findChild<QDrag*>()) {
    formats = drag->mimeData()->formats();
    text = drag->mimeData()->text();
  }
  QTest::mouseRelease(lines, Qt::LeftButton, {}, LineCentre(kYamada + 3));
  EXPECT_EQ(text,
            WriteDelimitedText(OfficerTableRows({{kYamada, SlotBytes(original, kYamada)}}), u'\t'));
  EXPECT_TRUE(formats.contains(kDraggedOfficerFormat));
  EXPECT_TRUE(formats.contains(QStringLiteral("text/uri-list")));
  EXPECT_EQ(form->lstBusyo->currentRow(), kYamada - 1);
  EXPECT_EQ(ReadBytes(dataPath), original);
}

// Officer 3 dragged onto the empty line 8: saved there as 別の枠に保存
// saves, only the bytes the form writes; onto an occupied line after the
// question only.
TEST_F(OfficerClipboardTest, AnOfficerDraggedOntoAnotherLineIsSavedThere) {
  Select(kYamada);
  const std::unique_ptr<QMimeData> data = Clipboard().DragData(kYamada);
  ASSERT_NE(data, nullptr);
  QWidget* lines = form->lstBusyo->viewport();

  prompts.yesNoAnswers = {false};
  EXPECT_TRUE(DragAndDrop(lines, LineCentre(kItou), *data));
  EXPECT_EQ(prompts.shown.last().text,
            QStringLiteral("7番目の枠の「伊藤誠」に上書きしますが、よろしいですか"));
  EXPECT_TRUE(DragAndDrop(lines, LineCentre(kYamada), *data));  // onto itself
  EXPECT_EQ(prompts.shown.size(), 1);
  EXPECT_EQ(ReadBytes(dataPath), original);

  EXPECT_TRUE(DragAndDrop(lines, LineCentre(kEmptySlot), *data));
  EXPECT_EQ(prompts.shown.size(), 1);  // an empty slot: no question
  const QByteArray now = ReadBytes(dataPath);
  ExpectOnlyTheFormsBytesOf(kEmptySlot, now);
  EXPECT_EQ(DecodeRecord(SlotBytes(now, kEmptySlot)), DecodeRecord(SlotBytes(original, kYamada)));
  EXPECT_TRUE(LogLines().contains(QStringLiteral("保存しました : 山田太郎 (8番目の枠)")));
  EXPECT_EQ(form->lstBusyo->currentRow(), kYamada - 1);

  // Outside the lines: said, nothing written.
  EXPECT_TRUE(DragAndDrop(form.get(), QPoint(600, 300), *data));
  EXPECT_EQ(LogLines().last(), QStringLiteral("武将は一覧の枠の行の上にドロップしてください(x_x)"));
  EXPECT_EQ(ReadBytes(dataPath), now);
}

// On an X display: the clipboard read and written by another program.
TEST_F(OfficerClipboardTest, TheXClipboardGoesToAndFromAnotherProgram) {
  if (QGuiApplication::platformName() != QStringLiteral("xcb")) GTEST_SKIP() << "no X display";
  const QString xclip = QStandardPaths::findExecutable(QStringLiteral("xclip"));
  if (xclip.isEmpty()) GTEST_SKIP() << "no xclip";
  Select(kYamada);
  Press(Qt::Key_C);
  const QString copied = ClipboardText();
  ASSERT_FALSE(copied.isEmpty());

  // The other program reads while this one serves the clipboard.
  QProcess reader;
  reader.start(xclip,
               {QStringLiteral("-selection"), QStringLiteral("clipboard"), QStringLiteral("-o")});
  ASSERT_TRUE(QTest::qWaitFor([&] { return reader.state() == QProcess::NotRunning; }, 20000));
  EXPECT_EQ(QString::fromUtf8(reader.readAllStandardOutput()), copied);

  // It writes the row back with 統率 changed; this one pastes it.
  QProcess writer;
  writer.start(xclip,
               {QStringLiteral("-selection"), QStringLiteral("clipboard"), QStringLiteral("-i")});
  ASSERT_TRUE(writer.waitForStarted());
  writer.write(EditedInASpreadsheet(copied, QStringLiteral("統率"), QStringLiteral("99")).toUtf8());
  writer.closeWriteChannel();
  ASSERT_TRUE(QTest::qWaitFor([&] { return writer.state() == QProcess::NotRunning; }, 20000));
  ASSERT_TRUE(QTest::qWaitFor([&] { return ClipboardText() != copied; }, 20000));
  prompts.reportAnswers = {true};
  form->lstBusyo->setFocus();
  Press(Qt::Key_V);
  EXPECT_EQ(DifferingOffsets(original, ReadBytes(dataPath)),
            std::vector<qint64>{SlotOffset(kYamada) + kLeadershipOffset});
  // Taking the clipboard back lets the other program's server end.
  Press(Qt::Key_C);
}

// On an X display: the pointer itself, moved by another program, drags
// officer 3 onto the empty line 8.
TEST_F(OfficerClipboardTest, ARealDragOnTheXDisplaySavesIntoTheLine) {
  if (QGuiApplication::platformName() != QStringLiteral("xcb")) GTEST_SKIP() << "no X display";
  const QString xdotool = QStandardPaths::findExecutable(QStringLiteral("xdotool"));
  if (xdotool.isEmpty()) GTEST_SKIP() << "no xdotool";
  Select(kYamada);
  QWidget* lines = form->lstBusyo->viewport();
  const QPoint from = lines->mapToGlobal(LineCentre(kYamada));
  const QPoint to = lines->mapToGlobal(LineCentre(kEmptySlot));
  QStringList steps{QStringLiteral("mousemove"), QString::number(from.x()),
                    QString::number(from.y()), QStringLiteral("mousedown"), QStringLiteral("1")};
  for (int y = from.y() + 4; y <= to.y(); y += 4) {
    steps << QStringLiteral("sleep") << QStringLiteral("0.05") << QStringLiteral("mousemove")
          << QString::number(to.x()) << QString::number(y);
  }
  steps << QStringLiteral("sleep") << QStringLiteral("0.2") << QStringLiteral("mouseup")
        << QStringLiteral("1");
  QProcess pointer;
  pointer.start(xdotool, steps);
  ASSERT_TRUE(QTest::qWaitFor([&] { return pointer.state() == QProcess::NotRunning; }, 30000));
  ASSERT_TRUE(QTest::qWaitFor([&] { return ReadBytes(dataPath) != original; }, 10000));
  ExpectOnlyTheFormsBytesOf(kEmptySlot, ReadBytes(dataPath));
  EXPECT_EQ(DecodeRecord(SlotBytes(ReadBytes(dataPath), kEmptySlot)),
            DecodeRecord(SlotBytes(original, kYamada)));
  EXPECT_EQ(form->lstBusyo->currentRow(), kYamada - 1);
}

}  // namespace
}  // namespace karuvel
