#include "widgets/Style.h"

#include "widgets/Fonts.h"

#include <QApplication>
#include <QEvent>
#include <QLineEdit>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOption>

namespace karuvel {

namespace {

const QString kClassicStyle = QStringLiteral("Windows");

// The classic style, with its sunken two-pixel panels (text boxes, list
// boxes) painted as eight one-pixel fills instead of four polylines: the same
// pixels for a tenth of the work, and a window shows some seventy of them.
class ClassicStyle final : public QProxyStyle {
 public:
  explicit ClassicStyle(QStyle* classic) : QProxyStyle(classic) {}

  // A text box is painted edge to edge (the panel and the base colour inside
  // it), so nothing beneath it needs painting first: a box whose text
  // changes repaints itself alone, not the frame it sits in. Only a framed
  // box too small for the panel's inner ring leaves pixels unpainted.
  void polish(QWidget* widget) override {
    QProxyStyle::polish(widget);
    if (auto* box = qobject_cast<QLineEdit*>(widget)) {
      box->installEventFilter(this);
      MarkOpaqueIfPaintedWhole(box);
    }
  }
  void unpolish(QWidget* widget) override {
    if (qobject_cast<QLineEdit*>(widget) != nullptr) {
      widget->removeEventFilter(this);
      widget->setAttribute(Qt::WA_OpaquePaintEvent, false);
    }
    QProxyStyle::unpolish(widget);
  }
  using QProxyStyle::polish;
  using QProxyStyle::unpolish;

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Resize) {
      if (auto* box = qobject_cast<QLineEdit*>(watched)) MarkOpaqueIfPaintedWhole(box);
    }
    return QProxyStyle::eventFilter(watched, event);
  }

  void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override {
    if ((element == PE_Frame || element == PE_FrameLineEdit) &&
        FillSunkenPanel(element, option, painter))
      return;
    QProxyStyle::drawPrimitive(element, option, painter, widget);
  }

 private:
  static void MarkOpaqueIfPaintedWhole(QLineEdit* box) {
    const bool whole = !box->hasFrame() || (box->width() > 4 && box->height() > 4);
    box->setAttribute(Qt::WA_OpaquePaintEvent, whole);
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
    if (painter->device()->devicePixelRatio() != 1 ||
        painter->transform().type() > QTransform::TxTranslate ||
        painter->testRenderHint(QPainter::Antialiasing))
      return false;
    const QRect r = frame->rect;
    const QPalette& palette = frame->palette;
    if (r.width() < 2 || r.height() < 2) return true;
    FillEdges(painter, r, palette.dark().color(), palette.light().color());
    if (r.width() > 4 && r.height() > 4)
      FillEdges(painter, r.adjusted(1, 1, -1, -1), palette.shadow().color(),
                palette.window().color());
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
