// SPDX-License-Identifier: GPL-3.0-or-later
// The main window as a whole: window properties, start-up contents, fonts,
// input-method modes, the tab order and the key preview.

#include "QtTestApp.h"
#include "app/Captions.h"
#include "app/frmMain.h"
#include "platform/widgets/InputMethodMode.h"
#include "widgets/Frame.h"
#include "widgets/ListBox.h"
#include "widgets/OptionButton.h"
#include "widgets/StaticCaption.h"
#include "widgets/TextBox.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QFontInfo>
#include <QImage>
#include <QInputMethodEvent>
#include <QInputMethodQueryEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QWindow>

namespace karuvel {
namespace {

// Checks the main window against fixed expectations: its frame and icon, first texts, fonts,
// input-method modes, the path of the Tab key and the function keys seen by the window itself.
// Each test has a window of its own. Tests that need focus, visibility or key delivery call
// ShowActive first, while the others look at the window as its constructor left it. Keys meant for
// the window's preview are sent to its native window handle, so that they travel on to the focused
// control as they would from the platform.
class FrmMainTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { testing::EnsureQApplication(); }
  void ShowActive() {
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  }
  frmMain window;
};

TEST_F(FrmMainTest, WindowIsFixedSizeCentredWithoutMaximize) {
  EXPECT_EQ(window.windowTitle(), kWindowCaption);
  // 12975 x 9555 twips at 96 DPI.
  EXPECT_EQ(window.size(), QSize(865, 637));
  // Equal limits are what stop the user from resizing the window.
  EXPECT_EQ(window.minimumSize(), window.maximumSize());

  const Qt::WindowFlags flags = window.windowFlags();
  EXPECT_FALSE(flags.testFlag(Qt::WindowMaximizeButtonHint));
  EXPECT_TRUE(flags.testFlag(Qt::WindowMinimizeButtonHint));
  EXPECT_TRUE(flags.testFlag(Qt::WindowCloseButtonHint));

  const QRect screen = window.screen()->availableGeometry();
  // Sum of the horizontal and vertical distance. The two pixels allow for halves lost when odd
  // sizes are centred.
  EXPECT_LE((window.geometry().center() - screen.center()).manhattanLength(), 2);

  const QList<QSize> iconSizes = window.windowIcon().availableSizes();
  EXPECT_TRUE(iconSizes.contains(QSize(32, 32)));
  // The picture itself, not an empty icon: the deep red seal shows at its middle.
  const QImage icon = window.windowIcon().pixmap(QSize(32, 32)).toImage();
  // Stops here on a wrong size, since the pixel read next must lie inside the picture.
  ASSERT_EQ(icon.size(), QSize(32, 32));
  EXPECT_EQ(icon.pixelColor(4, 16), QColor(0xb0, 0x20, 0x20));
  // Pixel for pixel the picture the desktop is given, transparency included
  // (premultiplied: a transparent pixel has no colour to compare).
  const QImage packaged(QStringLiteral(KARUVEL_SOURCE_DIR "/packaging/icons/karuvel-32.png"));
  ASSERT_EQ(packaged.size(), QSize(32, 32));
  EXPECT_EQ(icon.convertToFormat(QImage::Format_ARGB32_Premultiplied),
            packaged.convertToFormat(QImage::Format_ARGB32_Premultiplied));
}

TEST_F(FrmMainTest, StartsEmptyWithCountAndPreviewsAtTheirFirstTexts) {
  EXPECT_EQ(window.lblBusyoCnt->text(), QStringLiteral("000/000"));
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(window.lblKougeki[i]->text(), QStringLiteral("0")) << i;
    EXPECT_EQ(window.lblBougyo[i]->text(), QStringLiteral("0")) << i;
  }
  for (TextBox* box : window.txtName) EXPECT_TRUE(box->text().isEmpty());
  for (TextBox* box : window.txtB_No) EXPECT_TRUE(box->text().isEmpty());
  EXPECT_EQ(window.lstBusyo->count(), 0);
  EXPECT_EQ(window.lstB_No->count(), 0);
}

TEST_F(FrmMainTest, HiddenDisabledAndLockedControls) {
  // The window has to be on screen: in one that was never shown, every control counts as not
  // visible and the checks below would pass for nothing.
  ShowActive();
  QWidget* hidden[] = {window.Combo1[0], window.lblList[0], window.lblRetsuden[0],
                       window.txtRetsuden, window.cmdB_No[0]};
  for (QWidget* w : hidden) {
    EXPECT_FALSE(w->isVisible()) << w->objectName().toStdString();
    EXPECT_EQ(w->focusPolicy(), Qt::NoFocus) << w->objectName().toStdString();
  }
  EXPECT_FALSE(window.Combo1[0]->isEditable());
  EXPECT_EQ(window.txtRetsuden->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
  // The counterpart to the hidden cmdB_No[0]: only the first button of the array is checked as
  // hidden, and the second must show.
  EXPECT_TRUE(window.cmdB_No[1]->isVisible());

  EXPECT_FALSE(window.txtYY[2]->isEnabled());
  EXPECT_FALSE(window.txtYY[2]->focusPolicy() & Qt::TabFocus);

  for (TextBox* box : window.txtB_Name) {
    // Read-only but not disabled: the user cannot type here, yet the box still takes the focus and
    // lets its text be selected.
    EXPECT_TRUE(box->isReadOnly());
    EXPECT_TRUE(box->isEnabled());
  }
}

TEST_F(FrmMainTest, LockedNameBoxRefusesTypingButSelects) {
  ShowActive();
  TextBox* box = window.txtB_Name[3];
  // Read-only holds for the user alone, so the program can still fill the box.
  box->setText(QStringLiteral("青木"));
  box->setFocus();
  QTest::keyClicks(box, QStringLiteral("x"));
  EXPECT_EQ(box->text(), QStringLiteral("青木"));
  box->selectAll();
  EXPECT_EQ(box->selectedText(), QStringLiteral("青木"));
}

TEST_F(FrmMainTest, FontsResolveToIpaFacesInTheirSizes) {
  // A control's font, or that of a caption its frame paints.
  struct Shown {
    // None of the three constructors is explicit, so a row of the table can start with a plain
    // widget, a control made on demand or a painted caption. Name and font are copied at once, and
    // the loop need not know which it was.
    Shown(const QWidget* widget) : name(widget->objectName().toStdString()), font(widget->font()) {}
    // Takes the widget out of its holder and hands it to the constructor above. The cast picks
    // that one.
    Shown(const OnDemand<QPlainTextEdit>& made) : Shown(static_cast<const QWidget*>(made.get())) {}
    Shown(const StaticCaption* caption)
        : name(caption->objectName().toStdString()), font(caption->font()) {}
    std::string name;
    QFont font;
  };
  struct Case {
    Shown control;
    QString family;
    double pointSize;
    bool bold;
  };
  const QString proportional = QStringLiteral("IPAPGothic");
  const Case cases[] = {
      {&window, proportional, 8.25, false},
      // The font the frame's controls inherit; its caption's is below.
      {window.Frame2, proportional, 9, false},
      {window.txtName[0], proportional, 12, false},
      {window.lblName[3], proportional, 11.25, true},
      {window.lblParam[0], proportional, 9.75, true},
      {window.lblB_No[8], proportional, 9.75, true},
      {window.Label2, proportional, 9, true},
      {window.lblBusyoCnt, proportional, 9, false},
      {window.txtParam[2], proportional, 9, false},
      {window.optKuchou[9], proportional, 9, false},
      {window.Command1, proportional, 9, false},
      {window.lstB_No, proportional, 9, false},
      {window.txtRetsuden, QStringLiteral("IPAGothic"), 9, false},
  };
  for (const Case& c : cases) {
    const std::string& name = c.control.name;
    const QFont& font = c.control.font;
    // Size and weight are what was asked for, while QFontInfo tells which face is really used. On
    // a machine without the IPA fonts the family check fails, even though the control is set up
    // correctly.
    EXPECT_DOUBLE_EQ(font.pointSizeF(), c.pointSize) << name;
    EXPECT_EQ(font.bold(), c.bold) << name;
    EXPECT_EQ(QFontInfo(font).family(), c.family) << name;
  }
  // A frame has two fonts: the one its children inherit, 9 points in the table above, and the one
  // for its own caption, 12 points and bold.
  for (const Frame* frame : {window.Frame2, window.Frame3, window.Frame4}) {
    const std::string name = frame->objectName().toStdString();
    EXPECT_DOUBLE_EQ(frame->captionFont().pointSizeF(), 12) << name;
    EXPECT_TRUE(frame->captionFont().bold()) << name;
    EXPECT_EQ(QFontInfo(frame->captionFont()).family(), proportional) << name;
  }
}

TEST_F(FrmMainTest, InputMethodModesAreRecordedAndApplied) {
  ShowActive();
  auto modeOf = [](QWidget* w) { return InputMethodModeOf(w); };
  // What the platform's input method asks the focused box.
  auto takesComposition = [](QWidget* w) {
    // The answer is written into the event itself. sendEvent returns only after the box has
    // handled it, so the value can be read right away.
    QInputMethodQueryEvent query(Qt::ImEnabled);
    QCoreApplication::sendEvent(w, &query);
    return query.value(Qt::ImEnabled).toBool();
  };
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(modeOf(window.txtName[i]), InputMethodMode::Hiragana) << i;
  }
  for (int i = 3; i < 5; ++i) {
    EXPECT_EQ(modeOf(window.txtName[i]), InputMethodMode::FullWidthKatakana) << i;
  }
  // One box from each array of number fields, each at a different index.
  QLineEdit* numberBoxes[] = {window.txtYY[0], window.txtParam[5], window.txtTekisei[0],
                              window.txtModel[8], window.txtB_No[17]};
  for (QLineEdit* box : numberBoxes) {
    EXPECT_EQ(modeOf(box), InputMethodMode::Disabled) << box->objectName().toStdString();
    box->setFocus();
    EXPECT_FALSE(takesComposition(box)) << box->objectName().toStdString();
    // The commit is sent although the box has just said it takes no composition. Full-width digits
    // must not get in by that way either, so the box stays empty.
    QInputMethodEvent commit;
    commit.setCommitString(QStringLiteral("１２"));
    QCoreApplication::sendEvent(box, &commit);
    EXPECT_TRUE(box->text().isEmpty()) << box->objectName().toStdString();
  }
  // The opposite case: a name box answers yes, which shows that the query can tell the two kinds
  // apart.
  window.txtName[3]->setFocus();
  EXPECT_TRUE(takesComposition(window.txtName[3]));
}

TEST_F(FrmMainTest, TabOrderFollowsTheFormAndSkipsDisabledAndHiddenControls) {
  ShowActive();
  std::vector<QWidget*> expected = {window.lstBusyo, window.Command4};
  for (auto* w : window.txtName) expected.push_back(w);
  expected.push_back(window.txtYY[0]);
  expected.push_back(window.txtYY[1]);
  // txtYY[2] is left out because it is disabled, so Tab goes from 1 straight to 3.
  expected.push_back(window.txtYY[3]);
  // Each option group is one stop: its first button while none is on.
  expected.push_back(window.optSei[0]);
  expected.push_back(window.optSeikaku[0]);
  expected.push_back(window.optOnsei[0]);
  expected.push_back(window.optKuchou[0]);
  expected.push_back(window.optKanshitsu[0]);
  for (auto* w : window.txtParam) expected.push_back(w);
  for (auto* w : window.txtTekisei) expected.push_back(w);
  expected.push_back(window.optSeichou[0]);
  expected.push_back(window.optNouryoku[0]);
  expected.push_back(window.Command2);
  expected.push_back(window.Command1);
  expected.push_back(window.lstMsg);
  expected.push_back(window.lstB_No);
  // The name boxes are split: the first comes before all of txtB_No, the other 17 come at the very
  // end.
  expected.push_back(window.txtB_Name[0]);
  for (auto* w : window.txtB_No) expected.push_back(w);
  // Index 8 comes before 0 to 7. This is the order of the form, not that of the array.
  expected.push_back(window.txtModel[8]);
  for (int i = 0; i < 8; ++i) expected.push_back(window.txtModel[i]);
  // Starts at 1, as cmdB_No[0] is hidden and takes no focus.
  for (int i = 1; i < 10; ++i) expected.push_back(window.cmdB_No[i]);
  for (int i = 1; i < 18; ++i) expected.push_back(window.txtB_Name[i]);

  window.lstBusyo->setFocus(Qt::OtherFocusReason);
  std::vector<QWidget*> seen = {QApplication::focusWidget()};
  // Bounded by the number of expected stops, so an order that runs in a circle too early ends the
  // loop all the same and shows up in the comparison.
  while (seen.size() < expected.size()) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    seen.push_back(QApplication::focusWidget());
  }
  for (std::size_t i = 0; i < expected.size(); ++i) {
    // Stops at the first difference. One missing stop would shift all the later ones and bury the
    // cause under follow-up failures.
    ASSERT_EQ(seen[i], expected[i])
        << "stop " << i << ": got " << (seen[i] ? seen[i]->objectName().toStdString() : "none")
        << ", expected " << expected[i]->objectName().toStdString();
  }
}

TEST_F(FrmMainTest, TabEntersAnOptionGroupAtItsSelectedButton) {
  ShowActive();
  window.optSeikaku[2]->setChecked(true);
  window.optSei[1]->setChecked(true);
  window.txtYY[3]->setFocus(Qt::OtherFocusReason);
  // txtYY[3] is the last stop before the groups. Tab has to land on button 1, the one that is on,
  // and not on button 0 as in an empty group.
  QTest::keyClick(window.txtYY[3], Qt::Key_Tab);
  EXPECT_EQ(QApplication::focusWidget(), window.optSei[1]);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  EXPECT_EQ(QApplication::focusWidget(), window.optSeikaku[2]);

  // The arrow keys move within the group and select.
  QTest::keyClick(window.optSeikaku[2], Qt::Key_Right);
  EXPECT_EQ(QApplication::focusWidget(), window.optSeikaku[3]);
  EXPECT_TRUE(window.optSeikaku[3]->isChecked());
  EXPECT_FALSE(window.optSeikaku[2]->isChecked());
}

// Pairs a Qt key with the number the signal carries for it. The numbers run on from 112 for F1, so
// F5 is 112 + 4 = 116 and F12 is 123.
struct FunctionKey {
  Qt::Key key;
  int code;
};

TEST_F(FrmMainTest, FunctionKeyReleaseOnTheWindowIsSeenOnce) {
  ShowActive();
  const FunctionKey keys[] = {
      {Qt::Key_F1, 112}, {Qt::Key_F5, 116}, {Qt::Key_F9, 120}, {Qt::Key_F12, 123}};
  // Wherever the focus is: a text box, an option button, a list.
  QWidget* focusTargets[] = {window.txtParam[0], window.optSei[0], window.lstB_No};
  for (QWidget* target : focusTargets) {
    target->setFocus(Qt::OtherFocusReason);
    for (const FunctionKey& k : keys) {
      // A new spy for each key, so the count is always measured from zero.
      QSignalSpy spy(&window, &frmMain::functionKeyReleased);
      // Sent to the native window, from where the event finds the focused control. A key that
      // control ignores is passed up to its parents, so the window could meet it more than once,
      // and still just one signal may come out.
      QTest::keyPress(window.windowHandle(), k.key);
      QTest::keyRelease(window.windowHandle(), k.key);
      ASSERT_EQ(spy.count(), 1) << target->objectName().toStdString() << " key " << k.code;
      EXPECT_EQ(spy.at(0).at(0).toInt(), k.code);
    }
  }
}

TEST_F(FrmMainTest, HeldFunctionKeyReportsOnlyTheFinalRelease) {
  ShowActive();
  window.txtName[0]->setFocus(Qt::OtherFocusReason);
  QSignalSpy spy(&window, &frmMain::functionKeyReleased);
  QTest::keyPress(window.windowHandle(), Qt::Key_F1);
  for (int i = 0; i < 3; ++i) {
    // The last argument marks the event as an automatic repeat. Platforms that report a held key
    // this way send a release and a press for every repeat, and these releases must not count.
    QKeyEvent repeatedRelease(QEvent::KeyRelease, Qt::Key_F1, Qt::NoModifier, QString(), true);
    QCoreApplication::sendEvent(window.windowHandle(), &repeatedRelease);
    QKeyEvent repeatedPress(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier, QString(), true);
    QCoreApplication::sendEvent(window.windowHandle(), &repeatedPress);
  }
  EXPECT_EQ(spy.count(), 0);
  // The only release without the repeat mark, and so the one that is reported.
  QTest::keyRelease(window.windowHandle(), Qt::Key_F1);
  ASSERT_EQ(spy.count(), 1);
  EXPECT_EQ(spy.at(0).at(0).toInt(), 112);
}

// A key event as the platform delivers it to the window.
struct KeyStep {
  QEvent::Type type;
  bool autoRepeat;
};

TEST_F(FrmMainTest, HeldFunctionKeyRunsOnceWhereARepeatsReleaseIsNotFlagged) {
  ShowActive();
  window.txtName[0]->setFocus(Qt::OtherFocusReason);
  // Short names that keep the event sequences in the table readable.
  constexpr QEvent::Type P = QEvent::KeyPress;
  constexpr QEvent::Type R = QEvent::KeyRelease;
  const struct {
    const char* name;
    std::vector<KeyStep> steps;
    // In each case the number of unflagged presses: a flagged press continues the hold before it,
    // so later releases do not count until a fresh press comes. In the last case the third press
    // is unflagged and starts the second run.
    int runs;
  } cases[] = {
      // The platform lost the repeat flag of one release: the press right
      // after it is flagged, so the key was still down.
      {"held, one repeat unflagged",
       {{P, false}, {R, true}, {P, true}, {R, false}, {P, true}, {R, true}, {P, true}, {R, false}},
       1},
      {"held, every repeat unflagged but its press",
       {{P, false}, {R, false}, {P, true}, {R, false}, {P, true}, {R, false}},
       1},
      {"two taps", {{P, false}, {R, false}, {P, false}, {R, false}}, 2},
      {"held, then a tap",
       {{P, false}, {R, false}, {P, true}, {R, false}, {P, false}, {R, false}},
       2},
  };
  for (const auto& c : cases) {
    QSignalSpy spy(&window, &frmMain::functionKeyReleased);
    // All cases go to the same window. Each sequence ends with an unflagged release, so the next
    // one starts with the key up.
    for (const KeyStep& step : c.steps) {
      QKeyEvent key(step.type, Qt::Key_F12, Qt::NoModifier, QString(), step.autoRepeat);
      QCoreApplication::sendEvent(window.windowHandle(), &key);
    }
    // Read directly after the last event, with no event loop in between, so a signal put off until
    // later would be missed.
    EXPECT_EQ(spy.count(), c.runs) << c.name;
    for (const QList<QVariant>& signal : spy) EXPECT_EQ(signal.at(0).toInt(), 123) << c.name;
  }
}

}  // namespace
}  // namespace karuvel
