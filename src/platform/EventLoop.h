// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Which event loop the program's threads run.
//
// Qt on Linux runs GLib's main loop by default. GLib wakes its loop with a
// system call for every event posted, and building the window posts one for
// each of its some 250 controls before the first paint. Qt's own loop wakes
// once for all the events waiting, and nothing in the program runs on GLib
// (its dialogs are Qt's own; input methods reach Qt through D-Bus).

namespace karuvel {

// Makes Qt run its own event loop (QT_NO_GLIB) in this process. Call before
// the application object exists. KARUVEL_GLIB_EVENT_LOOP=1 keeps GLib's
// loop, for a platform theme that needs it.
void UseQtEventLoop();

}  // namespace karuvel
