// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Acting on the real first start's page from inside its own event loop.

#include "ModalDialogs.h"
#include "platform/widgets/FirstStartDialog.h"

#include <QPushButton>

namespace karuvel::testing {

// Takes the page to the open-file dialog ("他の場所から選ぶ..."), and
// cancels the page when that dialog gives nothing.
inline QTimer* ElsewhereOnFirstStartPage() {
  return WhenShown<FirstStartDialog>([](FirstStartDialog* page) {
    page->findChild<QPushButton*>(QStringLiteral("elsewhere"))->click();
    if (page->isVisible()) page->reject();
  });
}

}  // namespace karuvel::testing
