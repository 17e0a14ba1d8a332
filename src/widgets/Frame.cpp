// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/Frame.h"

#include <QStyle>
#include <QStyleOptionGroupBox>
#include <QStylePainter>

namespace karuvel {

Frame::Frame(const QString& caption, const QFont& captionFont, const QFont& controlsFont,
             QWidget* parent)
    : QGroupBox(caption, parent), captionFont_(captionFont) {
  setFont(controlsFont);
  setFocusPolicy(Qt::NoFocus);
}

void Frame::initStyleOption(QStyleOptionGroupBox* option) const {
  QGroupBox::initStyleOption(option);
  option->fontMetrics = QFontMetrics(captionFont_);
}

void Frame::paintEvent(QPaintEvent*) {
  QStylePainter painter(this);
  painter.setFont(captionFont_);
  QStyleOptionGroupBox option;
  initStyleOption(&option);
  painter.drawComplexControl(QStyle::CC_GroupBox, option);
}

bool Frame::paintsNothingIn(const QRect& area) const {
  if (isFlat() || isCheckable() || devicePixelRatio() != 1) return false;
  if (!plain_.valid || plain_.size != size() || plain_.title != title()) {
    QStyleOptionGroupBox option;
    initStyleOption(&option);
    // The etched rectangle is two pixels wide; the caption is given a pixel
    // more on each side for any stroke that reaches past its box.
    constexpr int kEtchedWidth = 2;
    constexpr int kCaptionReach = 1;
    const QRect frame =
        style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxFrame, this);
    plain_.inside = frame.adjusted(kEtchedWidth, kEtchedWidth, -kEtchedWidth, -kEtchedWidth);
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
  return plain_.inside.contains(area) && !plain_.caption.intersects(area);
}

void Frame::changeEvent(QEvent* event) {
  plain_.valid = false;
  QGroupBox::changeEvent(event);
}

}  // namespace karuvel
