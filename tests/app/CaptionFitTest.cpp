// SPDX-License-Identifier: GPL-3.0-or-later
// Every caption of the main window shows whole in the typeface that stands in
// for the window's own, at whatever scale factor the test program runs under
// (tests/CMakeLists.txt runs these tests again at 1.25, 1.5 and 2).

#include "QtTestApp.h"
#include "app/frmMain.h"
#include "widgets/Frame.h"
#include "widgets/OptionButton.h"
#include "widgets/StaticCaption.h"
#include "widgets/TextBox.h"

#include <gtest/gtest.h>

#include <QFontMetricsF>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QSet>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionFrame>
#include <QStyleOptionGroupBox>

namespace karuvel {
namespace {

// The room a control gives its caption, in logical pixels.
QRect CaptionRoom(QWidget* widget) {
  if (auto* label = qobject_cast<QLabel*>(widget)) return label->contentsRect();
  if (auto* group = qobject_cast<QGroupBox*>(widget)) {
    QStyleOptionGroupBox option;
    option.initFrom(group);
    option.text = group->title();
    option.subControls = QStyle::SC_GroupBoxLabel;
    const QRect title = group->style()->subControlRect(QStyle::CC_GroupBox, &option,
                                                       QStyle::SC_GroupBoxLabel, group);
    return {title.left(), title.top(), group->width() - title.left(), title.height()};
  }
  auto* button = qobject_cast<QAbstractButton*>(widget);
  QStyleOptionButton option;
  option.initFrom(button);
  option.text = button->text();
  auto* choice = qobject_cast<OptionButton*>(button);
  const bool round = choice != nullptr && choice->buttonStyle() == OptionButton::Style::Round;
  return button->style()->subElementRect(
      round ? QStyle::SE_RadioButtonContents : QStyle::SE_PushButtonContents, &option, button);
}

QString CaptionOf(QWidget* widget) {
  if (auto* label = qobject_cast<QLabel*>(widget)) return label->text();
  if (auto* group = qobject_cast<QGroupBox*>(widget)) return group->title();
  if (auto* button = qobject_cast<QAbstractButton*>(widget)) return button->text();
  return {};
}

void ExpectFits(const QString& control, const QString& caption, const QFont& font,
                const QRect& room) {
  const QFontMetricsF metrics(font);
  const std::string name = control.toStdString() + " \"" + caption.toStdString() + "\"";
  EXPECT_LE(metrics.horizontalAdvance(caption), room.width()) << name;
  EXPECT_LE(metrics.height(), room.height() + 1) << name;
}

void ExpectCaptionFits(QWidget* widget) {
  ExpectFits(widget->objectName(), CaptionOf(widget), widget->font(), CaptionRoom(widget));
}

// A caption its frame paints has all of its rectangle.
void ExpectCaptionFits(const StaticCaption& caption) {
  ExpectFits(caption.objectName(), caption.text(), caption.font(), caption.contentsRect());
}

class CaptionFitTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { testing::EnsureQApplication(); }
  frmMain window;
};

TEST_F(CaptionFitTest, WindowKeepsItsLogicalSizeAtAnyScale) {
  // The scale factor multiplies device pixels only: the window and its
  // fonts grow together, so nothing moves against anything else.
  EXPECT_EQ(window.size(), QSize(865, 637));
  EXPECT_DOUBLE_EQ(window.screen()->logicalDotsPerInch(), 96.0);
  const QByteArray factor = qgetenv("QT_SCALE_FACTOR");
  if (!factor.isEmpty()) {
    EXPECT_DOUBLE_EQ(window.devicePixelRatioF(), factor.toDouble());
  }
}

TEST_F(CaptionFitTest, EveryShownCaptionFitsItsControl) {
  QSet<const QWidget*> checked;
  QSet<const StaticCaption*> checkedCaptions;
  for (QWidget* widget : window.findChildren<QWidget*>()) {
    if (widget->isHidden()) continue;
    if (const auto* frame = qobject_cast<const Frame*>(widget)) {
      for (const Frame::PlacedCaption& placed : frame->captions()) {
        ExpectCaptionFits(*placed.caption);
        checkedCaptions.insert(placed.caption.get());
      }
    }
    if (CaptionOf(widget).isEmpty()) continue;
    ExpectCaptionFits(widget);
    checked.insert(widget);
  }
  // The scan reached into the frames and their containers.
  const QWidget* inside[] = {window.Frame2, window.optKuchou[9], window.cmdB_No[9]};
  for (const QWidget* widget : inside) {
    EXPECT_TRUE(checked.contains(widget)) << widget->objectName().toStdString();
  }
  EXPECT_TRUE(checkedCaptions.contains(window.lblName[3]));
}

TEST_F(CaptionFitTest, NumberBoxesShowFiveDigitsWhole) {
  // 65535, the number for no officer, is the widest a number box shows.
  const QList<TextBox*> boxes = window.findChildren<TextBox*>();
  ASSERT_FALSE(boxes.isEmpty());
  for (TextBox* box : boxes) {
    if (box->inputMethodMode() != InputMethodMode::Disabled) continue;
    QStyleOptionFrame panel;
    panel.initFrom(box);
    panel.lineWidth = box->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &panel, box);
    const QRect inside = box->style()->subElementRect(QStyle::SE_LineEditContents, &panel, box);
    // QLineEdit keeps two pixels on either side inside its text margins.
    const QMargins margins = box->textMargins();
    const int room = inside.width() - margins.left() - margins.right() - 4;
    EXPECT_LE(QFontMetricsF(box->font()).horizontalAdvance(QStringLiteral("65535")), room)
        << box->objectName().toStdString();
  }
}

TEST_F(CaptionFitTest, OfficerCountFitsWithEveryDigit) {
  for (const char* count : {"000/150", "111/150", "149/150", "150/150", "888/999"}) {
    window.lblBusyoCnt->setText(QString::fromLatin1(count));
    ExpectCaptionFits(window.lblBusyoCnt);
  }
}

}  // namespace
}  // namespace karuvel
