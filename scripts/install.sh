#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds Karuvel and installs it as one portable folder, then adds it to the
# desktop's application menu for this user:
#
#   scripts/install.sh [FOLDER]        (default: ~/Karuvel)
#
# FOLDER receives the program karuvel, San11.ini and share/ (the desktop
# entry and icons). A San11.ini already in FOLDER is kept, with the data
# folder it remembers. Put the officer-name file (San11.ini's B_FILENAME,
# OfficerNames.txt) into FOLDER yourself. Remove with scripts/uninstall.sh.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
folder=${1:-$HOME/Karuvel}
build=$root/build-install

"$root/scripts/install-deps.sh"
"$root/scripts/build.sh" "$build" -DBUILD_TESTING=OFF -DKARUVEL_BENCH=OFF
mkdir -p "$folder"
folder=$(cd "$folder" && pwd)
cmake --install "$build" --prefix "$folder" --strip
"$root/scripts/register-desktop.sh" "$folder"

name_file=$(sed -n 's/^B_FILENAME=\([^\r]*\)\r\{0,1\}$/\1/p' "$folder/San11.ini" | head -n 1)
echo "Karuvel is installed in $folder"
if [ -n "$name_file" ] && [ ! -e "$folder/$name_file" ]; then
  echo "Put the officer-name file $name_file beside the program: $folder/$name_file"
fi
