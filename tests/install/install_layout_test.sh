#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The installed Karuvel folder, checked from outside:
#   install_layout_test.sh BUILD_DIR SOURCE_DIR DEMODATA_PROGRAM
# Installs the build tree into a temporary folder whose path holds a blank,
# checks the files there, starts the installed program (offscreen, where its
# boxes become lines on stderr) and installs again over it.
set -euo pipefail
build=$1
source=$2
demodata=$3

source "$(dirname "$0")/checks.sh"
require_tools desktop-file-validate

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix="$work/My Karuvel"

install_into() {
  cmake --install "$build" --prefix "$1" >"$work/install.log" 2>&1 || {
    cat "$work/install.log"
    exit 1
  }
}

# Byte N (from 0) of a file as a decimal number.
byte_at() { od -An -tu1 -j "$2" -N1 "$1" | tr -d ' '; }

png_is_32_by_32_indexed() {
  local png=$1
  [ "$(od -An -tx1 -N8 "$png" | tr -d ' ')" = 89504e470d0a1a0a ] &&
    [ "$(od -An -tu4 --endian=big -j16 -N8 "$png" | tr -s ' ')" = " 32 32" ] &&
    [ "$(byte_at "$png" 24)" = 8 ] && [ "$(byte_at "$png" 25)" = 3 ]
}

# Starts the installed program from the root folder, so that only its own
# folder can lead it to San11.ini; keeps stderr and the exit status.
run_program() {
  status=0
  (cd / && QT_QPA_PLATFORM=offscreen timeout 30 "$1") </dev/null >"$work/stdout" 2>"$work/stderr" ||
    status=$?
}

# Starts the program without a display; a start that succeeds says so on
# stderr and is then ended, with `status` 0.
start_program() {
  rm -f "$work/stderr"
  (cd / && QT_QPA_PLATFORM=offscreen exec "$1") </dev/null >"$work/stdout" 2>"$work/stderr" &
  end_once_started $!
}

# The last run ended with status $1 and said $2 on stderr.
status_and_message() {
  local want=$1 message=$2
  [ "$status" -eq "$want" ] && grep -qF -- "$message" "$work/stderr" || {
    echo "      exit status $status, stderr:"
    sed 's/^/      /' "$work/stderr"
    return 1
  }
}
starts_with_message() { status_and_message 0 "$1"; }
fails_with_message() { status_and_message 1 "$1"; }

install_into "$prefix"

# The layout: exactly these files, the user's name file not among them.
expected="karuvel
karuvel-window.so
San11.ini
share/applications/karuvel.desktop
share/icons/hicolor/32x32/apps/karuvel.png
share/icons/hicolor/scalable/apps/karuvel.svg
share/metainfo/karuvel.metainfo.xml"
installed=$(cd "$prefix" && find . -type f | sed 's|^\./||' | LC_ALL=C sort)
check "the folder holds the program, San11.ini, the desktop entry, the icons and the metainfo, nothing else" \
  [ "$installed" = "$(echo "$expected" | LC_ALL=C sort)" ]
check "the program is executable" [ -x "$prefix/karuvel" ]

ini="$prefix/San11.ini"
check "San11.ini names the name file under [PATH]" \
  grep -q $'^\\[PATH\\]\r\\?$' "$ini"
check "San11.ini has B_FILENAME=OfficerNames.txt" grep -q $'^B_FILENAME=OfficerNames.txt\r\\?$' "$ini"
check "San11.ini has no FILEPATH, so the first start asks for the data file" \
  bash -c '! grep -qi "^FILEPATH" "$1"' _ "$ini"

entry="$prefix/share/applications/karuvel.desktop"
check "the desktop entry is valid" desktop_entry_is_valid "$entry"
check "Exec quotes the installed program's path" grep -qxF "Exec=\"$prefix/karuvel\"" "$entry"
check "TryExec names the installed program" grep -qxF "TryExec=$prefix/karuvel" "$entry"

png="$prefix/share/icons/hicolor/32x32/apps/karuvel.png"
check "the 32 x 32 icon is an 8-bit indexed PNG" png_is_32_by_32_indexed "$png"
check "the 32 x 32 icon is the window's own picture" \
  cmp -s "$png" "$source/packaging/icons/karuvel-32.png"
check "the scalable icon is an SVG of 32 x 32 units" \
  grep -q 'viewBox="0 0 32 32"' "$prefix/share/icons/hicolor/scalable/apps/karuvel.svg"

# First start: no FILEPATH, and nobody to answer the open-file dialog.
run_program "$prefix/karuvel"
check "a first start without a display ends on the unanswered open-file dialog" \
  fails_with_message "ファイルパスの取得が出来ませんでした(x_x)"
check "that start leaves San11.ini as installed" cmp -s "$ini" "$source/packaging/San11.ini"

# A data folder that holds a data file, and still no name file beside the program.
"$demodata" "$work/demo" >/dev/null
printf 'FILEPATH=%s\r\n' "$work/demo/data" >>"$ini"
cp "$ini" "$work/San11.ini.user"
start_program "$prefix/karuvel"
check "without the name file the start goes on and logs that the names are not shown" \
  starts_with_message "ゲームの武将(000〜799)の名前は表示されません(OfficerNames.txtがありません)。"

# Started through a link from elsewhere, it still finds its own folder.
ln -s "$prefix/karuvel" "$work/karuvel-link"
start_program "$work/karuvel-link"
check "started through a link it reads the San11.ini beside the real program" \
  starts_with_message "データフォルダ : $work/demo/data"

# The name file adopted from the command line lies beside the program.
printf '名前%s\n' $(seq 0 799) >"$work/names.txt"
check "--install-name-file puts the name file beside the program" \
  "$prefix/karuvel" --install-name-file "$work/names.txt" >"$work/install-names.log" 2>&1
check "in the form the program reads: Shift-JIS, CR ends" \
  cmp -s "$prefix/OfficerNames.txt" <(printf '名前%s\r' $(seq 0 799) | iconv -f UTF-8 -t CP932)
start_program "$prefix/karuvel"
check "the next start shows the names and logs nothing about them" \
  bash -c '[ "$1" -eq 0 ] && ! grep -qF "名前は表示されません" "$2"' _ "$status" "$work/stderr"
rm "$prefix/OfficerNames.txt"

install_into "$prefix"
check "installing again keeps the user's San11.ini" cmp -s "$ini" "$work/San11.ini.user"
check "installing again says it kept San11.ini" grep -q "Keeping: .*San11.ini" "$work/install.log"

# The desktop menu of a user whose data home is in the temporary folder.
export XDG_DATA_HOME="$work/data home"
menu_entry="$XDG_DATA_HOME/applications/karuvel.desktop"
menu_icons="$XDG_DATA_HOME/icons/hicolor"
"$source/scripts/register-desktop.sh" "$prefix" >"$work/register.log" 2>&1 || cat "$work/register.log"
check "registering puts a valid desktop entry into XDG_DATA_HOME" desktop_entry_is_valid "$menu_entry"
check "the registered entry starts the installed program" \
  grep -qxF "Exec=\"$prefix/karuvel\"" "$menu_entry"
check "registering puts both icons into the user's hicolor theme" \
  [ -f "$menu_icons/32x32/apps/karuvel.png" -a -f "$menu_icons/scalable/apps/karuvel.svg" ]

"$source/scripts/uninstall.sh" "$prefix" >"$work/uninstall.log" 2>&1 || cat "$work/uninstall.log"
check "uninstalling takes the entry and the icons off the menu" \
  [ ! -e "$menu_entry" -a ! -e "$menu_icons/32x32/apps/karuvel.png" ]
check "uninstalling removes the program and share/ but keeps the user's San11.ini" \
  [ "$(cd "$prefix" && find . | LC_ALL=C sort | tr '\n' ' ')" = ". ./San11.ini " ]
install_into "$prefix"

rm "$ini"
run_program "$prefix/karuvel"
check "without San11.ini the start fails and says so" \
  fails_with_message "San11.iniが存在しません(x_x)"

finish install
