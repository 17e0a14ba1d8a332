// The window's text boxes: length limit, key signals, the change signal under
// nesting, select-all on every way of gaining the focus.

#include "QtTestApp.h"
#include "app/frmMain.h"
#include "widgets/TextBox.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QSignalSpy>
#include <QTest>

namespace karuvel {
namespace {

// Drives the text boxes of a shown main window with synthetic keys, input method commits, pastes
// and clicks, then checks the text, the selection and the signal counts. gtest builds a new
// fixture, and with it a new window, for each test, so limits and connections set in one test do
// not reach the next. Focused gives a box the focus where key input depends on it, while Commit
// sends its event to the box directly.
class FrmMainTextBoxTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { testing::EnsureQApplication(); }
  void SetUp() override {
    window.show();
    QApplication::setActiveWindow(&window);
    // Focus reaches a box only in the active window, so the test waits for it here. An ASSERT that
    // fails in SetUp keeps the test body from running.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  }
  TextBox* Focused(TextBox* box) {
    box->setFocus(Qt::OtherFocusReason);
    return box;
  }
  static void Commit(TextBox* box, const QString& text) {
    QInputMethodEvent commit;
    commit.setCommitString(text);
    QCoreApplication::sendEvent(box, &commit);
  }
  frmMain window;
};

TEST_F(FrmMainTextBoxTest, TypingStopsAtTheLimitAndZeroMeansNone) {
  TextBox* surname = Focused(window.txtName[0]);  // limit 2 as the form stores it
  QTest::keyClicks(surname, QStringLiteral("abc"));
  EXPECT_EQ(surname->text(), QStringLiteral("ab"));

  surname->setTextLimit(0);
  const QString longText(40, QLatin1Char('k'));
  QTest::keyClicks(surname, longText);
  EXPECT_EQ(surname->text(), QStringLiteral("ab") + longText);
}

TEST_F(FrmMainTextBoxTest, LoweringTheLimitKeepsTheTextButRefusesMore) {
  TextBox* reading = Focused(window.txtName[3]);
  reading->setText(QStringLiteral("ｶﾝｳﾝﾁｮｳｳﾝﾁｮｳﾋ"));
  reading->setTextLimit(2);
  EXPECT_EQ(reading->text(), QStringLiteral("ｶﾝｳﾝﾁｮｳｳﾝﾁｮｳﾋ"));
  EXPECT_EQ(reading->maxLength(), 32767);  // Qt's own limit is never used

  // The caret goes to the end with no selection; with text selected, the key would replace it
  // instead of being refused.
  reading->end(false);
  QTest::keyClicks(reading, QStringLiteral("x"));
  EXPECT_EQ(reading->text(), QStringLiteral("ｶﾝｳﾝﾁｮｳｳﾝﾁｮｳﾋ"));

  // Deleting still works, and typing over a selection fits again.
  QTest::keyClick(reading, Qt::Key_Backspace);
  EXPECT_EQ(reading->text(), QStringLiteral("ｶﾝｳﾝﾁｮｳｳﾝﾁｮｳ"));
  reading->selectAll();
  // Selected characters do not count against the limit: all twelve go, which leaves room for the
  // two typed.
  QTest::keyClicks(reading, QStringLiteral("xy"));
  EXPECT_EQ(reading->text(), QStringLiteral("xy"));
}

TEST_F(FrmMainTextBoxTest, KeyDownRunsBeforeTheLimitIsApplied) {
  // The name boxes lift their limit on every key going down.
  TextBox* surname = Focused(window.txtName[0]);
  QObject::connect(surname, &TextBox::keyDown, surname, [surname] { surname->setTextLimit(0); });
  surname->setText(QStringLiteral("ab"));
  // The box is now full at 2 of 2, so the c gets in only if the handler runs before the room is
  // worked out.
  surname->setTextLimit(2);
  surname->end(false);
  QTest::keyClicks(surname, QStringLiteral("c"));
  EXPECT_EQ(surname->text(), QStringLiteral("abc"));
}

TEST_F(FrmMainTextBoxTest, InputMethodCommitIsCutToWhatFits) {
  TextBox* surname = Focused(window.txtName[0]);
  surname->setText(QStringLiteral("山"));
  Commit(surname, QStringLiteral("田中村"));
  EXPECT_EQ(surname->text(), QStringLiteral("山田"));
  Commit(surname, QStringLiteral("川"));
  EXPECT_EQ(surname->text(), QStringLiteral("山田"));

  // A character outside the basic plane is never split.
  surname->setText(QStringLiteral("山"));
  // U+20BB7 takes two UTF-16 units and only one is free, so the whole character is dropped and no
  // lone surrogate is stored.
  Commit(surname, QString::fromUcs4(U"\U00020BB7"));
  EXPECT_EQ(surname->text(), QStringLiteral("山"));

  surname->setTextLimit(0);
  Commit(surname, QStringLiteral("田中村"));
  EXPECT_EQ(surname->text(), QStringLiteral("山田中村"));
}

TEST_F(FrmMainTextBoxTest, PasteIsCutToWhatFits) {
  QClipboard* clipboard = QGuiApplication::clipboard();
  clipboard->setText(QStringLiteral("田中村"));
  // The clipboard belongs to the platform and may not keep the text, so it is read back before the
  // paste is judged.
  if (clipboard->text() != QStringLiteral("田中村")) GTEST_SKIP() << "no clipboard here";
  TextBox* surname = Focused(window.txtName[1]);
  surname->setText(QStringLiteral("山"));
  QTest::keyClick(surname, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(surname->text(), QStringLiteral("山田"));
}

TEST_F(FrmMainTextBoxTest, SwallowedEnterFiresNeitherReturnPressedNorEditingFinished) {
  for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
    TextBox* box = Focused(window.txtParam[4]);
    QList<int> characters;
    // The slot runs inside the emission, so *swallow is written before the box looks at it. The
    // connection is cut before the second click, which must not be swallowed, and before
    // characters goes out of scope.
    auto connection = QObject::connect(box, &TextBox::characterKey, box,
                                       [&characters](int character, bool* swallow) {
                                         characters.append(character);
                                         if (character == 13) *swallow = true;
                                       });
    QSignalSpy returns(box, &QLineEdit::returnPressed);
    QSignalSpy finished(box, &QLineEdit::editingFinished);
    QTest::keyClick(box, key);
    EXPECT_EQ(characters, QList<int>{13}) << key;
    EXPECT_EQ(returns.count(), 0) << key;
    EXPECT_EQ(finished.count(), 0) << key;
    QObject::disconnect(connection);

    // Not swallowed, the box acts on it as usual.
    QTest::keyClick(box, key);
    EXPECT_EQ(returns.count(), 1) << key;
  }
}

TEST_F(FrmMainTextBoxTest, ChangeHandlerMaySetTheTextAgainFromInside) {
  TextBox* box = window.txtParam[0];
  QStringList seen;
  QObject::connect(box, &QLineEdit::textChanged, box, [box, &seen](const QString& text) {
    seen.append(text);
    // 300 is over 255, so setText runs again inside the signal; the nested 255 is not over, which
    // ends the nesting. Appending first keeps the outer text ahead of the inner one in seen.
    if (text.toInt() > 255) box->setText(QStringLiteral("255"));
  });
  box->setText(QStringLiteral("300"));
  EXPECT_EQ(box->text(), QStringLiteral("255"));
  EXPECT_EQ(seen, (QStringList{QStringLiteral("300"), QStringLiteral("255")}));

  // Typing goes the same way.
  seen.clear();
  Focused(box)->end(false);
  // txtParam[0] has no limit, so 255 becomes 2559 for a moment and the handler puts 255 back.
  QTest::keyClicks(box, QStringLiteral("9"));
  EXPECT_EQ(box->text(), QStringLiteral("255"));
  EXPECT_EQ(seen, (QStringList{QStringLiteral("2559"), QStringLiteral("255")}));
}

enum class FocusWay { Tab, SetFocus, MouseClick };

TEST_F(FrmMainTextBoxTest, SelectAllHoldsForTabSetFocusAndMouseClick) {
  for (FocusWay way : {FocusWay::Tab, FocusWay::SetFocus, FocusWay::MouseClick}) {
    TextBox* box = window.txtParam[1];
    box->setText(QStringLiteral("123"));
    Focused(window.txtParam[0]);
    QSignalSpy gained(box, &TextBox::focusGained);
    QSignalSpy lost(window.txtParam[0], &TextBox::focusLost);
    auto connection = QObject::connect(box, &TextBox::focusGained, box, &TextBox::SelectAllText);
    switch (way) {
      case FocusWay::Tab:
        QTest::keyClick(window.txtParam[0], Qt::Key_Tab);
        break;
      case FocusWay::SetFocus:
        box->setFocus(Qt::OtherFocusReason);
        break;
      case FocusWay::MouseClick:
        // A click also places the caret, which would clear a selection made on the focus change,
        // so the selection has to hold beyond the press.
        QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, QPoint(4, box->height() / 2));
        break;
    }
    QCoreApplication::processEvents();
    const int w = static_cast<int>(way);
    EXPECT_TRUE(box->hasFocus()) << w;
    EXPECT_EQ(gained.count(), 1) << w;
    EXPECT_EQ(lost.count(), 1) << w;
    EXPECT_EQ(box->selectionStart(), 0) << w;
    EXPECT_EQ(box->selectedText(), QStringLiteral("123")) << w;
    QObject::disconnect(connection);
  }
}

}  // namespace
}  // namespace karuvel
