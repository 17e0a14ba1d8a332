// SPDX-License-Identifier: GPL-3.0-or-later
// The program's style paints the classic sunken panels itself; every pixel
// must be the one the classic style paints.

#include "QtTestApp.h"
#include "widgets/CommandButton.h"
#include "widgets/ListBox.h"
#include "widgets/OptionButton.h"
#include "widgets/Style.h"
#include "widgets/TextBox.h"

#include <gtest/gtest.h>
#include <QFrame>
#include <QGroupBox>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyleFactory>
#include <QStyleOptionSlider>
#include <QStyledItemDelegate>
#include <QTest>

#include <functional>
#include <memory>
#include <string>

namespace karuvel {
namespace {

// Every colour a panel edge can take, each its own, so that an edge painted
// in the wrong one shows.
QPalette DistinctPalette() {
  // setColor without a colour group sets the role for active, inactive and disabled widgets alike,
  // so the disabled text box is painted in these colours too. Roles not named here, the text's
  // among them, keep their defaults.
  QPalette palette;
  palette.setColor(QPalette::Light, QColor(250, 10, 10));
  palette.setColor(QPalette::Midlight, QColor(10, 250, 10));
  palette.setColor(QPalette::Mid, QColor(10, 10, 250));
  palette.setColor(QPalette::Dark, QColor(250, 250, 10));
  palette.setColor(QPalette::Shadow, QColor(10, 250, 250));
  palette.setColor(QPalette::Window, QColor(250, 10, 250));
  palette.setColor(QPalette::Base, QColor(128, 128, 128));
  palette.setColor(QPalette::Button, QColor(60, 120, 180));
  return palette;
}

// "" when the pictures are the same; otherwise where the first pixel differs.
std::string FirstDifference(const QImage& painted, const QImage& expected) {
  // The loops below run over the size of painted and read expected at the same places, so the
  // sizes must agree before a pixel is read.
  if (painted.size() != expected.size()) return "the sizes differ";
  for (int y = 0; y < painted.height(); ++y) {
    for (int x = 0; x < painted.width(); ++x) {
      if (painted.pixel(x, y) == expected.pixel(x, y)) continue;
      // Rows are walked from the top and from the left, so the place named is the topmost
      // difference and, in its row, the leftmost. name() leaves out the alpha of a colour.
      return QStringLiteral("(%1, %2): %3 instead of %4")
          .arg(x)
          .arg(y)
          .arg(QColor(painted.pixel(x, y)).name(), QColor(expected.pixel(x, y)).name())
          .toStdString();
    }
  }
  // The callers compare with an empty string, so a failed expectation prints the place and both
  // colours rather than a bare false.
  return "";
}

TEST(ClassicStyleTest, SunkenPanelsHaveTheClassicStylesPixels) {
  testing::EnsureQApplication();
  InstallProgramStyle();
  // setStyle does not take ownership of a style. This one is declared before the loop's widgets,
  // so it is still there when they are destroyed.
  const std::unique_ptr<QStyle> classic(QStyleFactory::create(QStringLiteral("Windows")));
  ASSERT_NE(classic, nullptr);

  struct Case {
    const char* name;
    QSize size;
    std::function<QWidget*()> make;
  };
  const Case cases[] = {
      {"text box", {41, 18}, [] { return new QLineEdit(QStringLiteral("255")); }},
      {"locked text box",
       {41, 18},
       [] {
         auto* box = new QLineEdit(QStringLiteral("青木"));
         box->setReadOnly(true);
         return box;
       }},
      {"disabled text box",
       {41, 18},
       [] {
         auto* box = new QLineEdit(QStringLiteral("0"));
         box->setEnabled(false);
         return box;
       }},
      {"list box",
       {105, 60},
       [] {
         auto* list = new QListWidget;
         list->addItems({QStringLiteral("000 曹操"), QStringLiteral("001 劉備")});
         return list;
       }},
      {"memo box", {40, 30}, [] { return new QPlainTextEdit; }},
      {"sunken styled panel",
       {30, 20},
       [] {
         auto* frame = new QFrame;
         frame->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
         return frame;
       }},
      {"frame with a caption", {121, 80}, [] { return new QGroupBox(QStringLiteral("武将設定")); }},
      {"frame without a caption", {30, 20}, [] { return new QGroupBox; }},
      {"button", {57, 33}, [] { return new QPushButton(QStringLiteral("保存")); }},
      {"button held down",
       {57, 33},
       [] {
         auto* button = new QPushButton(QStringLiteral("保存"));
         button->setDown(true);
         return button;
       }},
      {"button that stays on",
       {49, 17},
       [] {
         auto* button = new QPushButton(QStringLiteral("小心"));
         button->setCheckable(true);
         button->setChecked(true);
         return button;
       }},
      {"default button held down",
       {57, 33},
       [] {
         auto* button = new QPushButton(QStringLiteral("保存"));
         button->setDefault(true);
         button->setDown(true);
         return button;
       }},
      {"box too small for an inner ring", {4, 12}, [] { return new QLineEdit; }},
      {"box of one line of pixels", {30, 1}, [] { return new QLineEdit; }},
  };
  for (const Case& c : cases) {
    const std::unique_ptr<QWidget> widget(c.make());
    // The palette and the size are set before the first picture and stay for the second, so the
    // style is the one thing that differs between the two.
    widget->setPalette(DistinctPalette());
    widget->resize(c.size);
    // The widget has no style of its own yet, so this picture comes from the program's style.
    // RGB32 drops the alpha channel, which could otherwise make pixels of one colour differ.
    const QImage painted = widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
    widget->setStyle(classic.get());
    const QImage expected = widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(FirstDifference(painted, expected), "") << c.name;
  }
}

// A text box or a push button that the style marks opaque covers every pixel
// of its rectangle in every state: painted over two different backgrounds,
// straight and from a kept picture, it leaves the same pixels. Marked only at
// scale 1 and where the panel has its inner ring.
TEST(ClassicStyleTest, ControlsMarkedOpaquePaintTheirWholeRectangle) {
  testing::EnsureQApplication();
  InstallProgramStyle();
  struct Case {
    const char* name;
    QSize size;
    // Whether the control is expected to be marked opaque at scale 1. The false cases are checked
    // as well: a mark on one of them fails the test.
    bool whole;
    std::function<QWidget*()> make;
  };
  // Returns a maker for the table rather than a button. The inner lambda copies the three flags,
  // since the parameters are gone by the time the loop calls it.
  auto option = [](bool checked, bool focus, bool enabled) {
    return [=] {
      auto* button = new OptionButton(QStringLiteral("小心"), OptionButton::Style::Push);
      button->setChecked(checked);
      button->setEnabled(enabled);
      if (focus) button->setAttribute(Qt::WA_KeyboardFocusChange);
      return static_cast<QWidget*>(button);
    };
  };
  const Case cases[] = {
      {"text box", {41, 18}, true, [] { return new TextBox; }},
      {"locked text box",
       {41, 18},
       true,
       [] {
         auto* box = new TextBox;
         box->setText(QStringLiteral("青木"));
         box->setReadOnly(true);
         return box;
       }},
      {"command button", {57, 33}, true, [] { return new CommandButton(QStringLiteral("保存")); }},
      {"command button held down",
       {57, 33},
       true,
       [] {
         auto* button = new CommandButton(QStringLiteral("保存"));
         button->setDown(true);
         return button;
       }},
      {"default command button",
       {57, 33},
       true,
       [] {
         auto* button = new CommandButton(QStringLiteral("保存"));
         button->setDefault(true);
         return button;
       }},
      {"disabled command button",
       {41, 17},
       true,
       [] {
         auto* button = new CommandButton(QStringLiteral("血 <-"));
         button->setEnabled(false);
         return button;
       }},
      {"flat command button",
       {57, 33},
       false,
       [] {
         auto* button = new CommandButton(QStringLiteral("保存"));
         button->setFlat(true);
         return button;
       }},
      {"command button that stays on",
       {49, 17},
       false,
       [] {
         auto* button = new CommandButton(QStringLiteral("小心"));
         button->setCheckable(true);
         button->setChecked(true);
         return button;
       }},
      {"command button too small for an inner ring",
       {4, 17},
       false,
       [] { return new CommandButton(QString()); }},
      {"option button in push style", {49, 17}, true, option(false, false, true)},
      {"option button in push style, selected", {49, 17}, true, option(true, false, true)},
      {"option button in push style, disabled", {49, 17}, true, option(true, false, false)},
      {"round option button",
       {49, 17},
       false,
       [] { return new OptionButton(QStringLiteral("男"), OptionButton::Style::Round); }},
  };
  for (const Case& c : cases) {
    const std::unique_ptr<QWidget> widget(c.make());
    widget->resize(c.size);
    // A widget that was never shown has not been polished. This lets the style polish it, at its
    // final size, before the mark is read.
    widget->ensurePolished();
    // At another scale no case expects the mark, so a run on a scaled screen checks that it is
    // absent and skips the painting.
    const bool whole = c.whole && widget->devicePixelRatio() == 1;
    EXPECT_EQ(widget->testAttribute(Qt::WA_OpaquePaintEvent), whole) << c.name;
    if (!whole) continue;
    // Empty render flags leave out the window background and the children that render draws by
    // default. What the paint event does not cover therefore keeps the fill colour.
    auto paintOver = [&widget](const QColor& background) {
      QImage image(widget->size(), QImage::Format_RGB32);
      image.fill(background);
      widget->render(&image, QPoint(), QRegion(), QWidget::RenderFlags());
      return image;
    };
    // Each round paints the control twice, six times over the three rounds, so a picture kept from
    // an early paint has later ones to be used in. The two backgrounds lie 240 apart in red, green
    // and blue, so a pixel left bare differs in all three.
    for (int round = 0; round < 3; ++round) {
      EXPECT_EQ(FirstDifference(paintOver(QColor(250, 10, 250)), paintOver(QColor(10, 250, 10))),
                "")
          << c.name << ", paint " << round + 1;
    }
  }
}

// The dotted page of a scroll bar, short or tall enough to be painted in
// strips, raised or held down, at every scale the program runs at.
TEST(ClassicStyleTest, ScrollBarPagesHaveTheClassicStylesPixels) {
  testing::EnsureQApplication();
  InstallProgramStyle();
  QStyle* program = QApplication::style();
  const std::unique_ptr<QStyle> classic(QStyleFactory::create(QStringLiteral("Windows")));
  ASSERT_NE(classic, nullptr);

  struct Case {
    const char* name;
    // In logical pixels. The longest page ends at 16 + 301 = 317 of the image's 340 rows, so black
    // is left below it and paint that runs past the page is compared as well.
    QRect page;
    bool held;
  };
  const Case cases[] = {
      {"short page", {0, 16, 16, 40}, false},
      {"page of 95 pixels", {0, 16, 16, 95}, false},
      {"tall page", {0, 16, 16, 301}, false},
      {"tall page at an odd place", {3, 17, 15, 250}, false},
      {"tall page held down", {0, 16, 16, 301}, true},
  };
  // The image sides stay whole at each ratio, 24 by 340 becoming 36 by 510 at 1.5. The page at (3,
  // 17) then starts at 4.5 and 25.5, between device pixels.
  for (const qreal ratio : {1.0, 1.5, 2.0}) {
    for (const Case& c : cases) {
      for (const QStyle::ControlElement element :
           {QStyle::CE_ScrollBarAddPage, QStyle::CE_ScrollBarSubPage}) {
        QStyleOptionSlider option;
        option.palette = DistinctPalette();
        option.orientation = Qt::Vertical;
        option.rect = c.page;
        option.state = QStyle::State_Enabled | (c.held ? QStyle::State_Sunken : QStyle::State_None);
        auto paint = [&](const QStyle& style) {
          QImage image(QSize(24, 340) * ratio, QImage::Format_RGB32);
          image.setDevicePixelRatio(ratio);
          // A new QImage holds undefined pixels. Without the fill, places that neither style
          // paints could differ by chance.
          image.fill(Qt::black);
          QPainter painter(&image);
          style.drawControl(element, &option, &painter);
          return image;
        };
        EXPECT_EQ(FirstDifference(paint(*program), paint(*classic)), "")
            << c.name << " at scale " << ratio;
      }
    }
  }
}

// A list box draws a plain one-line entry's text itself, in one layout. Every
// pixel of its lines is the one Qt's own item painting gives: the current line
// with and without the focus frame, in an inactive window, in a disabled list,
// with tick boxes, and for entries that are empty, wider than the list, or
// hold a tab, a line break or an ampersand.
TEST(ClassicStyleTest, ListEntriesHaveTheStylesPixels) {
  testing::EnsureQApplication();
  InstallProgramStyle();
  // Qt's own painting of the same lines: the list box's texts, drawn by the style.
  class StylesOwnPainting : public QStyledItemDelegate {
   public:
    // Keeps a reference, so the list's own delegate has to outlive this one. It does:
    // setItemDelegate swaps it out of the list without deleting it.
    explicit StylesOwnPainting(const QStyledItemDelegate& entries) : entries_(entries) {}
    QString displayText(const QVariant& value, const QLocale& locale) const override {
      // Asks the list's own delegate for the text while paint stays QStyledItemDelegate's, so both
      // pictures hold the same words and can differ just in how they are drawn.
      return entries_.displayText(value, locale);
    }

   private:
    const QStyledItemDelegate& entries_;
  };
  struct Case {
    const char* name;
    bool ticks;
    bool active;
    bool focused;
    bool enabled;
    int current;
  };
  // Line 3 is wider than the list: its text crosses the focus frame.
  const Case cases[] = {
      {"the current line with the focus frame", false, true, true, true, 2},
      {"the current line, the focus elsewhere", false, true, false, true, 2},
      {"an inactive window", false, false, false, true, 2},
      {"a disabled list", false, true, false, false, 2},
      {"tick boxes, the focus frame", true, true, true, true, 2},
      {"a wide current line with the focus frame", false, true, true, true, 3},
      {"a wide current line with its tick box", true, true, true, true, 3},
  };
  const QStringList entries = {QStringLiteral("佐藤一郎"), QString(), QStringLiteral("852 山田太郎"),
                               QString(40, u'長'), QStringLiteral("a\tb タブ"),
                               QStringLiteral("一行目\r\n二行目"), QStringLiteral("A&B ｱｲｳ")};
  for (const Case& c : cases) {
    QWidget window;
    window.resize(200, 150);
    auto* elsewhere = new QLineEdit(&window);
    elsewhere->setGeometry(0, 130, 100, 20);
    CheckListBox* checks = c.ticks ? new CheckListBox(&window) : nullptr;
    ListBox* list = checks != nullptr ? checks : new ListBox(&window);
    list->setGeometry(0, 0, 160, 125);
    list->addEntries(entries);
    if (checks != nullptr) {
      // Rows 2 and 3 are the ones the cases make current, so in a list with tick boxes the current
      // line has its tick set.
      checks->setTicked(2, true);
      checks->setTicked(3, true);
    }
    list->setCurrentRow(c.current);
    list->setEnabled(c.enabled);
    window.show();
    if (c.active) {
      QApplication::setActiveWindow(&window);
      // setFocus takes effect once the window is active, so the wait comes first. A window that
      // does not become active ends the test here.
      ASSERT_TRUE(QTest::qWaitForWindowActive(&window)) << c.name;
      (c.focused ? static_cast<QWidget*>(list) : elsewhere)->setFocus();
    }
    // Without this check a case could compare two pictures of the wrong focus state and still
    // pass.
    ASSERT_EQ(list->hasFocus(), c.focused) << c.name;
    const QImage painted = list->grab().toImage().convertToFormat(QImage::Format_RGB32);
    QAbstractItemDelegate* own = list->itemDelegate();
    // The cast is unchecked: it holds as long as the list box's delegate derives from
    // QStyledItemDelegate.
    StylesOwnPainting styles(*static_cast<QStyledItemDelegate*>(own));
    list->setItemDelegate(&styles);
    const QImage expected = list->grab().toImage().convertToFormat(QImage::Format_RGB32);
    // styles is destroyed at the end of this round, before the window and its list, so the list
    // gets its own delegate back first.
    list->setItemDelegate(own);
    EXPECT_EQ(FirstDifference(painted, expected), "") << c.name;
  }
}

}  // namespace
}  // namespace karuvel
