#include "widgets/PaintCache.h"

#include <QPainter>
#include <QWidget>

namespace karuvel {

void PaintCache::Paint(QWidget& widget, const QString& key,
                       const std::function<void(QPainter&)>& paint) {
  const qreal ratio = widget.devicePixelRatioF();
  const QSize pixels = widget.size() * ratio;
  // Disabled text is etched: two strokes over each other, which blend over a
  // transparent picture otherwise than over the background. Painted straight.
  if (key != key_ || !widget.isEnabled()) {
    key_ = key;
    valid_ = false;
    QPainter painter(&widget);
    paint(painter);
    return;
  }
  if (!valid_ || picture_.size() != pixels || picture_.devicePixelRatio() != ratio) {
    picture_ = QPixmap(pixels);
    picture_.setDevicePixelRatio(ratio);
    // Over nothing: the parent's background shows through as it does under
    // the widget itself.
    picture_.fill(Qt::transparent);
    QPainter painter(&picture_);
    // What a painter on the widget starts with.
    painter.setFont(widget.font());
    painter.setPen(widget.palette().color(widget.foregroundRole()));
    painter.setBackground(widget.palette().brush(widget.backgroundRole()));
    painter.setLayoutDirection(widget.layoutDirection());
    paint(painter);
    valid_ = true;
  }
  QPainter painter(&widget);
  painter.drawPixmap(0, 0, picture_);
}

void PaintCache::Drop() {
  valid_ = false;
  key_.clear();
}

}  // namespace karuvel
