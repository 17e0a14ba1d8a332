// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The character a key press types, as the program's character-key handlers see
// it: Enter (the main key or the keypad key) is 13; 0 when the key types nothing.

#include <QKeyEvent>

namespace karuvel {

inline constexpr int kEnterCharacter = 13;

int CharacterOf(const QKeyEvent& event);

// Offers the key's character, if it types one, to `report(character, &swallow)`
// (a widget's characterKey signal) and tells whether a handler swallowed the key;
// a swallowed key is accepted and must go no further.
template <typename Report>
bool CharacterKeySwallowed(QKeyEvent* event, Report report) {
  const int character = CharacterOf(*event);
  if (character == 0) return false;
  bool swallow = false;
  report(character, &swallow);
  if (swallow) event->accept();
  return swallow;
}

}  // namespace karuvel
