// SPDX-License-Identifier: GPL-3.0-or-later
// The one name the window library shows the front (AppMain.h).

#include "app/AppMain.h"
#include "app/WindowMain.h"

extern "C" __attribute__((visibility("default"))) int karuvel_open_window(int argc, char** argv) {
  static_assert(sizeof(karuvel::kWindowEntryName) == sizeof("karuvel_open_window"));
  return karuvel::RunWindow(argc, argv);
}
