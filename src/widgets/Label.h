// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A caption: a QLabel of plain text that keeps its picture (see PaintCache).
// Where only a plain colour shows through it (see Backdrop), it paints that
// colour first and so covers its whole rectangle: its text changes without
// the frame and the window beneath it being painted again.

#include "widgets/PaintCache.h"

#include <QLabel>

#include <optional>

namespace karuvel {

class Label : public QLabel {
  Q_OBJECT

 public:
  explicit Label(const QString& text, QWidget* parent = nullptr);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  // What QLabel paints for plain text: its frame, then the text in the
  // contents rectangle less the margin and the indent.
  void PaintLook(QPainter& painter);
  QRect TextRoom() const;
  int TextFlags() const;
  // Where the text's pixels can be, found again when the text or its room
  // changes.
  QRect TextReach();
  // The area of the label that its frame does not cover; empty for a frame
  // it cannot tell.
  std::optional<QRect> Uncovered() const;
  // Qt::WA_OpaquePaintEvent as this paint found it.
  void KeepOpaque(bool opaque);

  PaintCache cache_;
  struct Reach {
    bool valid = false;
    QString text;
    QRect room;
    int flags = 0;
    QRect rect;
  } reach_;
};

}  // namespace karuvel
