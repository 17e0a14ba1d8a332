// SPDX-License-Identifier: GPL-3.0-or-later
// The program in a Wayland compositor (run by CTest in weston's headless
// back end): it starts, reads the data file, paints its window and ends.

#include "ControllerFixture.h"
#include "widgets/TextBox.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QTest>
#include <QWindow>

namespace karuvel {
namespace {

// Counts the paints of the window's controls.
class PaintCounter : public QObject {
 public:
  explicit PaintCounter(QWidget& window) : window_(window) {}
  int paints = 0;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint && watched->isWidgetType() &&
        window_.isAncestorOf(static_cast<QWidget*>(watched)))
      ++paints;
    return QObject::eventFilter(watched, event);
  }

 private:
  QWidget& window_;
};

class WaylandTest : public testing::ControllerFixture {
 protected:
  void SetUp() override {
    if (QGuiApplication::platformName() != QStringLiteral("wayland"))
      GTEST_SKIP() << "not in a Wayland compositor";
    ControllerFixture::SetUp();
  }
};

TEST_F(WaylandTest, StartsReadsTheFilePaintsAndCloses) {
  ASSERT_TRUE(Start().ok);
  // The data file is read: every slot is listed and the first officer shown.
  EXPECT_EQ(form->lstBusyo->count(), 150);
  EXPECT_FALSE(form->txtName[0]->text().isEmpty());
  EXPECT_EQ(form->lblBusyoCnt->text(), QStringLiteral("001/150"));

  PaintCounter counter(*form);
  qApp->installEventFilter(&counter);
  form->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
  EXPECT_TRUE(QTest::qWaitFor([&] { return counter.paints > 0; }));
  // The compositor places the window; its size is the program's own.
  EXPECT_EQ(form->size(), form->clientArea->size());

  QPointer<QWindow> window = form->windowHandle();
  EXPECT_TRUE(form->close());
  EXPECT_TRUE(QTest::qWaitFor([&] { return window.isNull() || !window->isVisible(); }));
  qApp->removeEventFilter(&counter);
}

}  // namespace
}  // namespace karuvel
