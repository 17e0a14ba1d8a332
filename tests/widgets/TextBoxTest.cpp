// SPDX-License-Identifier: GPL-3.0-or-later
// A text box set to the text it shows is left alone only where the set would
// change nothing: afterwards it is as QLineEdit's own set leaves a box.

#include "QtTestApp.h"
#include "widgets/TextBox.h"

#include <gtest/gtest.h>
#include <QTest>

#include <functional>

namespace karuvel {
namespace {

struct BoxState {
  QString text;
  int cursor = 0;
  QString selected;
  bool undo = false;
  bool redo = false;
  bool modified = false;
  friend bool operator==(const BoxState&, const BoxState&) = default;
};

BoxState StateOf(const QLineEdit& box) {
  return {box.text(),
          box.cursorPosition(),
          box.selectedText(),
          box.isUndoAvailable(),
          box.isRedoAvailable(),
          box.isModified()};
}

TEST(TextBoxTest, SettingTheShownTextLeavesTheBoxAsQLineEditWould) {
  testing::EnsureQApplication();
  struct Case {
    const char* what;
    std::function<void(QLineEdit&)> before;  // after the box was set to "255"
  };
  const Case cases[] = {
      {"as it was set", [](QLineEdit&) {}},
      {"cursor moved", [](QLineEdit& box) { box.setCursorPosition(1); }},
      {"text selected", [](QLineEdit& box) { box.setSelection(0, 2); }},
      {"typed into",
       [](QLineEdit& box) {
         box.end(false);
         QTest::keyClick(&box, Qt::Key_Backspace);
         QTest::keyClicks(&box, QStringLiteral("5"));
       }},
      {"typed and undone",
       [](QLineEdit& box) {
         QTest::keyClicks(&box, QStringLiteral("0"));
         box.undo();
       }},
      {"modified flag", [](QLineEdit& box) { box.setModified(true); }},
  };
  for (const Case& c : cases) {
    TextBox box;
    QLineEdit plain;
    for (QLineEdit* edit : {static_cast<QLineEdit*>(&box), &plain}) {
      edit->QLineEdit::setText(QStringLiteral("255"));
      c.before(*edit);
    }
    ASSERT_EQ(StateOf(box), StateOf(plain)) << c.what;
    box.setText(QStringLiteral("255"));
    plain.setText(QStringLiteral("255"));
    EXPECT_EQ(StateOf(box), StateOf(plain)) << c.what;
  }
}

// A name box shows its text from the start; set again to the name it shows,
// it ends as QLineEdit's set and a cursor put at the start leave a box.
TEST(TextBoxTest, SettingTheShownTextFromTheStartLeavesTheBoxAsQLineEditWould) {
  testing::EnsureQApplication();
  const QString name = QStringLiteral("諸葛亮孔明");
  struct Case {
    const char* what;
    std::function<void(QLineEdit&)> before;  // after the box showed the name from its start
  };
  const Case cases[] = {
      {"as it was set", [](QLineEdit&) {}},
      {"cursor at the end", [](QLineEdit& box) { box.end(false); }},
      {"text selected", [](QLineEdit& box) { box.setSelection(1, 2); }},
      {"modified flag", [](QLineEdit& box) { box.setModified(true); }},
  };
  for (const QString& shown : {name, QStringLiteral("張飛")}) {
    for (const Case& c : cases) {
      TextBox box;
      QLineEdit plain;
      for (QLineEdit* edit : {static_cast<QLineEdit*>(&box), &plain}) {
        edit->QLineEdit::setText(shown);
        edit->setCursorPosition(0);
        c.before(*edit);
      }
      ASSERT_EQ(StateOf(box), StateOf(plain)) << c.what;
      box.setTextFromStart(name);
      plain.setText(name);
      plain.setCursorPosition(0);
      EXPECT_EQ(StateOf(box), StateOf(plain)) << c.what << " " << shown.toStdString();
    }
  }
}

}  // namespace
}  // namespace karuvel
