// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/CommandButton.h"

#include <QPainter>
#include <QStyleOptionButton>

namespace karuvel {

CommandButton::CommandButton(const QString& caption, QWidget* parent)
    : QPushButton(caption, parent) {}

void CommandButton::paintEvent(QPaintEvent*) {
  // What QPushButton paints; the style sees only the option, so the option's
  // state, features and text are the look.
  QStyleOptionButton option;
  initStyleOption(&option);
  const QString look = QStringLiteral("%1|%2|%3|")
                           .arg(uint(option.state))
                           .arg(uint(option.features))
                           .arg(option.icon.cacheKey()) +
                       option.text;
  cache_.Paint(*this, look, [this, &option](QPainter& painter) {
    style()->drawControl(QStyle::CE_PushButton, &option, &painter, this);
  });
}

void CommandButton::changeEvent(QEvent* event) {
  cache_.Drop();
  QPushButton::changeEvent(event);
}

}  // namespace karuvel
