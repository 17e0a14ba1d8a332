// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/PaintCache.h"

#include <QPainter>
#include <QWidget>

#include <algorithm>

namespace karuvel {

void PaintCache::Paint(QWidget& widget, const QString& key,
                       const std::function<void(QPainter&)>& paint,
                       const std::optional<QColor>& beneath) {
  const qreal ratio = widget.devicePixelRatioF();
  const QSize pixels = widget.size() * ratio;
  // Disabled text is etched: two strokes over each other, which blend over a
  // transparent picture otherwise than over the background. Painted straight.
  if (!widget.isEnabled()) {
    QPainter painter(&widget);
    paint(painter);
    return;
  }
  const auto seen = std::find_if(looks_.begin(), looks_.end(),
                                 [&key](const Look& look) { return look.key == key; });
  if (seen == looks_.end()) {
    if (looks_.size() == capacity_) looks_.pop_back();
    looks_.insert(looks_.begin(), Look{key, QPixmap()});
    QPainter painter(&widget);
    paint(painter);
    return;
  }
  std::rotate(looks_.begin(), seen, seen + 1);
  QPixmap& picture = looks_.front().picture;
  if (picture.isNull() || picture.size() != pixels || picture.devicePixelRatio() != ratio) {
    picture = QPixmap(pixels);
    picture.setDevicePixelRatio(ratio);
    // Over nothing: the parent's background shows through as it does under
    // the widget itself.
    picture.fill(beneath.value_or(QColor(Qt::transparent)));
    QPainter painter(&picture);
    // What a painter on the widget starts with.
    painter.setFont(widget.font());
    painter.setPen(widget.palette().color(widget.foregroundRole()));
    painter.setBackground(widget.palette().brush(widget.backgroundRole()));
    painter.setLayoutDirection(widget.layoutDirection());
    paint(painter);
  }
  QPainter painter(&widget);
  painter.drawPixmap(0, 0, picture);
}

void PaintCache::Drop() { looks_.clear(); }

}  // namespace karuvel
