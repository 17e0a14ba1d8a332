# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by package.sh and bundle.sh: installs what is missing and builds a
# release tree with Debian's build flags and every hardening feature.
#   release_build SCRIPT_NAME BUILD_DIR [cmake options...]
# Needs `root` set to the source folder.
release_build() {
  local script=$1 build=$2 tool
  shift 2
  "$root/scripts/install-deps.sh"
  for tool in dpkg-buildflags dpkg-deb dpkg-shlibdeps dpkg-query; do
    command -v "$tool" >/dev/null 2>&1 || {
      echo "$script: $tool is missing (Debian's dpkg-dev; run scripts/install-deps.sh)" >&2
      exit 1
    }
  done
  export DEB_BUILD_MAINT_OPTIONS=hardening=+all
  local cppflags cxxflags ldflags
  cppflags=$(dpkg-buildflags --get CPPFLAGS)
  cxxflags=$(dpkg-buildflags --get CXXFLAGS)
  ldflags=$(dpkg-buildflags --get LDFLAGS)
  "$root/scripts/build.sh" "$build" \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=OFF -DKARUVEL_BENCH=OFF \
    "-DCMAKE_CXX_FLAGS=$cppflags $cxxflags" "-DCMAKE_EXE_LINKER_FLAGS=$ldflags" "$@"
}
