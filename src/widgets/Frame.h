// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A frame with a caption. Its children are placed in the frame's own
// coordinates, from its outer top-left corner, so the caption takes the top band
// of the frame and children start below it (the layout keeps them at least one
// caption height down). The caption has a font of its own, used where the
// caption is placed and painted; the frame's font is the one its controls
// inherit, so that nothing of the caption font reaches them.
//
// It also paints the static captions that stand on it (addCaption): they
// are no widgets, and its accessible interface lists each among its
// children where the label it stands for would have been.

#include "widgets/StaticCaption.h"

#include <QGroupBox>

#include <memory>
#include <vector>

namespace karuvel {

class Frame : public QGroupBox {
  Q_OBJECT

 public:
  Frame(const QString& caption, const QFont& captionFont, const QFont& controlsFont,
        QWidget* parent = nullptr);

  const QFont& captionFont() const { return captionFont_; }

  // A caption painted on the frame, in the frame's coordinates; in the
  // accessibility tree it comes after the widgets the frame holds now and
  // before those made later. It lives as long as the frame.
  StaticCaption* addCaption(const QString& name, const QString& text, const QRect& geometry,
                            const QFont& font, Qt::Alignment alignment);
  struct PlacedCaption {
    std::unique_ptr<StaticCaption> caption;
    int widgetsBefore = 0;  // the frame's child widgets when it was added
  };
  const std::vector<PlacedCaption>& captions() const { return captions_; }

  // True when the frame paints nothing in `area` (its own coordinates):
  // inside its etched rectangle, away from its captions. False where it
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
  std::vector<PlacedCaption> captions_;
};

}  // namespace karuvel
