// SPDX-License-Identifier: GPL-3.0-or-later
// A caption that its frame paints looks as the label it stands for did, in
// every alignment and with letters set closer; a text changed later is
// painted, within its rectangle.

#include "QtTestApp.h"
#include "widgets/Fonts.h"
#include "widgets/Frame.h"
#include "widgets/Label.h"
#include "widgets/StaticCaption.h"
#include "widgets/Style.h"

#include <gtest/gtest.h>
#include <QImage>

namespace karuvel {
namespace {

class StaticCaptionTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    testing::EnsureQApplication();
    InstallFontSubstitutions();
    InstallProgramStyle();
  }

  // A frame like the window's, with nothing on it yet.
  static std::unique_ptr<Frame> MakeFrame() {
    auto frame = std::make_unique<Frame>(QStringLiteral("能力設定"),
                                         ProgramFont(Typeface::PGothic, 12, true),
                                         ProgramFont(Typeface::PGothic, 9, false));
    frame->resize(200, 80);
    return frame;
  }
};

TEST_F(StaticCaptionTest, PaintsWhatTheLabelPainted) {
  const QFont bold = ProgramFont(Typeface::PGothic, 9.75, true);
  QFont closer = bold;
  closer.setLetterSpacing(QFont::AbsoluteSpacing, -1.25);
  struct Case {
    const char* name;
    QString text;
    QFont font;
    Qt::Alignment alignment;
  };
  const Case cases[] = {
      {"left", QStringLiteral("親愛武将"), bold, Qt::AlignLeft},
      {"right", QStringLiteral("登場年"), bold, Qt::AlignRight},
      {"centred, half-width", QStringLiteral("ﾓｰｼｮﾝ"), bold, Qt::AlignHCenter},
      {"letters closer", QStringLiteral("能力持続"), closer, Qt::AlignRight},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QRect place(24, 30, 57, 17);
    std::unique_ptr<Frame> withLabel = MakeFrame();
    auto* label = new Label(c.text, withLabel.get());
    label->setFont(c.font);
    label->setAlignment(c.alignment | Qt::AlignTop);
    label->setGeometry(place);
    std::unique_ptr<Frame> withCaption = MakeFrame();
    const StaticCaption* caption = withCaption->addCaption(
        QStringLiteral("lblCaption"), c.text, place, c.font, c.alignment | Qt::AlignTop);
    EXPECT_EQ(caption->parentWidget(), withCaption.get());
    const QImage painted = withCaption->grab().toImage();
    EXPECT_EQ(painted, withLabel->grab().toImage());
    // The text is painted at all: the frame alone looks otherwise.
    EXPECT_NE(painted, MakeFrame()->grab().toImage());
  }
}

TEST_F(StaticCaptionTest, ATextChangedLaterIsPaintedWithinItsRectangle) {
  std::unique_ptr<Frame> frame = MakeFrame();
  const QRect place(24, 30, 30, 17);
  StaticCaption* caption =
      frame->addCaption(QStringLiteral("lblCaption"), QStringLiteral("生年"), place,
                        ProgramFont(Typeface::PGothic, 9.75, true), Qt::AlignLeft | Qt::AlignTop);
  const QImage before = frame->grab().toImage();
  caption->setText(QStringLiteral("没年没年没年没年"));
  const QImage after = frame->grab().toImage();
  EXPECT_NE(after, before);
  // A text too long for its rectangle is cut at its edge, as a label's is.
  const QRect outside = QRect(place.right() + 1, place.top(), 40, place.height());
  const QImage plain = MakeFrame()->grab().toImage();
  EXPECT_EQ(after.copy(outside), plain.copy(outside));
}

}  // namespace
}  // namespace karuvel
