#pragma once
// A frame with a caption. Its children are placed in the frame's own
// coordinates, from its outer top-left corner, so the caption takes the top band
// of the frame and children start below it (the layout keeps them at least one
// caption height down). The caption font is the frame's own; every child sets
// its font explicitly so that nothing of the caption font reaches it.

#include <QGroupBox>
#include <QRegion>

namespace karuvel {

class Frame : public QGroupBox {
  Q_OBJECT

 public:
  Frame(const QString& caption, const QFont& captionFont, QWidget* parent = nullptr);

  // Where the frame paints nothing, in its own coordinates: inside its
  // etched rectangle, away from the caption. Empty where it cannot tell (a
  // flat or checkable frame, a screen of another scale).
  QRegion plainInside() const;
};

}  // namespace karuvel
