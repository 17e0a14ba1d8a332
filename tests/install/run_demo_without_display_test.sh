#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# scripts/run-demo.sh on a machine without a graphical desktop stops at once
# with one line that says why, before installing or building anything:
#   run_demo_without_display_test.sh SOURCE_DIR
set -uo pipefail
source=$1
# A copy alone in a folder of its own: should the check ever fail, the script
# finds nothing there to install or build with, and cannot touch a build tree.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/scripts"
cp "$source/scripts/run-demo.sh" "$work/scripts/"
demo_script=$work/scripts/run-demo.sh
status=0
output=$(env -u DISPLAY -u WAYLAND_DISPLAY "$demo_script" 2>&1) || status=$?
echo "exit status $status, output:"
echo "$output"
[ "$status" -ne 0 ] || { echo "FAIL: it exited 0"; exit 1; }
[ "$(printf '%s\n' "$output" | wc -l)" -eq 1 ] || { echo "FAIL: not one line"; exit 1; }
grep -q "DISPLAY" <<<"$output" || { echo "FAIL: the line does not name DISPLAY"; exit 1; }
status=0
output=$(DISPLAY= WAYLAND_DISPLAY= "$demo_script" 2>&1) || status=$?
[ "$status" -ne 0 ] && [ "$(printf '%s\n' "$output" | wc -l)" -eq 1 ] ||
  { echo "FAIL: empty DISPLAY and WAYLAND_DISPLAY: status $status, $output"; exit 1; }
echo "ok: one line, exit status 1"
