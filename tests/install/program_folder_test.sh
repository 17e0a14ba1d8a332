#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The real program in folders of every kind of name, as players unpack it:
#   program_folder_test.sh PROGRAM
# Each case copies PROGRAM (with the window library beside it) into a folder beside a San11.ini that names no
# data folder, and starts it on the offscreen platform. Finding San11.ini
# brings start-up to the open-file dialog, which without a window is
# cancelled, so the program ends with the dialog's message; a San11.ini
# that was not found would end it with "San11.iniが存在しません".
set -uo pipefail
program=$1

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

# run_case NAME FOLDER_NAME_BYTES
run_case() {
  local name=$1 folder="$work/$2"
  mkdir -p "$folder"
  cp "$program" "$folder/karuvel"
  cp "$(dirname "$program")/karuvel-window.so" "$folder/"
  printf '[PATH]\r\nB_FILENAME=names.txt\r\n' >"$folder/San11.ini"
  local status=0
  env -u DISPLAY -u WAYLAND_DISPLAY LANG=C.UTF-8 QT_QPA_PLATFORM=offscreen \
    timeout 20 "$folder/karuvel" >"$work/out" 2>"$work/err" </dev/null || status=$?
  local problems=()
  [ "$status" -eq 1 ] || problems+=("exit status $status, not 1")
  grep -qF "ファイルパスの取得が出来ませんでした" "$work/err" ||
    problems+=("start-up did not reach the open-file dialog")
  ! grep -qF "San11.iniが存在しません" "$work/err" || problems+=("San11.ini was not found")
  if [ ${#problems[@]} -eq 0 ]; then
    echo "ok:   $name"
  else
    echo "FAIL: $name: ${problems[*]}"
    sed 's/^/      err: /' "$work/err"
    failures=$((failures + 1))
  fi
}

run_case "ASCII"                "Karuvel"
run_case "Japanese in UTF-8"    "カルベル"
run_case "Japanese in Shift-JIS" "$(printf '\x83\x4a\x83\x8b\x83\x78\x83\x8b')"
run_case "Shift-JIS, nested"    "$(printf '\x83\x51\x81\x5b\x83\x80')/$(printf '\x95\x90\x8f\xab')"
[ "$failures" -eq 0 ] || exit 1
echo "all cases passed"
