// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program's front: the command line, and the commands that need no
// window, on Qt Core alone. The window's code is a library of its own
// (karuvel-window.so), loaded only when a window opens.

#include <QString>
#include <optional>

namespace karuvel {

// Starts the editor; the result is the process's exit status.
int RunKaruvel(int argc, char** argv);

// The folder of "San11.ini" and the name file for this run (ConfigFolder);
// a system install's first start copies the packaged San11.ini there.
// nullopt with the reason in *error.
std::optional<QString> SettleConfigFolder(const char* argv0, QString* error);

// What the window library gives the front: the window's run, which returns
// the exit status.
using WindowEntry = int (*)(int argc, char** argv);
inline constexpr char kWindowEntryName[] = "karuvel_open_window";

}  // namespace karuvel
