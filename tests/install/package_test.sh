#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The Debian package, built and checked from outside:
#   package_test.sh SOURCE_DIR WORK_DIR DEMODATA_PROGRAM
# Builds karuvel_<version>_amd64.deb with scripts/package.sh in WORK_DIR,
# checks its fields and files, unpacks it into a temporary root (dpkg -x)
# and starts the program from there on the offscreen platform with HOME in
# a temporary folder, as a player's first and later starts. Exits 77
# (skipped) where dpkg-deb is not installed.
set -euo pipefail
source_dir=$1
work_dir=$2
demodata=$3
here=$(cd "$(dirname "$0")" && pwd)
source "$here/checks.sh"

if ! command -v dpkg-deb >/dev/null 2>&1; then
  echo "skipped: dpkg-deb is not installed, so no Debian package can be built here"
  exit 77
fi
require_tools appstreamcli desktop-file-validate lintian

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# A screenshot address, so that the packaged metainfo shows that form too.
KARUVEL_SCREENSHOT_URL=https://example.org/karuvel/screenshot.png \
  "$source_dir/scripts/package.sh" "$work_dir" "$work_dir/out" >"$work/package.log" 2>&1 || {
  cat "$work/package.log"
  exit 1
}
deb=$(tail -n 1 "$work/package.log")
version=$(sed -n 's/^project(Karuvel VERSION \([0-9.]*\).*/\1/p' "$source_dir/CMakeLists.txt")

check "the package is named karuvel_${version}_amd64.deb" [ "$(basename "$deb")" = "karuvel_${version}_amd64.deb" ]
field() { dpkg-deb -f "$deb" "$1"; }
check "its fields name the package, version and architecture" \
  [ "$(field Package) $(field Version) $(field Architecture)" = "karuvel $version amd64" ]
check "Depends comes from the linked libraries: Qt Widgets, ICU, the C library" \
  bash -c '[[ $1 == *libqt6widgets6* && $1 == *libicu* && $1 == *libc6* ]]' _ "$(field Depends)"

expected="usr/bin/karuvel
usr/lib/x86_64-linux-gnu/karuvel/karuvel-window.so
usr/share/applications/karuvel.desktop
usr/share/doc/karuvel/changelog.gz
usr/share/doc/karuvel/copyright
usr/share/doc/karuvel/guide-en.md
usr/share/doc/karuvel/guide-ja.md
usr/share/icons/hicolor/32x32/apps/karuvel.png
usr/share/icons/hicolor/scalable/apps/karuvel.svg
usr/share/karuvel/San11.ini
usr/share/lintian/overrides/karuvel
usr/share/man/ja/man1/karuvel.1.gz
usr/share/man/man1/karuvel.1.gz
usr/share/metainfo/karuvel.metainfo.xml"
files=$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { sub("^\\./", "", $6); print $6 }' | LC_ALL=C sort)
check "the package holds the program, its window library, the template, the desktop files and its documents, nothing else" \
  [ "$files" = "$expected" ]
check "the guides are shipped as they are in docs/" \
  bash -c 'cmp -s <(dpkg-deb --fsys-tarfile "$1" | tar -xO ./usr/share/doc/karuvel/guide-ja.md) "$2/docs/guide-ja.md"' \
  _ "$deb" "$source_dir"
man_pages_name_the_guides() {
  dpkg-deb --fsys-tarfile "$deb" | tar -xO ./usr/share/man/man1/karuvel.1.gz | gzip -dc |
    grep -qF '/usr/share/doc/karuvel/guide\-en.md' &&
    dpkg-deb --fsys-tarfile "$deb" | tar -xO ./usr/share/man/ja/man1/karuvel.1.gz | gzip -dc |
    grep -qF '/usr/share/doc/karuvel/guide\-ja.md'
}
check "both manual pages name the guides under SEE ALSO" man_pages_name_the_guides

root="$work/root"
dpkg -x "$deb" "$root"
program="$root/usr/bin/karuvel"
template="$root/usr/share/karuvel/San11.ini"
copyright_states_licences() {
  local file=$root/usr/share/doc/karuvel/copyright
  grep -qxF "License: GPL-3+" "$file" && grep -qxF "Files: qtbase_ja.qm" "$file" &&
    grep -qxF "License: GPL-3 with Qt-1.0 exception" "$file"
}
check "the copyright file says GPL-3+ and names Qt's translation built into the program" \
  copyright_states_licences
check "the template is the packaged San11.ini" cmp -s "$template" "$source_dir/packaging/San11.ini"
check "the packaged metainfo and its desktop entry pass appstreamcli validate-tree" \
  metainfo_tree_is_valid "$root"
check "the packaged metainfo carries the screenshot" \
  grep -qF '>https://example.org/karuvel/screenshot.png</image>' "$root/usr/share/metainfo/karuvel.metainfo.xml"
entry="$root/usr/share/applications/karuvel.desktop"
check "the packaged desktop entry passes desktop-file-validate" desktop_entry_is_valid "$entry"
check "the desktop entry starts /usr/bin/karuvel" grep -qxF "Exec=/usr/bin/karuvel" "$entry"

help_names_the_config_folder() {
  # Through a variable: grep -q ends at its match, and a pipe would hand the
  # program a SIGPIPE for the rest of its text.
  local help
  help=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$program" --help) &&
    grep -qF "~/.config/karuvel/" <<<"$help"
}
check "--help says where the package keeps San11.ini" help_names_the_config_folder

# Lintian must find no error and no warning (the README lists what it says).
lintian_reports() {
  local output
  output=$(lintian --no-tag-display-limit "$deb" 2>/dev/null || true)
  [ -z "$output" ] || printf '%s\n' "$output" | sed 's/^/      /'
  ! grep -q '^[EW]: ' <<<"$output"
}
check "lintian finds no error and no warning" lintian_reports

# A player's home, with the game's data file in a folder whose name holds a blank.
"$demodata" "$work/demo" >/dev/null
make_home() {
  mkdir -p "$1/Games/demo game"
  cp -r "$work/demo/data" "$1/Games/demo game/"
}
data_folder() { echo "$1/Games/demo game/data"; }
started_line="起動しました(画面なし) データフォルダ : "

# Starts the unpacked program from / with HOME=$1 and standard input from $2.
# A start that succeeds says so on stderr and is then ended; `status` is 0
# for it, else the program's exit status.
start_program() {
  local home=$1 input=$2
  rm -f "$work/stderr"
  (cd / && exec env -u XDG_CONFIG_HOME -u XDG_DATA_HOME HOME="$home" QT_QPA_PLATFORM=offscreen \
    LANG=C.UTF-8 "$program" <"$input" >"$work/stdout" 2>"$work/stderr") &
  end_once_started $!
}

stderr_has() {
  grep -qF -- "$1" "$work/stderr" || {
    echo "      exit status $status, stderr:"
    sed 's/^/      /' "$work/stderr"
    return 1
  }
}

# First start: no ~/.config at all. The player names the data file (here on
# standard input, where the window would show the file dialog) and has put
# the name file where the package keeps it.
home="$work/home"
make_home "$home"
config="$home/.config/karuvel"
mkdir -p "$config"
cp "$work/demo/OfficerNames.txt" "$config/"
cp "$(data_folder "$home")/MakeData.s11" "$work/MakeData.s11.before"
echo "$(data_folder "$home")/MakeData.s11" >"$work/answer"
start_program "$home" "$work/answer"
check "the first start opens the demo data" stderr_has "$started_line$(data_folder "$home")"
check "it copied the template to ~/.config/karuvel/San11.ini and added FILEPATH" \
  cmp -s "$config/San11.ini" <(cat "$template"; printf 'FILEPATH=%s\r\n' "$(data_folder "$home")")
check "opening changed no byte of the data file" \
  cmp -s "$(data_folder "$home")/MakeData.s11" "$work/MakeData.s11.before"
check "nothing was written beside the program" [ ! -e "$root/usr/bin/San11.ini" ]

# A later start reads FILEPATH and asks nothing.
cp "$config/San11.ini" "$work/San11.ini.after-first"
start_program "$home" /dev/null
check "a later start opens the stored folder without asking" \
  stderr_has "$started_line$(data_folder "$home")"
check "and leaves San11.ini as it was" cmp -s "$config/San11.ini" "$work/San11.ini.after-first"

# The table export without a window reads the same San11.ini.
export_table() {
  (cd / && env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM -u XDG_CONFIG_HOME HOME="$home" \
    LANG=C.UTF-8 "$program" --export-csv "$work/officers.csv") >"$work/export.log" 2>&1 &&
    [ -s "$work/officers.csv" ] || {
    sed 's/^/      /' "$work/export.log"
    return 1
  }
}
check "--export-csv finds the data folder through ~/.config/karuvel/San11.ini" export_table

# Given its data folder, a table command needs no configuration: it runs
# where the configuration folder cannot be made (~/.config is a file).
home_without_config="$work/home without config"
make_home "$home_without_config"
touch "$home_without_config/.config"
table_without_config() {
  (cd / && env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM -u XDG_CONFIG_HOME \
    HOME="$home_without_config" LANG=C.UTF-8 "$program" "$@" \
    --data-folder "$(data_folder "$home_without_config")") >"$work/no-config.log" 2>&1 || {
    sed 's/^/      /' "$work/no-config.log"
    return 1
  }
}
check "--export-csv --data-folder runs without the configuration folder" \
  table_without_config --export-csv "$work/no-config.csv"
check "--import-csv --data-folder too" table_without_config --import-csv "$work/no-config.csv"
check "and neither made a configuration" [ -f "$home_without_config/.config" ]

# A first start without the name file, as a player who has only the game:
# the game's file in a Proton prefix, Enter on the page, and start-up goes
# on; the page says where the name file belongs and the log why no names
# are shown.
home2="$work/home two"
proton2="$home2/.local/share/Steam/steamapps/compatdata/4242/pfx/drive_c/users/steamuser/Documents/Game"
mkdir -p "$proton2"
cp "$work/demo/data/MakeData.s11" "$proton2/"
echo >"$work/enter"
start_program "$home2" "$work/enter"
check "launch and Enter open the file found in the Proton prefix" stderr_has "$started_line$proton2"
check "the page named the find's prefix and app id" stderr_has "1: Proton のプレフィックス(アプリID 4242"
check "the page said where the name file belongs" \
  stderr_has "$home2/.config/karuvel に置いてください。"
check "the log says that the names are not shown" \
  stderr_has "ゲームの武将(000〜799)の名前は表示されません(OfficerNames.txtがありません)。"
check "that start kept the chosen folder" \
  grep -qF "FILEPATH=$proton2" "$home2/.config/karuvel/San11.ini"

# The name file adopted without a display, as a player on Linux writes it.
printf '名前%s\n' $(seq 0 799) >"$work/names.txt"
install_names() {
  (cd / && env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM -u XDG_CONFIG_HOME HOME="$home2" \
    LANG=C.UTF-8 "$program" --install-name-file "$work/names.txt" "$@") >"$work/names.log" 2>&1 || {
    sed 's/^/      /' "$work/names.log"
    return 1
  }
}
dry_run_writes_nothing() {
  install_names --dry-run && grep -qF '行数 : 800行' "$work/names.log" &&
    [ ! -e "$home2/.config/karuvel/OfficerNames.txt" ]
}
check "--install-name-file --dry-run reports the 800 lines and writes nothing" dry_run_writes_nothing
installed_in_stored_form() {
  install_names &&
    cmp -s "$home2/.config/karuvel/OfficerNames.txt" <(printf '名前%s\r' $(seq 0 799) | iconv -f UTF-8 -t CP932)
}
check "--install-name-file puts it into ~/.config/karuvel in the form the program reads" \
  installed_in_stored_form
start_program "$home2" /dev/null
check "the next start reads the names and logs nothing about them" \
  bash -c '[ "$1" -eq 0 ] && grep -qF "$2" "$3" && ! grep -qF "名前は表示されません" "$3"' _ \
  "$status" "$started_line$proton2" "$work/stderr"

# A broken install without its template: the start fails and says why.
rm "$template"
home3="$work/home3"
mkdir -p "$home3"
start_program "$home3" /dev/null
check "without the packaged template the start fails and names it" \
  stderr_has "San11.iniの雛形が見つかりません : $template"
check "and makes no configuration" [ ! -e "$home3/.config/karuvel/San11.ini" ]

finish package
