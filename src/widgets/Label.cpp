#include "widgets/Label.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOption>

namespace karuvel {

Label::Label(const QString& text, QWidget* parent) : QLabel(text, parent) {
  setTextFormat(Qt::PlainText);
}

void Label::paintEvent(QPaintEvent*) {
  // setText, setAlignment and the like announce nothing; the key holds them.
  const QString key = QStringLiteral("%1|%2|%3|%4|%5|")
                          .arg(int(alignment()))
                          .arg(margin())
                          .arg(indent())
                          .arg(int(isActiveWindow()))
                          .arg(int(wordWrap())) +
                      text();
  cache_.Paint(*this, key, [this](QPainter& painter) { PaintLook(painter); });
}

void Label::PaintLook(QPainter& painter) {
  drawFrame(&painter);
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
  const int flags = int(align) | (wordWrap() ? int(Qt::TextWordWrap) : 0);
  QStyleOption option;
  option.initFrom(this);
  style()->drawItemText(&painter, room, flags, option.palette, isEnabled(), text(),
                        foregroundRole());
}

void Label::changeEvent(QEvent* event) {
  cache_.Drop();
  QLabel::changeEvent(event);
}

}  // namespace karuvel
