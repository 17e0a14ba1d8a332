#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Makes an installed Karuvel folder known to the desktop for this user, or
# forgets it again:
#
#   scripts/register-desktop.sh FOLDER          the desktop entry and icons
#   scripts/register-desktop.sh --remove        takes them away
#
# The entry goes to $XDG_DATA_HOME/applications/karuvel.desktop (by default
# ~/.local/share/applications), naming FOLDER/karuvel by its absolute path;
# the icons to $XDG_DATA_HOME/icons/hicolor/{32x32,scalable}/apps. Run it
# again after moving the folder.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

data_home=${XDG_DATA_HOME:-}
# XDG base directories must be absolute; a relative XDG_DATA_HOME is ignored.
case "$data_home" in /*) ;; *) data_home=$HOME/.local/share ;; esac
applications=$data_home/applications
icons=$data_home/icons/hicolor
entry=$applications/karuvel.desktop
png=$icons/32x32/apps/karuvel.png
svg=$icons/scalable/apps/karuvel.svg

refresh_caches() {
  if command -v update-desktop-database >/dev/null 2>&1; then
    update-desktop-database -q "$applications" || true
  fi
  if command -v gtk-update-icon-cache >/dev/null 2>&1; then
    gtk-update-icon-cache -q -f -t "$icons" || true
  fi
}

if [ "${1:-}" = "--remove" ]; then
  rm -f "$entry" "$png" "$svg"
  [ -d "$applications" ] && refresh_caches
  echo "Karuvel: removed $entry and its icons"
  exit 0
fi

[ $# -eq 1 ] || { echo "usage: $0 FOLDER | --remove" >&2; exit 2; }
folder=$(cd "$1" && pwd)
program=$folder/karuvel
[ -x "$program" ] || { echo "Karuvel: no program at $program" >&2; exit 1; }

mkdir -p "$applications" "$(dirname "$png")" "$(dirname "$svg")"
cmake -DKARUVEL_DESKTOP_TEMPLATE="$root/packaging/karuvel.desktop.in" \
  -DKARUVEL_PROGRAM="$program" -DKARUVEL_DESKTOP_FILE="$entry" \
  -P "$root/cmake/DesktopEntry.cmake" >/dev/null
install -m 644 "$folder/share/icons/hicolor/32x32/apps/karuvel.png" "$png"
install -m 644 "$folder/share/icons/hicolor/scalable/apps/karuvel.svg" "$svg"
if command -v desktop-file-validate >/dev/null 2>&1; then
  desktop-file-validate "$entry"
fi
refresh_caches
echo "Karuvel: registered $entry"
