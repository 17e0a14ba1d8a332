// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/Backdrop.h"

#include "widgets/Frame.h"

#include <QBrush>
#include <QWidget>

#include <typeinfo>

namespace karuvel {

namespace {

// True when `widget` paints nothing of its own in `area` (its coordinates).
bool PaintsNothingIn(const QWidget& widget, const QRect& area) {
  if (widget.testAttribute(Qt::WA_StyledBackground)) return false;
  // A window only where it says so; a plain container paints nothing.
  if (widget.isWindow()) return widget.property(kPaintsBackgroundOnly).toBool();
  if (typeid(widget) == typeid(QWidget)) return true;
  if (const auto* frame = qobject_cast<const Frame*>(&widget)) return frame->paintsNothingIn(area);
  return false;
}

// True when a sibling stacked beneath `child` overlaps `area` (the parent's
// coordinates).
bool OverlapsSiblingBeneath(const QWidget& child, const QRect& area) {
  for (const QObject* object : child.parentWidget()->children()) {
    if (object == &child) return false;
    if (!object->isWidgetType()) continue;
    const auto* sibling = static_cast<const QWidget*>(object);
    if (!sibling->isWindow() && !sibling->isHidden() && sibling->geometry().intersects(area))
      return true;
  }
  return false;
}

std::optional<QColor> PlainColour(const QBrush& brush) {
  if (brush.style() != Qt::SolidPattern || !brush.isOpaque()) return std::nullopt;
  return brush.color();
}

}  // namespace

std::optional<QColor> PlainBackdrop(const QWidget& widget, const QRect& see) {
  QRect area = see.translated(widget.pos());
  const QWidget* child = &widget;
  for (const QWidget* parent = widget.isWindow() ? nullptr : widget.parentWidget();
       parent != nullptr; child = parent, parent = parent->parentWidget()) {
    if (OverlapsSiblingBeneath(*child, area) || !PaintsNothingIn(*parent, area))
      return std::nullopt;
    // What Qt fills a widget's background with: its own brush where it fills
    // its background, else for a window the window colour.
    const QBrush own = parent->palette().brush(parent->backgroundRole());
    if (parent->autoFillBackground() && (own.isOpaque() || !parent->isWindow()))
      return PlainColour(own);
    if (parent->isWindow())
      return parent->autoFillBackground() ? std::nullopt
                                          : PlainColour(parent->palette().brush(QPalette::Window));
    area.translate(parent->pos());
  }
  return std::nullopt;
}

}  // namespace karuvel
