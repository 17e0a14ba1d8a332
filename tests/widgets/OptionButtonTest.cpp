// SPDX-License-Identifier: GPL-3.0-or-later
// An option button in push style keeps the pictures of its looks on and off;
// painted straight or from a picture, its pixels stay the same, and a changed
// caption is never shown from an old picture.

#include "QtTestApp.h"
#include "widgets/OptionButton.h"
#include "widgets/Style.h"

#include <gtest/gtest.h>
#include <QImage>

namespace karuvel {
namespace {

QImage Look(OptionButton& button, bool on) {
  button.setChecked(on);
  return button.grab().toImage();
}

TEST(OptionButtonTest, PushStyleLooksOnAndOffAreTheSameStraightAndFromTheirPictures) {
  testing::EnsureQApplication();
  InstallProgramStyle();
  OptionButton button(QStringLiteral("小心"), OptionButton::Style::Push);
  button.resize(49, 17);
  // The first paint of each look is straight, the later ones from pictures.
  const QImage on = Look(button, true);
  const QImage off = Look(button, false);
  ASSERT_NE(on, off);
  for (int round = 0; round < 3; ++round) {
    EXPECT_EQ(Look(button, true), on) << "on, round " << round + 1;
    EXPECT_EQ(Look(button, false), off) << "off, round " << round + 1;
  }

  // A new caption: both looks are painted again, as a new button paints them.
  button.setText(QStringLiteral("大胆"));
  OptionButton fresh(QStringLiteral("大胆"), OptionButton::Style::Push);
  fresh.resize(49, 17);
  for (int round = 0; round < 3; ++round) {
    for (const bool state : {true, false}) {
      EXPECT_EQ(Look(button, state), Look(fresh, state))
          << (state ? "on" : "off") << " after the new caption, round " << round + 1;
    }
  }
}

}  // namespace
}  // namespace karuvel
