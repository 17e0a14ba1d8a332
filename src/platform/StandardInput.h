// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Standard input of a program that runs without a window.

#include <QByteArray>
#include <optional>

namespace karuvel {

// The next line of standard input without its line end (LF or CR LF), when
// standard input is a pipe or a file; nullopt when it is a terminal (nobody
// is asked there), closed, at its end, or the line is longer than 64 KiB.
std::optional<QByteArray> ReadPipedInputLine();

}  // namespace karuvel
