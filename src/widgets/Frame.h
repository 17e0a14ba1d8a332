// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A frame with a caption. Its children are placed in the frame's own
// coordinates, from its outer top-left corner, so the caption takes the top band
// of the frame and children start below it (the layout keeps them at least one
// caption height down). The caption has a font of its own, used where the
// caption is placed and painted; the frame's font is the one its controls
// inherit, so that nothing of the caption font reaches them.

#include <QGroupBox>

namespace karuvel {

class Frame : public QGroupBox {
  Q_OBJECT

 public:
  Frame(const QString& caption, const QFont& captionFont, const QFont& controlsFont,
        QWidget* parent = nullptr);

  const QFont& captionFont() const { return captionFont_; }

  // True when the frame paints nothing in `area` (its own coordinates):
  // inside its etched rectangle, away from the caption. False where it
  // cannot tell (a flat or checkable frame, a screen of another scale).
  bool paintsNothingIn(const QRect& area) const;

 protected:
  void initStyleOption(QStyleOptionGroupBox* option) const override;
  void paintEvent(QPaintEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  // The inside and the caption's place, for the size and caption they were
  // found for; a change of font or style finds them again.
  struct Plain {
    bool valid = false;
    QSize size;
    QString title;
    QRect inside;
    QRect caption;
  };
  QFont captionFont_;
  mutable Plain plain_;
};

}  // namespace karuvel
