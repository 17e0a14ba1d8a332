// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Qt's own texts in Japanese, whatever the user's locale: the program speaks
// Japanese everywhere, so the buttons of its message boxes, the file dialog's
// labels, buttons and tool tips and the text boxes' context menu do too.

#include <QString>

namespace karuvel {

// Where the build puts Qt's Japanese translation among the resources.
inline const QString kQtJapaneseResource = QStringLiteral(":/karuvel/i18n/qtbase_ja.qm");

// Installs the translation built into the program on the running
// application and makes Japanese the default locale; once per application,
// later calls do nothing. False with the
// reason in *error when it cannot be loaded; Qt's texts then stay English.
bool InstallQtJapanese(QString* error = nullptr);

}  // namespace karuvel
