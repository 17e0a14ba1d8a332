// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// An option button: a round radio button, or in push-button style a button that
// stays pressed while it is selected. Exclusivity belongs to its OptionGroup,
// not to Qt (auto-exclusivity is off), so a group can have no button on.
// Clicking a selected button leaves it selected.

#include "widgets/PaintCache.h"

#include <QRadioButton>

namespace karuvel {

class OptionGroup;

class OptionButton : public QRadioButton {
  Q_OBJECT

 public:
  enum class Style { Round, Push };

  explicit OptionButton(const QString& caption, Style style, QWidget* parent = nullptr);

  Style buttonStyle() const { return style_; }

 signals:
  // The character a key types (13 for either Enter key); a handler sets
  // *swallow to keep the key from the button.
  void characterKey(int character, bool* swallow);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void changeEvent(QEvent* event) override;
  bool hitButton(const QPoint& pos) const override;
  void nextCheckState() override;

 private:
  void PaintPushLook(QPainter& painter);

  friend class OptionGroup;
  Style style_;
  OptionGroup* group_ = nullptr;
  // On and off: showing another officer turns buttons on and off again.
  PaintCache cache_{2};
};

}  // namespace karuvel
