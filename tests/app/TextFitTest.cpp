// SPDX-License-Identifier: GPL-3.0-or-later
// Every text the main window shows, with the longest text each control can
// hold, measured in the installed faces against the room inside its control
// (tests/CMakeLists.txt runs these tests again at 1.25, 1.5 and 2).

#include "QtPrinters.h"
#include "QtTestApp.h"
#include "TextFit.h"
#include "app/frmMain.h"
#include "config/NameList.h"
#include "widgets/ListBox.h"
#include "widgets/StaticCaption.h"
#include "widgets/TextBox.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QFontMetricsF>
#include <QLabel>
#include <QTest>

#include <algorithm>

namespace karuvel {
namespace {

const QString kFourCharacterName = QStringLiteral("鈴木次郎");

// The full-width katakana that the box's font sets widest, `count` times.
QString WidestKatakana(const QFont& font, int count) {
  const QFontMetricsF metrics(font);
  QChar widest = u'ア';
  for (char16_t c = u'ァ'; c <= u'ヶ'; ++c) {
    if (metrics.horizontalAdvance(QChar(c)) > metrics.horizontalAdvance(widest)) widest = QChar(c);
  }
  return QString(count, widest);
}

// Lines the program writes to its log, the longest of each kind.
const QStringList kLongLogLines{
    QStringLiteral("ファイルから読み込みました : 鈴木次郎 "
                   "(鈴木次郎.csv)。保存するまでデータファイルは変わりません"),
    QStringLiteral(
        "データファイルが見つかりました : /home/deck/.local/share/Steam/steamapps/compatdata/"
        "1234560/pfx/drive_c/Program Files/game/SAVE/MakeData.s11"),
    QStringLiteral("別のドライブやファイルシステムへは移せません(x_x)"),
};

class TextFitTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { testing::EnsureQApplication(); }

  void SetUp() override {
    // The longest entry of each list: an officer's four-character name, a
    // reference entry with the widest number, the log's long lines.
    // Both lists are full, as in the program, so their scroll bars show.
    window.lstBusyo->addEntries(QStringList(150, kFourCharacterName));
    QStringList entries;
    for (int number = 0; number < 1000; ++number)
      entries.append(ReferenceEntry(number, kFourCharacterName));
    window.lstB_No->addEntries(entries);
    window.lstMsg->addEntries(kLongLogLines);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  }

  // The longest text each box of the window can hold.
  QString Longest(const QLineEdit* box) const {
    const auto* textBox = qobject_cast<const TextBox*>(box);
    if (textBox != nullptr && textBox->inputMethodMode() == InputMethodMode::Disabled)
      return QStringLiteral("65535");
    if (box == window.txtName[3]) return WidestKatakana(box->font(), 12);
    if (box == window.txtName[4]) return WidestKatakana(box->font(), 6);
    if (std::find(window.txtName.begin(), window.txtName.end(), box) != window.txtName.end())
      return kFourCharacterName.left(2);
    if (std::find(window.txtB_Name.begin(), window.txtB_Name.end(), box) != window.txtB_Name.end())
      return kFourCharacterName;
    return {};
  }

  frmMain window;
};

TEST_F(TextFitTest, EveryTextOfTheWindowShowsWhole) {
  std::vector<testing::CutText> cuts =
      testing::CutTexts(&window, [this](const QLineEdit* box) { return Longest(box); });
  // A log line may be longer than the log: it reads whole as its tooltip.
  std::erase_if(cuts, [](const testing::CutText& cut) {
    return cut.where.startsWith(QStringLiteral("lstMsg row")) && cut.wholeInToolTip;
  });
  EXPECT_TRUE(cuts.empty()) << testing::Describe(cuts);
}

TEST_F(TextFitTest, MeasuresEveryKindOfControl) {
  // Each kind of control the window holds is measured: a box too narrow for
  // its text, a caption too long for its label and a list entry too long
  // for its list are each found.
  window.txtB_Name[1]->setMinimumWidth(0);
  window.txtB_Name[1]->setFixedWidth(10);
  window.lblYY[0]->setText(QStringLiteral("生年生年生年生年生年"));
  window.lstBusyo->insertEntry(2, QString(40, u'鈴'));
  const std::vector<testing::CutText> cuts =
      testing::CutTexts(&window, [this](const QLineEdit* box) { return Longest(box); });
  for (const char* name : {"txtB_Name(1)", "lblYY(0)", "lstBusyo row 2"}) {
    EXPECT_TRUE(std::any_of(cuts.begin(), cuts.end(),
                            [&](const testing::CutText& cut) { return cut.where == name; }))
        << name << "\n"
        << testing::Describe(cuts);
  }
}

TEST_F(TextFitTest, LogShowsTwoLines) {
  EXPECT_GE(window.lstMsg->viewport()->height(), 2 * window.lstMsg->sizeHintForRow(0));
}

TEST_F(TextFitTest, LogLineWiderThanTheLogReadsWhole) {
  const int row = 1;
  const QString line = kLongLogLines[row];
  ASSERT_GT(QFontMetricsF(window.lstMsg->font()).horizontalAdvance(line),
            window.lstMsg->viewport()->width());
  window.lstMsg->setCurrentRow(row);
  window.lstMsg->scrollTo(window.lstMsg->model()->index(row, 0));

  // Resting the pointer on the line shows it whole.
  const QPoint at = window.lstMsg->entryRect(row).center();
  EXPECT_EQ(testing::ToolTipAt(window.lstMsg->viewport(), at).toStdString(), line.toStdString());

  // Ctrl+C copies the selected line whole.
  QApplication::clipboard()->clear();
  window.lstMsg->setFocus();
  QTest::keyClick(window.lstMsg, Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(QApplication::clipboard()->text().toStdString(), line.toStdString());
}

TEST_F(TextFitTest, BoxCutByItsWidthShowsItsTextAsTooltip) {
  // A reading longer than its box shows, in full, where the pointer rests.
  TextBox* reading = window.txtName[3];
  auto toolTip = [reading] {
    return testing::ToolTipAt(reading, reading->rect().center()).toStdString();
  };
  const QString text = QString(40, u'ヴ');
  reading->setText(text);
  EXPECT_EQ(toolTip(), text.toStdString());
  reading->setText(QStringLiteral("スズキ"));
  EXPECT_EQ(toolTip(), "");
}

}  // namespace
}  // namespace karuvel
