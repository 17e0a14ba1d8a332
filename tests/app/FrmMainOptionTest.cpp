// The window's option groups and list boxes.

#include "QtTestApp.h"
#include "app/frmMain.h"
#include "widgets/ListBox.h"
#include "widgets/OptionButton.h"
#include "widgets/OptionGroup.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QSignalSpy>
#include <QTest>

namespace karuvel {
namespace {

// Drives the option groups and two list boxes of a real, active window with mouse, keyboard and
// direct calls, and checks the state and the signals that result. Each test gets its own window,
// built after the QApplication exists and activated in SetUp, since focus and keys depend on it.
// Groups() and the table of sizes are matched by position and have to change together. Signal
// spies are set up after the preparation, so they record only the steps under test.
class FrmMainOptionTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { testing::EnsureQApplication(); }
  void SetUp() override {
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  }
  static void Click(QWidget* w) {
    // Press and release at the middle of the widget, in its own coordinates, so the position of
    // the button in the window does not matter.
    QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, w->rect().center());
  }
  std::vector<OptionGroup*> Groups() const {
    return {window.optSeiGroup,     window.optSeikakuGroup,   window.optOnseiGroup,
            window.optKuchouGroup,  window.optKanshitsuGroup, window.optSeichouGroup,
            window.optNouryokuGroup};
  }
  frmMain window;
};

TEST_F(FrmMainOptionTest, EveryGroupHoldsItsArrayAndStartsWithNoneOn) {
  // Read side by side with Groups(): the fourth group, optKuchouGroup, has 10 buttons, and the
  // loop below walks just these.
  const int sizes[] = {2, 4, 6, 10, 3, 4, 2};
  const std::vector<OptionGroup*> groups = Groups();
  for (std::size_t g = 0; g < groups.size(); ++g) {
    EXPECT_EQ(groups[g]->count(), sizes[g]) << g;
    EXPECT_EQ(groups[g]->checkedIndex(), -1) << g;
  }
  // The same pointer at the same index on both sides, so a checked index can be used directly as
  // an index into the form's array.
  for (int i = 0; i < 10; ++i) EXPECT_EQ(window.optKuchouGroup->button(i), window.optKuchou[i]);
}

TEST_F(FrmMainOptionTest, SelectingInOneGroupLeavesTheOthersAlone) {
  Click(window.optOnsei[4]);
  Click(window.optSeikaku[2]);
  EXPECT_EQ(window.optSeikakuGroup->checkedIndex(), 2);
  EXPECT_EQ(window.optOnseiGroup->checkedIndex(), 4);
  EXPECT_EQ(window.optKuchouGroup->checkedIndex(), -1);

  // The group lets go of button 2 when button 1 is clicked. The other group's choice, 4, shows
  // that exclusiveness ends at the edge of a group.
  Click(window.optSeikaku[1]);
  EXPECT_EQ(window.optSeikakuGroup->checkedIndex(), 1);
  EXPECT_FALSE(window.optSeikaku[2]->isChecked());
  EXPECT_EQ(window.optOnseiGroup->checkedIndex(), 4);

  // Clicking the selected button keeps it selected.
  Click(window.optSeikaku[1]);
  EXPECT_EQ(window.optSeikakuGroup->checkedIndex(), 1);

  Click(window.optSei[1]);
  Click(window.optSei[0]);
  EXPECT_EQ(window.optSeiGroup->checkedIndex(), 0);
  EXPECT_EQ(window.optSeikakuGroup->checkedIndex(), 1);
}

TEST_F(FrmMainOptionTest, GroupCanBeSetAndClearedByIndex) {
  QSignalSpy changes(window.optKuchouGroup, &OptionGroup::checkedIndexChanged);
  window.optKuchouGroup->setChecked(9);
  EXPECT_TRUE(window.optKuchou[9]->isChecked());
  // The step from 9 to 3 is one change to the listener, although two buttons switch. That is why
  // the count at the end is 3.
  window.optKuchouGroup->setChecked(3);
  EXPECT_EQ(window.optKuchouGroup->checkedIndex(), 3);
  EXPECT_FALSE(window.optKuchou[9]->isChecked());
  // An index of -1 takes the selection away, a state the group also starts in.
  window.optKuchouGroup->setChecked(-1);
  EXPECT_EQ(window.optKuchouGroup->checkedIndex(), -1);
  for (OptionButton* b : window.optKuchou) EXPECT_FALSE(b->isChecked());
  ASSERT_EQ(changes.count(), 3);
  EXPECT_EQ(changes.at(2).at(0).toInt(), -1);
}

TEST_F(FrmMainOptionTest, SexButtonReportsEnterAndCanSwallowIt) {
  for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
    OptionButton* male = window.optSei[0];
    male->setFocus(Qt::OtherFocusReason);
    QList<int> characters;
    // Setting the flag through the pointer keeps the key from doing anything further, so the group
    // stays at -1. The connection is cut at the end of each pass because the list it fills lives
    // only that long.
    auto connection = QObject::connect(male, &OptionButton::characterKey, male,
                                       [&characters](int character, bool* swallow) {
                                         characters.append(character);
                                         *swallow = true;
                                       });
    QTest::keyClick(male, key);
    EXPECT_EQ(characters, QList<int>{13}) << key;
    EXPECT_EQ(window.optSeiGroup->checkedIndex(), -1) << key;
    QObject::disconnect(connection);
  }
}

TEST_F(FrmMainOptionTest, TickListSetsReadsAndClearsTicks) {
  CheckListBox* list = window.lstB_No;
  list->addEntry(QStringLiteral("000 曹操"));
  list->addEntry(QStringLiteral("001 劉備"));
  list->addEntry(QStringLiteral("002 孫権"));
  EXPECT_EQ(list->count(), 3);
  EXPECT_EQ(list->entryText(1), QStringLiteral("001 劉備"));
  EXPECT_FALSE(list->isTicked(1));
  list->setTicked(1, true);
  // On and off again: the second call must undo the first on row 2 while row 1 keeps its tick.
  list->setTicked(2, true);
  list->setTicked(2, false);
  EXPECT_TRUE(list->isTicked(1));
  EXPECT_FALSE(list->isTicked(2));
  EXPECT_EQ(list->currentRow(), -1);  // a tick is not a selection

  // The user ticks with Space on the current entry.
  list->setFocus(Qt::OtherFocusReason);
  // The key works on the current row, and setting it here leaves the ticks as they are. Row 2 was
  // off, so Space turns it on.
  list->setCurrentRow(2);
  QTest::keyClick(list, Qt::Key_Space);
  EXPECT_TRUE(list->isTicked(2));

  list->clear();
  EXPECT_EQ(list->count(), 0);
  // A row that does not exist reads as unticked, and the next line expects an empty text for it.
  EXPECT_FALSE(list->isTicked(0));
  EXPECT_TRUE(list->entryText(0).isEmpty());
}

TEST_F(FrmMainOptionTest, ListSelectionSignalFollowsMouseKeyboardAndProgram) {
  ListBox* list = window.lstBusyo;
  for (const char* name : {"曹操", "劉備", "孫権"}) list->addItem(QString::fromUtf8(name));
  QSignalSpy changes(list, &ListBox::selectionChanged);

  list->setCurrentRow(0);
  list->setCurrentRow(0);  // the current row again: nothing
  list->setFocus(Qt::OtherFocusReason);
  QTest::keyClick(list, Qt::Key_Down);
  // The rectangle is in the viewport's coordinates, so the click goes to the viewport and not to
  // the list.
  const QRect third = list->visualItemRect(list->item(2));
  QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, third.center());
  list->clear();

  QList<int> rows;
  for (const QList<QVariant>& args : changes) rows.append(args.at(0).toInt());
  // One entry per real change: 0 by call, 1 by the Down key, 2 by the click, -1 by clearing. The
  // repeated call for row 0 leaves no trace.
  EXPECT_EQ(rows, (QList<int>{0, 1, 2, -1}));
}

}  // namespace
}  // namespace karuvel
