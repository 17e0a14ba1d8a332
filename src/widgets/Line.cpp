// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/Line.h"

#include <QPainter>

namespace karuvel {

Line::Line(QPalette::ColorRole role, QWidget* parent) : QWidget(parent), role_(role) {
  setFocusPolicy(Qt::NoFocus);
  // Mouse events go to whatever lies beneath the line.
  setAttribute(Qt::WA_TransparentForMouseEvents);
}

void Line::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  // The colour is looked up at each paint, so it follows palette changes.
  painter.fillRect(rect(), palette().color(role_));
}

}  // namespace karuvel
