// SPDX-License-Identifier: GPL-3.0-or-later
// The window's controls at work: the text boxes (length limit, key signals, the
// change signal under nesting, select-all on every way of gaining the focus),
// the option groups and the list boxes.

#include "QtTestApp.h"
#include "app/frmMain.h"
#include "widgets/Label.h"
#include "widgets/ListBox.h"
#include "widgets/OptionButton.h"
#include "widgets/OptionGroup.h"
#include "widgets/StaticCaption.h"
#include "widgets/TextBox.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QSignalSpy>
#include <QStyleOption>
#include <QStyledItemDelegate>
#include <QTest>

#include <utility>
#include <vector>

namespace karuvel {
namespace {

// The window shown and active, so that focus and mouse clicks work.
class FrmMainControlsTest : public ::testing::Test {
 protected:
  // Runs once, before the first fixture is built. The window member is a widget, and Qt allows no
  // widget before a QApplication exists.
  static void SetUpTestSuite() { testing::EnsureQApplication(); }
  // googletest builds a new fixture, and so a new window, for each test, which keeps texts, ticks
  // and connections from leaking into the next. A window that does not become active fails the
  // assertion, and the test body is then not run.
  void SetUp() override {
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  }
  // Gives the same box back so that calls can be chained. The focus reason matters: a line edit
  // selects its whole text by itself on Tab, but not on OtherFocusReason, so keys typed afterwards
  // are inserted instead of replacing what stands there.
  TextBox* Focused(TextBox* box) {
    box->setFocus(Qt::OtherFocusReason);
    return box;
  }
  // Delivers finished text the way an input method does, as a commit string without key events.
  // The text thus takes another path into the box than QTest::keyClicks, and the limit has to be
  // kept there as well.
  static void Commit(TextBox* box, const QString& text) {
    QInputMethodEvent commit;
    commit.setCommitString(text);
    QCoreApplication::sendEvent(box, &commit);
  }
  static void Click(QWidget* w) {
    QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, w->rect().center());
  }
  // The order is a contract with the table of sizes in EveryGroupHoldsItsArrayAndStartsWithNoneOn,
  // which is matched to it by position. A group added or moved here needs the same change there.
  std::vector<OptionGroup*> Groups() const {
    return {window.optSeiGroup,     window.optSeikakuGroup,   window.optOnseiGroup,
            window.optKuchouGroup,  window.optKanshitsuGroup, window.optSeichouGroup,
            window.optNouryokuGroup};
  }
  frmMain window;
};

TEST_F(FrmMainControlsTest, TypingStopsAtTheLimitAndZeroMeansNone) {
  TextBox* surname = Focused(window.txtName[0]);  // limit 2 as the form stores it
  // Three keys against a limit of two: "a" and "b" go in and "c" is dropped, while the text
  // already there stays.
  QTest::keyClicks(surname, QStringLiteral("abc"));
  EXPECT_EQ(surname->text(), QStringLiteral("ab"));

  // Zero lifts the limit instead of closing the box: the 40 further characters all go in behind
  // "ab", which makes 42.
  surname->setTextLimit(0);
  const QString longText(40, QLatin1Char('k'));
  QTest::keyClicks(surname, longText);
  EXPECT_EQ(surname->text(), QStringLiteral("ab") + longText);
}

TEST_F(FrmMainControlsTest, LoweringTheLimitKeepsTheTextButRefusesMore) {
  TextBox* reading = Focused(window.txtName[3]);
  // Thirteen half-width characters, set while the form's own limit still holds, so that the limit
  // of 2 that follows is already exceeded when it arrives.
  reading->setText(QStringLiteral("ｶﾝｳﾝﾁｮｳｳﾝﾁｮｳﾋ"));
  reading->setTextLimit(2);
  EXPECT_EQ(reading->text(), QStringLiteral("ｶﾝｳﾝﾁｮｳｳﾝﾁｮｳﾋ"));
  // QLineEdit cuts the text it holds when its maxLength is lowered below it. Leaving maxLength at
  // Qt's default is what lets the 13 characters outlive the lower limit.
  EXPECT_EQ(reading->maxLength(), 32767);  // Qt's own limit is never used

  // Puts the cursor behind the last character without marking anything, so that the "x" would have
  // to be added, not put in place of a selection.
  reading->end(false);
  QTest::keyClicks(reading, QStringLiteral("x"));
  EXPECT_EQ(reading->text(), QStringLiteral("ｶﾝｳﾝﾁｮｳｳﾝﾁｮｳﾋ"));

  // Deleting still works, and typing over a selection fits again.
  QTest::keyClick(reading, Qt::Key_Backspace);
  // Twelve characters are still far above 2, yet the key works: the limit refuses what makes the
  // text grow, not what shortens it.
  EXPECT_EQ(reading->text(), QStringLiteral("ｶﾝｳﾝﾁｮｳｳﾝﾁｮｳ"));
  // The selected text counts as gone when the room is worked out. With all 12 characters marked
  // there is room for two, so "xy" replaces them whole.
  reading->selectAll();
  QTest::keyClicks(reading, QStringLiteral("xy"));
  EXPECT_EQ(reading->text(), QStringLiteral("xy"));
}

TEST_F(FrmMainControlsTest, KeyDownRunsBeforeTheLimitIsApplied) {
  // The name boxes lift their limit on every key going down.
  TextBox* surname = Focused(window.txtName[0]);
  // The handler runs while the key is being handled and sets the limit to 0 before the character
  // is weighed against it. Were the limit looked at first, "c" would be refused at 2 of 2 and the
  // text would stay "ab".
  QObject::connect(surname, &TextBox::keyDown, surname, [surname] { surname->setTextLimit(0); });
  surname->setText(QStringLiteral("ab"));
  surname->setTextLimit(2);
  surname->end(false);
  QTest::keyClicks(surname, QStringLiteral("c"));
  EXPECT_EQ(surname->text(), QStringLiteral("abc"));
}

TEST_F(FrmMainControlsTest, InputMethodCommitIsCutToWhatFits) {
  TextBox* surname = Focused(window.txtName[0]);
  surname->setText(QStringLiteral("山"));
  // One of two places is taken, so of the three characters committed only the first goes in. The
  // rest is dropped, and the commit as a whole is not refused.
  Commit(surname, QStringLiteral("田中村"));
  EXPECT_EQ(surname->text(), QStringLiteral("山田"));
  // With the box full nothing is left to cut down to, and the commit changes nothing.
  Commit(surname, QStringLiteral("川"));
  EXPECT_EQ(surname->text(), QStringLiteral("山田"));

  // A character outside the basic plane is never split.
  surname->setText(QStringLiteral("山"));
  // This one character takes two UTF-16 units and only one is free. Cutting by units would leave
  // half a surrogate pair in the box, so the character is dropped entirely.
  Commit(surname, QString::fromUcs4(U"\U00020BB7"));
  EXPECT_EQ(surname->text(), QStringLiteral("山"));

  // Without a limit the same three characters as before all go in, 1 + 3 = 4.
  surname->setTextLimit(0);
  Commit(surname, QStringLiteral("田中村"));
  EXPECT_EQ(surname->text(), QStringLiteral("山田中村"));
}

TEST_F(FrmMainControlsTest, PasteIsCutToWhatFits) {
  QClipboard* clipboard = QGuiApplication::clipboard();
  clipboard->setText(QStringLiteral("田中村"));
  // Some platforms a test runs on have no working clipboard. Reading the text back tells that
  // apart from a paste that fails, and the test is skipped instead of reported as broken.
  if (clipboard->text() != QStringLiteral("田中村")) GTEST_SKIP() << "no clipboard here";
  TextBox* surname = Focused(window.txtName[1]);
  surname->setText(QStringLiteral("山"));
  // The shortcut is used, not a call to paste(), so the whole way from the key to the text is
  // covered. One place is free and one of the three characters arrives.
  QTest::keyClick(surname, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(surname->text(), QStringLiteral("山田"));
}

TEST_F(FrmMainControlsTest, SwallowedEnterFiresNeitherReturnPressedNorEditingFinished) {
  // The main Enter key and the one on the number pad are different keys to Qt, but both have to
  // reach the handler as character 13.
  for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
    TextBox* box = Focused(window.txtParam[4]);
    QList<int> characters;
    // The handler answers through the pointer, which works because sender and receiver share a
    // thread and the slot runs inside the emit. The connection is kept so that it can be cut
    // before the list it refers to goes out of scope.
    auto connection = QObject::connect(box, &TextBox::characterKey, box,
                                       [&characters](int character, bool* swallow) {
                                         characters.append(character);
                                         if (character == 13) *swallow = true;
                                       });
    // A line edit normally sends both signals on Enter. Spies made anew in each pass start from
    // zero, so the second key is not judged by what the first one did.
    QSignalSpy returns(box, &QLineEdit::returnPressed);
    QSignalSpy finished(box, &QLineEdit::editingFinished);
    QTest::keyClick(box, key);
    EXPECT_EQ(characters, QList<int>{13}) << key;
    EXPECT_EQ(returns.count(), 0) << key;
    EXPECT_EQ(finished.count(), 0) << key;
    // With the handler gone nobody sets the swallow flag, and the same key on the same box now
    // counts as one returnPressed.
    QObject::disconnect(connection);

    // Not swallowed, the box acts on it as usual.
    QTest::keyClick(box, key);
    EXPECT_EQ(returns.count(), 1) << key;
  }
}

TEST_F(FrmMainControlsTest, ChangeHandlerMaySetTheTextAgainFromInside) {
  TextBox* box = window.txtParam[0];
  QStringList seen;
  // The text is noted before the box is set again. The inner setText calls this handler a second
  // time before the outer call returns, so noting it afterwards would turn the order round. The
  // nesting ends there, as 255 is not above 255.
  QObject::connect(box, &QLineEdit::textChanged, box, [box, &seen](const QString& text) {
    seen.append(text);
    if (text.toInt() > 255) box->setText(QStringLiteral("255"));
  });
  // The outer call reports "300", the handler sets "255", and that is reported in turn. The inner
  // text has to be the one that remains when the outer call is done.
  box->setText(QStringLiteral("300"));
  EXPECT_EQ(box->text(), QStringLiteral("255"));
  EXPECT_EQ(seen, (QStringList{QStringLiteral("300"), QStringLiteral("255")}));

  // Typing goes the same way.
  seen.clear();
  // The cursor goes behind "255" so that the next digit makes "2559".
  Focused(box)->end(false);
  // The correction now happens in the middle of the handling of a key, and the box must not put
  // the typed text back over it afterwards.
  QTest::keyClicks(box, QStringLiteral("9"));
  EXPECT_EQ(box->text(), QStringLiteral("255"));
  EXPECT_EQ(seen, (QStringList{QStringLiteral("2559"), QStringLiteral("255")}));
}

// The position of a value is the number a failed check prints: 0 for Tab, 1 for SetFocus, 2 for
// MouseClick.
enum class FocusWay { Tab, SetFocus, MouseClick };

TEST_F(FrmMainControlsTest, SelectAllHoldsForTabSetFocusAndMouseClick) {
  for (FocusWay way : {FocusWay::Tab, FocusWay::SetFocus, FocusWay::MouseClick}) {
    TextBox* box = window.txtParam[1];
    box->setText(QStringLiteral("123"));
    // Each pass starts with the focus next door. The spies come after this step, because from the
    // second pass on it takes the focus away from the tested box and would otherwise be counted.
    Focused(window.txtParam[0]);
    QSignalSpy gained(box, &TextBox::focusGained);
    QSignalSpy lost(window.txtParam[0], &TextBox::focusLost);
    // Selecting inside the focus signal is the hard case for the mouse: the press first gives the
    // focus and then places the cursor, which drops a selection in an ordinary line edit.
    auto connection = QObject::connect(box, &TextBox::focusGained, box, &TextBox::SelectAllText);
    switch (way) {
      case FocusWay::Tab:
        // Works because txtParam[1] is the next stop after txtParam[0] in the tab order.
        QTest::keyClick(window.txtParam[0], Qt::Key_Tab);
        break;
      case FocusWay::SetFocus:
        box->setFocus(Qt::OtherFocusReason);
        break;
      case FocusWay::MouseClick:
        // Four pixels from the left edge lies over the start of the text, where a plain click
        // would leave the cursor and no selection.
        QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, QPoint(4, box->height() / 2));
        break;
    }
    // Lets everything still queued run first, so the checks see the state that lasts and not a
    // passing one.
    QCoreApplication::processEvents();
    const int w = static_cast<int>(way);
    EXPECT_TRUE(box->hasFocus()) << w;
    EXPECT_EQ(gained.count(), 1) << w;
    EXPECT_EQ(lost.count(), 1) << w;
    EXPECT_EQ(box->selectionStart(), 0) << w;
    EXPECT_EQ(box->selectedText(), QStringLiteral("123")) << w;
    // Without this every pass would add one more connection to the same box.
    QObject::disconnect(connection);
  }
}

TEST_F(FrmMainControlsTest, EveryGroupHoldsItsArrayAndStartsWithNoneOn) {
  // Matched by position to Groups(): 2 for optSeiGroup, 4 for optSeikakuGroup and so on. The index
  // printed on failure is that position.
  const int sizes[] = {2, 4, 6, 10, 3, 4, 2};
  const std::vector<OptionGroup*> groups = Groups();
  for (std::size_t g = 0; g < groups.size(); ++g) {
    EXPECT_EQ(groups[g]->count(), sizes[g]) << g;
    EXPECT_EQ(groups[g]->checkedIndex(), -1) << g;
  }
  // Compares pointers: the index inside the group must be the index in the form's array, or
  // checkedIndex() would name the wrong button.
  for (int i = 0; i < 10; ++i) EXPECT_EQ(window.optKuchouGroup->button(i), window.optKuchou[i]);
}

TEST_F(FrmMainControlsTest, SelectingInOneGroupLeavesTheOthersAlone) {
  Click(window.optOnsei[4]);
  Click(window.optSeikaku[2]);
  EXPECT_EQ(window.optSeikakuGroup->checkedIndex(), 2);
  EXPECT_EQ(window.optOnseiGroup->checkedIndex(), 4);
  EXPECT_EQ(window.optKuchouGroup->checkedIndex(), -1);

  // Within one group the new choice turns the old one off, while the group clicked first keeps its
  // button 4.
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

TEST_F(FrmMainControlsTest, GroupCanBeSetAndClearedByIndex) {
  QSignalSpy changes(window.optKuchouGroup, &OptionGroup::checkedIndexChanged);
  // Starts at the last valid index, 9 of 0 to 9, then moves down to 3 and finally to -1, which
  // stands for no button at all.
  window.optKuchouGroup->setChecked(9);
  EXPECT_TRUE(window.optKuchou[9]->isChecked());
  window.optKuchouGroup->setChecked(3);
  EXPECT_EQ(window.optKuchouGroup->checkedIndex(), 3);
  EXPECT_FALSE(window.optKuchou[9]->isChecked());
  window.optKuchouGroup->setChecked(-1);
  EXPECT_EQ(window.optKuchouGroup->checkedIndex(), -1);
  for (OptionButton* b : window.optKuchou) EXPECT_FALSE(b->isChecked());
  // Going from 9 to 3 turns one button off and another on but counts as a single change, so three
  // calls make three signals. Asserted, since the next line reads the third.
  ASSERT_EQ(changes.count(), 3);
  EXPECT_EQ(changes.at(2).at(0).toInt(), -1);
}

TEST_F(FrmMainControlsTest, SexButtonReportsEnterAndCanSwallowIt) {
  for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
    OptionButton* male = window.optSei[0];
    male->setFocus(Qt::OtherFocusReason);
    QList<int> characters;
    // Every character is swallowed here, and the button must stay off: focus and Enter together
    // leave the group at -1. As above, the connection must not outlive the list it writes to.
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

TEST_F(FrmMainControlsTest, TickListSetsReadsAndClearsTicks) {
  CheckListBox* list = window.lstB_No;
  list->addEntry(QStringLiteral("000 青木"));
  list->addEntries({QStringLiteral("001 石川"), QStringLiteral("002 前田")});
  EXPECT_EQ(list->count(), 3);
  for (int row = 0; row < list->count(); ++row) {
    const QModelIndex entry = list->model()->index(row, 0);
    EXPECT_TRUE(entry.flags().testFlag(Qt::ItemIsUserCheckable)) << row;
    // The state has to be there even when off. An entry with no value for this role is drawn
    // without a tick box, so an empty QVariant would not do.
    EXPECT_EQ(entry.data(Qt::CheckStateRole), QVariant(Qt::Unchecked)) << row;
  }
  EXPECT_EQ(list->entryText(1), QStringLiteral("001 石川"));
  EXPECT_FALSE(list->isTicked(1));
  list->setTicked(1, true);
  list->setTicked(2, true);
  list->setTicked(2, false);
  EXPECT_TRUE(list->isTicked(1));
  EXPECT_FALSE(list->isTicked(2));
  EXPECT_EQ(list->currentRow(), -1);  // a tick is not a selection

  // The user ticks with Space on the current entry.
  list->setFocus(Qt::OtherFocusReason);
  // Space acts on the current entry, so the row is made current first. Row 2 was unticked above,
  // hence the key turns it on.
  list->setCurrentRow(2);
  QTest::keyClick(list, Qt::Key_Space);
  EXPECT_TRUE(list->isTicked(2));

  // Row 0 no longer exists after this. Asking for it is allowed and answers with "not ticked" and
  // an empty text.
  list->clear();
  EXPECT_EQ(list->count(), 0);
  EXPECT_FALSE(list->isTicked(0));
  EXPECT_TRUE(list->entryText(0).isEmpty());
}

// A click on an entry's tick box ticks it and a second one unticks it, the
// selection staying where it was; a click or a double click on the text
// selects the entry and leaves its tick.
TEST_F(FrmMainControlsTest, TickBoxClicksTickAndTextClicksSelect) {
  CheckListBox* list = window.lstB_No;
  list->addEntries(
      {QStringLiteral("000 青木"), QStringLiteral("001 石川"), QStringLiteral("002 前田")});
  // Done before the spy is made, so that this change of row is not counted and row 0 is the
  // selection the tick clicks must leave alone.
  list->setCurrentRow(0);
  QSignalSpy selections(list, &ListBox::selectionChanged);
  // Asks the style where it puts the tick box instead of assuming pixels, which differ between
  // styles. Without HasCheckIndicator among the features the style sets no room aside for one.
  QStyleOptionViewItem option;
  option.initFrom(list);
  option.rect = list->entryRect(2);
  option.features = QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDisplay;
  const QPoint box =
      list->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, list).center();

  QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, box);
  EXPECT_TRUE(list->isTicked(2));
  // Two clicks at one point inside the double-click interval could be taken for a double click.
  // The extra 100 ms keep them apart.
  QTest::qWait(QApplication::doubleClickInterval() + 100);  // no double click
  QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, box);
  EXPECT_FALSE(list->isTicked(2));
  EXPECT_EQ(list->currentRow(), 0);
  EXPECT_TRUE(selections.isEmpty());

  const QRect text = list->entryRect(1);
  // Near the right end of the row, well away from the tick box.
  const QPoint onText(text.right() - 5, text.center().y());
  QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, onText);
  // The row is already current from the click before, so the double click adds no second signal:
  // one signal, carrying row 1.
  QTest::mouseDClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, onText);
  EXPECT_EQ(list->currentRow(), 1);
  EXPECT_FALSE(list->isTicked(1));
  ASSERT_EQ(selections.count(), 1);
  EXPECT_EQ(selections.at(0).at(0).toInt(), 1);
}

// What the lists' views and the relations' name index hear: entries added
// at once as one insertion, a tick as a change of the check state alone, a
// text as a change of the text, nothing for a tick or text set as it stands;
// an entry put between others keeps every tick with its entry.
TEST_F(FrmMainControlsTest, TickListAnnouncesExactlyWhatChanged) {
  CheckListBox* list = window.lstB_No;
  const QAbstractItemModel* entries = list->model();
  QSignalSpy inserted(entries, &QAbstractItemModel::rowsInserted);
  QSignalSpy changed(entries, &QAbstractItemModel::dataChanged);
  QSignalSpy reset(entries, &QAbstractItemModel::modelReset);
  // rowsInserted carries the parent, the first and the last row, so arguments 1 and 2 are the
  // range. Three entries added at the top give (0, 2).
  auto insertedRows = [&](qsizetype k) {
    return std::pair(inserted.at(k).at(1).toInt(), inserted.at(k).at(2).toInt());
  };
  // dataChanged carries the first index, the last index and the roles. The row is taken from
  // argument 0 and the roles from argument 2.
  auto change = [&](qsizetype k) {
    return std::pair(changed.at(k).at(0).toModelIndex().row(),
                     changed.at(k).at(2).value<QList<int>>());
  };

  list->addEntries(
      {QStringLiteral("000 青木"), QStringLiteral("001 石川"), QStringLiteral("002 前田")});
  list->addEntries({});
  ASSERT_EQ(inserted.count(), 1);
  EXPECT_EQ(insertedRows(0), std::pair(0, 2));
  EXPECT_TRUE(changed.isEmpty());

  // Five calls, two of them real changes: row 1 gets its tick and row 2 its new text. The repeats,
  // and unticking row 0, which never had a tick, must stay silent.
  list->setTicked(1, true);
  list->setTicked(1, true);
  list->setTicked(0, false);
  list->setEntryText(2, QStringLiteral("002 林"));
  list->setEntryText(2, QStringLiteral("002 林"));
  ASSERT_EQ(changed.count(), 2);
  EXPECT_EQ(change(0), std::pair(1, QList<int>{Qt::CheckStateRole}));
  EXPECT_EQ(change(1), std::pair(2, (QList<int>{Qt::DisplayRole, Qt::EditRole})));

  // The entries from row 1 on move down by one. The tick set on row 1 belongs to "001 石川" and so
  // is expected at row 2 afterwards.
  list->insertEntry(1, QStringLiteral("003 森"));
  ASSERT_EQ(inserted.count(), 2);
  EXPECT_EQ(insertedRows(1), std::pair(1, 1));
  EXPECT_TRUE(list->holds({QStringLiteral("000 青木"), QStringLiteral("003 森"),
                           QStringLiteral("001 石川"), QStringLiteral("002 林")}));
  const std::vector<bool> ticks = {false, false, true, false};
  for (int row = 0; row < list->count(); ++row)
    EXPECT_EQ(list->isTicked(row), ticks[size_t(row)]) << row;

  // Makes rows 2 and 3 the ticked ones. The spy is emptied after it, so only what untickAll
  // announces is counted: one change for each ticked row, in row order, and none for rows 0 and 1.
  list->setTicked(3, true);
  changed.clear();
  list->untickAll();
  ASSERT_EQ(changed.count(), 2);
  EXPECT_EQ(change(0).first, 2);
  EXPECT_EQ(change(1).first, 3);
  list->clear();
  EXPECT_EQ(reset.count(), 1);
}

TEST_F(FrmMainControlsTest, ListSelectionSignalFollowsMouseKeyboardAndProgram) {
  ListBox* list = window.lstBusyo;
  for (const char* name : {"青木", "石川", "前田"}) list->addEntry(QString::fromUtf8(name));
  // Made after the entries are in, so filling the list is not part of the record.
  QSignalSpy changes(list, &ListBox::selectionChanged);

  list->setCurrentRow(0);
  list->setCurrentRow(0);  // the current row again: nothing
  list->setFocus(Qt::OtherFocusReason);
  QTest::keyClick(list, Qt::Key_Down);
  const QRect third = list->entryRect(2);
  QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, third.center());
  // Emptying the list takes the selection away, which is reported as row -1.
  list->clear();

  // The whole sequence is compared, so a signal too many fails as surely as one missing: 0 from
  // the program, 1 from the Down key, 2 from the mouse, -1 from clearing.
  QList<int> rows;
  for (const QList<QVariant>& args : changes) rows.append(args.at(0).toInt());
  EXPECT_EQ(rows, (QList<int>{0, 1, 2, -1}));
}

// A log message of two lines (a failed check ends in CR LF and the field's
// caption) stays one entry of one line's height, shown with a blank where
// the break is; the entry keeps the message as it was written.
TEST_F(FrmMainControlsTest, EntriesAreOneLineHighWhateverTheirText) {
  ListBox* log = window.lstMsg;
  const QString message = QStringLiteral("能力値が不正です\r\nパラメータ : 統率");
  log->addEntry(QStringLiteral("念のためバックアップしておきました"));
  log->addEntry(message);
  log->addEntry(QStringLiteral("a\nb\rc"));
  QCoreApplication::processEvents();

  QStyleOptionViewItem option;
  option.initFrom(log->viewport());
  // initFrom does not set the font of an item option, and the delegate measures text with it, so
  // it is given separately.
  option.font = log->font();
  // Row 0 has no line break and serves as the measure for the others.
  const int lineHeight = log->itemDelegate()->sizeHint(option, log->model()->index(0, 0)).height();
  for (int row = 1; row < log->count(); ++row) {
    SCOPED_TRACE(row);
    EXPECT_EQ(log->itemDelegate()->sizeHint(option, log->model()->index(row, 0)).height(),
              lineHeight);
    EXPECT_EQ(log->entryRect(row).height(), log->entryRect(0).height());
  }
  EXPECT_EQ(log->entryText(1), message);

  // displayText belongs to QStyledItemDelegate and not to the abstract delegate the view returns,
  // hence the cast. It gives null for a delegate of another kind.
  const auto* shown = qobject_cast<QStyledItemDelegate*>(log->itemDelegate());
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->displayText(message, QLocale()),
            QStringLiteral("能力値が不正です パラメータ : 統率"));
  // CR LF together become one blank, as above, while a lone LF or CR becomes one each. Two CRs in
  // a row therefore leave two blanks between "c" and "d".
  EXPECT_EQ(shown->displayText(QStringLiteral("a\nb\rc\r\rd"), QLocale()),
            QStringLiteral("a b c  d"));
}

// Captions and push-style option buttons keep their picture once their look
// has been painted twice. Every picture, painted straight or copied, is the
// one the plain control paints, and it follows every change.
TEST_F(FrmMainControlsTest, KeptPicturesMatchWhatThePlainControlsPaint) {
  // Both labels share this parent and the same place on it, so background and palette cannot cause
  // a difference.
  QWidget room;
  room.resize(200, 60);
  Label caption(QStringLiteral("登場年"), &room);
  QLabel plain(QStringLiteral("登場年"), &room);
  for (QLabel* label : {static_cast<QLabel*>(&caption), &plain}) {
    label->setFont(window.lblYY[1]->font());
    label->setAlignment(Qt::AlignRight | Qt::AlignTop);
    label->setGeometry(0, 0, 57, 17);
  }
  room.show();
  // Three paints cover both ways: the first two of a new look and one after them, when the kept
  // picture may be used.
  auto sameLook = [&](const char* step) {
    SCOPED_TRACE(step);
    for (int paint = 0; paint < 3; ++paint) {
      EXPECT_EQ(caption.grab().toImage(), plain.grab().toImage()) << "paint " << paint;
    }
  };
  sameLook("first");
  // Comes when a picture of the old text has already been kept. A copy that was not thrown away
  // would show the old caption here.
  for (QLabel* label : {static_cast<QLabel*>(&caption), &plain})
    label->setText(QStringLiteral("没年"));
  sameLook("text");
  for (QLabel* label : {static_cast<QLabel*>(&caption), &plain}) {
    label->setFrameShape(QFrame::Panel);
    label->setFrameShadow(QFrame::Sunken);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  }
  sameLook("frame");
  for (QLabel* label : {static_cast<QLabel*>(&caption), &plain}) label->setEnabled(false);
  sameLook("disabled");

  OptionButton* button = window.optSeikaku[1];
  const QImage firstLook = button->grab().toImage();
  EXPECT_EQ(button->grab().toImage(), firstLook);
  EXPECT_EQ(button->grab().toImage(), firstLook);
  // The look changes through the group, without the mouse, and the button still has to notice.
  window.optSeikakuGroup->setChecked(1);
  const QImage selected = button->grab().toImage();
  // Makes sure the two states can be told apart at all. If they looked alike, the comparisons
  // after it would prove nothing.
  EXPECT_NE(selected, firstLook);
  EXPECT_EQ(button->grab().toImage(), selected);
  EXPECT_EQ(button->grab().toImage(), selected);
  // Choosing button 0 turns button 1 off, and its picture must go back to the first look instead
  // of staying at the selected one kept meanwhile.
  window.optSeikakuGroup->setChecked(0);
  EXPECT_EQ(button->grab().toImage(), firstLook);
}

}  // namespace
}  // namespace karuvel
