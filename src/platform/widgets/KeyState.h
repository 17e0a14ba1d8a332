// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Whether a key is down at this moment, asked of the display server. On X11
// a held key repeats as release-press pairs, and Qt's xcb plugin flags them
// as auto-repeat only when it sees the press queued behind the release, which
// it often does not yet; the server's own key map tells a repeat's release
// (the key is still down) from the real one.

#include <QtGlobal>
#include <optional>

namespace karuvel {

// Whether the key of the platform's scan code (an X keycode on X11) is held
// down; no answer where the platform cannot tell.
std::optional<bool> IsKeyDown(quint32 nativeScanCode);

}  // namespace karuvel
