// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program's look: the classic Windows style that Qt carries on every
// platform, with plain sunken boxes and etched frames. It is also the cheap
// one to paint: showing an officer repaints some sixty boxes, and the
// rounded, antialiased frames of the default style cost twice as much.

namespace karuvel {

// Makes the classic style and the program's typeface the application's.
// Safe to call more than once; needs the application object and the font
// substitutions.
void InstallProgramStyle();

// A widget that paints itself as a push button (the style's CE_PushButton
// over its whole rectangle) sets this property to true before it is first
// shown, so that the style treats it as it treats a push button.
inline constexpr char kPaintedAsPushButton[] = "karuvelPaintedAsPushButton";

}  // namespace karuvel
