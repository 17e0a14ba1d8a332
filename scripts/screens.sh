#!/usr/bin/env bash
# Pictures of the editor's window on screens of scale factor 1, 1.5 and 2:
# docs/screens/karuvel-scale-<factor>.png (see scripts/screenshot.sh).
#
#   scripts/screens.sh [FOLDER]     (default: docs/screens)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
folder=${1:-$root/docs/screens}
mkdir -p "$folder"
for scale in 1 1.5 2; do
  "$root/scripts/screenshot.sh" "$folder/karuvel-scale-$scale.png" "$scale"
done
