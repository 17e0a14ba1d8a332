// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What shows through a control that paints only its text: the colour beneath
// it, where nothing but a background fill is there. A caption's kept picture
// (see PaintCache) starts from that colour, so that its text blends as it
// does when painted straight over the background.

#include <QColor>
#include <QRect>

#include <optional>

class QWidget;

namespace karuvel {

// Set to true on a window that paints nothing itself, only the background
// Qt fills it with.
inline constexpr char kPaintsBackgroundOnly[] = "karuvelPaintsBackgroundOnly";

// The colour Qt paints beneath `see` (an area of `widget`, in its
// coordinates: the area the widget does not cover itself) when that colour
// is all there is: no sibling beneath the widget overlaps that area, and
// every widget it stands in, up to the one whose background fill is beneath
// it, paints nothing else there (a plain QWidget, a window marked
// kPaintsBackgroundOnly, the inside of a Frame). Empty otherwise, and for a
// brush that is no plain opaque colour.
std::optional<QColor> PlainBackdrop(const QWidget& widget, const QRect& see);

}  // namespace karuvel
