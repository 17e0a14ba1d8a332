#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the program, lays out the demo folder, starts the editor on it under a
# virtual X display (Xvfb) and writes a picture of its window.
#
#   scripts/screenshot.sh [OUTPUT.png [SCALE [SCREEN]]]  (default: docs/screenshot.png, 1)
#
# SCALE is the screen's scale factor (QT_SCALE_FACTOR: 1, 1.5, 2, ...); the
# virtual screen is 1024 x 768 logical pixels at that scale, or SCREEN
# (WIDTHxHEIGHT in the screen's own pixels, such as 1280x800). The picture
# is of the window only, so one larger than the window shows the screen
# whole. Needs Xvfb,
# xwininfo (x11-utils) and ImageMagick's import; optipng, where installed,
# makes the picture smaller. The demo folder is laid out in a temporary folder
# that is removed afterwards; the build tree is build/ as for
# scripts/run-demo.sh, or KARUVEL_BUILD.
#
# KARUVEL_SCREENSHOT_SELECTIONS=N also writes OUTPUT less .png plus
# -after-N.png: the window once the down arrow has moved the officer list's
# selection N lines on (xdotool), each line's record shown and painted.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=${1:-$root/docs/screenshot.png}
scale=${2:-1}
build=${KARUVEL_BUILD:-$root/build}
caption="Karuvel-s11"
screen_size=$(awk -v s="$scale" 'BEGIN { if (s + 0 <= 0) exit 1; printf "%dx%d", 1024 * s + 0.5, 768 * s + 0.5 }') ||
  { echo "screenshot: the scale must be a positive number, not $scale" >&2; exit 1; }
if [ -n "${3:-}" ]; then
  [[ $3 =~ ^[0-9]+x[0-9]+$ ]] || { echo "screenshot: the screen must be WIDTHxHEIGHT, not $3" >&2; exit 1; }
  screen_size=$3
fi

selections=${KARUVEL_SCREENSHOT_SELECTIONS:-0}
[[ $selections =~ ^[0-9]+$ ]] || { echo "screenshot: KARUVEL_SCREENSHOT_SELECTIONS must be a number, not $selections" >&2; exit 1; }
tools=(Xvfb xwininfo import)
[ "$selections" -gt 0 ] && tools+=(xdotool)
for tool in "${tools[@]}"; do
  command -v "$tool" >/dev/null 2>&1 || { echo "screenshot: $tool is not installed" >&2; exit 1; }
done

"$root/scripts/build.sh" "$build"

work=$(mktemp -d)
xvfb_pid=""
app_pid=""
cleanup() {
  [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# The program looks for its configuration beside itself, so it runs from the demo folder.
demo="$work/demo"
"$build/tools/karuvel_demodata" "$demo" >/dev/null
cp "$build/src/karuvel" "$build/src/karuvel-window.so" "$demo/"

# A free display number: no lock file and no socket.
display=99
while [ -e "/tmp/.X$display-lock" ] || [ -e "/tmp/.X11-unix/X$display" ]; do
  display=$((display + 1))
done
Xvfb ":$display" -screen 0 "${screen_size}x24" -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
for _ in $(seq 1 50); do
  [ -e "/tmp/.X11-unix/X$display" ] && break
  sleep 0.1
done
[ -e "/tmp/.X11-unix/X$display" ] || { echo "screenshot: Xvfb did not start" >&2; cat "$work/xvfb.log" >&2; exit 1; }
export DISPLAY=":$display"

# The whole factor is Qt's own: no rounding (Qt 6 passes 1.5 through as it is),
# and no screen factor of the X server's on top.
(cd "$demo" && QT_QPA_PLATFORM=xcb LANG=C.UTF-8 QT_ENABLE_HIGHDPI_SCALING=1 \
  QT_SCALE_FACTOR="$scale" QT_SCALE_FACTOR_ROUNDING_POLICY=PassThrough \
  QT_SCREEN_SCALE_FACTORS= QT_AUTO_SCREEN_SCALE_FACTOR= QT_FONT_DPI= exec ./karuvel) >"$work/karuvel.log" 2>&1 &
app_pid=$!

# Wait until the window is mapped, then give it a moment to paint.
window_id=""
for _ in $(seq 1 100); do
  if ! kill -0 "$app_pid" 2>/dev/null; then
    echo "screenshot: the program ended before showing its window:" >&2
    cat "$work/karuvel.log" >&2
    exit 1
  fi
  window_id=$(xwininfo -name "$caption" 2>/dev/null | awk '/Window id:/ {print $4}') || true
  [ -n "$window_id" ] && break
  sleep 0.1
done
[ -n "$window_id" ] || { echo "screenshot: no window named $caption appeared" >&2; exit 1; }
sleep 1

mkdir -p "$(dirname "$out")"
# Without a window manager the window has no frame: the picture is the client area.
import -window "$window_id" "$out"
if command -v optipng >/dev/null 2>&1; then
  optipng -quiet -o2 -strip all "$out"
fi
echo "screenshot: wrote $out"

if [ "$selections" -gt 0 ]; then
  after="${out%.png}-after-$selections.png"
  # The list has the focus at the start; each press selects the next line.
  xdotool windowfocus --sync "$window_id"
  for _ in $(seq 1 "$selections"); do
    xdotool key --window "$window_id" Down
    sleep 0.2
  done
  sleep 1
  import -window "$window_id" "$after"
  if command -v optipng >/dev/null 2>&1; then
    optipng -quiet -o2 -strip all "$after"
  fi
  echo "screenshot: wrote $after"
fi
