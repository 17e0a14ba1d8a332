#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a test program on a display of its own: Xvfb picks a free display
# number itself (-displayfd), so that test runs side by side never meet.
# Exit 77 (skipped) where Xvfb is missing. KARUVEL_XVFB_SCREEN sets the
# screen (default 1280x1024x24).
set -u
if ! command -v Xvfb >/dev/null 2>&1; then
  echo "Xvfb が見つからないため、実際の画面でのキー操作の試験を飛ばします (no Xvfb)" >&2
  exit 77
fi
work=$(mktemp -d)
trap 'kill "$server" 2>/dev/null; wait "$server" 2>/dev/null; rm -rf "$work"' EXIT
Xvfb -displayfd 3 -screen 0 "${KARUVEL_XVFB_SCREEN:-1280x1024x24}" -nolisten tcp 3>"$work/display" 2>"$work/log" &
server=$!
for _ in $(seq 200); do
  [ -s "$work/display" ] && break
  kill -0 "$server" 2>/dev/null || break
  sleep 0.05
done
if [ ! -s "$work/display" ]; then
  echo "Xvfb を起動できませんでした:" >&2
  cat "$work/log" >&2
  exit 1
fi
DISPLAY=":$(head -n1 "$work/display")" "$@"
