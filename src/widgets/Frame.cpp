// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/Frame.h"

#include <QAccessibleWidget>
#include <QPaintEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionGroupBox>
#include <QStylePainter>

#include <algorithm>

namespace karuvel {

namespace {

// The widgets a widget's accessible interface lists as its children.
bool IsAccessibleChild(const QObject* object) {
  // A child that is a window, such as a dialog, is left out. addCaption counts with this same
  // test, so its counts match the walk in children().
  return object->isWidgetType() && !static_cast<const QWidget*>(object)->isWindow();
}

// A frame as a screen reader reads a group box: a grouping named by its
// title, whose children are its widgets and its painted captions in the
// order they were made.
class FrameAccessible : public QAccessibleWidget {
 public:
  explicit FrameAccessible(Frame* frame) : QAccessibleWidget(frame, QAccessible::Grouping) {}

  QString text(QAccessible::Text t) const override {
    // What the base finds, such as an accessible name set on the widget, wins; the title and the
    // tooltip only fill in for an empty answer.
    QString text = QAccessibleWidget::text(t);
    if (!text.isEmpty()) return text;
    if (t == QAccessible::Name) {
      text = frame()->title();
      // A doubled ampersand stands for a real one, so it is parked as \x01 while the single
      // mnemonic marks are removed: "A && &B" becomes "A & B".
      text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
      text.remove(u'&');
      text.replace(u'\x01', u'&');
    } else if (t == QAccessible::Description) {
      text = frame()->toolTip();
    }
    return text;
  }
  QAccessible::State state() const override {
    QAccessible::State state = QAccessibleWidget::state();
    state.checkable = frame()->isCheckable();
    state.checked = frame()->isChecked();
    return state;
  }
  QList<QPair<QAccessibleInterface*, QAccessible::Relation>> relations(
      QAccessible::Relation match) const override {
    QList<QPair<QAccessibleInterface*, QAccessible::Relation>> found =
        QAccessibleWidget::relations(match);
    // `match` is a set of flags, so the bit is tested; a frame without a title labels nothing.
    if ((match & QAccessible::Labelled) && !frame()->title().isEmpty()) {
      for (QAccessibleInterface* child : children()) found.append({child, QAccessible::Labelled});
    }
    return found;
  }

  // Count, index and lookup all build the list afresh, so they agree with each other and hold no
  // pointer to a widget deleted since.
  int childCount() const override { return int(children().size()); }
  QAccessibleInterface* child(int index) const override {
    const std::vector<QAccessibleInterface*> all = children();
    return index >= 0 && index < int(all.size()) ? all[size_t(index)] : nullptr;
  }
  int indexOfChild(const QAccessibleInterface* child) const override {
    const std::vector<QAccessibleInterface*> all = children();
    const auto it = std::find(all.begin(), all.end(), child);
    return it == all.end() ? -1 : int(it - all.begin());
  }

 private:
  Frame* frame() const { return static_cast<Frame*>(widget()); }

  // Merges two sequences, the frame's child widgets and its captions, by the widget count stored
  // with each caption. With widgets A, B, C and captions stored at 0 and 2, the result is first
  // caption, A, B, second caption, C.
  std::vector<QAccessibleInterface*> children() const {
    std::vector<QAccessibleInterface*> all;
    const std::vector<Frame::PlacedCaption>& captions = frame()->captions();
    auto caption = captions.begin();
    int widgets = 0;
    auto captionsUpTo = [&](int before) {
      for (; caption != captions.end() && caption->widgetsBefore <= before; ++caption)
        all.push_back(caption->caption->accessibleInterface());
    };
    for (QObject* object : frame()->children()) {
      if (!IsAccessibleChild(object)) continue;
      captionsUpTo(widgets);
      if (QAccessibleInterface* face = QAccessible::queryAccessibleInterface(object))
        all.push_back(face);
      // Counted even when the widget gave no interface, because addCaption counted it too.
      ++widgets;
    }
    // Captions added after the last widget are still waiting here.
    captionsUpTo(widgets);
    return all;
  }
};

// Qt offers the class names of an object from the most derived upwards. Null for any name but
// Frame's own lets it go on to other factories and base classes.
QAccessibleInterface* FrameInterface(const QString& className, QObject* object) {
  if (className != QLatin1String(Frame::staticMetaObject.className())) return nullptr;
  auto* frame = qobject_cast<Frame*>(object);
  return frame != nullptr ? new FrameAccessible(frame) : nullptr;
}

}  // namespace

Frame::Frame(const QString& caption, const QFont& captionFont, const QFont& controlsFont,
             QWidget* parent)
    : QGroupBox(caption, parent), captionFont_(captionFont) {
  setFont(controlsFont);
  setFocusPolicy(Qt::NoFocus);
  // The static's initialiser runs once, so the factory is installed with the first frame and not
  // again for later ones.
  static const bool interfaceInstalled = (QAccessible::installFactory(FrameInterface), true);
  (void)interfaceInstalled;
}

StaticCaption* Frame::addCaption(const QString& name, const QString& text, const QRect& geometry,
                                 const QFont& font, Qt::Alignment alignment) {
  // Counted now, since widgets made later must come after this caption.
  const QObjectList& objects = children();
  const int widgets = int(std::count_if(objects.begin(), objects.end(), IsAccessibleChild));
  captions_.push_back(
      {std::make_unique<StaticCaption>(*this, name, text, geometry, font, alignment), widgets});
  // The caption is no widget, so the frame itself must ask for the repaint.
  update(geometry);
  // The pointer stays good when the vector grows: the entries move, the captions they own do not.
  return captions_.back().caption.get();
}

void Frame::initStyleOption(QStyleOptionGroupBox* option) const {
  QGroupBox::initStyleOption(option);
  // The base fills in the metrics of the frame's font, which is the controls' one. The style
  // places the caption by these metrics, so they must match the font paintEvent draws with.
  option->fontMetrics = QFontMetrics(captionFont_);
}

void Frame::paintEvent(QPaintEvent* event) {
  {
    // The block ends this painter before the next one starts; a widget can have only one active
    // painter at a time.
    QStylePainter painter(this);
    painter.setFont(captionFont_);
    QStyleOptionGroupBox option;
    initStyleOption(&option);
    painter.drawComplexControl(QStyle::CC_GroupBox, option);
  }
  if (captions_.empty()) return;
  // Each caption with a painter as fresh as a label's own.
  QPainter painter(this);
  for (const PlacedCaption& placed : captions_) placed.caption->paint(painter, event->region());
}

bool Frame::paintsNothingIn(const QRect& area) const {
  if (isFlat() || isCheckable() || devicePixelRatio() != 1) return false;
  // Checked on every call, outside the cached part, so adding a caption need not invalidate
  // plain_.
  for (const PlacedCaption& placed : captions_) {
    if (placed.caption->geometry().intersects(area)) return false;
  }
  // Resizing or retitling does not pass through changeEvent, so both are compared here.
  if (!plain_.valid || plain_.size != size() || plain_.title != title()) {
    QStyleOptionGroupBox option;
    initStyleOption(&option);
    // The etched rectangle is two pixels wide; the caption is given a pixel
    // more on each side for any stroke that reaches past its box.
    constexpr int kEtchedWidth = 2;
    constexpr int kCaptionReach = 1;
    const QRect frame =
        style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxFrame, this);
    // For example, a frame rectangle of 200 by 92 at (0, 8) leaves 196 by 88 at (2, 10).
    plain_.inside = frame.adjusted(kEtchedWidth, kEtchedWidth, -kEtchedWidth, -kEtchedWidth);
    // Without a title the rectangle stays null, which intersects nothing.
    plain_.caption =
        option.text.isEmpty()
            ? QRect()
            : style()
                  ->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, this)
                  .adjusted(-kCaptionReach, -kCaptionReach, kCaptionReach, kCaptionReach);
    plain_.size = size();
    plain_.title = title();
    plain_.valid = true;
  }
  // The area must lie wholly inside; one that touches the etched lines gives false.
  return plain_.inside.contains(area) && !plain_.caption.intersects(area);
}

void Frame::changeEvent(QEvent* event) {
  plain_.valid = false;
  QGroupBox::changeEvent(event);
}

}  // namespace karuvel
