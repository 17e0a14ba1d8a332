// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/EventLoop.h"

#include <QByteArray>
#include <QtGlobal>

namespace karuvel {

// Chooses the event loop through the process environment, where a nonempty QT_NO_GLIB already set
// is left alone.
void UseQtEventLoop() {
  if (qEnvironmentVariableIntValue("KARUVEL_GLIB_EVENT_LOOP") == 1) return;
  if (!qEnvironmentVariableIsEmpty("QT_NO_GLIB")) return;
  qputenv("QT_NO_GLIB", QByteArrayLiteral("1"));
}

}  // namespace karuvel
