// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/Layout.h"

#include "config/NameList.h"
#include "datafile/RecordLayout.h"

#include "widgets/CommandButton.h"
#include "widgets/Frame.h"
#include "widgets/Label.h"
#include "widgets/Line.h"
#include "widgets/ListBox.h"
#include "widgets/OptionButton.h"
#include "widgets/OptionGroup.h"
#include "widgets/StaticCaption.h"
#include "widgets/TextBox.h"

#include <QComboBox>
#include <QFontMetricsF>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QWidget>
#include <QtMath>
#include <algorithm>
#include <stdexcept>

namespace karuvel {

namespace {

using K = ControlKind;

// Fonts, all in the proportional Gothic face but the hidden biography box.
constexpr FontStyle kWindowFont{Typeface::PGothic, 8.25, false};
// Sizes are in points. Like the twips of the rectangles below they are fractions of an inch (12
// points are 240 twips), so the text and the boxes grow together when the logical dpi rises.
constexpr FontStyle kFrameCaption{Typeface::PGothic, 12, true};
constexpr FontStyle kNameBox{Typeface::PGothic, 12, false};
constexpr FontStyle kNameLabel{Typeface::PGothic, 11.25, true};
constexpr FontStyle kLabel{Typeface::PGothic, 9.75, true};
constexpr FontStyle kSexLabel{Typeface::PGothic, 9, true};
constexpr FontStyle kCountLabel{Typeface::PGothic, 9, false};
// At 96 dpi 9 points are 12 pixels, so the four characters of kFourFullWidth ask for 48 pixels. A
// relation name box is 615 + 90 = 705 twips wide with its reach, which is 47 pixels before any
// margin. That is why FitText has to set the letters of those boxes closer.
constexpr FontStyle kControl{Typeface::PGothic, 9, false};
constexpr FontStyle kBiography{Typeface::Gothic, 9, false};

// Four characters, each a full em wide.
const QString kFourFullWidth = QStringLiteral("武将名前");

// Just the horizontal part. The vertical part is added where the control is made: top for labels
// and captions, centre for text boxes.
constexpr Qt::Alignment kLeft = Qt::AlignLeft;
constexpr Qt::Alignment kRight = Qt::AlignRight;
constexpr Qt::Alignment kCenter = Qt::AlignHCenter;

// An empty value, not a mode: CreateWidget then leaves the box's input method alone. The rows that
// use it are the locked relation names, where nothing is typed.
constexpr std::optional<InputMethodMode> kNoIme;
// This value also marks a box as a number box: FitText compares the row's mode with it and makes
// room for five digits. A box for other text that were given this mode would be fitted to those
// digits as well.
constexpr std::optional<InputMethodMode> kImeOff = InputMethodMode::Disabled;
constexpr std::optional<InputMethodMode> kHiragana = InputMethodMode::Hiragana;
constexpr std::optional<InputMethodMode> kKatakana = InputMethodMode::FullWidthKatakana;

// Has no name, which BuildControls takes to mean the window itself; any other parent is looked up
// among the controls already built.
constexpr ParentRef kWindow{};
constexpr ParentRef kFrame2{"Frame2"};
constexpr ParentRef kFrame3{"Frame3"};
constexpr ParentRef kFrame4{"Frame4"};
// The borderless containers for the option buttons share the name Frame1 and differ by index, so a
// button's row has to give the index of its own container. Frame1(3), for example, holds the
// optOnsei buttons.
constexpr ParentRef Frame1(int index) { return {"Frame1", index}; }

// In twips, measured from the parent's top left corner and not from the window's. The box at left
// 120 in Frame4, which itself begins at 9360, therefore stands at 9480 on the window.
struct Rect {
  int left, top, width, height;
};

// Fills the part of a row that the kinds have in common. The length limit, the input mode, the
// reach and the line colour keep their defaults unless Box, Reaching or Rule sets them afterwards.
// An index of -1 marks a control that belongs to no array, and ObjectName then leaves the number
// out.
ControlRow Ctl(ControlKind kind, const char* name, int index, ParentRef parent, Rect r,
               const char* caption, FontStyle font, Qt::Alignment alignment, unsigned flags) {
  ControlRow row;
  row.name = name;
  row.index = index;
  row.kind = kind;
  row.parent = parent;
  row.left = r.left;
  row.top = r.top;
  row.width = r.width;
  row.height = r.height;
  row.caption = caption;
  row.font = font;
  row.alignment = alignment;
  row.flags = flags;
  return row;
}

// A text box starts without text, so the caption is empty. The number boxes pass a `maxLength` of
// 0, while the name boxes pass 2, 24 or 12; CreateWidget hands the value on to setTextLimit as it
// is.
ControlRow Box(const char* name, int index, ParentRef parent, Rect r, FontStyle font,
               Qt::Alignment alignment, unsigned flags, int maxLength,
               std::optional<InputMethodMode> ime) {
  ControlRow row = Ctl(K::TextBox, name, index, parent, r, "", font, alignment, flags);
  row.maxLength = maxLength;
  row.ime = ime;
  return row;
}

// `row`, reaching beyond its rectangle by `reach`.
ControlRow Reaching(ControlRow row, ControlRow::Reach reach) {
  row.reach = reach;
  return row;
}

// The relation name boxes take six pixels from the pick buttons beside them,
// enough for four full-width characters set a little closer.
constexpr ControlRow::Reach kNameBoxReach{0, 0, 90, 0};
// A negative reach pulls the edge inwards. The button's left edge moves from 10680 to 10770 twips,
// while the right edge of the name box beside it moves from 9360 + 720 + 615 = 10695 to 10785.
// Both shift by 90, so the overlap of 15 twips, one pixel at 96 dpi, stays as it was. Change the
// two reaches together.
constexpr ControlRow::Reach kPickButtonReach{-90, 0, 0, 0};

struct Ends {
  int x1, y1, x2, y2;
};

// A line on the window from (x1, y1) to (x2, y2).
ControlRow Rule(const char* name, int index, Ends ends, QPalette::ColorRole color) {
  // The end points become a position and a size, so x2 and y2 must not lie before x1 and y1. The
  // upright Line1(0) from (1845, 120) to (1845, 9000) gets width 0 and height 8880, and PixelRect
  // then widens it to one pixel. Line1(1) stands 15 twips further right in the light colour, so
  // that at 96 dpi the pair lies side by side and looks like a groove.
  ControlRow row =
      Ctl(K::Line, name, index, kWindow, {ends.x1, ends.y1, ends.x2 - ends.x1, ends.y2 - ends.y1},
          "", kWindowFont, kLeft, 0);
  row.lineColor = color;
  return row;
}

// The captions of the boxes' labels and of the option groups live in the
// record layout, so that the table's headers are the form's own captions.
const char* FieldCaption(const Control& array, int index) {
  // The result is dereferenced at once, so `array` and `index` must name a control that has a
  // field in the record layout. Captions that head several boxes, such as 義兄弟, and the one of the
  // disabled box 寿命 are written into the table as literals instead.
  return FieldForControl({array, index})->label;
}

// clang-format off
const ControlRow kRows[] = {
    // On the window. Later rows lie on top: the count label over the reload button
    // it touches, the pick buttons over Frame4.
    Ctl(K::ListBox, "lstBusyo", -1, kWindow, {120, 120, 1575, 8880}, "", kControl, kLeft, 0),
    Ctl(K::Button, "Command4", -1, kWindow, {120, 9000, 855, 375}, "再読込", kControl, kLeft, 0),
    Ctl(K::Label, "lblBusyoCnt", -1, kWindow, {960, 9240, 735, 255}, "000/000", kCountLabel, kRight, 0),
    Rule("Line1", 0, {1845, 120, 1845, 9000}, QPalette::Dark),
    Rule("Line1", 1, {1860, 135, 1860, 9000}, QPalette::Light),
    Ctl(K::Frame, "Frame2", -1, kWindow, {2040, 120, 7215, 4815}, "基本設定", kFrameCaption, kLeft, 0),
    Ctl(K::Frame, "Frame3", -1, kWindow, {2040, 5040, 7215, 3375}, "能力設定", kFrameCaption, kLeft, 0),
    // The log reaches three pixels lower, to show two lines whole.
    Reaching(Ctl(K::ListBox, "lstMsg", -1, kWindow, {2040, 9000, 7215, 420}, "", kControl, kLeft, 0), {0, 0, 0, 45}),
    Ctl(K::Button, "Command2", -1, kWindow, {7320, 8400, 975, 495}, "ﾊﾞｯｸｱｯﾌﾟ", kControl, kLeft, 0),
    Ctl(K::Button, "Command1", -1, kWindow, {8280, 8400, 975, 495}, "保存", kControl, kLeft, 0),
    Ctl(K::Frame, "Frame4", -1, kWindow, {9360, 120, 1815, 9255}, "武将設定", kFrameCaption, kLeft, 0),
    Reaching(Ctl(K::Button, "cmdB_No", 0, kWindow, {10680, 720, 615, 255}, "顔 <-", kControl, kLeft, kHidden), kPickButtonReach),
    Reaching(Ctl(K::Button, "cmdB_No", 1, kWindow, {10680, 1320, 615, 255}, "血 <-", kControl, kLeft, 0), kPickButtonReach),
    Reaching(Ctl(K::Button, "cmdB_No", 2, kWindow, {10680, 1920, 615, 255}, "相 <-", kControl, kLeft, 0), kPickButtonReach),
    Reaching(Ctl(K::Button, "cmdB_No", 3, kWindow, {10680, 2520, 615, 255}, "父 <-", kControl, kLeft, 0), kPickButtonReach),
    Reaching(Ctl(K::Button, "cmdB_No", 4, kWindow, {10680, 3120, 615, 255}, "母 <-", kControl, kLeft, 0), kPickButtonReach),
    Reaching(Ctl(K::Button, "cmdB_No", 5, kWindow, {10680, 3720, 615, 255}, "配 <-", kControl, kLeft, 0), kPickButtonReach),
    Reaching(Ctl(K::Button, "cmdB_No", 6, kWindow, {10680, 4320, 615, 255}, "義 <-", kControl, kLeft, 0), kPickButtonReach),
    Reaching(Ctl(K::Button, "cmdB_No", 7, kWindow, {10680, 5280, 615, 255}, "親 <-", kControl, kLeft, 0), kPickButtonReach),
    Reaching(Ctl(K::Button, "cmdB_No", 8, kWindow, {10680, 7320, 615, 255}, "嫌 <-", kControl, kLeft, 0), kPickButtonReach),
    Reaching(Ctl(K::Button, "cmdB_No", 9, kWindow, {10680, 9120, 615, 255}, "ｸﾘｱ", kControl, kLeft, 0), kPickButtonReach),
    // The reference list reaches six pixels nearer the window's edge, for a
    // whole entry beside its scroll bar.
    Reaching(Ctl(K::CheckListBox, "lstB_No", -1, kWindow, {11280, 240, 1575, 9090}, "", kControl, kLeft, 0), {0, 0, 90, 0}),
    // Frame2: names, years, sex, personality, model.
    Ctl(K::Caption, "lblName", 0, kFrame2, {840, 405, 375, 375}, FieldCaption(Control::txtName, 0), kNameLabel, kLeft, 0),
    Box("txtName", 0, kFrame2, {1200, 360, 735, 345}, kNameBox, kLeft, 0, 2, kHiragana),
    Ctl(K::Caption, "lblName", 1, kFrame2, {2040, 405, 375, 375}, FieldCaption(Control::txtName, 1), kNameLabel, kLeft, 0),
    Box("txtName", 1, kFrame2, {2400, 360, 735, 345}, kNameBox, kLeft, 0, 2, kHiragana),
    Ctl(K::Caption, "lblName", 2, kFrame2, {3240, 405, 375, 375}, FieldCaption(Control::txtName, 2), kNameLabel, kLeft, 0),
    Box("txtName", 2, kFrame2, {3600, 360, 735, 345}, kNameBox, kLeft, 0, 2, kHiragana),
    Ctl(K::Caption, "lblName", 3, kFrame2, {120, 885, 975, 375}, FieldCaption(Control::txtName, 3), kNameLabel, kRight, 0),
    Box("txtName", 3, kFrame2, {1200, 840, 3135, 345}, kNameBox, kLeft, 0, 24, kKatakana),
    Ctl(K::Caption, "lblName", 4, kFrame2, {240, 1365, 855, 375}, FieldCaption(Control::txtName, 4), kNameLabel, kRight, 0),
    Box("txtName", 4, kFrame2, {1200, 1320, 3135, 345}, kNameBox, kLeft, 0, 12, kKatakana),
    Ctl(K::Caption, "lblYY", 0, kFrame2, {240, 1800, 855, 255}, FieldCaption(Control::txtYY, 0), kLabel, kRight, 0),
    Box("txtYY", 0, kFrame2, {1200, 1800, 615, 270}, kControl, kRight, 0, 0, kImeOff),
    Ctl(K::Caption, "lblYY", 1, kFrame2, {240, 2160, 855, 255}, FieldCaption(Control::txtYY, 1), kLabel, kRight, 0),
    Box("txtYY", 1, kFrame2, {1200, 2160, 615, 270}, kControl, kRight, 0, 0, kImeOff),
    Ctl(K::Caption, "lblYY", 2, kFrame2, {1560, 1800, 855, 255}, "寿命", kLabel, kRight, 0),
    Box("txtYY", 2, kFrame2, {2460, 1800, 615, 270}, kControl, kRight, kDisabled | kNoTabStop, 0, kImeOff),
    Ctl(K::Caption, "lblYY", 3, kFrame2, {1560, 2160, 855, 255}, FieldCaption(Control::txtYY, 3), kLabel, kRight, 0),
    Box("txtYY", 3, kFrame2, {2460, 2160, 615, 270}, kControl, kRight, 0, 0, kImeOff),
    Ctl(K::Caption, "Label2", -1, kFrame2, {3120, 1800, 615, 255}, Control::optSei.caption, kSexLabel, kRight, 0),
    Ctl(K::RoundOption, "optSei", 0, kFrame2, {3840, 1800, 495, 255}, Control::optSei.buttons[0], kControl, kLeft, 0),
    Ctl(K::RoundOption, "optSei", 1, kFrame2, {3840, 2160, 495, 255}, Control::optSei.buttons[1], kControl, kLeft, 0),
    Ctl(K::Caption, "lblBase", 0, kFrame2, {360, 2760, 735, 255}, Control::optSeikaku.caption, kLabel, kRight, 0),
    Ctl(K::Container, "Frame1", 0, kFrame2, {1200, 2760, 3495, 255}, "", kWindowFont, kLeft, 0),
    Ctl(K::PushOption, "optSeikaku", 0, Frame1(0), {0, 0, 735, 255}, Control::optSeikaku.buttons[0], kControl, kLeft, 0),
    Ctl(K::PushOption, "optSeikaku", 1, Frame1(0), {720, 0, 735, 255}, Control::optSeikaku.buttons[1], kControl, kLeft, 0),
    Ctl(K::PushOption, "optSeikaku", 2, Frame1(0), {1440, 0, 735, 255}, Control::optSeikaku.buttons[2], kControl, kLeft, 0),
    Ctl(K::PushOption, "optSeikaku", 3, Frame1(0), {2160, 0, 735, 255}, Control::optSeikaku.buttons[3], kControl, kLeft, 0),
    Ctl(K::Caption, "lblBase", 1, kFrame2, {360, 3120, 735, 255}, Control::optOnsei.caption, kLabel, kRight, 0),
    Ctl(K::Container, "Frame1", 3, kFrame2, {1200, 3120, 3615, 495}, "", kWindowFont, kLeft, 0),
    Ctl(K::PushOption, "optOnsei", 0, Frame1(3), {0, 0, 735, 255}, Control::optOnsei.buttons[0], kControl, kLeft, 0),
    Ctl(K::PushOption, "optOnsei", 1, Frame1(3), {720, 0, 735, 255}, Control::optOnsei.buttons[1], kControl, kLeft, 0),
    Ctl(K::PushOption, "optOnsei", 2, Frame1(3), {1440, 0, 735, 255}, Control::optOnsei.buttons[2], kControl, kLeft, 0),
    Ctl(K::PushOption, "optOnsei", 3, Frame1(3), {2160, 0, 735, 255}, Control::optOnsei.buttons[3], kControl, kLeft, 0),
    Ctl(K::PushOption, "optOnsei", 4, Frame1(3), {0, 240, 735, 255}, Control::optOnsei.buttons[4], kControl, kLeft, 0),
    Ctl(K::PushOption, "optOnsei", 5, Frame1(3), {720, 240, 735, 255}, Control::optOnsei.buttons[5], kControl, kLeft, 0),
    Ctl(K::Caption, "lblBase", 2, kFrame2, {360, 3720, 735, 255}, Control::optKuchou.caption, kLabel, kRight, 0),
    Ctl(K::Container, "Frame1", 4, kFrame2, {1200, 3720, 3795, 495}, "", kWindowFont, kLeft, 0),
    Ctl(K::PushOption, "optKuchou", 0, Frame1(4), {0, 0, 735, 255}, Control::optKuchou.buttons[0], kControl, kLeft, 0),
    Ctl(K::PushOption, "optKuchou", 1, Frame1(4), {720, 0, 735, 255}, Control::optKuchou.buttons[1], kControl, kLeft, 0),
    Ctl(K::PushOption, "optKuchou", 2, Frame1(4), {1440, 0, 735, 255}, Control::optKuchou.buttons[2], kControl, kLeft, 0),
    Ctl(K::PushOption, "optKuchou", 3, Frame1(4), {2160, 0, 735, 255}, Control::optKuchou.buttons[3], kControl, kLeft, 0),
    Ctl(K::PushOption, "optKuchou", 4, Frame1(4), {2880, 0, 735, 255}, Control::optKuchou.buttons[4], kControl, kLeft, 0),
    Ctl(K::PushOption, "optKuchou", 5, Frame1(4), {0, 240, 735, 255}, Control::optKuchou.buttons[5], kControl, kLeft, 0),
    Ctl(K::PushOption, "optKuchou", 6, Frame1(4), {720, 240, 735, 255}, Control::optKuchou.buttons[6], kControl, kLeft, 0),
    Ctl(K::PushOption, "optKuchou", 7, Frame1(4), {1440, 240, 735, 255}, Control::optKuchou.buttons[7], kControl, kLeft, 0),
    Ctl(K::PushOption, "optKuchou", 8, Frame1(4), {2160, 240, 735, 255}, Control::optKuchou.buttons[8], kControl, kLeft, 0),
    Ctl(K::PushOption, "optKuchou", 9, Frame1(4), {2880, 240, 735, 255}, Control::optKuchou.buttons[9], kControl, kLeft, 0),
    Ctl(K::Caption, "lblBase", 3, kFrame2, {360, 4320, 735, 255}, Control::optKanshitsu.caption, kLabel, kRight, 0),
    Ctl(K::Container, "Frame1", 5, kFrame2, {1200, 4320, 3495, 255}, "", kWindowFont, kLeft, 0),
    Ctl(K::PushOption, "optKanshitsu", 0, Frame1(5), {0, 0, 735, 255}, Control::optKanshitsu.buttons[0], kControl, kLeft, 0),
    Ctl(K::PushOption, "optKanshitsu", 1, Frame1(5), {720, 0, 735, 255}, Control::optKanshitsu.buttons[1], kControl, kLeft, 0),
    Ctl(K::PushOption, "optKanshitsu", 2, Frame1(5), {1440, 0, 735, 255}, Control::optKanshitsu.buttons[2], kControl, kLeft, 0),
    Ctl(K::Caption, "lblModel", 0, kFrame2, {4560, 1440, 975, 255}, "モデル", kLabel, kRight, 0),
    Ctl(K::Caption, "lblModel", 9, kFrame2, {5700, 1440, 615, 255}, FieldCaption(Control::txtModel, 8), kLabel, kCenter, 0),
    Box("txtModel", 8, kFrame2, {6360, 1440, 615, 270}, kControl, kRight, 0, 0, kImeOff),
    Ctl(K::Caption, "lblModel", 1, kFrame2, {5760, 1800, 615, 255}, FieldCaption(Control::txtModel, 0), kLabel, kCenter, 0),
    Box("txtModel", 0, kFrame2, {6360, 1800, 615, 270}, kControl, kRight, 0, 0, kImeOff),
    Ctl(K::Caption, "lblModel", 2, kFrame2, {5760, 2160, 615, 255}, FieldCaption(Control::txtModel, 1), kLabel, kCenter, 0),
    Box("txtModel", 1, kFrame2, {6360, 2160, 615, 270}, kControl, kRight, 0, 0, kImeOff),
    Ctl(K::Caption, "lblModel", 3, kFrame2, {5760, 2520, 615, 255}, FieldCaption(Control::txtModel, 2), kLabel, kCenter, 0),
    Box("txtModel", 2, kFrame2, {6360, 2520, 615, 270}, kControl, kRight, 0, 0, kImeOff),
    Ctl(K::Caption, "lblModel", 4, kFrame2, {5760, 2880, 615, 255}, FieldCaption(Control::txtModel, 3), kLabel, kCenter, 0),
    Box("txtModel", 3, kFrame2, {6360, 2880, 615, 270}, kControl, kRight, 0, 0, kImeOff),
    Ctl(K::Caption, "lblModel", 5, kFrame2, {5760, 3240, 615, 255}, FieldCaption(Control::txtModel, 4), kLabel, kCenter, 0),
    Box("txtModel", 4, kFrame2, {6360, 3240, 615, 270}, kControl, kRight, 0, 0, kImeOff),
    Ctl(K::Caption, "lblModel", 6, kFrame2, {5760, 3600, 615, 255}, FieldCaption(Control::txtModel, 5), kLabel, kCenter, 0),
    Box("txtModel", 5, kFrame2, {6360, 3600, 615, 270}, kControl, kRight, 0, 0, kImeOff),
    Ctl(K::Caption, "lblModel", 7, kFrame2, {5760, 3960, 615, 255}, FieldCaption(Control::txtModel, 6), kLabel, kCenter, 0),
    Box("txtModel", 6, kFrame2, {6360, 3960, 615, 270}, kControl, kRight, 0, 0, kImeOff),
    Ctl(K::Caption, "lblModel", 8, kFrame2, {5760, 4320, 615, 255}, FieldCaption(Control::txtModel, 7), kLabel, kCenter, 0),
    Box("txtModel", 7, kFrame2, {6360, 4320, 615, 270}, kControl, kRight, 0, 0, kImeOff),
    // Frame3: abilities, aptitudes, attack and defence preview, growth, hidden controls.
    Ctl(K::Caption, "lblParam", 0, kFrame3, {420, 360, 495, 255}, FieldCaption(Control::txtParam, 0), kLabel, kRight, 0),
    Box("txtParam", 0, kFrame3, {1080, 360, 615, 270}, kControl, kRight, 0, 0, kImeOff),
    Ctl(K::Caption, "lblTekisei", 0, kFrame3, {2040, 360, 495, 255}, FieldCaption(Control::txtTekisei, 0), kLabel, kRight, 0),
    Box("txtTekisei", 0, kFrame3, {2640, 360, 615, 270}, kControl, kRight, 0, 0, kImeOff),
    Ctl(K::Label, "lblKougeki", 0, kFrame3, {3240, 360, 615, 255}, "0", kLabel, kRight, kBorder),
    Ctl(K::Label, "lblBougyo", 0, kFrame3, {3840, 360, 615, 255}, "0", kLabel, kRight, kBorder),
    Ctl(K::Caption, "lblParam", 1, kFrame3, {420, 720, 495, 255}, FieldCaption(Control::txtParam, 1), kLabel, kRight, 0),
    Box("txtParam", 1, kFrame3, {1080, 720, 615, 270}, kControl, kRight, 0, 0, kImeOff),
    Ctl(K::Caption, "lblTekisei", 1, kFrame3, {2040, 720, 495, 255}, FieldCaption(Control::txtTekisei, 1), kLabel, kRight, 0),
    Box("txtTekisei", 1, kFrame3, {2640, 720, 615, 270}, kControl, kRight, 0, 0, kImeOff),
    Ctl(K::Label, "lblKougeki", 1, kFrame3, {3240, 720, 615, 255}, "0", kLabel, kRight, kBorder),
    Ctl(K::Label, "lblBougyo", 1, kFrame3, {3840, 720, 615, 255}, "0", kLabel, kRight, kBorder),
    Ctl(K::Caption, "lblParam", 2, kFrame3, {420, 1080, 495, 255}, FieldCaption(Control::txtParam, 2), kLabel, kRight, 0),
    Box("txtParam", 2, kFrame3, {1080, 1080, 615, 270}, kControl, kRight, 0, 0, kImeOff),
    Ctl(K::Caption, "lblTekisei", 2, kFrame3, {2040, 1080, 495, 255}, FieldCaption(Control::txtTekisei, 2), kLabel, kRight, 0),
    Box("txtTekisei", 2, kFrame3, {2640, 1080, 615, 270}, kControl, kRight, 0, 0, kImeOff),
    Ctl(K::Label, "lblKougeki", 2, kFrame3, {3240, 1080, 615, 255}, "0", kLabel, kRight, kBorder),
    Ctl(K::Label, "lblBougyo", 2, kFrame3, {3840, 1080, 615, 255}, "0", kLabel, kRight, kBorder),
    Ctl(K::Caption, "lblParam", 3, kFrame3, {420, 1440, 495, 255}, FieldCaption(Control::txtParam, 3), kLabel, kRight, 0),
    Box("txtParam", 3, kFrame3, {1080, 1440, 615, 270}, kControl, kRight, 0, 0, kImeOff),
    Ctl(K::Caption, "lblTekisei", 3, kFrame3, {2040, 1440, 495, 255}, FieldCaption(Control::txtTekisei, 3), kLabel, kRight, 0),
    Box("txtTekisei", 3, kFrame3, {2640, 1440, 615, 270}, kControl, kRight, 0, 0, kImeOff),
    Ctl(K::Label, "lblKougeki", 3, kFrame3, {3240, 1440, 615, 255}, "0", kLabel, kRight, kBorder),
    Ctl(K::Label, "lblBougyo", 3, kFrame3, {3840, 1440, 615, 255}, "0", kLabel, kRight, kBorder),
    Ctl(K::Caption, "lblParam", 4, kFrame3, {420, 1800, 495, 255}, FieldCaption(Control::txtParam, 4), kLabel, kRight, 0),
    Box("txtParam", 4, kFrame3, {1080, 1800, 615, 270}, kControl, kRight, 0, 0, kImeOff),
    Ctl(K::Caption, "lblTekisei", 4, kFrame3, {2040, 1800, 495, 255}, FieldCaption(Control::txtTekisei, 4), kLabel, kRight, 0),
    Box("txtTekisei", 4, kFrame3, {2640, 1800, 615, 270}, kControl, kRight, 0, 0, kImeOff),
    Ctl(K::Label, "lblKougeki", 4, kFrame3, {3240, 1800, 615, 255}, "0", kLabel, kRight, kBorder),
    Ctl(K::Label, "lblBougyo", 4, kFrame3, {3840, 1800, 615, 255}, "0", kLabel, kRight, kBorder),
    Ctl(K::Caption, "lblParam", 5, kFrame3, {420, 2160, 495, 255}, FieldCaption(Control::txtParam, 5), kLabel, kRight, 0),
    Box("txtParam", 5, kFrame3, {1080, 2160, 615, 270}, kControl, kRight, 0, 0, kImeOff),
    Ctl(K::Caption, "lblTekisei", 5, kFrame3, {2040, 2160, 495, 255}, FieldCaption(Control::txtTekisei, 5), kLabel, kRight, 0),
    Box("txtTekisei", 5, kFrame3, {2640, 2160, 615, 270}, kControl, kRight, 0, 0, kImeOff),
    Ctl(K::Label, "lblKougeki", 5, kFrame3, {3240, 2160, 615, 255}, "0", kLabel, kRight, kBorder),
    Ctl(K::Label, "lblBougyo", 5, kFrame3, {3840, 2160, 615, 255}, "0", kLabel, kRight, kBorder),
    Ctl(K::Caption, "lblSeichou", 0, kFrame3, {240, 2640, 735, 255}, Control::optSeichou.caption, kLabel, kRight, 0),
    Ctl(K::Container, "Frame1", 1, kFrame3, {1080, 2640, 3495, 255}, "", kWindowFont, kLeft, 0),
    Ctl(K::PushOption, "optSeichou", 0, Frame1(1), {0, 0, 735, 255}, Control::optSeichou.buttons[0], kControl, kLeft, 0),
    Ctl(K::PushOption, "optSeichou", 1, Frame1(1), {720, 0, 735, 255}, Control::optSeichou.buttons[1], kControl, kLeft, 0),
    Ctl(K::PushOption, "optSeichou", 2, Frame1(1), {1440, 0, 735, 255}, Control::optSeichou.buttons[2], kControl, kLeft, 0),
    Ctl(K::PushOption, "optSeichou", 3, Frame1(1), {2160, 0, 735, 255}, Control::optSeichou.buttons[3], kControl, kLeft, 0),
    Ctl(K::Caption, "lblSeichou", 1, kFrame3, {120, 3000, 855, 255}, Control::optNouryoku.caption, kLabel, kRight, 0),
    Ctl(K::Container, "Frame1", 2, kFrame3, {1080, 3000, 3015, 255}, "", kWindowFont, kLeft, 0),
    Ctl(K::PushOption, "optNouryoku", 0, Frame1(2), {0, 0, 735, 255}, Control::optNouryoku.buttons[0], kControl, kLeft, 0),
    Ctl(K::PushOption, "optNouryoku", 1, Frame1(2), {720, 0, 735, 255}, Control::optNouryoku.buttons[1], kControl, kLeft, 0),
    Ctl(K::DropDownList, "Combo1", 0, kFrame3, {5640, 2640, 855, 300}, "", kControl, kLeft, kHidden | kOnDemand),
    Ctl(K::Label, "lblList", 0, kFrame3, {4920, 2640, 735, 255}, "特技", kLabel, kLeft, kHidden | kOnDemand),
    Ctl(K::Label, "lblRetsuden", 0, kFrame3, {5040, 3000, 495, 255}, "列伝", kLabel, kLeft, kHidden | kOnDemand),
    Ctl(K::MemoBox, "txtRetsuden", -1, kFrame3, {5640, 2985, 255, 270}, "", kBiography, kLeft, kHidden | kOnDemand),
    // Frame4: the relations panel.
    Ctl(K::Caption, "lblB_No", 0, kFrame4, {120, 360, 855, 255}, FieldCaption(Control::txtB_No, 0), kLabel, kLeft, 0),
    Ctl(K::Caption, "lblB_No", 4, kFrame4, {120, 960, 855, 255}, FieldCaption(Control::txtB_No, 1), kLabel, kLeft, 0),
    Ctl(K::Caption, "lblB_No", 5, kFrame4, {120, 1560, 855, 255}, FieldCaption(Control::txtB_No, 2), kLabel, kLeft, 0),
    Ctl(K::Caption, "lblB_No", 1, kFrame4, {120, 2160, 855, 255}, FieldCaption(Control::txtB_No, 3), kLabel, kLeft, 0),
    Ctl(K::Caption, "lblB_No", 2, kFrame4, {120, 2760, 855, 255}, FieldCaption(Control::txtB_No, 4), kLabel, kLeft, 0),
    Ctl(K::Caption, "lblB_No", 3, kFrame4, {120, 3360, 855, 255}, FieldCaption(Control::txtB_No, 5), kLabel, kLeft, 0),
    Ctl(K::Caption, "lblB_No", 6, kFrame4, {120, 3960, 855, 255}, "義兄弟", kLabel, kLeft, 0),
    Ctl(K::Caption, "lblB_No", 8, kFrame4, {120, 4920, 855, 255}, "親愛武将", kLabel, kLeft, 0),
    Ctl(K::Caption, "lblB_No", 7, kFrame4, {120, 6960, 855, 255}, "嫌悪武将", kLabel, kLeft, 0),
    Box("txtB_No", 0, kFrame4, {120, 600, 615, 270}, kControl, kRight, 0, 0, kImeOff),
    Reaching(Box("txtB_Name", 0, kFrame4, {720, 600, 615, 270}, kControl, kRight, kLocked, 0, kNoIme), kNameBoxReach),
    Box("txtB_No", 1, kFrame4, {120, 1200, 615, 270}, kControl, kRight, 0, 0, kImeOff),
    Reaching(Box("txtB_Name", 1, kFrame4, {720, 1200, 615, 270}, kControl, kRight, kLocked, 0, kNoIme), kNameBoxReach),
    Box("txtB_No", 2, kFrame4, {120, 1800, 615, 270}, kControl, kRight, 0, 0, kImeOff),
    Reaching(Box("txtB_Name", 2, kFrame4, {720, 1800, 615, 270}, kControl, kRight, kLocked, 0, kNoIme), kNameBoxReach),
    Box("txtB_No", 3, kFrame4, {120, 2400, 615, 270}, kControl, kRight, 0, 0, kImeOff),
    Reaching(Box("txtB_Name", 3, kFrame4, {720, 2400, 615, 270}, kControl, kRight, kLocked, 0, kNoIme), kNameBoxReach),
    Box("txtB_No", 4, kFrame4, {120, 3000, 615, 270}, kControl, kRight, 0, 0, kImeOff),
    Reaching(Box("txtB_Name", 4, kFrame4, {720, 3000, 615, 270}, kControl, kRight, kLocked, 0, kNoIme), kNameBoxReach),
    Box("txtB_No", 5, kFrame4, {120, 3600, 615, 270}, kControl, kRight, 0, 0, kImeOff),
    Reaching(Box("txtB_Name", 5, kFrame4, {720, 3600, 615, 270}, kControl, kRight, kLocked, 0, kNoIme), kNameBoxReach),
    Box("txtB_No", 6, kFrame4, {120, 4200, 615, 270}, kControl, kRight, 0, 0, kImeOff),
    Reaching(Box("txtB_Name", 6, kFrame4, {720, 4200, 615, 270}, kControl, kRight, kLocked, 0, kNoIme), kNameBoxReach),
    Box("txtB_No", 7, kFrame4, {120, 4560, 615, 270}, kControl, kRight, 0, 0, kImeOff),
    Reaching(Box("txtB_Name", 7, kFrame4, {720, 4560, 615, 270}, kControl, kRight, kLocked, 0, kNoIme), kNameBoxReach),
    Box("txtB_No", 8, kFrame4, {120, 5160, 615, 270}, kControl, kRight, 0, 0, kImeOff),
    Reaching(Box("txtB_Name", 8, kFrame4, {720, 5160, 615, 270}, kControl, kRight, kLocked, 0, kNoIme), kNameBoxReach),
    Box("txtB_No", 9, kFrame4, {120, 5520, 615, 270}, kControl, kRight, 0, 0, kImeOff),
    Reaching(Box("txtB_Name", 9, kFrame4, {720, 5520, 615, 270}, kControl, kRight, kLocked, 0, kNoIme), kNameBoxReach),
    Box("txtB_No", 10, kFrame4, {120, 5880, 615, 270}, kControl, kRight, 0, 0, kImeOff),
    Reaching(Box("txtB_Name", 10, kFrame4, {720, 5880, 615, 270}, kControl, kRight, kLocked, 0, kNoIme), kNameBoxReach),
    Box("txtB_No", 11, kFrame4, {120, 6240, 615, 270}, kControl, kRight, 0, 0, kImeOff),
    Reaching(Box("txtB_Name", 11, kFrame4, {720, 6240, 615, 270}, kControl, kRight, kLocked, 0, kNoIme), kNameBoxReach),
    Box("txtB_No", 12, kFrame4, {120, 6600, 615, 270}, kControl, kRight, 0, 0, kImeOff),
    Reaching(Box("txtB_Name", 12, kFrame4, {720, 6600, 615, 270}, kControl, kRight, kLocked, 0, kNoIme), kNameBoxReach),
    Box("txtB_No", 13, kFrame4, {120, 7200, 615, 270}, kControl, kRight, 0, 0, kImeOff),
    Reaching(Box("txtB_Name", 13, kFrame4, {720, 7200, 615, 270}, kControl, kRight, kLocked, 0, kNoIme), kNameBoxReach),
    Box("txtB_No", 14, kFrame4, {120, 7560, 615, 270}, kControl, kRight, 0, 0, kImeOff),
    Reaching(Box("txtB_Name", 14, kFrame4, {720, 7560, 615, 270}, kControl, kRight, kLocked, 0, kNoIme), kNameBoxReach),
    Box("txtB_No", 15, kFrame4, {120, 7920, 615, 270}, kControl, kRight, 0, 0, kImeOff),
    Reaching(Box("txtB_Name", 15, kFrame4, {720, 7920, 615, 270}, kControl, kRight, kLocked, 0, kNoIme), kNameBoxReach),
    Box("txtB_No", 16, kFrame4, {120, 8280, 615, 270}, kControl, kRight, 0, 0, kImeOff),
    Reaching(Box("txtB_Name", 16, kFrame4, {720, 8280, 615, 270}, kControl, kRight, kLocked, 0, kNoIme), kNameBoxReach),
    Box("txtB_No", 17, kFrame4, {120, 8640, 615, 270}, kControl, kRight, 0, 0, kImeOff),
    Reaching(Box("txtB_Name", 17, kFrame4, {720, 8640, 615, 270}, kControl, kRight, kLocked, 0, kNoIme), kNameBoxReach),
};

// A run gives a name with its first and last index, both included; an entry without numbers is a
// single control outside an array. txtYY is split into two runs to leave out index 2, which is
// disabled and has no tab stop. The names must be those of widgets that BuildControls makes at
// once: ApplyTabOrder throws for a caption or an on-demand control such as Combo1. A hidden
// control such as cmdB_No(0) may be listed, because it does exist.
const TabRun kTabOrder[] = {
    {"lstBusyo"}, {"Command4"},
    {"txtName", 0, 4}, {"txtYY", 0, 1}, {"txtYY", 3, 3},
    {"optSei", 0, 1}, {"optSeikaku", 0, 3}, {"optOnsei", 0, 5}, {"optKuchou", 0, 9},
    {"optKanshitsu", 0, 2},
    {"txtParam", 0, 5}, {"txtTekisei", 0, 5},
    {"optSeichou", 0, 3}, {"optNouryoku", 0, 1},
    {"Command2"}, {"Command1"}, {"lstMsg"}, {"lstB_No"},
    {"txtB_Name", 0, 0}, {"txtB_No", 0, 17},
    // The model boxes top to bottom: the motion box stands above the others.
    {"txtModel", 8, 8}, {"txtModel", 0, 7},
    {"cmdB_No", 0, 9}, {"txtB_Name", 1, 17},
};
// clang-format on

QWidget* CreateWidget(const ControlRow& row, QWidget* parent) {
  // Makes the bare widget with what depends on its kind. Name, place and letter fit follow in
  // BuildControl, and the flags for disabled, hidden and no tab stop in ApplyFlags; kLocked and
  // kBorder are dealt with here, since they need the concrete class.
  const QString caption = QString::fromUtf8(row.caption);
  const QFont font = ProgramFont(row.font.face, row.font.pointSize, row.font.bold);
  QWidget* widget = nullptr;
  // Frame and Container return from inside the switch and so pass by the font step at its end; the
  // other widget kinds leave their result in `widget` and get the row's font there. A new kind
  // needs a case of its own, or `widget` is still null when its font is read.
  switch (row.kind) {
    case K::Frame:
      // The frame's font is its controls' (they inherit it); the caption's
      // is the row's.
      return new Frame(caption, font, ProgramFont(kControl.face, kControl.pointSize, kControl.bold),
                       parent);
    case K::Container:
      // It paints no text: it keeps its frame's font, for its buttons to
      // inherit.
      return new QWidget(parent);
    case K::Label: {
      auto* label = new Label(caption, parent);
      label->setAlignment(row.alignment | Qt::AlignTop);
      // The sunken panel is for the attack and defence previews. Its frame takes room from the
      // label's contents, and FitText measures those, so it has to be set before the fitting.
      if (row.flags & kBorder) {
        label->setFrameShape(QFrame::Panel);
        label->setFrameShadow(QFrame::Sunken);
      }
      widget = label;
      break;
    }
    case K::TextBox: {
      auto* box = new TextBox(parent);
      box->setAlignment(row.alignment | Qt::AlignVCenter);
      // The limit comes from the row: 2 for the first three name boxes, 24 and 12 for the two long
      // ones and 0 for the number and relation boxes.
      box->setTextLimit(row.maxLength);
      box->setReadOnly(row.flags & kLocked);
      if (row.ime) box->setInputMethodMode(*row.ime);
      widget = box;
      break;
    }
    case K::MemoBox: {
      auto* memo = new QPlainTextEdit(parent);
      // With the bar always there, the width left for the text stays the same however long the
      // text grows, so lines do not wrap anew when it passes the height of the box.
      memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
      widget = memo;
      break;
    }
    case K::Button:
      widget = new CommandButton(caption, parent);
      break;
    case K::RoundOption:
    case K::PushOption:
      // Both kinds are the same class and differ in style alone, which is why BuildControls can
      // recognise either with one cast and put it into a group.
      widget = new OptionButton(
          caption,
          row.kind == K::PushOption ? OptionButton::Style::Push : OptionButton::Style::Round,
          parent);
      break;
    case K::ListBox:
      widget = new ListBox(parent);
      break;
    case K::CheckListBox:
      widget = new CheckListBox(parent);
      break;
    case K::DropDownList: {
      auto* list = new QComboBox(parent);
      // The user can pick an entry but not type one.
      list->setEditable(false);
      widget = list;
      break;
    }
    case K::Line:
      widget = new Line(row.lineColor, parent);
      break;
    case K::Caption:
      // BuildControls sends caption rows to BuildCaption before it comes to this point, so getting
      // here means that a caller passed a row of the wrong kind. The exception names the row,
      // which makes a mistake in the table easy to find.
      throw std::logic_error(std::string("layout: a caption is no widget: ") + row.name);
  }
  // A control whose font is its parent's inherits it.
  if (widget->font() != font) widget->setFont(font);
  return widget;
}

void ApplyFlags(const ControlRow& row, QWidget* widget) {
  // Runs last, on a widget that is already placed, fitted and, for an option button, grouped. A
  // flag that is not set leaves the widget's own default alone; nothing here enables or shows a
  // control.
  if (row.flags & kDisabled) widget->setEnabled(false);
  // Clears the tab bit alone, so a click can still give the focus: Qt's StrongFocus, 11, becomes
  // 10. Such a control should stay out of kTabOrder too, as txtYY(2) does.
  if (row.flags & kNoTabStop)
    widget->setFocusPolicy(Qt::FocusPolicy(widget->focusPolicy() & ~Qt::TabFocus));
  if (row.flags & kHidden) {
    // The focus policy is dropped as well as the visibility, so code that shows the control later
    // has to give it a policy again if it is to take the focus. The explicit hide keeps it hidden
    // when the window is shown, which would otherwise show its children too.
    widget->setFocusPolicy(Qt::NoFocus);
    widget->hide();
  }
}

// A label's caption and a number box's five-digit number keep every
// character (see LetterFit).
void TightenToFit(QWidget* widget, const QString& text, qreal room, LetterFit& fit) {
  // `room` is a width in pixels. The font is set only when the fit returns a different one,
  // because a widget that is given a font of its own no longer follows its parent's in full.
  const QFont fitting = fit.Fit(widget->font(), text, room);
  if (fitting != widget->font()) widget->setFont(fitting);
}

// The widest reference entry: the widest number and a four-character name.
QString WidestReferenceEntry(const QFont& font) {
  // In a proportional face the digits can differ in width, so one sample number would not do. The
  // loop tries 0, 111, 222 and so on up to 999, ten entries in all, and measures each together
  // with the four-character name. The first one beats the empty string, and of two equally wide
  // entries the earlier one stays.
  const QFontMetricsF metrics(font);
  QString widest;
  for (int number = 0; number <= 999; number += 111) {
    const QString entry = ReferenceEntry(number, kFourFullWidth);
    if (metrics.horizontalAdvance(entry) > metrics.horizontalAdvance(widest)) widest = entry;
  }
  return widest;
}

// Picks for each kind of control the text that must fit and the room it has. Number boxes, locked
// name boxes and the check list are measured with a sample, since their real contents come later
// and change; labels are measured with the text they are built with. Buttons, option buttons,
// plain list boxes and the name boxes for typing match no branch and keep the row's font. The
// widget must have its final size by now.
void FitText(const ControlRow& row, QWidget* widget, LetterFit& fit) {
  if (auto* label = qobject_cast<QLabel*>(widget)) {
    // A later setText is not fitted again, so the caption in the table should be as long as what
    // will be shown. The count label starts as 000/000 for a text of that shape.
    TightenToFit(label, label->text(), label->contentsRect().width(), fit);
  } else if (auto* box = qobject_cast<TextBox*>(widget); box != nullptr && row.ime == kImeOff) {
    // A sample of five digits and not the current value, so that the boxes of one size get the
    // same letter spacing whatever number they hold.
    TightenToFit(box, QStringLiteral("65535"), box->textRoom(), fit);
  } else if (box != nullptr && (row.flags & kLocked)) {
    // A relation's name: at most four characters of a reference entry.
    TightenToFit(box, kFourFullWidth, box->textRoom(), fit);
  } else if (auto* list = qobject_cast<CheckListBox*>(widget)) {
    // The check list knows how much of an entry's line is left for text, so its own figure is used
    // and not the widget's width. The sample is measured in the font the list has now, before any
    // tightening.
    TightenToFit(list, WidestReferenceEntry(list->font()), list->entryTextRoom(), fit);
  }
}

// Gives "lstBusyo" for a control outside an array and "txtName(3)" for a member of one. Widgets
// and captions are named by the same rule.
QString ObjectName(const ControlRow& row) {
  const QString name = QString::fromUtf8(row.name);
  return row.index < 0 ? name : QStringLiteral("%1(%2)").arg(name).arg(row.index);
}

// Rounds the edges and takes the size as their difference, so that controls which share an edge in
// twips share it in pixels too. At 120 dpi a pick button runs from 10770 to 11295 twips, which is
// pixel 898 to 941 and 43 wide; its 525 twips rounded by themselves would give 44 and carry it one
// pixel past its edge. A positive reach moves an edge outwards, hence the minus at the left and
// top and the plus at the right and bottom.
QRect PixelRect(const ControlRow& row, double dpi) {
  const int x = TwipsToPixels(row.left - row.reach.left, dpi);
  const int y = TwipsToPixels(row.top - row.reach.top, dpi);
  int w = TwipsToPixels(row.left + row.width + row.reach.right, dpi) - x;
  int h = TwipsToPixels(row.top + row.height + row.reach.bottom, dpi) - y;
  // An upright or level line has a width or height of 0 in twips and would not be painted at all
  // without this minimum.
  if (row.kind == K::Line) {
    w = std::max(w, 1);
    h = std::max(h, 1);
  }
  return {x, y, w, h};
}

// One row's control on `parent`, named, placed and fitted; its flags are
// applied once it has joined its option group, if it has one.
QWidget* BuildControl(const ControlRow& row, QWidget* parent, double logicalDpi, LetterFit& fit) {
  QWidget* widget = CreateWidget(row, parent);
  widget->setObjectName(ObjectName(row));
  widget->setGeometry(PixelRect(row, logicalDpi));
  // Comes after setGeometry, because the room inside a label, a box or the list follows from its
  // size. The other way round the text would be fitted to the size the widget had when it was
  // created.
  FitText(row, widget, fit);
  return widget;
}

// One caption row on its frame, placed and fitted as its label would be.
StaticCaption* BuildCaption(const ControlRow& row, QWidget* parent, double logicalDpi,
                            LetterFit& fit) {
  // The frame keeps the caption, which is no widget, so a row placed on the window or on a Frame1
  // container cannot work and is rejected. So are the flags for hiding, for a border and for
  // building on demand, since nothing in this path would act on them. A violation is a mistake in
  // the table and stops the building of the window.
  auto* frame = qobject_cast<Frame*>(parent);
  if (frame == nullptr || (row.flags & (kOnDemand | kHidden | kBorder)))
    throw std::logic_error(std::string("layout: a caption stands plain on a frame: ") + row.name);
  const QString text = QString::fromUtf8(row.caption);
  const QRect geometry = PixelRect(row, logicalDpi);
  // Measured against the row's rectangle, as FitText does with a plain label's contents. There is
  // no widget to carry a font, so the fitted font is handed to the frame with the text.
  const QFont font = fit.Fit(ProgramFont(row.font.face, row.font.pointSize, row.font.bold), text,
                             geometry.width());
  return frame->addCaption(ObjectName(row), text, geometry, font, row.alignment | Qt::AlignTop);
}

}  // namespace

// A view of the static table, which lives as long as the program, so the span may be kept. The
// order of the rows matters twice: a parent has to come before its children, and a later row lies
// on top of an earlier one on the same parent.
std::span<const ControlRow> MainWindowLayout() { return kRows; }
std::span<const TabRun> MainWindowTabOrder() { return kTabOrder; }

// There are 1440 twips to the inch, so at 96 dpi 15 twips make a pixel: 120 becomes 8 and 375
// becomes 25. The result is rounded to the nearest pixel, which is why PixelRect converts edges
// and not lengths.
int TwipsToPixels(int twips, double logicalDpi) { return qRound(twips * logicalDpi / 1440.0); }

// Finds just the widgets built at once. For a caption or an on-demand control the answer is null,
// as it is for an unknown name, and those have to be asked for through `caption` and `maker`. A
// control outside an array is stored under index -1.
QWidget* BuiltControls::find(std::string_view name, int index) const {
  const auto it = widgets.find({name, index});
  return it == widgets.end() ? nullptr : it->second;
}

StaticCaption* BuiltControls::caption(std::string_view name, int index) const {
  const auto it = captions.find({name, index});
  return it == captions.end() ? nullptr : it->second;
}

// Null turns into an empty function here, so test the result before calling it. Each call of a
// maker builds another widget and records it nowhere; the caller has to keep the pointer and call
// it once for each control it wants.
std::function<QWidget*()> BuiltControls::maker(std::string_view name, int index) const {
  const auto it = makers.find({name, index});
  return it == makers.end() ? nullptr : it->second;
}

// Goes through the rows once, in order. A caption goes to its frame, an on-demand row becomes a
// maker, and any other row is built right away, grouped if it is an option button, and recorded
// under its name and index. One LetterFit serves the whole run. Names with their index must be
// unique within the table, because a second row with the same key would replace the first in the
// map while both controls stay on the window.
BuiltControls BuildControls(QWidget* window, std::span<const ControlRow> rows, double logicalDpi) {
  BuiltControls built;
  LetterFit fit;
  for (const ControlRow& row : rows) {
    QWidget* parent = window;
    if (row.parent.name != nullptr) {
      // Looks among the widgets built so far, so a frame's row has to stand above the rows on it,
      // and Frame1(0) in turn below Frame2. An on-demand control cannot be a parent, as it is not
      // in this map.
      parent = built.find(row.parent.name, row.parent.index);
      if (parent == nullptr) {
        throw std::logic_error(std::string("layout: parent missing for ") + row.name);
      }
    }
    const BuiltControls::Key key{row.name, row.index};
    if (row.kind == K::Caption) {
      built.captions[key] = BuildCaption(row, parent, logicalDpi, fit);
      continue;
    }
    if (row.flags & kOnDemand) {
      // A maker does not add its widget to a group, so an option button built that way would not
      // be exclusive with its neighbours. Such a row is rejected when the window is built and not
      // at the later call.
      if (row.kind == K::RoundOption || row.kind == K::PushOption) {
        throw std::logic_error(std::string("layout: an option button is never built on demand: ") +
                               row.name);
      }
      // The row, the parent pointer and the dpi are captured by value, because the maker is called
      // after this function has returned. `fit` is gone by then, hence a LetterFit of its own. The
      // parent must still exist when the maker is called.
      built.makers[key] = [row, parent, logicalDpi] {
        LetterFit ownFit;
        QWidget* widget = BuildControl(row, parent, logicalDpi, ownFit);
        // The on-demand rows of the main window also carry kHidden, so what their makers return is
        // hidden and takes no focus until the caller changes that.
        ApplyFlags(row, widget);
        return widget;
      };
      continue;
    }
    QWidget* widget = BuildControl(row, parent, logicalDpi, fit);
    if (auto* option = qobject_cast<OptionButton*>(widget)) {
      // Buttons are grouped by their parent widget. The two optSei buttons stand on Frame2 itself
      // and form one group, while the four optSeikaku buttons have Frame1(0) to themselves and
      // form another; without the containers, choosing one would clear the other. `group` is a
      // reference into the map, so the new group made for a parent's first button is stored by the
      // assignment.
      OptionGroup*& group = built.groups[parent];
      if (group == nullptr) group = new OptionGroup(parent);
      group->add(option);
    }
    // Has to wait until the button has joined its group, and is applied here for the controls
    // built at once; a maker does it for its own.
    ApplyFlags(row, widget);
    built.widgets[key] = widget;
  }
  return built;
}

// Links the listed controls pair by pair in the order of the runs. `previous` is carried over from
// one run to the next, so the last control of a run leads to the first of the following one:
// Command4 is followed by txtName(0). It has to be called after BuildControls with its result, and
// a name or index that is not there throws instead of leaving a gap in the chain. An empty order
// changes nothing.
void ApplyTabOrder(const BuiltControls& controls, std::span<const TabRun> order) {
  QWidget* previous = nullptr;
  for (const TabRun& run : order) {
    for (int i = run.first; i <= run.last; ++i) {
      QWidget* widget = controls.find(run.name, i);
      if (widget == nullptr) throw std::logic_error(std::string("tab order: no ") + run.name);
      // The first control has no predecessor and is just remembered. The pairs must be set from
      // front to back, since each call places the second widget right behind the first.
      if (previous != nullptr) QWidget::setTabOrder(previous, widget);
      previous = widget;
    }
  }
}

}  // namespace karuvel
