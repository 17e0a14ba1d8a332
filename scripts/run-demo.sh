#!/usr/bin/env bash
# Installs what is missing, builds, lays out the demo folder and opens the
# editor on it.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh" "$root/build"

demo="$root/demo"
"$root/build/tools/karuvel_demodata" "$demo"
rm -f "$demo/karuvel"
ln "$root/build/src/karuvel" "$demo/karuvel" 2>/dev/null || cp "$root/build/src/karuvel" "$demo/karuvel"

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "Karuvel needs a graphical display (no DISPLAY or WAYLAND_DISPLAY is set); the demo is laid out in $demo." >&2
  exit 1
fi
exec "$demo/karuvel"
