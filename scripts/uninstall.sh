#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Takes Karuvel off the desktop's menu and removes what scripts/install.sh put
# into FOLDER (default: ~/Karuvel). San11.ini and the officer-name file stay,
# being the user's; remove the folder by hand to lose them too.
#
#   scripts/uninstall.sh [FOLDER]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
folder=${1:-$HOME/Karuvel}

"$root/scripts/register-desktop.sh" --remove
if [ -d "$folder" ]; then
  rm -f "$folder/karuvel" "$folder/karuvel-window.so"
  rm -f "$folder/share/applications/karuvel.desktop" \
    "$folder/share/icons/hicolor/32x32/apps/karuvel.png" \
    "$folder/share/icons/hicolor/scalable/apps/karuvel.svg" \
    "$folder/share/metainfo/karuvel.metainfo.xml"
  # The share/ folders that are now empty, deepest first.
  find "$folder/share" -depth -type d -empty -delete 2>/dev/null || true
  echo "Karuvel: removed the program from $folder; kept: $(cd "$folder" && ls -A | tr '\n' ' ')"
fi
