// SPDX-License-Identifier: GPL-3.0-or-later
// The write journal on the real window over the demo folder: undo and redo
// after a restart, the history, the question before a slot that another
// program changed is overwritten, and the watch on the data file.

#include "ControllerFixture.h"
#include "DataFileFixture.h"
#include "ScriptedPrompts.h"
#include "TestFiles.h"
#include "app/DataFileWatch.h"
#include "app/HistoryCommands.h"
#include "app/OfficerListMenu.h"
#include "app/SlotWrites.h"
#include "table/Csv.h"
#include "table/OfficerTable.h"
#include "widgets/TextBox.h"

#include <gtest/gtest.h>
#include <QAction>
#include <QFile>
#include <QMenu>
#include <QTest>

namespace karuvel {
namespace {

using testing::ReadBytes;
using testing::WriteBytes;

constexpr int kLeadershipOffset = 113;  // 統率

qint64 LeadershipAt(int slot) {
  return kHeaderSize + qint64(slot - 1) * kRecordSize + kLeadershipOffset;
}

class WriteJournalTest : public testing::ControllerFixture {
 protected:
  void SetUp() override {
    ControllerFixture::SetUp();
    ASSERT_TRUE(Start().ok);
    original = ReadBytes(dataPath);
  }

  // A new run of the program: new state, new window, the same folders.
  void Restart() {
    state = ProgramState{};
    state.ProgramFolder = dir.path();
    ASSERT_TRUE(Start().ok);
  }

  void Trigger(const QString& text) {
    for (QAction* action : controller->table().menu()->actions()) {
      if (action->text() == text) {
        action->trigger();
        return;
      }
    }
    ADD_FAILURE() << "no menu entry " << text.toStdString();
  }

  void SaveLeadership(int slot, const QString& value) {
    form->lstBusyo->setCurrentRow(slot - 1);
    form->txtParam[0]->setText(value);
    controller->Command1_Click();
  }

  // A table that sets 統率 to `value` in the first `count` used imported; their
  // numbers go to `taken`.
  QString LeadershipTable(int count, const QString& value, std::vector<int>& taken) {
    std::vector<SlotRecord> records;
    const QByteArray file = ReadBytes(dataPath);
    for (int n = 1; n <= kSlotCount; ++n) {
      records.push_back({n, testing::RecordAt(file, kHeaderSize + qint64(n - 1) * kRecordSize)});
    }
    QList<QStringList> rows = OfficerTableRows(records);
    const qsizetype column = rows[0].indexOf(QStringLiteral("統率"));
    for (qsizetype r = 1; r < rows.size() && int(taken.size()) < count; ++r) {
      if (rows[r].size() <= column || rows[r][column] == value) continue;
      rows[r][column] = value;
      taken.push_back(rows[r][0].toInt());
    }
    const QString table = InDir(QStringLiteral("officers.csv"));
    EXPECT_TRUE(WriteBytes(table, WriteCsv(rows)));
    return table;
  }

  void Import(const QString& table) {
    prompts.tableFileAnswers = {table};
    prompts.reportAnswers = {true};
    Trigger(QStringLiteral("表(CSV)から読み込む..."));
  }

  QByteArray original;
};

// Two saves of slot 3 and an import of 20 imported, then a restart: one undo
// takes the whole import back, the next ones each save in turn, every time
// to exactly the bytes before; redo writes the last one again.
TEST_F(WriteJournalTest, UndoAfterARestartTakesBackTheImportAndThenEachSave) {
  // Officers in the first 30 slots: the empty ones get slot 3's.
  QByteArray file = original;
  const QByteArray third = file.mid(kHeaderSize + 2 * kRecordSize, kRecordSize);
  for (int n = 1; n <= 30; ++n) {
    const qint64 at = kHeaderSize + qint64(n - 1) * kRecordSize;
    if (file[at + 100] != char(8)) file.replace(at, kRecordSize, third);
  }
  ASSERT_TRUE(WriteBytes(dataPath, file));
  original = file;
  Restart();
  SaveLeadership(3, QStringLiteral("81"));
  const QByteArray afterFirstSave = ReadBytes(dataPath);
  SaveLeadership(3, QStringLiteral("82"));
  const QByteArray afterSecondSave = ReadBytes(dataPath);
  ASSERT_NE(afterFirstSave, original);
  ASSERT_NE(afterSecondSave, afterFirstSave);
  std::vector<int> imported;
  Import(LeadershipTable(20, QStringLiteral("7"), imported));
  ASSERT_EQ(imported.size(), 20u);
  const QByteArray afterImport = ReadBytes(dataPath);
  for (const int slot : imported) ASSERT_EQ(afterImport[LeadershipAt(slot)], char(7)) << slot;

  Restart();
  Trigger(QStringLiteral("元に戻す"));
  EXPECT_EQ(ReadBytes(dataPath), afterSecondSave);
  EXPECT_EQ(LogLines().filter(QStringLiteral("元に戻しました : 表の読み込み (20枠)")).size(), 1)
      << LogLines().join(u'\n').toStdString();
  Trigger(QStringLiteral("元に戻す"));
  EXPECT_EQ(ReadBytes(dataPath), afterFirstSave);
  Trigger(QStringLiteral("元に戻す"));
  EXPECT_EQ(ReadBytes(dataPath), original);
  Trigger(QStringLiteral("元に戻す"));
  EXPECT_EQ(LogLines().last(), QStringLiteral("元に戻せる変更がありません(x_x)"));
  EXPECT_EQ(ReadBytes(dataPath), original);

  Restart();
  Trigger(QStringLiteral("やり直す"));
  EXPECT_EQ(ReadBytes(dataPath), afterFirstSave);
  form->lstBusyo->setCurrentRow(2);
  EXPECT_EQ(form->txtParam[0]->text(), QStringLiteral("81"));
}

// A data file gone since the start: the table and history commands each say
// which file is missing, ask nothing and write nothing.
TEST_F(WriteJournalTest, ACommandOnAVanishedDataFileSaysWhichFileIsMissing) {
  const QString away = InDir(QStringLiteral("away.s11"));
  ASSERT_TRUE(QFile::rename(dataPath, away));
  const QString missing = dataPath + QStringLiteral("が見つかりません(x_x)");
  for (const QString& entry :
       {QStringLiteral("元に戻す"), QStringLiteral("やり直す"), QStringLiteral("変更履歴..."),
        QStringLiteral("全武将を表(CSV)に書き出す..."), QStringLiteral("表(CSV)から読み込む...")}) {
    prompts.shown.clear();
    Trigger(entry);
    EXPECT_EQ(LogLines().last(), missing) << entry.toStdString();
    EXPECT_TRUE(prompts.shown.isEmpty()) << entry.toStdString();
    EXPECT_FALSE(QFile::exists(dataPath)) << entry.toStdString();
  }
  EXPECT_EQ(ReadBytes(away), original);
}

// Undo refuses, changing nothing, when the slot no longer holds what the
// entry wrote; it names the fields that differ by the form's captions.
TEST_F(WriteJournalTest, UndoRefusesWhenTheSlotChangedSinceAndNamesTheFields) {
  SaveLeadership(3, QStringLiteral("81"));
  QByteArray changed = ReadBytes(dataPath);
  changed[LeadershipAt(3)] = char(7);
  ASSERT_TRUE(WriteBytes(dataPath, changed));

  Trigger(QStringLiteral("元に戻す"));
  EXPECT_EQ(ReadBytes(dataPath), changed);
  const QStringList log = LogLines();
  ASSERT_GE(log.size(), 2);
  EXPECT_TRUE(log[log.size() - 2].contains(QStringLiteral("元に戻しませんでした(x_x)")))
      << log.join(u'\n').toStdString();
  EXPECT_TRUE(log.last().startsWith(QStringLiteral("3番目の枠 (山田太郎) : 統率 81→7")))
      << log.last().toStdString();
}

// The game changes slot 1 between show and save: F1 asks, cancel is the
// default and writes nothing, reload shows the game's bytes, overwrite
// writes the form; a second F1 after the program's own save asks nothing.
TEST_F(WriteJournalTest, ASlotChangedOnDiskIsNeverOverwrittenWithoutTheQuestion) {
  struct Case {
    const char* name;
    std::optional<ChangedSlotAnswer> answer;  // none: the default
  };
  const Case cases[] = {{"default", std::nullopt},
                        {"cancel", ChangedSlotAnswer::Cancel},
                        {"reload", ChangedSlotAnswer::Reload},
                        {"overwrite", ChangedSlotAnswer::Overwrite}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(WriteBytes(dataPath, original));
    controller->Command4_Click();
    form->lstBusyo->setCurrentRow(0);
    QByteArray byTheGame = original;
    byTheGame[LeadershipAt(1)] = char(7);
    ASSERT_TRUE(WriteBytes(dataPath, byTheGame));
    form->txtName[0]->setText(QStringLiteral("李"));
    prompts.changedSlotLines.clear();
    prompts.changedSlotAnswers.clear();
    if (c.answer) prompts.changedSlotAnswers = {*c.answer};

    controller->Command1_Click();
    ASSERT_EQ(prompts.changedSlotLines.size(), 1);
    ASSERT_EQ(prompts.changedSlotLines[0].size(), 1);
    EXPECT_TRUE(prompts.changedSlotLines[0][0].contains(QStringLiteral("統率")))
        << prompts.changedSlotLines[0][0].toStdString();
    const QByteArray after = ReadBytes(dataPath);
    if (!c.answer || *c.answer == ChangedSlotAnswer::Cancel) {
      EXPECT_EQ(after, byTheGame);
    } else if (*c.answer == ChangedSlotAnswer::Reload) {
      EXPECT_EQ(after, byTheGame);
      EXPECT_EQ(form->txtParam[0]->text(), QStringLiteral("7"));
      EXPECT_NE(form->txtName[0]->text(), QStringLiteral("李"));
    } else {
      EXPECT_NE(after[LeadershipAt(1)], char(7));
      EXPECT_EQ(form->txtName[0]->text(), QStringLiteral("李"));
      form->txtName[1]->setText(QStringLiteral("二"));
      controller->Command1_Click();
      EXPECT_EQ(prompts.changedSlotLines.size(), 1) << "asked again after its own save";
    }
  }
}

// A table import over a slot that changed after the report asks the same.
TEST_F(WriteJournalTest, AnImportOverASlotChangedAfterTheReportAsksFirst) {
  std::vector<int> imported;
  const QString table = LeadershipTable(2, QStringLiteral("7"), imported);
  ASSERT_EQ(imported.size(), 2u);
  // The game writes the second slot while the report is open.
  QByteArray byTheGame = original;
  byTheGame[LeadershipAt(imported[1]) + 1] = char(byTheGame[LeadershipAt(imported[1]) + 1] ^ 1);
  // The report's answer comes after the plan: the game writes then.
  class WritingPrompts : public testing::ScriptedPrompts {
   public:
    std::function<void()> onReport;
    bool ShowReport(const QString& t, const QString& q, const QStringList& l, bool g) override {
      onReport();
      return ScriptedPrompts::ShowReport(t, q, l, g);
    }
  } writing;
  bool written = false;
  writing.onReport = [&] { written = WriteBytes(dataPath, byTheGame); };
  writing.tableFileAnswers = {table};
  writing.reportAnswers = {true};
  ASSERT_TRUE(Start(&writing).ok);
  Trigger(QStringLiteral("表(CSV)から読み込む..."));
  ASSERT_TRUE(written);
  ASSERT_EQ(writing.changedSlotLines.size(), 1);
  EXPECT_TRUE(writing.changedSlotLines[0].join(u'\n').contains(
      QStringLiteral("%1番目の枠").arg(imported[1])));
  EXPECT_EQ(ReadBytes(dataPath), byTheGame);
}

// The history lists the shown slot's entries and all; "この時点に戻す"
// writes the chosen entry's bytes before, and can itself be undone.
TEST_F(WriteJournalTest, HistoryListsTheChangesAndGoesBackToTheChosenOne) {
  SaveLeadership(3, QStringLiteral("81"));
  SaveLeadership(4, QStringLiteral("55"));
  const QByteArray afterSaves = ReadBytes(dataPath);
  form->lstBusyo->setCurrentRow(2);
  prompts.historyAnswers = {HistoryChoice{true, 1}};  // all imported, the older entry
  Trigger(QStringLiteral("変更履歴..."));
  ASSERT_EQ(prompts.historyLists.size(), 2);
  const QStringList& shownSlot = prompts.historyLists[0];
  const QStringList& all = prompts.historyLists[1];
  ASSERT_EQ(shownSlot.size(), 1);
  EXPECT_TRUE(shownSlot[0].contains(QStringLiteral("保存  3番目の枠  山田太郎  統率 ")))
      << shownSlot[0].toStdString();
  EXPECT_TRUE(shownSlot[0].endsWith(QStringLiteral("→81"))) << shownSlot[0].toStdString();
  ASSERT_EQ(all.size(), 2);
  EXPECT_TRUE(all[0].contains(QStringLiteral("4番目の枠")));
  QByteArray expected = afterSaves;
  expected[LeadershipAt(3)] = original[LeadershipAt(3)];
  EXPECT_EQ(ReadBytes(dataPath), expected);
  Trigger(QStringLiteral("元に戻す"));
  EXPECT_EQ(ReadBytes(dataPath), afterSaves);
}

// Another program's change is logged once, until F5; the program's own
// writes never raise the notice.
TEST_F(WriteJournalTest, TheWatchTellsOfAnotherProgramsChangeOnce) {
  SaveLeadership(3, QStringLiteral("81"));
  QByteArray changed = ReadBytes(dataPath);
  changed[LeadershipAt(150)] = char(9);
  ASSERT_TRUE(WriteBytes(dataPath, changed));
  ASSERT_TRUE(QTest::qWaitFor([&] { return LinesStartingWith(kChangedByAnotherProgram) > 0; }));
  changed[LeadershipAt(149)] = char(9);
  ASSERT_TRUE(WriteBytes(dataPath, changed));
  SaveLeadership(3, QStringLiteral("82"));
  controller->Command4_Click();
  SaveLeadership(3, QStringLiteral("83"));
  changed = ReadBytes(dataPath);
  changed[LeadershipAt(148)] = char(9);
  ASSERT_TRUE(WriteBytes(dataPath, changed));
  // The notice after F5 comes from this last change; the saves raised none.
  ASSERT_TRUE(QTest::qWaitFor([&] { return LinesStartingWith(kChangedByAnotherProgram) == 2; }));
  QTest::qWait(50);
  EXPECT_EQ(LinesStartingWith(kChangedByAnotherProgram), 2);
}

}  // namespace
}  // namespace karuvel
