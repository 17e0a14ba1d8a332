// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/OptionGroup.h"

#include "widgets/OptionButton.h"

namespace karuvel {

OptionGroup::OptionGroup(QObject* parent) : QObject(parent) {}

void OptionGroup::add(OptionButton* button) {
  button->group_ = this;
  buttons_.append(button);
  connect(button, &QAbstractButton::toggled, this,
          [this, button](bool on) { onToggled(button, on); });
  connect(button, &QObject::destroyed, this, [this, button] { buttons_.removeAll(button); });
  if (button->isChecked()) onToggled(button, true);
  updateTabStop();
}

int OptionGroup::checkedIndex() const {
  for (int i = 0; i < buttons_.size(); ++i) {
    if (buttons_[i]->isChecked()) return i;
  }
  return -1;
}

void OptionGroup::setChecked(int index) {
  if (index >= 0 && index < buttons_.size()) {
    buttons_[index]->setChecked(true);
    return;
  }
  if (checkedIndex() < 0) return;
  updating_ = true;
  for (OptionButton* b : buttons_) b->setChecked(false);
  updating_ = false;
  updateTabStop();
  emit checkedIndexChanged(-1);
}

void OptionGroup::stepFrom(OptionButton* from, int step) {
  const qsizetype n = buttons_.size();
  const qsizetype at = buttons_.indexOf(from);
  if (at < 0 || n == 0) return;
  for (qsizetype k = 1; k <= n; ++k) {
    OptionButton* next = buttons_[((at + step * k) % n + n) % n];
    if (!next->isEnabled() || next->isHidden()) continue;
    next->setFocus(Qt::TabFocusReason);
    next->setChecked(true);
    return;
  }
}

void OptionGroup::onToggled(OptionButton* button, bool on) {
  if (updating_ || !on) return;
  updating_ = true;
  for (OptionButton* b : buttons_) {
    if (b != button) b->setChecked(false);
  }
  updating_ = false;
  updateTabStop();
  emit checkedIndexChanged(static_cast<int>(buttons_.indexOf(button)));
}

void OptionGroup::updateTabStop() {
  int stop = checkedIndex();
  if (stop < 0) stop = 0;
  for (int i = 0; i < buttons_.size(); ++i) {
    buttons_[i]->setFocusPolicy(i == stop ? Qt::StrongFocus : Qt::ClickFocus);
  }
}

}  // namespace karuvel
