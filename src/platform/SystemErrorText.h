// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The Japanese text of a system error number, for every message that tells the
// user why a file or folder could not be used.

#include <QString>

namespace karuvel {

// A short Japanese text for errno `errorNumber`. A number without a text of
// its own gets the system's text and the number, so nothing is lost.
QString SystemErrorText(int errorNumber);

}  // namespace karuvel
