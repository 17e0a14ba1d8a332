// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/Style.h"

#include "widgets/Fonts.h"

#include <QApplication>
#include <QEvent>
#include <QLineEdit>
#include <QPainter>
#include <QProxyStyle>
#include <QPushButton>
#include <QStyleFactory>
#include <QStyleOption>

#include <algorithm>

namespace karuvel {

namespace {

const QString kClassicStyle = QStringLiteral("Windows");

// The classic style, with its sunken two-pixel panels (text boxes, list
// boxes) and its buttons painted as eight one-pixel fills instead of four
// polylines, and the etched rectangles of the captioned frames as eight fills
// instead of a stroked outline under a clip: the same pixels for a fraction
// of the work.
class ClassicStyle final : public QProxyStyle {
 public:
  explicit ClassicStyle(QStyle* classic) : QProxyStyle(classic) {}

  // A text box is painted edge to edge (the panel and the base colour inside
  // it), and so is a push button (its panel and the button colour inside
  // it), so nothing beneath them needs painting first: a box whose text
  // changes repaints itself alone, not the frame it sits in, and a neighbour
  // that it overlaps by a pixel is left alone too. Only a control too small
  // for the panel's inner ring, a flat button, a push button that stays on
  // (its face is dotted), or one on a screen of another scale leaves pixels
  // unpainted. (An option button in push style is pressed in while on.)
  void polish(QWidget* widget) override {
    QProxyStyle::polish(widget);
    if (PaintedAsPanel(widget)) {
      widget->installEventFilter(this);
      MarkOpaqueIfPaintedWhole(widget);
    }
  }
  void unpolish(QWidget* widget) override {
    if (PaintedAsPanel(widget)) {
      widget->removeEventFilter(this);
      widget->setAttribute(Qt::WA_OpaquePaintEvent, false);
    }
    QProxyStyle::unpolish(widget);
  }
  using QProxyStyle::polish;
  using QProxyStyle::unpolish;

  bool eventFilter(QObject* watched, QEvent* event) override {
    const QEvent::Type type = event->type();
    if (type == QEvent::Resize || type == QEvent::Show || type == QEvent::ScreenChangeInternal ||
        type == QEvent::PaletteChange) {
      if (watched->isWidgetType() && PaintedAsPanel(static_cast<QWidget*>(watched)))
        MarkOpaqueIfPaintedWhole(static_cast<QWidget*>(watched));
    }
    return QProxyStyle::eventFilter(watched, event);
  }

  // A captioned frame: its etched rectangle painted around the caption
  // instead of under a clip that leaves the caption out, which costs the
  // painter a clip of every line of the window. The caption as the base
  // style paints it.
  void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                          QPainter* painter, const QWidget* widget) const override {
    const auto* box = qstyleoption_cast<const QStyleOptionGroupBox*>(option);
    if (control == CC_GroupBox && box != nullptr && (box->subControls & SC_GroupBoxFrame) &&
        !(box->subControls & SC_GroupBoxCheckBox)) {
      QStyleOptionFrame frame;
      frame.QStyleOption::operator=(*box);
      frame.features = box->features;
      frame.lineWidth = box->lineWidth;
      frame.midLineWidth = box->midLineWidth;
      frame.rect = subControlRect(CC_GroupBox, option, SC_GroupBoxFrame, widget);
      const QRect caption = box->text.isEmpty()
                                ? QRect()
                                : subControlRect(CC_GroupBox, option, SC_GroupBoxLabel, widget);
      if (FillEtchedFrame(&frame, painter, caption)) {
        QStyleOptionGroupBox rest(*box);
        rest.subControls &= ~SC_GroupBoxFrame;
        QProxyStyle::drawComplexControl(control, &rest, painter, widget);
        return;
      }
    }
    QProxyStyle::drawComplexControl(control, option, painter, widget);
  }

  // A scroll bar's page, the dotted groove above and below the slider, in
  // strips: Qt's raster painter fills a patterned rectangle of 96 device
  // pixels or taller on worker threads, and starting them and waiting for
  // them costs more than the fill (the window's first paint started eight).
  // The pattern keeps to the painter's brush origin, so the strips' pixels
  // are the whole rectangle's.
  void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                   const QWidget* widget) const override {
    if (element == CE_ScrollBarAddPage || element == CE_ScrollBarSubPage) {
      const auto* slider = qstyleoption_cast<const QStyleOptionSlider*>(option);
      if (slider != nullptr ? PaintInStrips(element, *slider, painter, widget)
                            : PaintInStrips(element, *option, painter, widget))
        return;
    }
    QProxyStyle::drawControl(element, option, painter, widget);
  }

  void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override {
    if ((element == PE_Frame || element == PE_FrameLineEdit) &&
        FillSunkenPanel(element, option, painter))
      return;
    if (element == PE_FrameGroupBox && FillEtchedFrame(option, painter)) return;
    if (element == PE_PanelButtonCommand && FillButtonPanel(option, painter)) return;
    QProxyStyle::drawPrimitive(element, option, painter, widget);
  }

 private:
  // Below the height at which the painter divides a fill among threads.
  static constexpr int kStripPixels = 64;

  // The page as strips, each painted by the base style with a copy of the
  // option (of its own type, which the base style may ask for). False where
  // one fill is painted on one thread anyway, or the painter turns.
  template <typename Option>
  bool PaintInStrips(ControlElement element, const Option& option, QPainter* painter,
                     const QWidget* widget) const {
    const qreal ratio = painter->device()->devicePixelRatio();
    const int strip = std::max(1, int(kStripPixels / ratio));
    const QRect whole = option.rect;
    if (whole.height() <= strip || painter->transform().type() > QTransform::TxScale) return false;
    Option piece(option);
    for (int y = whole.top(); y <= whole.bottom(); y += strip) {
      piece.rect = QRect(whole.left(), y, whole.width(), std::min(strip, whole.bottom() + 1 - y));
      QProxyStyle::drawControl(element, &piece, painter, widget);
    }
    return true;
  }

  // A text box, a push button, or a button that paints itself as one.
  static bool PaintedAsPanel(const QWidget* widget) {
    return qobject_cast<const QLineEdit*>(widget) != nullptr ||
           qobject_cast<const QPushButton*>(widget) != nullptr ||
           widget->property(kPaintedAsPushButton).toBool();
  }

  // On a screen of another scale the base style paints the panel in lines
  // one device pixel wide, and the parent's background shows between them.
  static void MarkOpaqueIfPaintedWhole(QWidget* widget) {
    bool whole = widget->devicePixelRatio() == 1;
    if (auto* box = qobject_cast<QLineEdit*>(widget)) {
      whole = whole && (!box->hasFrame() || (box->width() > 4 && box->height() > 4));
    } else {
      const auto* button = qobject_cast<QPushButton*>(widget);
      const QPalette& palette = widget->palette();
      whole = whole && (button == nullptr || (!button->isFlat() && !button->isCheckable())) &&
              widget->width() > 4 && widget->height() > 4 && palette.button().isOpaque() &&
              palette.light().isOpaque() && palette.dark().isOpaque() &&
              palette.shadow().isOpaque();
    }
    widget->setAttribute(Qt::WA_OpaquePaintEvent, whole);
  }

  // The classic sunken panel, two pixels wide whatever the line width:
  // dark over light outside, shadow over the window colour inside, each pair
  // an upper-left and a lower-right edge. False where the base style must
  // paint it: another kind of frame, or a painter that does not map one unit
  // to one pixel.
  static bool FillSunkenPanel(PrimitiveElement element, const QStyleOption* option,
                              QPainter* painter) {
    const auto* frame = qstyleoption_cast<const QStyleOptionFrame*>(option);
    if (frame == nullptr || (element != PE_Frame && frame->lineWidth != 2) ||
        !(frame->state & State_Sunken) || (frame->state & State_Raised))
      return false;
    if (!PaintsOnePixelPerUnit(painter)) return false;
    const QRect r = frame->rect;
    const QPalette& palette = frame->palette;
    if (r.width() < 2 || r.height() < 2) return true;
    FillEdges(painter, r, palette.dark().color(), palette.light().color());
    if (r.width() > 4 && r.height() > 4)
      FillEdges(painter, r.adjusted(1, 1, -1, -1), palette.shadow().color(),
                palette.window().color());
    return true;
  }

  // A frame's etched rectangle: a dark outline one pixel in from the lower
  // right, a light one one pixel in from the upper left, nothing inside
  // `hole`. False as for FillSunkenPanel, and for a flat frame or other line
  // widths.
  static bool FillEtchedFrame(const QStyleOption* option, QPainter* painter,
                              const QRect& hole = QRect()) {
    const auto* frame = qstyleoption_cast<const QStyleOptionFrame*>(option);
    if (frame == nullptr || (frame->features & QStyleOptionFrame::Flat) || frame->lineWidth != 1 ||
        frame->midLineWidth != 0 || !PaintsOnePixelPerUnit(painter))
      return false;
    const QRect r = frame->rect;
    if (r.width() < 3 || r.height() < 3) return false;
    const int x = r.x(), y = r.y(), w = r.width(), h = r.height();
    const QColor dark = frame->palette.dark().color();
    const QColor light = frame->palette.light().color();
    const QRect edges[] = {
        {x, y, w - 1, 1},         {x, y + h - 2, w - 1, 1},
        {x, y + 1, 1, h - 3},     {x + w - 2, y + 1, 1, h - 3},
        {x + 1, y + 1, w - 3, 1}, {x + 1, y + 2, 1, h - 4},
        {x, y + h - 1, w, 1},     {x + w - 1, y, 1, h - 1},
    };
    for (int i = 0; i < 8; ++i) FillOutside(painter, edges[i], hole, i < 4 ? dark : light);
    return true;
  }

  // `r` less `hole`: at most four rectangles.
  static void FillOutside(QPainter* painter, const QRect& r, const QRect& hole,
                          const QColor& color) {
    const QRect cut = r.intersected(hole);
    if (cut.isEmpty()) {
      painter->fillRect(r, color);
      return;
    }
    const QRect pieces[] = {
        {r.left(), r.top(), r.width(), cut.top() - r.top()},
        {r.left(), cut.bottom() + 1, r.width(), r.bottom() - cut.bottom()},
        {r.left(), cut.top(), cut.left() - r.left(), cut.height()},
        {cut.right() + 1, cut.top(), r.right() - cut.right(), cut.height()},
    };
    for (const QRect& piece : pieces) {
      if (!piece.isEmpty()) painter->fillRect(piece, color);
    }
  }

  static bool PaintsOnePixelPerUnit(QPainter* painter) {
    return painter->device()->devicePixelRatio() == 1 &&
           painter->transform().type() <= QTransform::TxTranslate &&
           !painter->testRenderHint(QPainter::Antialiasing);
  }

  // The classic button: raised, light over shadow outside and the button
  // colour over dark inside; pressed or on, shadow over light and dark over
  // the button colour. Inside, the button colour, or for a button that is on
  // but not held down the light colour's dotted pattern. False as for
  // FillSunkenPanel, and for a default button held down or a flat one.
  static bool FillButtonPanel(const QStyleOption* option, QPainter* painter) {
    const auto* button = qstyleoption_cast<const QStyleOptionButton*>(option);
    const State state = option->state;
    if (button == nullptr || !(state & (State_Raised | State_On | State_Sunken)) ||
        ((button->features & QStyleOptionButton::DefaultButton) && (state & State_Sunken)) ||
        !PaintsOnePixelPerUnit(painter))
      return false;
    const QPalette& palette = option->palette;
    const QRect r = option->rect;
    if (r.width() < 2 || r.height() < 2) return true;
    const bool pressed = state & (State_Sunken | State_On);
    const QBrush fill = !(state & State_Sunken) && (state & State_On)
                            ? QBrush(palette.light().color(), Qt::Dense4Pattern)
                            : palette.brush(QPalette::Button);
    if (pressed) {
      FillEdges(painter, r, palette.shadow().color(), palette.light().color());
    } else {
      FillEdges(painter, r, palette.light().color(), palette.shadow().color());
    }
    if (r.width() > 4 && r.height() > 4) {
      const QRect inner = r.adjusted(1, 1, -1, -1);
      if (pressed) {
        FillEdges(painter, inner, palette.dark().color(), palette.button().color());
      } else {
        FillEdges(painter, inner, palette.button().color(), palette.dark().color());
      }
      painter->fillRect(r.adjusted(2, 2, -2, -2), fill);
    }
    return true;
  }

  // One ring of a panel: the left and top edges in `upperLeft` (the corner
  // pixels at the lower left and upper right are the other colour's), the
  // bottom and right edges in `lowerRight`.
  static void FillEdges(QPainter* painter, const QRect& r, const QColor& upperLeft,
                        const QColor& lowerRight) {
    const int x = r.x(), y = r.y(), w = r.width(), h = r.height();
    painter->fillRect(x, y, 1, h - 1, upperLeft);
    painter->fillRect(x + 1, y, w - 2, 1, upperLeft);
    painter->fillRect(x, y + h - 1, w, 1, lowerRight);
    painter->fillRect(x + w - 1, y, 1, h - 1, lowerRight);
  }
};

}  // namespace

void InstallProgramStyle() {
  // Message boxes and the file dialog speak Japanese too; they take the
  // program's typeface, and no second face is loaded for them.
  const QFont dialogFont = ProgramFont(Typeface::PGothic, 9, false);
  if (QApplication::font() != dialogFont) QApplication::setFont(dialogFont);
  if (dynamic_cast<ClassicStyle*>(QApplication::style()) != nullptr) return;
  if (QStyle* classic = QStyleFactory::create(kClassicStyle))
    QApplication::setStyle(new ClassicStyle(classic));
}

}  // namespace karuvel
