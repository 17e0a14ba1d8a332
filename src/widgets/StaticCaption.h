// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A caption whose text never changes, painted by the frame it stands on
// (Frame::addCaption) instead of being a widget of its own. It paints what
// a Label of the same text, font, rectangle and alignment paints, and it
// stands in the accessibility tree where that label stood: a static text
// child of its frame, named by its text, with its rectangle.
//
// Callers read it as they would read that label. A caption whose text
// changes, or that needs a border, focus or events, stays a Label.

#include <QAccessible>
#include <QFont>
#include <QRect>
#include <QString>
#include <Qt>

class QPainter;
class QRegion;
class QWidget;

namespace karuvel {

class StaticCaption {
 public:
  // `geometry`: in `parent`'s coordinates.
  StaticCaption(QWidget& parent, const QString& name, const QString& text, const QRect& geometry,
                const QFont& font, Qt::Alignment alignment);
  ~StaticCaption();
  StaticCaption(const StaticCaption&) = delete;
  StaticCaption& operator=(const StaticCaption&) = delete;

  const QString& objectName() const { return name_; }
  const QString& text() const { return text_; }
  // Repaints it; the window sets each text once, when it builds it.
  void setText(const QString& text);
  QWidget* parentWidget() const { return &parent_; }
  QRect geometry() const { return geometry_; }
  // It has no frame: its text has the whole rectangle.
  QRect contentsRect() const { return {QPoint(0, 0), geometry_.size()}; }
  const QFont& font() const { return font_; }
  Qt::Alignment alignment() const { return alignment_; }

  // Paints it with `painter`, a fresh painter on its parent, where `dirty`
  // (the parent's coordinates) reaches its rectangle.
  void paint(QPainter& painter, const QRegion& dirty) const;

  // Its interface, made the first time it is asked for and registered with
  // Qt until the caption goes.
  QAccessibleInterface* accessibleInterface() const;

 private:
  QWidget& parent_;
  QString name_;
  QString text_;
  QRect geometry_;
  QFont font_;
  Qt::Alignment alignment_;
  mutable QAccessible::Id accessibleId_ = 0;
};

}  // namespace karuvel
