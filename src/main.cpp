// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/AppMain.h"

// Hands the command line to RunKaruvel and returns its result as the exit status.
int main(int argc, char** argv) { return karuvel::RunKaruvel(argc, argv); }
