// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A straight line, one pixel thick, drawn across its whole rectangle in one
// colour of the palette. Two of them side by side, a dark and a light one,
// make an etched separator.

#include <QPalette>
#include <QWidget>

namespace karuvel {

class Line : public QWidget {
  Q_OBJECT

 public:
  Line(QPalette::ColorRole role, QWidget* parent = nullptr);

  QPalette::ColorRole colorRole() const { return role_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QPalette::ColorRole role_;
};

}  // namespace karuvel
