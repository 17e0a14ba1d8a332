// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/StaticCaption.h"

#include <QAccessibleInterface>
#include <QGroupBox>
#include <QPainter>
#include <QRegion>
#include <QStyle>
#include <QStyleOption>
#include <QWidget>

namespace karuvel {

namespace {

// What a screen reader reads of a caption: what it read of the label it
// was, a static text whose parent is the widget it stands on.
class CaptionAccessible : public QAccessibleInterface,
                          public QAccessibleActionInterface,
                          public QAccessibleImageInterface {
 public:
  explicit CaptionAccessible(const StaticCaption& caption) : caption_(caption) {}

  bool isValid() const override { return true; }
  QObject* object() const override { return nullptr; }
  QWindow* window() const override { return caption_.parentWidget()->window()->windowHandle(); }

  QList<QPair<QAccessibleInterface*, QAccessible::Relation>> relations(
      QAccessible::Relation match) const override {
    // A frame with a title labels everything in it.
    QList<QPair<QAccessibleInterface*, QAccessible::Relation>> found;
    const auto* frame = qobject_cast<const QGroupBox*>(caption_.parentWidget());
    if ((match & QAccessible::Label) && frame != nullptr && !frame->title().isEmpty())
      found.append({parent(), QAccessible::Label});
    return found;
  }
  QAccessibleInterface* focusChild() const override { return nullptr; }
  QAccessibleInterface* childAt(int, int) const override { return nullptr; }
  QAccessibleInterface* parent() const override {
    return QAccessible::queryAccessibleInterface(caption_.parentWidget());
  }
  QAccessibleInterface* child(int) const override { return nullptr; }
  int childCount() const override { return 0; }
  int indexOfChild(const QAccessibleInterface*) const override { return -1; }

  QString text(QAccessible::Text t) const override {
    return t == QAccessible::Name ? caption_.text() : QString();
  }
  void setText(QAccessible::Text, const QString&) override {}
  QRect rect() const override {
    const QWidget* on = caption_.parentWidget();
    if (!on->isVisible()) return {};
    return {on->mapToGlobal(caption_.geometry().topLeft()), caption_.geometry().size()};
  }
  QAccessible::Role role() const override { return QAccessible::StaticText; }
  QAccessible::State state() const override {
    const QWidget* on = caption_.parentWidget();
    QAccessible::State state;
    state.invisible = !on->isVisible();
    state.disabled = !on->isEnabled();
    state.readOnly = true;
    return state;
  }
  QColor foregroundColor() const override {
    const QWidget* on = caption_.parentWidget();
    return on->palette().color(on->foregroundRole());
  }
  QColor backgroundColor() const override {
    const QWidget* on = caption_.parentWidget();
    return on->palette().color(on->backgroundRole());
  }
  void* interface_cast(QAccessible::InterfaceType type) override {
    if (type == QAccessible::ActionInterface) return static_cast<QAccessibleActionInterface*>(this);
    if (type == QAccessible::ImageInterface) return static_cast<QAccessibleImageInterface*>(this);
    return nullptr;
  }

  // A caption takes no focus and does nothing.
  QStringList actionNames() const override { return {}; }
  void doAction(const QString&) override {}
  QStringList keyBindingsForAction(const QString&) const override { return {}; }

  // A label's picture: it has none.
  QString imageDescription() const override { return {}; }
  QSize imageSize() const override { return {0, 0}; }
  QPoint imagePosition() const override { return {}; }

 private:
  const StaticCaption& caption_;
};

}  // namespace

StaticCaption::StaticCaption(QWidget& parent, const QString& name, const QString& text,
                             const QRect& geometry, const QFont& font, Qt::Alignment alignment)
    : parent_(parent),
      name_(name),
      text_(text),
      geometry_(geometry),
      font_(font),
      alignment_(alignment) {}

StaticCaption::~StaticCaption() {
  if (accessibleId_ != 0) QAccessible::deleteAccessibleInterface(accessibleId_);
}

void StaticCaption::setText(const QString& text) {
  if (text == text_) return;
  text_ = text;
  parent_.update(geometry_);
}

void StaticCaption::paint(QPainter& painter, const QRegion& dirty) const {
  if (text_.isEmpty() || !dirty.intersects(geometry_)) return;
  // As a label paints plain text: in its own rectangle, clipped to it, in
  // the colours it would inherit from the parent.
  painter.save();
  painter.translate(geometry_.topLeft());
  painter.setClipRegion(QRegion(contentsRect()), Qt::IntersectClip);
  painter.setFont(font_);
  QStyleOption option;
  option.initFrom(&parent_);
  parent_.style()->drawItemText(
      &painter, contentsRect(), int(QStyle::visualAlignment(parent_.layoutDirection(), alignment_)),
      option.palette, parent_.isEnabled(), text_, parent_.foregroundRole());
  painter.restore();
}

QAccessibleInterface* StaticCaption::accessibleInterface() const {
  if (accessibleId_ == 0)
    accessibleId_ = QAccessible::registerAccessibleInterface(new CaptionAccessible(*this));
  return QAccessible::accessibleInterface(accessibleId_);
}

}  // namespace karuvel
