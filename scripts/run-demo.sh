#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, builds, lays out the demo folder and opens the
# editor on it. Needs a graphical desktop (DISPLAY or WAYLAND_DISPLAY).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
# Without a display the window cannot open: say so before building anything.
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "run-demo: Karuvel needs a graphical desktop, and neither DISPLAY nor WAYLAND_DISPLAY is set." >&2
  exit 1
fi
"$root/scripts/install-deps.sh"
# Only the program and the demo-data tool: the tests and benchmarks wait.
KARUVEL_BUILD_TARGETS="karuvel karuvel_demodata" "$root/scripts/build.sh" "$root/build"

demo="$root/demo"
"$root/build/tools/karuvel_demodata" "$demo"
for file in karuvel karuvel-window.so; do
  rm -f "${demo:?}/$file"
  ln "$root/build/src/$file" "$demo/$file" 2>/dev/null || cp "$root/build/src/$file" "$demo/$file"
done

exec "$demo/karuvel"
