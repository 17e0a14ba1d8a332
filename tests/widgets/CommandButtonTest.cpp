// SPDX-License-Identifier: GPL-3.0-or-later
// A command button keeps its picture; painted straight or from the picture,
// its pixels are a plain push button's in every state.

#include "QtTestApp.h"
#include "widgets/CommandButton.h"
#include "widgets/Style.h"

#include <gtest/gtest.h>
#include <QImage>

#include <functional>

namespace karuvel {
namespace {

TEST(CommandButtonTest, PaintsAsAPushButtonStraightAndFromItsPicture) {
  testing::EnsureQApplication();
  InstallProgramStyle();
  struct Case {
    const char* what;
    std::function<void(QPushButton&)> set;
  };
  const Case cases[] = {
      {"raised", [](QPushButton&) {}},
      {"held down", [](QPushButton& b) { b.setDown(true); }},
      {"default", [](QPushButton& b) { b.setDefault(true); }},
      {"flat", [](QPushButton& b) { b.setFlat(true); }},
      {"on", [](QPushButton& b) {
         b.setCheckable(true);
         b.setChecked(true);
       }},
      {"disabled", [](QPushButton& b) { b.setEnabled(false); }},
  };
  for (const Case& c : cases) {
    CommandButton button(QStringLiteral("血 <-"));
    QPushButton plain(QStringLiteral("血 <-"));
    for (QPushButton* b : {static_cast<QPushButton*>(&button), &plain}) {
      b->resize(41, 17);
      c.set(*b);
    }
    const QImage expected = plain.grab().toImage();
    // The first paint of a look is straight, the second kept and copied, the
    // third copied.
    for (int round = 0; round < 3; ++round) {
      EXPECT_EQ(button.grab().toImage(), expected) << c.what << ", paint " << round + 1;
    }
    // Changes of look after it was kept: the caption, then the press.
    const std::function<void(QPushButton&)> changes[] = {
        [](QPushButton& b) { b.setText(QStringLiteral("義 <-")); },
        [](QPushButton& b) { b.setDown(!b.isDown()); },
    };
    for (const auto& change : changes) {
      change(button);
      change(plain);
      for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(button.grab().toImage(), plain.grab().toImage()) << c.what << " changed";
      }
    }
  }
}

}  // namespace
}  // namespace karuvel
