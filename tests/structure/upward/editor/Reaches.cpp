// SPDX-License-Identifier: GPL-3.0-or-later
// An editor file that reaches up into the window.
#include "app/frmMain.h"
#include "editor/OfficerControls.h"
