// SPDX-License-Identifier: GPL-3.0-or-later
// Positions and captions of the main window's controls against the form's
// own twips values (15 twips a pixel at 96 DPI).

#include "QtTestApp.h"
#include "app/Layout.h"
#include "app/frmMain.h"
#include "widgets/Frame.h"
#include "widgets/Line.h"
#include "widgets/ListBox.h"
#include "widgets/OptionButton.h"
#include "widgets/StaticCaption.h"
#include "widgets/TextBox.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>

namespace karuvel {
namespace {

// Compares the controls of a freshly built main window with tables of rectangles, captions,
// alignments and length limits. FromTwips turns a rectangle of the form into pixels by a fixed
// division, and the fixture checks the screen's DPI first because that division holds for one
// resolution only. Placed copies the name, parent and geometry out of widgets, on-demand controls
// and captions, so one table and one loop can serve them all.
QRect FromTwips(int left, int top, int width, int height) {
  return {left / 15, top / 15, width / 15, height / 15};
}

// Where a control or a caption painted by its frame stands.
struct Placed {
  // Not explicit, so a table row can name the control itself and have it converted.
  Placed(const QWidget* widget)
      : name(widget->objectName().toStdString()),
        parent(widget->parentWidget()),
        geometry(widget->geometry()) {}
  // C++ allows one user-defined conversion in an implicit sequence, so a row could not get from
  // OnDemand through a pointer to Placed without this overload. The cast selects the widget
  // constructor above.
  template <typename T>
  Placed(const OnDemand<T>& made) : Placed(static_cast<const QWidget*>(made.get())) {}
  Placed(const StaticCaption* caption)
      : name(caption->objectName().toStdString()),
        parent(caption->parentWidget()),
        geometry(caption->geometry()) {}
  std::string name;
  // Compared by address and not owned; the rows live inside one test, while the fixture's window
  // exists.
  const QWidget* parent;
  QRect geometry;
};

TEST(LayoutTest, TwipsBecomePixelsAtTheLogicalResolution) {
  // An inch has 1440 twips, so pixels are twips times DPI over 1440: 1575 * 96 / 1440 = 105.
  EXPECT_EQ(TwipsToPixels(1575, 96), 105);
  EXPECT_EQ(TwipsToPixels(8880, 96), 592);
  // One inch at 120 DPI is 120 pixels, where the fixed division by 15 would give 96.
  EXPECT_EQ(TwipsToPixels(1440, 120), 120);
  EXPECT_EQ(TwipsToPixels(255, 144), 26);  // 25.5 rounds up
}

class LayoutGeometryTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { testing::EnsureQApplication(); }
  // The window member is built before SetUp runs. At another resolution its pixels would differ
  // from FromTwips in row after row, so the assertion stops the test here with one clear failure.
  void SetUp() override { ASSERT_DOUBLE_EQ(window.screen()->logicalDotsPerInch(), 96.0); }
  frmMain window;
};

TEST_F(LayoutGeometryTest, ControlsStandWhereTheFormPutsThem) {
  struct Case {
    Placed control;
    QWidget* parent;
    QRect twipsAsPixels;
  };
  // Rectangles are relative to the parent in the same row: optKuchou[9] stands at 192, 16 inside
  // Frame1[4], which is itself at 80, 248 inside Frame2. Sums keep the form's value apart from the
  // added twips, so 420 + 45 means 3 pixels more height. For cmdB_No, + 90 on the left and - 90 on
  // the width move the left edge 6 pixels while the right edge stays.
  const Case cases[] = {
      {window.lstBusyo, window.clientArea, FromTwips(120, 120, 1575, 8880)},
      {window.lblBusyoCnt, window.clientArea, FromTwips(960, 9240, 735, 255)},
      {window.Command4, window.clientArea, FromTwips(120, 9000, 855, 375)},
      {window.Frame2, window.clientArea, FromTwips(2040, 120, 7215, 4815)},
      {window.Frame3, window.clientArea, FromTwips(2040, 5040, 7215, 3375)},
      {window.Frame4, window.clientArea, FromTwips(9360, 120, 1815, 9255)},
      // The log, the reference list, the pick buttons and the relation name
      // boxes reach a few pixels beyond the form's rectangles, for their texts.
      {window.lstMsg, window.clientArea, FromTwips(2040, 9000, 7215, 420 + 45)},
      {window.Command2, window.clientArea, FromTwips(7320, 8400, 975, 495)},
      {window.Command1, window.clientArea, FromTwips(8280, 8400, 975, 495)},
      {window.lstB_No, window.clientArea, FromTwips(11280, 240, 1575 + 90, 9090)},
      {window.cmdB_No[1], window.clientArea, FromTwips(10680 + 90, 1320, 615 - 90, 255)},
      {window.cmdB_No[9], window.clientArea, FromTwips(10680 + 90, 9120, 615 - 90, 255)},
      {window.txtName[0], window.Frame2, FromTwips(1200, 360, 735, 345)},
      {window.txtName[3], window.Frame2, FromTwips(1200, 840, 3135, 345)},
      {window.lblName[4], window.Frame2, FromTwips(240, 1365, 855, 375)},
      {window.txtYY[2], window.Frame2, FromTwips(2460, 1800, 615, 270)},
      {window.lblYY[3], window.Frame2, FromTwips(1560, 2160, 855, 255)},
      {window.Label2, window.Frame2, FromTwips(3120, 1800, 615, 255)},
      {window.optSei[1], window.Frame2, FromTwips(3840, 2160, 495, 255)},
      {window.Frame1[4], window.Frame2, FromTwips(1200, 3720, 3795, 495)},
      {window.optKuchou[9], window.Frame1[4], FromTwips(2880, 240, 735, 255)},
      {window.optKuchou[4], window.Frame1[4], FromTwips(2880, 0, 735, 255)},
      {window.optOnsei[5], window.Frame1[3], FromTwips(720, 240, 735, 255)},
      {window.optKanshitsu[2], window.Frame1[5], FromTwips(1440, 0, 735, 255)},
      {window.lblModel[9], window.Frame2, FromTwips(5700, 1440, 615, 255)},
      {window.txtModel[8], window.Frame2, FromTwips(6360, 1440, 615, 270)},
      {window.txtModel[7], window.Frame2, FromTwips(6360, 4320, 615, 270)},
      {window.lblParam[5], window.Frame3, FromTwips(420, 2160, 495, 255)},
      {window.txtTekisei[3], window.Frame3, FromTwips(2640, 1440, 615, 270)},
      {window.lblKougeki[5], window.Frame3, FromTwips(3240, 2160, 615, 255)},
      {window.lblBougyo[0], window.Frame3, FromTwips(3840, 360, 615, 255)},
      {window.Frame1[2], window.Frame3, FromTwips(1080, 3000, 3015, 255)},
      {window.optNouryoku[1], window.Frame1[2], FromTwips(720, 0, 735, 255)},
      {window.Combo1[0], window.Frame3, FromTwips(5640, 2640, 855, 300)},
      {window.txtRetsuden, window.Frame3, FromTwips(5640, 2985, 255, 270)},
      {window.lblB_No[7], window.Frame4, FromTwips(120, 6960, 855, 255)},
      {window.txtB_No[0], window.Frame4, FromTwips(120, 600, 615, 270)},
      {window.txtB_No[17], window.Frame4, FromTwips(120, 8640, 615, 270)},
      {window.txtB_Name[7], window.Frame4, FromTwips(720, 4560, 615 + 90, 270)},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.control.parent, c.parent) << c.control.name;
    EXPECT_EQ(c.control.geometry, c.twipsAsPixels) << c.control.name;
  }
  // Written in plain pixels, so one row is checked without FromTwips: 120, 120, 1575, 8880 over
  // 15.
  EXPECT_EQ(window.lstBusyo->geometry(), QRect(8, 8, 105, 592));
}

TEST_F(LayoutGeometryTest, SeparatorLinesAreOneDarkAndOneLight) {
  // (1845, 120) to (1845, 9000) and (1860, 135) to (1860, 9000).
  EXPECT_EQ(window.Line1[0]->geometry(), QRect(123, 8, 1, 592));
  // One pixel further right and one lower, yet both lines end at the same height: 8 + 592 = 9 +
  // 591 = 600.
  EXPECT_EQ(window.Line1[1]->geometry(), QRect(124, 9, 1, 591));
  EXPECT_EQ(window.Line1[0]->colorRole(), QPalette::Dark);
  EXPECT_EQ(window.Line1[1]->colorRole(), QPalette::Light);
}

TEST_F(LayoutGeometryTest, CaptionsAreTheFormsTexts) {
  struct Case {
    QString shown;
    QString expected;
  };
  auto label = [](const StaticCaption* l) { return l->text(); };
  // Takes the common base class, so push buttons and option buttons go through the same helper.
  auto button = [](QAbstractButton* b) { return b->text(); };
  // Texts must match exactly, half-width kana included: a full-width spelling of the same word
  // would fail.
  const Case cases[] = {
      {window.Frame2->title(), QStringLiteral("基本設定")},
      {window.Frame3->title(), QStringLiteral("能力設定")},
      {window.Frame4->title(), QStringLiteral("武将設定")},
      {button(window.Command1), QStringLiteral("保存")},
      {button(window.Command2), QStringLiteral("ﾊﾞｯｸｱｯﾌﾟ")},
      {button(window.Command4), QStringLiteral("再読込")},
      {button(window.cmdB_No[0]), QStringLiteral("顔 <-")},
      {button(window.cmdB_No[8]), QStringLiteral("嫌 <-")},
      {button(window.cmdB_No[9]), QStringLiteral("ｸﾘｱ")},
      {label(window.lblName[3]), QStringLiteral("姓名読み")},
      {label(window.lblYY[2]), QStringLiteral("寿命")},
      {label(window.Label2), QStringLiteral("性別")},
      {button(window.optSei[0]), QStringLiteral("男")},
      {button(window.optOnsei[4]), QStringLiteral("冷静W")},
      {button(window.optKuchou[9]), QStringLiteral("張飛")},
      {button(window.optKanshitsu[2]), QStringLiteral("重視")},
      {label(window.lblModel[8]), QStringLiteral("???")},
      {label(window.lblModel[9]), QStringLiteral("ﾓｰｼｮﾝ")},
      {label(window.lblParam[5]), QStringLiteral("特技")},
      {label(window.lblTekisei[5]), QStringLiteral("水軍")},
      {label(window.lblSeichou[1]), QStringLiteral("能力持続")},
      {button(window.optSeichou[3]), QStringLiteral("晩成")},
      {button(window.optNouryoku[1]), QStringLiteral("短い")},
      {label(window.lblB_No[3]), QStringLiteral("配偶者")},
      {label(window.lblB_No[7]), QStringLiteral("嫌悪武将")},
      {window.lblRetsuden[0]->text(), QStringLiteral("列伝")},
  };
  for (const Case& c : cases) EXPECT_EQ(c.shown, c.expected);
}

TEST_F(LayoutGeometryTest, AlignmentsBordersAndButtonStyles) {
  // alignment() can carry a vertical flag too, so one bit is tested instead of the whole value.
  // Members of one array may differ: lblName[0] is left-aligned and lblName[3] right-aligned.
  EXPECT_TRUE(window.lblBusyoCnt->alignment() & Qt::AlignRight);
  EXPECT_TRUE(window.lblName[0]->alignment() & Qt::AlignLeft);
  EXPECT_TRUE(window.lblName[3]->alignment() & Qt::AlignRight);
  EXPECT_TRUE(window.lblModel[4]->alignment() & Qt::AlignHCenter);
  EXPECT_TRUE(window.lblB_No[0]->alignment() & Qt::AlignLeft);
  EXPECT_TRUE(window.txtName[3]->alignment() & Qt::AlignLeft);
  EXPECT_TRUE(window.txtParam[0]->alignment() & Qt::AlignRight);
  EXPECT_TRUE(window.txtB_Name[0]->alignment() & Qt::AlignRight);
  EXPECT_NE(window.lblKougeki[0]->frameShape(), QFrame::NoFrame);
  // A caption without a border: its text has the whole rectangle.
  EXPECT_EQ(window.lblParam[0]->contentsRect(),
            QRect(QPoint(0, 0), window.lblParam[0]->geometry().size()));

  for (OptionButton* b : window.optSei) EXPECT_EQ(b->buttonStyle(), OptionButton::Style::Round);
  for (OptionButton* b : window.optKuchou) EXPECT_EQ(b->buttonStyle(), OptionButton::Style::Push);
  for (OptionButton* b : window.optNouryoku) EXPECT_EQ(b->buttonStyle(), OptionButton::Style::Push);

  // The text box tests lean on the 2 of txtName[0] and txtName[1], as they type, commit or paste
  // past it without setting a limit first.
  const int limits[] = {2, 2, 2, 24, 12};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(window.txtName[i]->textLimit(), limits[i]) << i;
  // 0 means no limit, so a number can grow past three digits until a change handler corrects it.
  EXPECT_EQ(window.txtParam[0]->textLimit(), 0);
}

}  // namespace
}  // namespace karuvel
