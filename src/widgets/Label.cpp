// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/Label.h"

#include "widgets/Backdrop.h"

#include <QFontMetrics>
#include <QPaintEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>

#include <algorithm>
#include <iterator>

namespace karuvel {

Label::Label(const QString& text, QWidget* parent) : QLabel(parent) {
  // The format first: a new format lays the text out again.
  setTextFormat(Qt::PlainText);
  setText(text);
}

void Label::paintEvent(QPaintEvent* event) {
  // Antialiased text painted into a transparent picture and then over the
  // background comes out a shade off here and there; the picture starts from
  // the colour beneath the label instead, and a label over anything else is
  // painted straight. (On a screen of another scale the picture's pixels
  // need not fall on the label's, and it is kept as it was.)
  std::optional<QColor> beneath;
  if (devicePixelRatio() == 1) {
    // A label that has a background of its own is painted over it by Qt.
    const bool ownBackground = autoFillBackground() || testAttribute(Qt::WA_StyledBackground);
    if (const std::optional<QRect> uncovered = Uncovered(); uncovered && !ownBackground)
      beneath = PlainBackdrop(*this, *uncovered);
    KeepOpaque(beneath.has_value());
    if (!beneath) {
      // Repainted only where a neighbour beneath it changed: where it has
      // neither frame nor text there, it has nothing to paint.
      if (frameShape() == QFrame::NoFrame && event->rect() != rect() &&
          !event->region().intersects(TextReach()))
        return;
      QPainter painter(this);
      PaintLook(painter);
      return;
    }
  }
  // setText, setAlignment and the like announce nothing; the key holds them.
  // One character for each small number, two for the colour, then the text:
  // a caption repaints with every officer, and formatting them cost more.
  const QRgb colour = beneath ? beneath->rgba() : 0u;
  const QChar look[] = {QChar(ushort(alignment())), QChar(ushort(margin())),
                        QChar(ushort(indent())),    QChar(ushort(isActiveWindow())),
                        QChar(ushort(wordWrap())),  QChar(ushort(colour >> 16)),
                        QChar(ushort(colour))};
  const QString key = QString(look, std::size(look)) + text();
  cache_.Paint(
      *this, key,
      [this, &beneath](QPainter& painter) {
        if (beneath) painter.fillRect(rect(), *beneath);
        PaintLook(painter);
      },
      beneath);
}

std::optional<QRect> Label::Uncovered() const {
  // A sunken or raised panel one pixel wide is painted in lines of opaque
  // colours all round.
  const QPalette& colours = palette();
  if (frameShape() == QFrame::Panel && frameShadow() != QFrame::Plain && lineWidth() == 1 &&
      frameWidth() == 1 && colours.dark().isOpaque() && colours.light().isOpaque())
    return rect().adjusted(1, 1, -1, -1);
  if (frameShape() == QFrame::NoFrame) return rect();
  return std::nullopt;
}

void Label::KeepOpaque(bool opaque) {
  if (testAttribute(Qt::WA_OpaquePaintEvent) == opaque) return;
  setAttribute(Qt::WA_OpaquePaintEvent, opaque);
  // This paint was asked for as an opaque one, so nothing beneath it was
  // painted: the parent paints the place again, and the label over it.
  if (!opaque && parentWidget() != nullptr) parentWidget()->update(geometry());
}

QRect Label::TextRoom() const {
  QRect room = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
  const Qt::Alignment align = QStyle::visualAlignment(layoutDirection(), alignment());
  int indent = this->indent();
  if (indent < 0 && frameWidth() > 0)
    indent = fontMetrics().horizontalAdvance(QLatin1Char('x')) / 2;
  if (indent > 0) {
    if (align & Qt::AlignLeft) room.setLeft(room.left() + indent);
    if (align & Qt::AlignRight) room.setRight(room.right() - indent);
    if (align & Qt::AlignTop) room.setTop(room.top() + indent);
    if (align & Qt::AlignBottom) room.setBottom(room.bottom() - indent);
  }
  return room;
}

int Label::TextFlags() const {
  return int(QStyle::visualAlignment(layoutDirection(), alignment())) |
         (wordWrap() ? int(Qt::TextWordWrap) : 0);
}

QRect Label::TextReach() {
  const QRect room = TextRoom();
  const int flags = TextFlags();
  if (!reach_.valid || reach_.text != text() || reach_.room != room || reach_.flags != flags) {
    const QFontMetrics metrics = fontMetrics();
    // Glyphs may stand out of their advances by their bearings; disabled
    // text is etched a pixel down and right.
    const int side = std::max({0, -metrics.minLeftBearing(), -metrics.minRightBearing()}) + 1;
    reach_ = {true, text(), room, flags,
              metrics.boundingRect(room, flags, text()).adjusted(-side, -1, side + 1, 2)};
  }
  return reach_.rect;
}

void Label::PaintLook(QPainter& painter) {
  drawFrame(&painter);
  const QRect room = TextRoom();
  const int flags = TextFlags();
  QStyleOption option;
  option.initFrom(this);
  style()->drawItemText(&painter, room, flags, option.palette, isEnabled(), text(),
                        foregroundRole());
}

void Label::changeEvent(QEvent* event) {
  cache_.Drop();
  reach_.valid = false;
  QLabel::changeEvent(event);
}

}  // namespace karuvel
