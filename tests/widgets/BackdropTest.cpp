// SPDX-License-Identifier: GPL-3.0-or-later
// The colour beneath a caption: found only where nothing but a background
// fill shows through it.

#include "QtTestApp.h"
#include "widgets/Backdrop.h"
#include "widgets/Frame.h"
#include "widgets/Style.h"

#include <gtest/gtest.h>
#include <QLabel>
#include <QPainter>

#include <functional>
#include <memory>

namespace karuvel {
namespace {

// A window that paints something of its own.
class PaintingWindow : public QWidget {
 protected:
  // The painter is a temporary and ends with this statement, before the paint event returns, as Qt
  // requires.
  void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(10, 10, 5, 5, Qt::red); }
};

// Each case builds its widgets in a fresh window, then asks for the colour beneath the label. An
// empty answer means that something other than a plain fill may show through.
TEST(BackdropTest, FoundOnlyWhereNothingButABackgroundShowsThrough) {
  testing::EnsureQApplication();
  InstallProgramStyle();
  const QColor windowColour(200, 190, 180);
  const QColor containerColour(20, 30, 40);
  struct Case {
    const char* name;
    // Builds the label's surroundings in `window` and returns the label.
    std::function<QLabel*(QWidget& window)> place;
    bool found;
    QColor colour;
    int ring = 0;  // how far in from its edges the label covers itself
  };
  // The helpers below capture this font by reference, so it must outlive the table of cases.
  const QFont captionFont;
  // A label whose bottom row lies over a control beneath it.
  auto overBox = [](QWidget& w) {
    auto* beneath = new QWidget(&w);
    // This control covers rows 36 to 53 and the label rows 20 to 36, so they share row 36 alone. A
    // ring of 1 leaves rows 21 to 35 to ask about, and the overlap is gone. The control is created
    // first because later siblings are stacked above earlier ones.
    beneath->setGeometry(20, 36, 40, 18);
    auto* label = new QLabel(QStringLiteral("統率"), &w);
    label->setGeometry(20, 20, 40, 17);
    return label;
  };
  // A label at `place` in a frame of 200 x 120.
  auto inFrame = [&captionFont](QRect place) {
    // The rectangle is captured by value, since the parameter is gone by the time the case runs.
    return [&captionFont, place](QWidget& w) {
      auto* frame = new Frame(QStringLiteral("能力"), captionFont, w.font(), &w);
      frame->setGeometry(10, 10, 200, 120);
      auto* label = new QLabel(QStringLiteral("統率"), frame);
      label->setGeometry(place);
      return label;
    };
  };
  const Case cases[] = {
      {"on the window",
       [](QWidget& w) {
         auto* label = new QLabel(QStringLiteral("統率"), &w);
         label->setGeometry(20, 20, 40, 17);
         return label;
       },
       true, windowColour},
      {"in a plain container",
       [](QWidget& w) {
         auto* box = new QWidget(&w);
         // A child widget does not fill its background by default, so the window's colour shows
         // through the container.
         box->setGeometry(10, 10, 100, 50);
         auto* label = new QLabel(QStringLiteral("統率"), box);
         label->setGeometry(5, 5, 40, 17);
         return label;
       },
       true, windowColour},
      {"in a container that fills its own background",
       [&](QWidget& w) {
         auto* box = new QWidget(&w);
         box->setGeometry(10, 10, 100, 50);
         QPalette palette = box->palette();
         palette.setColor(QPalette::Window, containerColour);
         box->setPalette(palette);
         // Without this the palette colour would never be painted, and the window's colour would
         // be the right answer.
         box->setAutoFillBackground(true);
         auto* label = new QLabel(QStringLiteral("統率"), box);
         label->setGeometry(5, 5, 40, 17);
         return label;
       },
       true, containerColour},
      {"inside a frame", inFrame({10, 40, 40, 17}), true, windowColour},
      {"over a frame's caption", inFrame({4, 0, 40, 17}), false, {}},
      {"over a frame's edge", inFrame({0, 40, 40, 17}), false, {}},
      {"over a caption the frame paints",
       [&captionFont](QWidget& w) {
         auto* frame = new Frame(QStringLiteral("能力"), captionFont, w.font(), &w);
         frame->setGeometry(10, 10, 200, 120);
         // The caption takes rows 40 to 56 of the frame and the label starts at row 56, again one
         // shared row. Here the obstacle is something the frame paints, so looking at sibling
         // widgets alone would not find it.
         frame->addCaption(QStringLiteral("lblParam(0)"), QStringLiteral("武力"), {10, 40, 40, 17},
                           w.font(), Qt::AlignRight | Qt::AlignTop);
         auto* label = new QLabel(QStringLiteral("統率"), frame);
         label->setGeometry(10, 56, 40, 17);
         return label;
       },
       false,
       {}},
      {"overlapping a control beneath it by a pixel", overBox, false, {}},
      {"covering the pixel by which it overlaps a control beneath it", overBox, true, windowColour,
       1},
      {"beneath a control",
       [](QWidget& w) {
         auto* label = new QLabel(QStringLiteral("統率"), &w);
         label->setGeometry(20, 20, 40, 17);
         // The same one-row overlap as over the box, but created after the label and so stacked
         // above it. What lies above can't show through from beneath.
         auto* above = new QWidget(&w);
         above->setGeometry(20, 36, 40, 18);
         return label;
       },
       true, windowColour},
      {"beside a hidden control",
       [](QWidget& w) {
         auto* hidden = new QWidget(&w);
         hidden->setGeometry(20, 20, 40, 18);
         // The window is never shown, so isVisible() is false for all the widgets here. Only the
         // explicit hide() sets this control apart; left unhidden, it would lie beneath the whole
         // label.
         hidden->hide();
         auto* label = new QLabel(QStringLiteral("統率"), &w);
         label->setGeometry(20, 20, 40, 17);
         return label;
       },
       true, windowColour},
  };
  for (const Case& c : cases) {
    QWidget window;
    // Without this mark the window gives no colour at all, as the checks at the end of the test
    // show.
    window.setProperty(kPaintsBackgroundOnly, true);
    QPalette palette = window.palette();
    palette.setColor(QPalette::Window, windowColour);
    window.setPalette(palette);
    window.resize(300, 200);
    const QLabel* label = c.place(window);
    const std::optional<QColor> found =
        PlainBackdrop(*label, label->rect().adjusted(c.ring, c.ring, -c.ring, -c.ring));
    // A frame tells where it paints nothing on a screen of scale 1 only.
    const bool inFrame = qobject_cast<const Frame*>(label->parentWidget()) != nullptr;
    // Labels directly in a frame are expected to find a colour only at a device pixel ratio of 1,
    // so the test also holds on scaled screens.
    EXPECT_EQ(found.has_value(), c.found && (!inFrame || label->devicePixelRatio() == 1)) << c.name;
    // A mismatch in whether a colour was found is already reported above; this keeps an empty
    // optional from being dereferenced.
    if (found && c.found) {
      EXPECT_EQ(*found, c.colour) << c.name;
    }
  }

  // A window counts only where it says that it paints nothing itself.
  PaintingWindow painting;
  // The label lives on the stack and must be declared after its parent. It is then destroyed first
  // and detaches itself; in the other order the parent would delete an object it did not allocate.
  const QLabel onPainting(QStringLiteral("統率"), &painting);
  EXPECT_FALSE(PlainBackdrop(onPainting, onPainting.rect()).has_value());
  // A plain QWidget that paints nothing of its own is refused as well: the mark decides, not the
  // widget's class.
  QWidget unmarked;
  const QLabel onUnmarked(QStringLiteral("統率"), &unmarked);
  EXPECT_FALSE(PlainBackdrop(onUnmarked, onUnmarked.rect()).has_value());
}

}  // namespace
}  // namespace karuvel
