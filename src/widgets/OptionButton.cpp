// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/OptionButton.h"

#include "widgets/KeyCharacter.h"
#include "widgets/OptionGroup.h"
#include "widgets/Style.h"

#include <QKeyEvent>
#include <QStyleOptionButton>
#include <QStylePainter>

namespace karuvel {

OptionButton::OptionButton(const QString& caption, Style style, QWidget* parent)
    : QRadioButton(caption, parent), style_(style) {
  setAutoExclusive(false);
  if (style == Style::Push) setProperty(kPaintedAsPushButton, true);
}

void OptionButton::keyPressEvent(QKeyEvent* event) {
  if (CharacterKeySwallowed(event,
                            [this](int c, bool* swallow) { emit characterKey(c, swallow); })) {
    return;
  }
  if (group_ != nullptr && event->modifiers() == Qt::NoModifier) {
    switch (event->key()) {
      case Qt::Key_Left:
      case Qt::Key_Up:
        group_->stepFrom(this, -1);
        event->accept();
        return;
      case Qt::Key_Right:
      case Qt::Key_Down:
        group_->stepFrom(this, +1);
        event->accept();
        return;
      default:
        break;
    }
  }
  QRadioButton::keyPressEvent(event);
}

void OptionButton::paintEvent(QPaintEvent* event) {
  if (style_ == Style::Round) {
    QRadioButton::paintEvent(event);
    return;
  }
  const QString look = QStringLiteral("%1%2%3%4|")
                           .arg(int(isDown()))
                           .arg(int(isChecked()))
                           .arg(int(hasFocus()))
                           .arg(int(isActiveWindow())) +
                       text();
  cache_.Paint(*this, look, [this](QPainter& painter) { PaintPushLook(painter); });
}

void OptionButton::PaintPushLook(QPainter& painter) {
  QStyleOptionButton option;
  option.initFrom(this);
  option.text = text();
  option.features = QStyleOptionButton::None;
  if (isDown() || isChecked()) option.state |= QStyle::State_Sunken;
  if (isChecked()) {
    // Pressed in, and a shade darker so that the selection shows at a glance.
    option.state |= QStyle::State_On;
    option.palette.setColor(QPalette::Button, option.palette.color(QPalette::Button).darker(130));
  }
  if (!isDown() && !isChecked()) option.state |= QStyle::State_Raised;
  style()->drawControl(QStyle::CE_PushButton, &option, &painter, this);
}

void OptionButton::changeEvent(QEvent* event) {
  cache_.Drop();
  QRadioButton::changeEvent(event);
}

bool OptionButton::hitButton(const QPoint& pos) const {
  return style_ == Style::Push ? rect().contains(pos) : QRadioButton::hitButton(pos);
}

void OptionButton::nextCheckState() {
  if (!isChecked()) setChecked(true);
}

}  // namespace karuvel
