// SPDX-License-Identifier: GPL-3.0-or-later
#include "text/CutAtNul.h"

namespace karuvel {

// Ends a text where a C string would end; a leading NUL leaves nothing.
QString CutAtNul(const QString& text) {
  const qsizetype nul = text.indexOf(QChar(u'\0'));
  return nul < 0 ? text : text.left(nul);
}

}  // namespace karuvel
