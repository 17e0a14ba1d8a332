#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The real program's command line, with and without a display:
#   command_line_test.sh PROGRAM VERSION
# Each case runs a copy of PROGRAM (with its window library) in an empty
# folder (no San11.ini beside it), with DISPLAY, WAYLAND_DISPLAY and
# QT_QPA_PLATFORM unset unless the case sets them, and checks the exit
# status and both streams.
set -uo pipefail
program=$1
version=$2

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$program" "$(dirname "$program")/karuvel-window.so" "$work/"
failures=0

# run_case NAME STATUS STDOUT_HOLDS STDERR_LINES STDERR_HOLDS [VAR=VALUE...] -- ARGS...
# An empty *_HOLDS means that stream must be empty.
run_case() {
  local name=$1 want_status=$2 want_out=$3 want_err_lines=$4 want_err=$5
  shift 5
  local settings=()
  while [ "$1" != "--" ]; do settings+=("$1"); shift; done
  shift
  local status=0
  env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM LANG=C "${settings[@]}" \
    timeout 20 "$work/karuvel" "$@" >"$work/out" 2>"$work/err" || status=$?
  local problems=()
  [ "$status" -eq "$want_status" ] || problems+=("exit status $status, not $want_status")
  if [ -z "$want_out" ]; then
    [ ! -s "$work/out" ] || problems+=("stdout is not empty")
  else
    grep -qF -- "$want_out" "$work/out" || problems+=("stdout lacks '$want_out'")
  fi
  if [ -z "$want_err" ]; then
    [ ! -s "$work/err" ] || problems+=("stderr is not empty")
  else
    grep -qF -- "$want_err" "$work/err" || problems+=("stderr lacks '$want_err'")
    if [ "$want_err_lines" != any ]; then
      local lines
      lines=$(wc -l <"$work/err")
      [ "$lines" -eq "$want_err_lines" ] || problems+=("stderr has $lines lines")
    fi
  fi
  if [ ${#problems[@]} -eq 0 ]; then
    echo "ok:   $name"
  else
    echo "FAIL: $name: ${problems[*]}"
    sed 's/^/      out: /' "$work/out"
    sed 's/^/      err: /' "$work/err"
    failures=$((failures + 1))
  fi
}

no_display="DISPLAY も WAYLAND_DISPLAY も"
#        name                            status stdout             lines stderr
run_case "--help without a display"      0 "San11.ini"             0 "" -- --help
run_case "-h without a display"          0 "データフォルダ"         0 "" -- -h
run_case "--help with a display"         0 "名前ファイル"           0 "" QT_QPA_PLATFORM=offscreen -- --help
run_case "--version without a display"   0 "Karuvel $version"      0 "" -- --version
run_case "--version with a display"      0 "Karuvel $version"      0 "" DISPLAY=:99 -- --version
run_case "an unknown option"             2 ""                      1 "--no-such-option" -- --no-such-option
run_case "a stray argument"              2 ""                      1 "MakeData.s11" -- MakeData.s11
run_case "no display"                    1 ""                      1 "$no_display" --
run_case "empty DISPLAY and WAYLAND"     1 ""                      1 "$no_display" DISPLAY= WAYLAND_DISPLAY= --
# With a platform chosen the program goes past the display check and stops
# at the missing San11.ini, whose box becomes a line on stderr.
run_case "offscreen by the environment"  1 ""                    any "San11.iniが存在しません" QT_QPA_PLATFORM=offscreen --
run_case "offscreen by -platform"        1 ""                    any "San11.iniが存在しません" -- -platform offscreen
[ "$failures" -eq 0 ] || exit 1
echo "all cases passed"
