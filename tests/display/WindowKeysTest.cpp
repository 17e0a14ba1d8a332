// The window's keys on a real X display (run under Xvfb by CTest), where the
// platform's key bindings are the desktop's and not the offscreen platform's
// (which are Windows'). The window's other key tests run there too.

#include "ControllerFixture.h"
#include "widgets/TextBox.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QTest>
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

}  // namespace
}  // namespace karuvel
