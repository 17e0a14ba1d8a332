// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace karuvel {

// The characters up to the first NUL, or the whole text when it has none.
QString CutAtNul(const QString& text);

}  // namespace karuvel
