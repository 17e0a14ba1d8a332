// SPDX-License-Identifier: GPL-3.0-or-later
// The box rules on the real window: clamp while typing and on programmatic
// sets, select-all on every way of gaining the focus, the Enter paths, the
// name boxes' limits, 寿命 and the preview on focus lost.

#include "EditorFixture.h"

#include "editor/CombatPreview.h"
#include "widgets/OptionButton.h"
#include "widgets/OptionGroup.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QSignalSpy>
#include <functional>

namespace karuvel::testing {
namespace {

// Drives the number and name boxes of the real window with keys, clicks, pastes and setText, then
// checks the text, selection, focus or limit that is left. Most tests walk a table of cases on one
// window, so a case sets its own starting texts before it acts. Several of the tested rules wait
// for a focus change or for the event loop. That is why FocusOn, FocusElsewhere and Settle stand
// between an action and its check, and their order matters.
class FieldRulesTest : public EditorFixture {};

// What the user does to a box that holds `start`, with the caret at its end.
enum class Input { Type, SelectAllAndType, SelectAllAndPaste, Backspaces };

// One row of the clamp table. The start text goes through setText and so through the clamp too; it
// has to be a text the clamp leaves alone, or the case begins from something else.
struct ClampCase {
  const char* what;
  // A function rather than a pointer: the box is looked up in the window when the case runs.
  std::function<TextBox*(frmMain&)> box;
  const char* start;
  Input input;
  // Typed key by key or pasted in one piece, depending on the input kind; Backspaces ignores it.
  const char* keys;
  const char* shown;
};

// Typing and pasting differ because the clamp runs after every change. Typing 00 after 3 passes
// through 30, which stands, to 300, which becomes 255. Typing -0.4 over 12 gives "-", repaired to
// 0, then 00, 00. and 00.4, while the same text pasted arrives whole, rounds to 0 and stays.
TEST_F(FieldRulesTest, ClampRepairsWhatTheUserTypesOrPastes) {
  const auto leadership = [](frmMain& w) { return w.txtParam[0]; };
  const auto skill = [](frmMain& w) { return w.txtParam[5]; };
  const auto birth = [](frmMain& w) { return w.txtYY[0]; };
  const auto death = [](frmMain& w) { return w.txtYY[3]; };
  const auto aptitude = [](frmMain& w) { return w.txtTekisei[2]; };
  const auto motion = [](frmMain& w) { return w.txtModel[8]; };
  const ClampCase cases[] = {
      {"a letter after 12", leadership, "12", Input::Type, "x", "0"},
      {"a fourth digit after 255", leadership, "255", Input::Type, "5", "255"},
      {"leading zeros stay", leadership, "0", Input::SelectAllAndType, "007", "007"},
      {"a fraction within range stays", leadership, "0", Input::SelectAllAndType, "2.5", "2.5"},
      {"255.5 rounds to 256", leadership, "0", Input::SelectAllAndType, "255.5", "255"},
      {"-0.4 rounds to 0 and stays", leadership, "12", Input::SelectAllAndPaste, "-0.4", "-0.4"},
      // Each key is repaired on its own: the "-" alone is no number.
      {"-0.4 typed", leadership, "12", Input::SelectAllAndType, "-0.4", "00.4"},
      {"a pasted 300", leadership, "12", Input::SelectAllAndPaste, "300", "255"},
      {"deleting the whole text", leadership, "12", Input::Backspaces, "", "0"},
      {"特技 like the others", skill, "40", Input::Type, "0", "255"},
      {"a fifth digit 9 after 6553", birth, "6553", Input::Type, "9", "65535"},
      {"digits beyond 32 bits", death, "0", Input::SelectAllAndPaste, "99999999999999999999",
       "65535"},
      {"a large negative number", death, "12", Input::SelectAllAndPaste, "-99999999999999999999",
       "0"},
      {"an aptitude of 300", aptitude, "3", Input::Type, "00", "255"},
      {"a model part with a letter", motion, "7", Input::Type, "a", "0"},
  };
  for (const ClampCase& c : cases) {
    SCOPED_TRACE(c.what);
    TextBox* box = c.box(window);
    // The focus comes first because gaining it selects the whole text. FocusOn also runs the event
    // loop, so no late select-all can undo the caret position set below.
    FocusOn(box);
    box->setText(QString::fromUtf8(c.start));
    // Moves the caret to the end without selecting, so that typed keys append to the start text
    // instead of replacing it.
    box->end(false);
    switch (c.input) {
      case Input::Type:
        QTest::keyClicks(box, QString::fromUtf8(c.keys));
        break;
      case Input::SelectAllAndType:
        box->selectAll();
        QTest::keyClicks(box, QString::fromUtf8(c.keys));
        break;
      case Input::SelectAllAndPaste:
        box->selectAll();
        // The clipboard is shared by the whole program, so it is filled right before the paste
        // that reads it.
        QGuiApplication::clipboard()->setText(QString::fromUtf8(c.keys));
        QTest::keySequence(box, QKeySequence::Paste);
        break;
      case Input::Backspaces:
        // The clamp turns an emptied box into 0 at once, so waiting for an empty text alone would
        // never end. From 12 the first key leaves 1, the second leaves nothing, and the box then
        // shows 0, which stops the loop.
        while (!box->text().isEmpty() && box->text() != QStringLiteral("0")) {
          QTest::keyClick(box, Qt::Key_Backspace);
        }
        break;
    }
    EXPECT_EQ(box->text(), QString::fromUtf8(c.shown));
    // After a repair the caret stands after the text, so typing goes on there.
    EXPECT_EQ(box->cursorPosition(), box->text().size());
  }
}

// Needs neither focus nor keys: the clamp hangs on the text change itself, so it also covers
// values the program writes.
TEST_F(FieldRulesTest, ClampRunsOnTextsTheProgramSets) {
  struct SetCase {
    TextBox* box;
    const char* text;
    const char* shown;
  };
  const SetCase cases[] = {
      {window.txtParam[5], "300", "255"},  {window.txtParam[1], "abc", "0"},
      {window.txtTekisei[0], "", "0"},     {window.txtModel[0], "256", "255"},
      {window.txtYY[1], "70000", "65535"}, {window.txtYY[2], "-50", "0"},
      {window.txtYY[0], "007", "007"},
  };
  for (const SetCase& c : cases) {
    SCOPED_TRACE(c.text);
    // Gives the box a text that differs from all the cases, because QLineEdit signals no change
    // when the same text is set again. An empty box set to "" would otherwise never reach the
    // clamp.
    c.box->setText(QStringLiteral("1"));
    // Created after the reset to 1, so that change is not counted. Setting 300 then counts two
    // signals, one for 300 and one for the repaired 255; setting 007 counts one.
    QSignalSpy changes(c.box, &QLineEdit::textChanged);
    c.box->setText(QString::fromUtf8(c.text));
    EXPECT_EQ(c.box->text(), QString::fromUtf8(c.shown));
    // A repair is one nested change more, and the nested run repairs nothing further.
    EXPECT_EQ(changes.count(), QString::fromUtf8(c.text) == QString::fromUtf8(c.shown) ? 1 : 2);
  }
}

TEST_F(FieldRulesTest, EveryBoxSelectsItsWholeTextOnFocusByTabClickOrProgram) {
  window.txtName[0]->setText(QStringLiteral("山田"));
  window.txtName[3]->setText(QStringLiteral("ヤマダ"));
  std::vector<TextBox*> boxes = {window.txtName[0],    window.txtName[3],  window.txtYY[0],
                                 window.txtYY[3],      window.txtParam[0], window.txtParam[5],
                                 window.txtTekisei[4], window.txtModel[8], window.txtB_No[3]};
  // An empty box cannot hold a selection, and selectionStart() would return -1 there, so the boxes
  // under test need some text first.
  for (TextBox* box : boxes) {
    if (box->text().isEmpty()) box->setText(QStringLiteral("123"));
  }
  // The focusable widget that Tab leaves for `box`.
  const auto before = [](QWidget* box) {
    // Walks the focus chain backwards past widgets that Tab would skip: those without Tab focus,
    // hidden or disabled. For txtYY[3] this gives txtYY[1], since 寿命 between them takes no focus.
    // The chain is a ring, so the walk ends at the box itself at the latest.
    QWidget* w = box->previousInFocusChain();
    while ((w->focusPolicy() & Qt::TabFocus) == 0 || !w->isVisible() || !w->isEnabled()) {
      w = w->previousInFocusChain();
    }
    return w;
  };
  const auto expectAllSelected = [](TextBox* box) {
    EXPECT_EQ(QApplication::focusWidget(), box);
    EXPECT_EQ(box->selectionStart(), 0);
    EXPECT_EQ(box->selectedText(), box->text());
  };
  for (TextBox* box : boxes) {
    SCOPED_TRACE(box->objectName().toStdString());
    {
      SCOPED_TRACE("Tab");
      // The key goes to the widget in front of the box, so the focus arrives through Qt's own Tab
      // handling and not through a direct call.
      FocusOn(before(box));
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      Settle();
      expectAllSelected(box);
    }
    {
      SCOPED_TRACE("mouse click");
      // The box still has the focus from the Tab step. Without moving it away, the click would
      // only place the caret and test no gain of focus.
      FocusElsewhere();
      QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(box->width() / 2, box->height() / 2));
      // The mouse press sets the caret first and the select-all follows from the event loop, so
      // the selection can be checked only after this.
      Settle();
      expectAllSelected(box);
    }
    {
      SCOPED_TRACE("setFocus");
      FocusElsewhere();
      box->setFocus();
      Settle();
      expectAllSelected(box);
    }
  }
}

// Follows single steps of the Enter paths, with both the main and the keypad key. The step from
// txtYY[1] goes straight to txtYY[3], past the computed 寿命, and the last two name boxes both lead
// to optSei[0].
TEST_F(FieldRulesTest, EnterMovesAlongThePathsAndIsConsumed) {
  struct PathCase {
    QWidget* from;
    QWidget* to;
  };
  const PathCase cases[] = {
      {window.txtParam[0], window.txtParam[1]}, {window.txtParam[3], window.txtParam[4]},
      {window.txtParam[4], window.txtParam[5]}, {window.txtParam[5], window.optSeichou[0]},
      {window.txtYY[0], window.txtYY[1]},       {window.txtYY[1], window.txtYY[3]},
      {window.txtYY[3], window.txtParam[0]},    {window.txtName[0], window.txtName[1]},
      {window.txtName[1], window.txtName[2]},   {window.txtName[2], window.txtName[3]},
      {window.txtName[3], window.optSei[0]},    {window.txtName[4], window.optSei[0]},
      {window.optSei[0], window.txtParam[0]},   {window.optSei[1], window.txtParam[0]},
  };
  window.txtParam[0]->setText(QStringLiteral("12"));
  window.txtName[1]->setText(QStringLiteral("太郎"));
  for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
    for (const PathCase& c : cases) {
      SCOPED_TRACE(c.from->objectName().toStdString() + (key == Qt::Key_Enter ? " keypad" : ""));
      FocusOn(c.from);
      // Null when the step starts at an option button, which has no text or edit signals; such
      // steps check only where the focus goes.
      auto* box = qobject_cast<TextBox*>(c.from);
      const QString before = box != nullptr ? box->text() : QString();
      std::unique_ptr<QSignalSpy> returns, finished;
      if (box != nullptr) {
        // QLineEdit emits returnPressed when it handles Enter itself, so a count of 0 shows that
        // the key was taken before it got there.
        returns = std::make_unique<QSignalSpy>(box, &QLineEdit::returnPressed);
        finished = std::make_unique<QSignalSpy>(box, &QLineEdit::editingFinished);
      }
      QTest::keyClick(c.from, key);
      Settle();
      EXPECT_EQ(QApplication::focusWidget(), c.to);
      if (box != nullptr) {
        EXPECT_EQ(box->text(), before);
        EXPECT_EQ(returns->count(), 0);
        // The box lost the focus, which alone finishes an edit once.
        EXPECT_LE(finished->count(), 1);
      }
      // Arriving by Enter counts as gaining the focus, so a text box at the end of a step must
      // have its whole text selected.
      if (auto* target = qobject_cast<TextBox*>(c.to)) {
        EXPECT_EQ(target->selectedText(), target->text());
      }
    }
  }
  // The option buttons keep their state: the focus moves, nothing is chosen.
  EXPECT_EQ(window.optSeichouGroup->checkedIndex(), -1);
  EXPECT_EQ(window.optSeiGroup->checkedIndex(), -1);
}

// The counterpart of the path test: in these boxes neither Enter key moves the focus or alters the
// text. The 2 is within range, so the clamp cannot be what changes it.
TEST_F(FieldRulesTest, EnterInAptitudeAndModelBoxesDoesNothing) {
  for (TextBox* box :
       {window.txtTekisei[0], window.txtTekisei[5], window.txtModel[8], window.txtModel[3]}) {
    SCOPED_TRACE(box->objectName().toStdString());
    box->setText(QStringLiteral("2"));
    FocusOn(box);
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
      QTest::keyClick(box, key);
      Settle();
      EXPECT_EQ(QApplication::focusWidget(), box);
      EXPECT_EQ(box->text(), QStringLiteral("2"));
    }
  }
}

TEST_F(FieldRulesTest, NameBoxesLiftTheirLimitOnKeyDownAndSetItAfterEveryChange) {
  // These limits hold only until the first key or change. The last two boxes then go to half, 24
  // to 12 and 12 to 6, and the first three return to 2.
  const std::array<int, 5> initial = {2, 2, 2, 24, 12};
  const std::array<int, 5> afterChange = {2, 2, 2, 12, 6};
  for (size_t i = 0; i < 5; ++i) EXPECT_EQ(window.txtName[i]->textLimit(), initial[i]) << i;

  for (size_t i = 0; i < 5; ++i) {
    TextBox* box = window.txtName[i];
    FocusOn(box);
    // Left changes no text, so the lifted limit of 0 stays visible; a key that typed something
    // would set the limit again through the change rule.
    QTest::keyClick(box, Qt::Key_Left);
    EXPECT_EQ(box->textLimit(), 0) << i;
    box->setText(QStringLiteral("ア"));
    EXPECT_EQ(box->textLimit(), afterChange[i]) << i;
  }

  // A limit below the text's length cuts nothing, and keys still type on
  // (each key lifts the limit first); input that bypasses the keys is held.
  TextBox* family = window.txtName[0];
  // Four characters against a limit of 2: the text is in place before the change rule sets the
  // limit again, so it stays whole.
  family->setText(QStringLiteral("欧陽太郎"));
  EXPECT_EQ(family->text(), QStringLiteral("欧陽太郎"));
  EXPECT_EQ(family->textLimit(), 2);
  family->end(false);
  // For each letter the key press lifts the limit to 0, the letter goes in, and the change sets
  // the limit back to 2.
  QTest::keyClicks(family, QStringLiteral("ab"));
  EXPECT_EQ(family->text(), QStringLiteral("欧陽太郎ab"));
  EXPECT_EQ(family->textLimit(), 2);
  // No key press comes first, so the limit of 2 is in force, and with six characters already there
  // the c is dropped.
  family->insertAsInput(QStringLiteral("c"));
  EXPECT_EQ(family->text(), QStringLiteral("欧陽太郎ab"));
}

// 寿命 is the death year less the birth year, never below 0: 200 to 150 gives -50 and shows 0, 150
// to 200 shows 50.
TEST_F(FieldRulesTest, LifespanFollowsWhenAnyYearBoxLosesTheFocus) {
  struct LifespanCase {
    const char* birth;
    const char* death;
    const char* lifespan;
  };
  const LifespanCase cases[] = {{"200", "150", "0"}, {"150", "200", "50"}, {"0", "65535", "65535"}};
  // Index 2 is left out because it is 寿命 itself and cannot take the focus. Box 1 does not enter
  // the sum, yet leaving it must bring 寿命 up to date too.
  for (size_t leaving : {0u, 1u, 3u}) {
    for (const LifespanCase& c : cases) {
      SCOPED_TRACE(std::to_string(leaving) + " " + c.birth + " " + c.death);
      // 7 is the result of none of the cases, so it shows both that nothing was computed early and
      // that the later value is new.
      window.txtYY[2]->setText(QStringLiteral("7"));
      FocusOn(window.txtYY[leaving]);
      window.txtYY[0]->setText(QString::fromUtf8(c.birth));
      window.txtYY[3]->setText(QString::fromUtf8(c.death));
      EXPECT_EQ(window.txtYY[2]->text(), QStringLiteral("7"));  // not while typing
      FocusElsewhere();
      EXPECT_EQ(window.txtYY[2]->text(), QString::fromUtf8(c.lifespan));
    }
  }
  // 寿命 takes no focus: Tab passes it by.
  FocusOn(window.txtYY[1]);
  QTest::keyClick(window.txtYY[1], Qt::Key_Tab);
  EXPECT_EQ(QApplication::focusWidget(), window.txtYY[3]);
}

TEST_F(FieldRulesTest, PreviewFollowsWhenAnAbilityOrAptitudeBoxLosesTheFocus) {
  std::vector<TextBox*> boxes(window.txtParam.begin(), window.txtParam.end());
  boxes.insert(boxes.end(), window.txtTekisei.begin(), window.txtTekisei.end());
  for (TextBox* box : boxes) {
    SCOPED_TRACE(box->objectName().toStdString());
    window.txtParam[0]->setText(QStringLiteral("80"));
    window.txtParam[1]->setText(QStringLiteral("90"));
    window.txtTekisei[0]->setText(QStringLiteral("5"));
    window.txtTekisei[3]->setText(QStringLiteral("3"));
    // The preview writes only numbers, so a dash proves that a label has not been refreshed. It is
    // set after the texts, which leaves the focus change as the only thing that can replace it.
    for (QLabel* label : window.lblKougeki) label->setText(QStringLiteral("-"));
    for (QLabel* label : window.lblBougyo) label->setText(QStringLiteral("-"));
    FocusOn(box);
    EXPECT_EQ(window.lblKougeki[0]->text(), QStringLiteral("-"));
    FocusElsewhere();
    // 槍兵 with 武力 90, 統率 80 and aptitude 5; 騎兵 with aptitude 3.
    EXPECT_EQ(window.lblKougeki[0]->text(), QStringLiteral("107"));
    EXPECT_EQ(window.lblBougyo[0]->text(), QStringLiteral("90"));
    // Aptitude 3 gives no bonus, so only the troop offsets count: 90 + 5 for the attack and 80 + 0
    // for the defence.
    EXPECT_EQ(window.lblKougeki[3]->text(), QStringLiteral("95"));
    EXPECT_EQ(window.lblBougyo[3]->text(), QStringLiteral("80"));
  }

  // Typing alone leaves the preview; leaving the box brings it up to date.
  TextBox* strength = window.txtParam[1];
  FocusOn(strength);
  // Makes the keys replace the 90. The steps 2, 25 and 250 are all within range, so the clamp does
  // not interfere.
  strength->selectAll();
  QTest::keyClicks(strength, QStringLiteral("250"));
  EXPECT_EQ(window.lblKougeki[3]->text(), QStringLiteral("95"));
  QTest::keyClick(strength, Qt::Key_Tab);
  EXPECT_EQ(QApplication::focusWidget(), window.txtParam[2]);
  // The sum of 255 leaves no remainder when divided by 255, and the preview shows 1 in place of 0.
  EXPECT_EQ(window.lblKougeki[3]->text(), QStringLiteral("1"));  // 250 + 5 wraps to 0
}

// Leaving a box is what triggers the preview, so these boxes gain and lose the focus without any
// edit. A dash that survives shows that year, model, name and number boxes are not tied to it.
TEST_F(FieldRulesTest, OtherBoxesLeaveThePreviewAlone) {
  for (QLabel* label : window.lblKougeki) label->setText(QStringLiteral("-"));
  for (TextBox* box : {window.txtYY[0], window.txtModel[0], window.txtName[0], window.txtB_No[1]}) {
    FocusOn(box);
    FocusElsewhere();
  }
  EXPECT_EQ(window.lblKougeki[0]->text(), QStringLiteral("-"));
}

}  // namespace
}  // namespace karuvel::testing
