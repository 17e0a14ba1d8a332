// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/KeyCharacter.h"

#include <QKeyEvent>

namespace karuvel {

int CharacterOf(const QKeyEvent& event) {
  // Decided by the key, so the answer is 13 whatever text the event carries.
  if (event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter) return kEnterCharacter;
  // As UCS-4, a surrogate pair counts as one character.
  const QList<uint> codePoints = event.text().toUcs4();
  return codePoints.isEmpty() ? 0 : static_cast<int>(codePoints.first());
}

}  // namespace karuvel
