// SPDX-License-Identifier: GPL-3.0-or-later
// Showing another officer repaints only the controls that change. Whatever it
// leaves unpainted must already be right: after each selection the window's
// pixels are those of the whole window painted again.

#include "ControllerFixture.h"

#include <QImage>
#include <QScreen>
#include <QString>

#include <string>

namespace karuvel::testing {
namespace {

class SelectionRepaintTest : public ControllerFixture {
 protected:
  // What the window shows now, as the platform holds it.
  QImage Shown() const {
    return form->windowHandle()->screen()->grabWindow(form->winId()).toImage();
  }

  // "" when the window shows what a repaint of all of it paints; otherwise
  // the first pixel that differs and the control there.
  std::string StalePixel() {
    const QImage shown = Shown();
    // Every control asked to repaint all of itself (a repaint of the window
    // alone leaves the opaque controls in it as they are).
    form->update();
    for (QWidget* widget : form->findChildren<QWidget*>()) widget->update();
    QCoreApplication::processEvents();
    const QImage whole = Shown();
    if (shown.size() != whole.size()) return "the sizes differ";
    for (int y = 0; y < shown.height(); ++y) {
      for (int x = 0; x < shown.width(); ++x) {
        if (shown.pixel(x, y) == whole.pixel(x, y)) continue;
        const QWidget* at = form->childAt(QPoint(x, y) / shown.devicePixelRatio());
        return QStringLiteral("(%1, %2) in %3")
            .arg(x)
            .arg(y)
            .arg(at ? at->objectName() : "the window")
            .toStdString();
      }
    }
    return "";
  }

  void Select(int row) {
    form->lstBusyo->setCurrentRow(row);
    QCoreApplication::processEvents();
  }
};

TEST_F(SelectionRepaintTest, EverySelectionLeavesTheWindowAsAWholeRepaintWould) {
  StartAndShow();
  // Back and forth between slots 1 and 2, so that the controls' kept
  // pictures are painted too; then slots 150 and 4, each followed by slot 1.
  const int rows[] = {1, 0, 1, 0, 1, 0, 149, 0, 3, 0};
  for (const int row : rows) {
    Select(row);
    EXPECT_EQ(StalePixel(), "") << "after selecting line " << row;
  }
}

}  // namespace
}  // namespace karuvel::testing
