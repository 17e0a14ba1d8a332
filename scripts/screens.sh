#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Pictures of the editor's window on screens of scale factor 1, 1.5 and 2:
# docs/screens/karuvel-scale-<factor>.png (see scripts/screenshot.sh); and
# on a 1280 x 800 screen (a small laptop, a handheld in desktop mode) at 1.25
# and 1.5, where the form scrolls in the window:
# docs/screens/karuvel-1280x800-scale-<factor>.png. Last, the window in a
# Wayland compositor, where weston is installed (scripts/screenshot-wayland.sh):
# docs/screens/karuvel-wayland.png.
#
#   scripts/screens.sh [FOLDER]     (default: docs/screens)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
folder=${1:-$root/docs/screens}
mkdir -p "$folder"
for scale in 1 1.5 2; do
  "$root/scripts/screenshot.sh" "$folder/karuvel-scale-$scale.png" "$scale"
done
for scale in 1.25 1.5; do
  "$root/scripts/screenshot.sh" "$folder/karuvel-1280x800-scale-$scale.png" "$scale" 1280x800
done
if command -v weston >/dev/null 2>&1; then
  "$root/scripts/screenshot-wayland.sh" "$folder/karuvel-wayland.png"
else
  echo "screens: weston is not installed; no Wayland picture" >&2
fi
