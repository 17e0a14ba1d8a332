// SPDX-License-Identifier: GPL-3.0-or-later
// A caption over a plain background paints that background itself: it
// covers its whole rectangle, and its pixels are the same painted straight
// and from its kept picture. Over another control it stays transparent.

#include "QtTestApp.h"
#include "widgets/Backdrop.h"
#include "widgets/Label.h"
#include "widgets/Style.h"

#include <gtest/gtest.h>
#include <QImage>
#include <QLineEdit>
#include <QScreen>
#include <QTest>
#include <QWindow>

#include <functional>

namespace karuvel {
namespace {

TEST(LabelTest, OverAPlainBackgroundCoversItselfTheSameStraightAndFromItsPicture) {
  testing::EnsureQApplication();
  InstallProgramStyle();
  struct Case {
    const char* name;
    bool border;
    bool overlapsBoxBeneath;
    bool opaque;
    bool ownBackground = false;
  };
  const Case cases[] = {
      {"plain caption", false, false, true},
      {"sunken caption", true, false, true},
      {"sunken caption over a box by its border", true, true, true},
      {"plain caption over a box", false, true, false},
      {"caption with a background of its own", false, false, false, true},
  };
  for (const Case& c : cases) {
    QWidget window;
    window.setProperty(kPaintsBackgroundOnly, true);
    window.resize(200, 100);
    if (c.overlapsBoxBeneath) (new QLineEdit(&window))->setGeometry(10, 36, 60, 18);
    auto* label = new Label(QStringLiteral("123"), &window);
    label->setGeometry(20, 20, 40, 17);
    if (c.border) {
      label->setFrameShape(QFrame::Panel);
      label->setFrameShadow(QFrame::Sunken);
    }
    label->setAlignment(Qt::AlignRight | Qt::AlignTop);
    if (c.ownBackground) {
      QPalette palette = label->palette();
      palette.setColor(QPalette::Window, Qt::yellow);
      label->setPalette(palette);
      label->setAutoFillBackground(true);
    }
    // Grabbed once it is opaque, the picture has no alpha channel.
    auto grab = [label] { return label->grab().toImage().convertToFormat(QImage::Format_ARGB32); };
    const QImage first = grab();
    const bool opaque = c.opaque && label->devicePixelRatio() == 1;
    EXPECT_EQ(label->testAttribute(Qt::WA_OpaquePaintEvent), opaque) << c.name;
    auto paintOver = [label](const QColor& background) {
      QImage image(label->size() * label->devicePixelRatio(), QImage::Format_RGB32);
      image.setDevicePixelRatio(label->devicePixelRatio());
      image.fill(background);
      label->render(&image, QPoint(), QRegion(), QWidget::RenderFlags());
      return image;
    };
    // The second paint of a look keeps its picture, the third copies it.
    for (int round = 0; round < 3; ++round) {
      if (opaque) {
        EXPECT_EQ(paintOver(Qt::red), paintOver(Qt::green)) << c.name << ", " << round;
      }
      EXPECT_EQ(grab(), first) << c.name << ", paint " << round + 2;
    }
  }
}

// A caption over a box repaints where the box changed: its text there is
// painted again, and where it has no text it is left as it is.
TEST(LabelTest, OverAChangedBoxRepaintsItsTextThere) {
  testing::EnsureQApplication();
  InstallProgramStyle();
  QWidget window;
  window.setProperty(kPaintsBackgroundOnly, true);
  window.resize(200, 100);
  // Beneath the caption's right end, where its right-aligned text stands,
  // and beneath its empty left end.
  auto* underText = new QLineEdit(QStringLiteral("1"), &window);
  underText->setGeometry(60, 24, 60, 18);
  auto* underNothing = new QLineEdit(QStringLiteral("1"), &window);
  underNothing->setGeometry(0, 24, 22, 18);
  auto* label = new Label(QStringLiteral("寿命"), &window);
  label->setGeometry(20, 20, 57, 17);
  label->setAlignment(Qt::AlignRight | Qt::AlignTop);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  auto shown = [&window] {
    return window.windowHandle()->screen()->grabWindow(window.winId()).toImage();
  };
  for (QLineEdit* box : {underText, underNothing}) {
    box->setText(QStringLiteral("22"));
    QCoreApplication::processEvents();
    const QImage partly = shown();
    for (QWidget* widget : {&window, static_cast<QWidget*>(underText),
                            static_cast<QWidget*>(underNothing), static_cast<QWidget*>(label)})
      widget->update();
    QCoreApplication::processEvents();
    EXPECT_EQ(partly, shown()) << "the box at " << box->x();
  }
}

}  // namespace
}  // namespace karuvel
