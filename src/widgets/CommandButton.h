// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A command button: a QPushButton that keeps its picture (see PaintCache).
// Showing an officer repaints the pick buttons beside the relation boxes,
// which they overlap by a pixel, though the buttons themselves never change.

#include "widgets/PaintCache.h"

#include <QPushButton>

namespace karuvel {

class CommandButton : public QPushButton {
  Q_OBJECT

 public:
  explicit CommandButton(const QString& caption, QWidget* parent = nullptr);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  PaintCache cache_;
};

}  // namespace karuvel
