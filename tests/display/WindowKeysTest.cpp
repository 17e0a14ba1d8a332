// SPDX-License-Identifier: GPL-3.0-or-later
// The window's keys on a real X display (run under Xvfb by CTest), where the
// platform's key bindings are the desktop's and not the offscreen platform's
// (which are Windows'). The window's other key tests run there too.

#include "ControllerFixture.h"
#include "platform/widgets/KeyState.h"
#include "widgets/TextBox.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QEventLoop>
#include <QKeyEvent>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>
#include <QWindow>

namespace karuvel {
namespace {

class WindowKeysTest : public testing::ControllerFixture {
 protected:
  void SetUp() override {
    ControllerFixture::SetUp();
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    ASSERT_TRUE(Start().ok);
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    // No window manager runs under Xvfb: the window takes the focus itself.
    form->windowHandle()->requestActivate();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
  }
};

TEST_F(WindowKeysTest, TextBoxesKeepTheirOwnEditingKeys) {
  TextBox* box = form->txtName[0];
  box->setText(QStringLiteral("abc"));
  box->setFocus();
  QCoreApplication::processEvents();  // the box selects its text on focus, deferred
  QWindow* window = form->windowHandle();
  QTest::keyClick(window, Qt::Key_Home);
  EXPECT_EQ(box->cursorPosition(), 0);
  QTest::keyClick(window, Qt::Key_End);
  EXPECT_EQ(box->cursorPosition(), 3);
  QTest::keyClick(window, Qt::Key_Backspace);
  EXPECT_EQ(box->text(), QStringLiteral("ab"));
  QTest::keyClick(window, Qt::Key_Home);
  QTest::keyClick(window, Qt::Key_X);
  EXPECT_EQ(box->text(), QStringLiteral("xab"));
  // Ctrl+K is the desktop's "delete to the end of the line", no command.
  QTest::keyClick(window, Qt::Key_K, Qt::ControlModifier);
  EXPECT_EQ(box->text(), QStringLiteral("x"));
  // Ctrl+E runs the export (its dialog is cancelled) and leaves the box alone.
  QTest::keyClick(window, Qt::Key_Home);
  QTest::keyClick(window, Qt::Key_E, Qt::ControlModifier);
  EXPECT_EQ(prompts.tableFilesAsked.size(), 1u);
  EXPECT_EQ(box->text(), QStringLiteral("x"));
  EXPECT_EQ(box->cursorPosition(), 0);
}

// The X keycode of the last key pressed on a window.
class ScanCodeOfPress : public QObject {
 public:
  explicit ScanCodeOfPress(QWindow* window) { window->installEventFilter(this); }
  quint32 scanCode = 0;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::KeyPress) scanCode = static_cast<QKeyEvent*>(event)->nativeScanCode();
    return QObject::eventFilter(watched, event);
  }
};

// xdotool, as a player's keyboard: runs one command, true when it succeeded.
bool Xdotool(const QStringList& arguments) {
  return QProcess::execute(QStringLiteral("xdotool"), arguments) == 0;
}

TEST_F(WindowKeysTest, HeldFunctionKeyRunsItsCommandOnceOnRelease) {
  if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty()) {
    GTEST_SKIP() << "xdotool is missing";
  }
  form->txtName[0]->setFocus();
  QSignalSpy released(form.get(), &frmMain::functionKeyReleased);
  const ScanCodeOfPress pressed(form->windowHandle());
  const int modeLines = LinesStartingWith(QStringLiteral("タイムカウント"));
  // F12 held well past the server's repeat delay (660 ms by default), which
  // repeats it as release-press pairs.
  ASSERT_TRUE(Xdotool({QStringLiteral("keydown"), QStringLiteral("F12")}));
  // The event loop runs as the program's does: QTest::qWait would sleep
  // between its rounds and let each release and its press queue up together.
  QEventLoop holding;
  QTimer::singleShot(1200, &holding, &QEventLoop::quit);
  holding.exec();
  // The server tells that the key is down, whatever the events said.
  EXPECT_EQ(IsKeyDown(pressed.scanCode), std::optional<bool>(true));
  ASSERT_TRUE(Xdotool({QStringLiteral("keyup"), QStringLiteral("F12")}));
  // Then a tap of F11 (no command): once it is seen, so is every event of F12.
  ASSERT_TRUE(Xdotool({QStringLiteral("key"), QStringLiteral("F11")}));
  ASSERT_TRUE(QTest::qWaitFor([&] {
    return !released.isEmpty() && released.last().at(0).toInt() == kKeyCodeF1 + 10;
  }, 10000));
  QList<int> codes;
  for (const QList<QVariant>& signal : released) codes.append(signal.at(0).toInt());
  EXPECT_EQ(codes, (QList<int>{kKeyCodeF12, kKeyCodeF1 + 10}));
  EXPECT_EQ(IsKeyDown(pressed.scanCode), std::optional<bool>(false));
  EXPECT_EQ(LinesStartingWith(QStringLiteral("タイムカウント")), modeLines + 1);
  EXPECT_EQ(LogLines().last(), QStringLiteral("タイムカウントモード オン(*_*)ｷﾗｰﾝ"));

  // Two taps are two commands.
  for (int tap = 0; tap < 2; ++tap) ASSERT_TRUE(Xdotool({QStringLiteral("key"), QStringLiteral("F12")}));
  ASSERT_TRUE(Xdotool({QStringLiteral("key"), QStringLiteral("F11")}));
  ASSERT_TRUE(QTest::qWaitFor([&] { return released.size() == 5; }, 10000));
  EXPECT_EQ(released.at(2).at(0).toInt(), kKeyCodeF12);
  EXPECT_EQ(released.at(3).at(0).toInt(), kKeyCodeF12);
  EXPECT_EQ(LinesStartingWith(QStringLiteral("タイムカウント")), modeLines + 3);
}

}  // namespace
}  // namespace karuvel
