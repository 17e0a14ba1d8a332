#pragma once
// The window's caption and the title of the program's own error boxes.

#include <QString>

namespace karuvel {

inline const QString kErrorBoxTitle = QStringLiteral("Karuvels11");
inline const QString kWindowCaption = QStringLiteral("Karuvel-s11");

}  // namespace karuvel
