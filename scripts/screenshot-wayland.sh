#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the program, lays out the demo folder, starts the editor on it in a
# Wayland compositor (weston's headless back end, a 1280 x 800 output) and
# writes a picture of the whole output: the compositor places the window.
#
#   scripts/screenshot-wayland.sh [OUTPUT.png]  (default: docs/screens/karuvel-wayland.png)
#
# Needs weston (with weston-screenshooter) and qt6-wayland; optipng, where
# installed, makes the picture smaller. The build tree is build/, or
# KARUVEL_BUILD.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=${1:-$root/docs/screens/karuvel-wayland.png}
build=${KARUVEL_BUILD:-$root/build}

for tool in weston weston-screenshooter; do
  command -v "$tool" >/dev/null 2>&1 || { echo "screenshot: $tool is not installed" >&2; exit 1; }
done

"$root/scripts/build.sh" "$build"

work=$(mktemp -d)
chmod 700 "$work"
weston_pid=""
app_pid=""
cleanup() {
  [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null || true
  [ -n "$weston_pid" ] && kill "$weston_pid" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

demo="$work/demo"
"$build/tools/karuvel_demodata" "$demo" >/dev/null
cp "$build/src/karuvel" "$demo/karuvel"

# --debug lets weston-screenshooter take the picture.
export XDG_RUNTIME_DIR="$work"
socket=karuvel-screens
weston --backend=headless-backend.so --socket="$socket" --width=1280 --height=800 \
  --use-pixman --idle-time=0 --no-config --debug >"$work/weston.log" 2>&1 &
weston_pid=$!
for _ in $(seq 1 100); do
  [ -S "$work/$socket" ] && break
  sleep 0.1
done
[ -S "$work/$socket" ] || { echo "screenshot: weston did not start" >&2; cat "$work/weston.log" >&2; exit 1; }
export WAYLAND_DISPLAY="$socket"

(cd "$demo" && QT_QPA_PLATFORM=wayland LANG=C.UTF-8 QT_SCALE_FACTOR= exec ./karuvel) \
  >"$work/karuvel.log" 2>&1 &
app_pid=$!
# The window has no name the compositor tells: give it time to map and paint.
sleep 3
if ! kill -0 "$app_pid" 2>/dev/null; then
  echo "screenshot: the program ended before showing its window:" >&2
  cat "$work/karuvel.log" >&2
  exit 1
fi

(cd "$work" && weston-screenshooter >/dev/null)
shot=$(ls "$work"/wayland-screenshot-*.png 2>/dev/null | head -n1)
[ -n "$shot" ] || { echo "screenshot: weston-screenshooter wrote nothing" >&2; exit 1; }
mkdir -p "$(dirname "$out")"
cp "$shot" "$out"
if command -v optipng >/dev/null 2>&1; then
  optipng -quiet -o2 -strip all "$out"
fi
echo "screenshot: wrote $out"
