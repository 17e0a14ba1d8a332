// SPDX-License-Identifier: GPL-3.0-or-later
// The window on a real X screen, of the size a small laptop or a handheld
// has in desktop mode (CTest runs this on a 1280 x 800 Xvfb screen at scale
// factors 1, 1.25 and 1.5): all of it lies on the screen, and every control
// can be reached and seen, with the keys alone and with the mouse.

#include "ControllerFixture.h"
#include "widgets/TextBox.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSet>
#include <QTest>
#include <QWheelEvent>
#include <QWindow>

namespace karuvel {
namespace {

class ScreenFitTest : public testing::ControllerFixture {
 protected:
  void SetUp() override {
    ControllerFixture::SetUp();
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    StartAndShow();
    scroller = form->findChild<QScrollArea*>(QStringLiteral("clientScroller"));
    ASSERT_NE(scroller, nullptr);
  }

  // Whether a control running from `start` for `length` shows along one
  // side of a view `shown` long: whole, or, longer than the view, filling it.
  static bool ShownAlong(int start, int length, int shown) {
    if (length <= shown) return start >= 0 && start + length <= shown;
    return start <= 0 && start + length >= shown;
  }

  // Whether `control` shows: whole inside what the window shows of the form
  // (as much as the window holds of a larger one), and on the screen.
  bool Seen(QWidget* control) const {
    QWidget* viewport = scroller->viewport();
    const QPoint at = control->mapTo(viewport, QPoint(0, 0));
    const QRect window(viewport->mapToGlobal(QPoint(0, 0)), viewport->size());
    return ShownAlong(at.x(), control->width(), viewport->width()) &&
           ShownAlong(at.y(), control->height(), viewport->height()) &&
           form->screen()->availableGeometry().contains(window);
  }

  // Whether the pointer finds `control` at its centre.
  bool UnderThePointer(QWidget* control) const {
    QWidget* found = QApplication::widgetAt(control->mapToGlobal(control->rect().center()));
    return found == control || control->isAncestorOf(found);
  }

  // The controls a user works with: every shown control in the form but the
  // frames and containers that hold them.
  QList<QWidget*> Controls() const {
    QList<QWidget*> controls;
    for (QWidget* widget : form->clientArea->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
      for (QWidget* inner : QList<QWidget*>{widget} + widget->findChildren<QWidget*>()) {
        if (!inner->isVisibleTo(form.get()) || inner->width() < 3 || inner->height() < 3) continue;
        if (inner->parentWidget() != form->clientArea && !inner->objectName().contains(u'('))
          continue;  // a part of a control: a list's viewport, a scroll bar
        if (inner->objectName().startsWith(QStringLiteral("Frame"))) continue;
        controls.append(inner);
      }
    }
    return controls;
  }

  // Which way the wheel turns along one side to bring a control running
  // from `start` for `length` into a view `shown` long: -1, 0 or 1.
  static int WheelAlong(int start, int length, int shown) {
    if (ShownAlong(start, length, shown)) return 0;
    if (length > shown) return start > 0 ? -1 : 1;
    return start < 0 ? 1 : -1;
  }

  // Turns the mouse wheel over the form until `control` shows, or the form
  // can scroll no further.
  void WheelTo(QWidget* control) {
    QWidget* viewport = scroller->viewport();
    for (int turn = 0; turn < 200 && !Seen(control); ++turn) {
      const QPoint at = control->mapTo(viewport, QPoint(0, 0));
      const QPoint delta(120 * WheelAlong(at.x(), control->width(), viewport->width()),
                         120 * WheelAlong(at.y(), control->height(), viewport->height()));
      if (delta.isNull()) return;
      const QPointF where(2, 2);
      QWheelEvent wheel(where, viewport->mapToGlobal(where), QPoint(), delta, Qt::NoButton,
                        Qt::NoModifier, Qt::NoScrollPhase, false);
      QApplication::sendEvent(viewport, &wheel);
      QCoreApplication::processEvents();
    }
  }

  QScrollArea* scroller = nullptr;
};

TEST_F(ScreenFitTest, WindowLiesOnTheScreen) {
  const QRect available = form->screen()->availableGeometry();
  EXPECT_TRUE(available.contains(form->frameGeometry()))
      << "window at " << form->frameGeometry().x() << "," << form->frameGeometry().y() << " "
      << form->frameGeometry().width() << "x" << form->frameGeometry().height() << " on "
      << available.width() << "x" << available.height();
  // Fixed-size as ever: the window is not to be resized.
  EXPECT_EQ(form->minimumSize(), form->maximumSize());
  // Where the whole form fits, the window is the form's own size and nothing scrolls.
  if (form->size() == form->clientArea->size()) {
    EXPECT_FALSE(scroller->horizontalScrollBar()->isVisible());
    EXPECT_FALSE(scroller->verticalScrollBar()->isVisible());
  }
}

TEST_F(ScreenFitTest, TabReachesAndShowsEveryControlInItsOrder) {
  form->lstBusyo->setFocus();
  QCoreApplication::processEvents();
  QWidget* first = QApplication::focusWidget();
  ASSERT_EQ(first, form->lstBusyo);
  QList<QWidget*> reached;
  QWidget* focused = first;
  do {
    EXPECT_TRUE(Seen(focused)) << focused->objectName().toStdString() << " at "
                               << focused->mapTo(scroller->viewport(), QPoint(0, 0)).y() << " in "
                               << scroller->viewport()->height();
    reached.append(focused);
    QTest::keyClick(form->windowHandle(), Qt::Key_Tab);
    QCoreApplication::processEvents();
    focused = QApplication::focusWidget();
    ASSERT_NE(focused, nullptr);
  } while (focused != first && reached.size() < 500);
  // Every tab stop is reached, in the form's order: after the relation name
  // boxes Tab is back at the list.
  QSet<QWidget*> tabStops;
  for (QWidget* widget : form->clientArea->findChildren<QWidget*>()) {
    if ((widget->focusPolicy() & Qt::TabFocus) && widget->isVisibleTo(form.get()) &&
        widget->isEnabled())
      tabStops.insert(widget);
  }
  EXPECT_EQ(QSet<QWidget*>(reached.begin(), reached.end()), tabStops);
  EXPECT_EQ(reached.first(), form->lstBusyo);
  EXPECT_EQ(reached.last(), form->txtB_Name[17]);
}

TEST_F(ScreenFitTest, MouseReachesAndClicksEveryControl) {
  const QList<QWidget*> controls = Controls();
  ASSERT_GT(controls.size(), 100);
  for (QWidget* control : controls) {
    WheelTo(control);
    EXPECT_TRUE(Seen(control)) << control->objectName().toStdString();
    EXPECT_TRUE(UnderThePointer(control)) << control->objectName().toStdString();
  }
  // A click where a box shows gives it the focus.
  WheelTo(form->txtB_No[17]);
  const QPoint centre = form->txtB_No[17]->rect().center();
  QTest::mouseClick(QApplication::widgetAt(form->txtB_No[17]->mapToGlobal(centre)), Qt::LeftButton,
                    {}, centre);
  EXPECT_EQ(QApplication::focusWidget(), static_cast<QWidget*>(form->txtB_No[17]));
}

}  // namespace
}  // namespace karuvel
