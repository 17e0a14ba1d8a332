#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian package karuvel_<version>_amd64.deb with CPack:
#
#   scripts/package.sh [BUILD_DIR [OUTPUT_DIR]]   (defaults: build-package, BUILD_DIR)
#
# The tree is configured for a system install (/usr/bin/karuvel, San11.ini
# and the name file in ~/.config/karuvel/) with Debian's build flags, and
# the package's Depends come from dpkg-shlibdeps. Prints the package's path
# as its last line. Extra CMake options follow in KARUVEL_PACKAGE_CMAKE_ARGS;
# KARUVEL_SCREENSHOT_URL gives the metainfo its screenshot.
# Install with: sudo apt install ./karuvel_<version>_amd64.deb
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build-package}
output=${2:-$build}

source "$root/scripts/release-build.sh"
read -r -a extra <<<"${KARUVEL_PACKAGE_CMAKE_ARGS:-}"
release_build package.sh "$build" -DCMAKE_INSTALL_PREFIX=/usr -DKARUVEL_SYSTEM_INSTALL=ON \
  "-DKARUVEL_SCREENSHOT_URL=${KARUVEL_SCREENSHOT_URL:-}" "${extra[@]}"
mkdir -p "$output"
(cd "$build" && cpack -G DEB -B "$output" >"$build/cpack.log" 2>&1) || {
  cat "$build/cpack.log" >&2
  exit 1
}
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
deb=$output/karuvel_${version}_amd64.deb
[ -f "$deb" ] || { echo "package.sh: cpack made no $deb" >&2; exit 1; }
echo "$deb"
