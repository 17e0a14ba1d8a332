// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One exclusive group of option buttons: at most one is on, and none on is a
// valid state (QButtonGroup cannot be cleared while exclusive). The buttons are
// numbered as added, which is their index in the program's control array.
// The group is one tab stop: Tab reaches the selected button (the first one
// when none is on), and the arrow keys move within the group and select.

#include <QList>
#include <QObject>

namespace karuvel {

class OptionButton;

class OptionGroup : public QObject {
  Q_OBJECT

 public:
  explicit OptionGroup(QObject* parent = nullptr);

  // Adds `button` as the next index; the group does not own it.
  void add(OptionButton* button);

  int count() const { return static_cast<int>(buttons_.size()); }
  OptionButton* button(int index) const { return buttons_.value(index); }

  // The index of the button that is on, -1 when none is.
  int checkedIndex() const;
  // Turns button `index` on and the others off; -1 (or any index outside the
  // group) turns every button off.
  void setChecked(int index);

  // Moves the focus and the selection `step` buttons on from `from`, wrapping.
  void stepFrom(OptionButton* from, int step);

 signals:
  void checkedIndexChanged(int index);

 private:
  void onToggled(OptionButton* button, bool on);
  void updateTabStop();

  QList<OptionButton*> buttons_;
  bool updating_ = false;
};

}  // namespace karuvel
