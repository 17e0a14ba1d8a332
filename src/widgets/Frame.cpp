#include "widgets/Frame.h"

namespace karuvel {

Frame::Frame(const QString& caption, const QFont& captionFont, QWidget* parent)
    : QGroupBox(caption, parent) {
  setFont(captionFont);
  setFocusPolicy(Qt::NoFocus);
}

}  // namespace karuvel
