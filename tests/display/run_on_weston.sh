#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a test program in a Wayland compositor of its own: weston's headless
# back end on a 1280 x 800 output, with a runtime folder and socket of its
# own, started here and ended when the program ends. Exit 77 (skipped) where
# weston or Qt's Wayland plugin is missing.
set -u
if ! command -v weston >/dev/null 2>&1; then
  echo "weston が見つからないため、Wayland での試験を飛ばします (no weston)" >&2
  exit 77
fi
plugins=$(qtpaths6 --query QT_INSTALL_PLUGINS 2>/dev/null || echo /usr/lib/x86_64-linux-gnu/qt6/plugins)
if ! ls "$plugins"/platforms/libqwayland-*.so >/dev/null 2>&1; then
  echo "Qt の Wayland プラグイン (qt6-wayland) が見つからないため、Wayland での試験を飛ばします (no weston)" >&2
  exit 77
fi
runtime=$(mktemp -d)
chmod 700 "$runtime"
socket=karuvel-test
weston_pid=""
cleanup() {
  if [ -n "$weston_pid" ]; then
    kill "$weston_pid" 2>/dev/null
    wait "$weston_pid" 2>/dev/null
  fi
  rm -rf "$runtime"
}
trap cleanup EXIT
XDG_RUNTIME_DIR=$runtime weston --backend=headless-backend.so --socket="$socket" \
  --width=1280 --height=800 --use-pixman --idle-time=0 --no-config \
  >"$runtime/weston.log" 2>&1 &
weston_pid=$!
for _ in $(seq 200); do
  [ -S "$runtime/$socket" ] && break
  kill -0 "$weston_pid" 2>/dev/null || break
  sleep 0.05
done
if [ ! -S "$runtime/$socket" ]; then
  echo "weston を起動できませんでした:" >&2
  cat "$runtime/weston.log" >&2
  exit 1
fi
XDG_RUNTIME_DIR=$runtime WAYLAND_DISPLAY=$socket QT_QPA_PLATFORM=wayland "$@"
status=$?
if ! kill -0 "$weston_pid" 2>/dev/null; then
  echo "weston は試験の間に終わっていました:" >&2
  cat "$runtime/weston.log" >&2
  exit 1
fi
exit "$status"
