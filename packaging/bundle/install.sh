#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Karuvel in the desktop's menu, for this user only; needs no root.
#
#   ./install.sh --user         the desktop entry and the icon
#   ./install.sh --uninstall    takes them out again
#
# The entry goes to $XDG_DATA_HOME/applications/karuvel.desktop (by default
# ~/.local/share/applications) and starts bin/karuvel of this folder by its
# absolute path; the icons go to $XDG_DATA_HOME/icons/hicolor. Run it again
# after moving the folder. San11.ini and the name file are kept in
# ~/.config/karuvel/ and are never touched here.
set -euo pipefail
folder=$(cd "$(dirname "$0")" && pwd)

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
    update-desktop-database -q "$applications" 2>/dev/null || true
  fi
  if command -v gtk-update-icon-cache >/dev/null 2>&1; then
    gtk-update-icon-cache -q -f -t "$icons" 2>/dev/null || true
  fi
}

# A desktop entry's string value: a backslash is written as two.
desktop_string() {
  local value=${1//\\/\\\\}
  printf '%s' "$value"
}

# One argument of Exec: in double quotes when it holds a reserved character,
# with " ` $ \ escaped inside them; a percent sign doubled.
reserved=$'[][ \t\n"\'\\><~|&;$*?#()`]'
exec_argument() {
  local value=${1//%/%%}
  if [[ $value =~ $reserved ]]; then
    value=${value//\\/\\\\}
    value=${value//\"/\\\"}
    value=${value//\`/\\\`}
    value=${value//\$/\\\$}
    value="\"$value\""
  fi
  desktop_string "$value"
}

case "${1:-}" in
  --user) ;;
  --uninstall)
    rm -f "$entry" "$png" "$svg"
    [ -d "$applications" ] && refresh_caches
    echo "Karuvel: removed $entry and its icons"
    exit 0
    ;;
  *)
    echo "usage: $0 --user | --uninstall" >&2
    exit 2
    ;;
esac

program=$folder/bin/karuvel
[ -x "$program" ] || { echo "Karuvel: no program at $program" >&2; exit 1; }
case "$program" in
  *$'\n'* | *$'\r'*)
    echo "Karuvel: a desktop entry cannot name a folder whose name holds a line break" >&2
    exit 1
    ;;
esac

mkdir -p "$applications" "$(dirname "$png")" "$(dirname "$svg")"
exec_value=$(exec_argument "$program")
tryexec_value=$(desktop_string "$program")
temporary=$(mktemp "$applications/.karuvel.desktop.XXXXXX")
while IFS= read -r line || [ -n "$line" ]; do
  line=${line//@KARUVEL_EXEC@/"$exec_value"}
  line=${line//@KARUVEL_TRYEXEC@/"$tryexec_value"}
  printf '%s\n' "$line"
done <"$folder/share/karuvel/karuvel.desktop.in" >"$temporary"
chmod 644 "$temporary"
mv -f "$temporary" "$entry"
install -m 644 "$folder/share/icons/hicolor/32x32/apps/karuvel.png" "$png"
install -m 644 "$folder/share/icons/hicolor/scalable/apps/karuvel.svg" "$svg"
refresh_caches
echo "Karuvel: registered $entry"
