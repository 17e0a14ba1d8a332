// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The window's caption and the title of the program's own error boxes.

#include "platform/UserPrompts.h"

#include <QString>

namespace karuvel {

inline const QString kErrorBoxTitle = kProgramBoxTitle;
inline const QString kWindowCaption = QStringLiteral("Karuvel-s11");

}  // namespace karuvel
