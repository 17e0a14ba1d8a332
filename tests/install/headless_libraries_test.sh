#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The commands that need no window load no window: on the demo folder,
#   headless_libraries_test.sh PROGRAM DEMODATA
# each of --version, --help, a refused option, --export-csv,
# --import-csv and --install-name-file (with and without --dry-run) runs under the dynamic linker's
# trace (LD_DEBUG=files), which names every library the process loads, and
# must load neither Qt Gui nor Qt Widgets nor the window's library, with a
# display there or not. The window's own start, traced the same way, loads
# all three: the trace sees them when they come. Without the window's
# library, the table commands still run and a window's start says what is
# missing.
set -uo pipefail
program=$1
demodata=$2
source "$(dirname "$0")/checks.sh"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$demodata" "$work/demo" >/dev/null || { echo "FAIL: no demo folder"; exit 1; }
cp "$program" "$(dirname "$program")/karuvel-window.so" "$work/demo/"
mkdir "$work/empty"
cp "$program" "$(dirname "$program")/karuvel-window.so" "$work/empty/"
printf '[PATH]\r\nB_FILENAME=names.txt\r\n' >"$work/empty/San11.ini"

# traced STATUS FOLDER [VAR=VALUE...] -- ARGS...: runs FOLDER/karuvel under the
# trace, true when it ends with STATUS; the libraries it loaded go to
# $work/loaded.
traced() {
  local want=$1 folder=$2
  shift 2
  local settings=()
  while [ "$1" != "--" ]; do settings+=("$1"); shift; done
  shift
  rm -f "$work"/trace.*
  local status=0
  env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM LANG=C.UTF-8 "${settings[@]}" \
    LD_DEBUG=files LD_DEBUG_OUTPUT="$work/trace" \
    timeout 20 "$folder/karuvel" "$@" >"$work/out" 2>"$work/err" </dev/null || status=$?
  sed -n 's/.*file=\([^ ]*\) .*/\1/p' "$work"/trace.* 2>/dev/null | sort -u >"$work/loaded"
  [ -s "$work/loaded" ] || { echo "      no trace"; return 1; }
  [ "$status" -eq "$want" ] ||
    { echo "      exit status $status, not $want"; sed 's/^/      err: /' "$work/err"; return 1; }
}

loads_no_window() {
  local window
  window=$(grep -E 'libQt6Gui|libQt6Widgets|karuvel-window' "$work/loaded")
  [ -z "$window" ] || { sed 's/^/      loaded: /' <<<"$window"; return 1; }
  grep -q 'libQt6Core' "$work/loaded" || { echo "      Qt Core was not loaded"; return 1; }
}

loads_the_window() {
  local library
  for library in libQt6Gui libQt6Widgets karuvel-window.so; do
    grep -q "$library" "$work/loaded" || { echo "      $library was not loaded"; return 1; }
  done
}

runs_without_window() { traced "$@" && loads_no_window; }
runs_with_window() { traced "$@" && loads_the_window; }

headless_case() {
  local what=$1
  shift
  check "$what loads no window" runs_without_window "$@"
}

table=$work/demo/officers.csv
headless_case "--version" 0 "$work/demo" -- --version
headless_case "--version with a display" 0 "$work/demo" DISPLAY=:99 -- --version
headless_case "--help" 0 "$work/demo" -- --help
headless_case "an unknown option" 2 "$work/demo" -- --no-such-option
headless_case "--export-csv" 0 "$work/demo" -- --export-csv "$table"
headless_case "--export-csv on the offscreen platform" 0 "$work/demo" QT_QPA_PLATFORM=offscreen -- --export-csv "$table"
headless_case "--import-csv --dry-run" 0 "$work/demo" -- --import-csv "$table" --dry-run
headless_case "--import-csv" 0 "$work/demo" -- --import-csv "$table"
headless_case "--export-csv with --data-folder" 0 "$work/empty" -- --export-csv "$table" --data-folder "$work/demo/data"
printf '%s\n' 一郎 二郎 三郎 >"$work/names.txt"
headless_case "--install-name-file --dry-run" 0 "$work/demo" -- --install-name-file "$work/names.txt" --dry-run
headless_case "--install-name-file" 0 "$work/demo" -- --install-name-file "$work/names.txt"
check "the window's start loads Qt Gui, Qt Widgets and the window's library" \
  runs_with_window 1 "$work/empty" QT_QPA_PLATFORM=offscreen --

mkdir "$work/alone"
cp "$program" "$work/alone/"
check "without the window's library --export-csv still runs" \
  runs_without_window 0 "$work/alone" -- --export-csv "$work/alone.csv" --data-folder "$work/demo/data"
says_library_missing() {
  traced 1 "$work/alone" QT_QPA_PLATFORM=offscreen -- &&
    grep -qF "karuvel: ウィンドウの部品を読み込めません : " "$work/err" &&
    ! grep -qE 'libQt6Gui|libQt6Widgets' "$work/loaded"
}
check "without it a window's start says so and ends with 1" says_library_missing
finish headless_libraries
