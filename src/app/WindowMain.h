// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace karuvel {

// The editor's window: start-up, the load handler, the event loop. The
// result is the process's exit status.
int RunWindow(int argc, char** argv);

}  // namespace karuvel
