#!/usr/bin/env bash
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

"$root/scripts/install-deps.sh"
for tool in dpkg-deb dpkg-shlibdeps; do
  command -v "$tool" >/dev/null 2>&1 || {
    echo "package.sh: $tool is missing (Debian's dpkg-dev; run scripts/install-deps.sh)" >&2
    exit 1
  }
done

# Debian's build flags with every hardening feature.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
cppflags=$(dpkg-buildflags --get CPPFLAGS)
cxxflags=$(dpkg-buildflags --get CXXFLAGS)
ldflags=$(dpkg-buildflags --get LDFLAGS)
read -r -a extra <<<"${KARUVEL_PACKAGE_CMAKE_ARGS:-}"
"$root/scripts/build.sh" "$build" \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_INSTALL_PREFIX=/usr -DKARUVEL_SYSTEM_INSTALL=ON \
  -DBUILD_TESTING=OFF -DKARUVEL_BENCH=OFF \
  "-DCMAKE_CXX_FLAGS=$cppflags $cxxflags" "-DCMAKE_EXE_LINKER_FLAGS=$ldflags" \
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
