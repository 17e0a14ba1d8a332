#pragma once
// The character a key press types, as the program's character-key handlers see
// it: Enter (the main key or the keypad key) is 13; 0 when the key types nothing.

class QKeyEvent;

namespace karuvel {

inline constexpr int kEnterCharacter = 13;

int CharacterOf(const QKeyEvent& event);

}  // namespace karuvel
