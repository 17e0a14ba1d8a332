#include "widgets/Frame.h"

#include <QStyle>
#include <QStyleOptionGroupBox>

namespace karuvel {

Frame::Frame(const QString& caption, const QFont& captionFont, QWidget* parent)
    : QGroupBox(caption, parent) {
  setFont(captionFont);
  setFocusPolicy(Qt::NoFocus);
}

QRegion Frame::plainInside() const {
  if (isFlat() || isCheckable() || devicePixelRatio() != 1) return {};
  QStyleOptionGroupBox option;
  initStyleOption(&option);
  // The etched rectangle is two pixels wide; the caption is given a pixel
  // more on each side for any stroke that reaches past its box.
  constexpr int kEtchedWidth = 2;
  constexpr int kCaptionReach = 1;
  const QRect frame =
      style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxFrame, this);
  QRegion inside(frame.adjusted(kEtchedWidth, kEtchedWidth, -kEtchedWidth, -kEtchedWidth));
  if (!option.text.isEmpty()) {
    inside -= style()
                  ->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, this)
                  .adjusted(-kCaptionReach, -kCaptionReach, kCaptionReach, kCaptionReach);
  }
  return inside;
}

}  // namespace karuvel
