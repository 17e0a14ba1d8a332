// SPDX-License-Identifier: GPL-3.0-or-later
// The relations panel on the real window: picks from the ticked entries of
// the reference list, the limit on ticks, the number boxes' rules and the
// name that follows every change of a number.

#include "EditorFixture.h"

#include "editor/RelationsPanel.h"

#include <QPushButton>
#include <QSignalSpy>

namespace karuvel::testing {
namespace {

const QString kTooManyTicked = QStringLiteral("選択数が多すぎます(選択可能数");

constexpr int kFatherButton = 3;
constexpr int kLikedButton = 7;
constexpr int kDislikedButton = 8;
constexpr int kClearButton = 9;

class RelationsPanelTest : public EditorFixture {
 protected:
  void SetUp() override {
    EditorFixture::SetUp();
    FillReferenceList();
    editor.ResetForEmptySlot();
  }
  void Tick(std::initializer_list<int32_t> numbers) {
    for (int32_t number : numbers) window.lstB_No->setTicked(RowOf(number), true);
  }
  std::vector<int> TickedRows() const {
    std::vector<int> rows;
    for (int row = 0; row < window.lstB_No->count(); ++row) {
      if (window.lstB_No->isTicked(row)) rows.push_back(row);
    }
    return rows;
  }
  void Press(int button) { QTest::mouseClick(window.cmdB_No[size_t(button)], Qt::LeftButton); }
  QString LastLogLine() const {
    return window.lstMsg->count() > 0 ? window.lstMsg->entryText(window.lstMsg->count() - 1)
                                      : QString();
  }
  // Numbers and names of every relation field, to compare before and after.
  std::vector<QString> Fields() const {
    std::vector<QString> texts;
    for (size_t k = 0; k < window.txtB_No.size(); ++k) {
      texts.push_back(window.txtB_No[k]->text());
      texts.push_back(window.txtB_Name[k]->text());
    }
    return texts;
  }
};

TEST_F(RelationsPanelTest, ThreeTickedEntriesGoIntoTheLikedOfficersInListOrder) {
  window.txtB_No[11]->setText(QStringLiteral("799"));
  window.txtB_No[12]->setText(QStringLiteral("1"));
  Tick({851, 5, 77});  // ticked out of list order
  Press(kLikedButton);

  EXPECT_EQ(window.txtB_No[8]->text(), QStringLiteral("005"));
  EXPECT_EQ(window.txtB_Name[8]->text(),
            QStringLiteral("長谷川浩"));  // four characters of the name
  EXPECT_EQ(window.txtB_Name[8]->cursorPosition(), 0);  // shown from its beginning
  EXPECT_EQ(window.txtB_No[9]->text(), QStringLiteral("077"));
  EXPECT_EQ(window.txtB_Name[9]->text(), QStringLiteral("藤井"));
  EXPECT_EQ(window.txtB_No[10]->text(), QStringLiteral("851"));
  EXPECT_EQ(window.txtB_Name[10]->text(), QStringLiteral("佐藤一郎"));
  // Rows without an entry leave their fields as they were.
  EXPECT_EQ(window.txtB_No[11]->text(), QStringLiteral("799"));
  EXPECT_EQ(window.txtB_Name[11]->text(), QStringLiteral("岡本"));
  EXPECT_EQ(window.txtB_No[12]->text(), QStringLiteral("1"));
  EXPECT_EQ(window.txtB_Name[12]->text(), QStringLiteral("石川"));
  EXPECT_TRUE(TickedRows().empty());
  EXPECT_EQ(window.lstMsg->count(), 0);
}

TEST_F(RelationsPanelTest, TooManyTicksAreRefusedWithTheLimitInTheLog) {
  struct RefusalCase {
    int button;
    std::initializer_list<int32_t> ticks;
    int limit;
  };
  const RefusalCase cases[] = {
      {kFatherButton, {0, 850}, 1},
      {kDislikedButton, {0, 1, 5, 12, 77, 799}, 5},
  };
  for (const RefusalCase& c : cases) {
    SCOPED_TRACE(c.button);
    Press(kClearButton);
    Tick(c.ticks);
    const std::vector<int> ticked = TickedRows();
    const std::vector<QString> before = Fields();
    Press(c.button);
    EXPECT_EQ(LastLogLine(), kTooManyTicked + QString::number(c.limit) + QStringLiteral(")"));
    EXPECT_EQ(Fields(), before);
    EXPECT_EQ(TickedRows(), ticked);
    EXPECT_EQ(state.Failures.LastErrorMessage, QString());  // shown, so no longer pending
  }
}

TEST_F(RelationsPanelTest, EachButtonFillsItsOwnFields) {
  struct PickCase {
    int button;
    std::initializer_list<int32_t> ticks;
    std::vector<std::pair<size_t, const char*>> filled;
  };
  const PickCase cases[] = {
      {1, {850}, {{1, "850"}}},
      {2, {0}, {{2, "000"}}},
      {5, {12}, {{5, "012"}}},
      {6, {1, 799}, {{6, "001"}, {7, "799"}}},
      {kDislikedButton,
       {0, 1, 5, 12, 77},
       {{13, "000"}, {14, "001"}, {15, "005"}, {16, "012"}, {17, "077"}}},
  };
  for (const PickCase& c : cases) {
    SCOPED_TRACE(c.button);
    editor.ResetForEmptySlot();
    Tick(c.ticks);
    std::vector<QString> expected = Fields();
    for (const auto& [field, number] : c.filled) {
      expected[2 * field] = QString::fromUtf8(number);
      expected[2 * field + 1] =
          kEntries[size_t(RowOf(QString::fromUtf8(number).toInt()))].second.left(4);
    }
    Press(c.button);
    EXPECT_EQ(Fields(), expected);
    EXPECT_TRUE(TickedRows().empty());
  }
}

TEST_F(RelationsPanelTest, NoTickChangesNothingAndClearOnlyRemovesTicks) {
  window.txtB_No[3]->setText(QStringLiteral("77"));
  const std::vector<QString> before = Fields();
  for (int button = 1; button <= kDislikedButton; ++button) Press(button);
  EXPECT_EQ(Fields(), before);
  EXPECT_EQ(window.lstMsg->count(), 0);

  Tick({1, 5, 850});
  Press(kClearButton);
  EXPECT_TRUE(TickedRows().empty());
  EXPECT_EQ(Fields(), before);
}

TEST_F(RelationsPanelTest, TypedNumbersAreRepairedAndTheirNameFollows) {
  struct TypingCase {
    const char* keys;
    const char* shown;
    const char* name;
  };
  const TypingCase cases[] = {
      {"850", "850", "山田太郎"},  // new officer 1
      {"77", "77", "藤井"},
      {"000", "000", "青木"},  // officer 0
      {"0", "0", ""},          // no officer: saved as FF FF
      {"851", "851", "佐藤一郎"},
      {"820", "820", ""},  // a number no entry bears
      {"abc", "0", ""},
      {"70000", "65535", ""},
      {"000000", "65535", ""},
  };
  TextBox* father = window.txtB_No[3];
  for (const TypingCase& c : cases) {
    SCOPED_TRACE(c.keys);
    FocusOn(father);
    father->selectAll();
    QTest::keyClicks(father, QString::fromUtf8(c.keys));
    EXPECT_EQ(father->text(), QString::fromUtf8(c.shown));
    EXPECT_EQ(window.txtB_Name[3]->text(), QString::fromUtf8(c.name));
  }
  // Deleting the whole text leaves 0, which names nobody.
  window.txtB_No[3]->setText(QStringLiteral("850"));
  FocusOn(father);
  father->selectAll();
  QTest::keyClick(father, Qt::Key_Delete);
  EXPECT_EQ(father->text(), QStringLiteral("0"));
  EXPECT_EQ(window.txtB_Name[3]->text(), QString());

  // The face number gets no name.
  window.txtB_Name[0]->setText(QStringLiteral("keep"));
  FocusOn(window.txtB_No[0]);
  window.txtB_No[0]->selectAll();
  QTest::keyClicks(window.txtB_No[0], QStringLiteral("850"));
  EXPECT_EQ(window.txtB_Name[0]->text(), QStringLiteral("keep"));
}

// Names come from the reference list as it stands: a list built again (a
// reload after a save renamed new officer 1) or an entry whose text changed
// gives the new name, while a tick leaves the names as they are.
TEST_F(RelationsPanelTest, NamesFollowTheReferenceListAsItStands) {
  TextBox* father = window.txtB_No[3];
  father->setText(QStringLiteral("850"));
  ASSERT_EQ(window.txtB_Name[3]->text(), QStringLiteral("山田太郎"));

  window.lstB_No->clear();
  for (const auto& [number, name] : kEntries) {
    window.lstB_No->addEntry(ReferenceEntry(number, number == 850 ? QStringLiteral("森") : name));
  }
  father->setText(QStringLiteral("851"));
  father->setText(QStringLiteral("850"));
  EXPECT_EQ(window.txtB_Name[3]->text(), QStringLiteral("森"));

  window.lstB_No->setEntryText(RowOf(850), ReferenceEntry(850, QStringLiteral("林")));
  Tick({850});
  father->setText(QStringLiteral("851"));
  father->setText(QStringLiteral("850"));
  EXPECT_EQ(window.txtB_Name[3]->text(), QStringLiteral("林"));

  window.lstB_No->clear();
  father->setText(QStringLiteral("851"));
  EXPECT_EQ(window.txtB_Name[3]->text(), QString());
}

TEST_F(RelationsPanelTest, EnterInANumberBoxIsSwallowed) {
  TextBox* box = window.txtB_No[8];
  box->setText(QStringLiteral("77"));
  FocusOn(box);
  QSignalSpy returns(box, &QLineEdit::returnPressed);
  QSignalSpy finished(box, &QLineEdit::editingFinished);
  for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) QTest::keyClick(box, key);
  Settle();
  EXPECT_EQ(QApplication::focusWidget(), box);
  EXPECT_EQ(box->text(), QStringLiteral("77"));
  EXPECT_EQ(window.txtB_Name[8]->text(), QStringLiteral("藤井"));
  EXPECT_EQ(returns.count(), 0);
  EXPECT_EQ(finished.count(), 0);
}

}  // namespace
}  // namespace karuvel::testing
