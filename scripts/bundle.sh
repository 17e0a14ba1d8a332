#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the self-contained bundle karuvel-<version>-x86_64.tar.gz:
#
#   scripts/bundle.sh [BUILD_DIR [OUTPUT_DIR]]   (defaults: build-bundle, BUILD_DIR)
#
# One folder to unpack anywhere and start, without root and without Qt on
# the system: the program with the Qt and ICU libraries it links (found by
# CMake's file(GET_RUNTIME_DEPENDENCIES)), Qt's plugins, the IPA Gothic
# faces, the San11.ini template, the guides, the licences of all it carries
# and install.sh. San11.ini and the name file live in ~/.config/karuvel/, as
# with the Debian package. Prints the archive's path as its last line.
# Extra CMake options follow in KARUVEL_BUNDLE_CMAKE_ARGS.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build-bundle}
output=${2:-$build}

source "$root/scripts/release-build.sh"
read -r -a extra <<<"${KARUVEL_BUNDLE_CMAKE_ARGS:-}"
release_build bundle.sh "$build" -DKARUVEL_BUNDLE=ON "${extra[@]}"

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
name=karuvel-$version-x86_64
stage=$build/stage
folder=$stage/$name
rm -rf "$stage"
mkdir -p "$stage"
cmake --install "$build" --prefix "$folder" --strip >"$build/install.log" 2>&1 || {
  cat "$build/install.log" >&2
  exit 1
}
# The licence of every Debian package the bundle takes a file from, and the
# common licence texts they refer to.
licences=$folder/share/doc/karuvel/licences
mkdir -p "$licences/common"
owner_of() {
  local path=$1
  dpkg-query -S "$path" 2>/dev/null && return
  case "$path" in
    /lib/*) dpkg-query -S "/usr$path" 2>/dev/null ;;
    /usr/lib/*) dpkg-query -S "${path#/usr}" 2>/dev/null ;;
  esac
}
qt_plugins=$(sed -n 's/^KARUVEL_QT_PLUGIN_DIR:INTERNAL=//p' "$build/CMakeCache.txt")
fonts=$(sed -n 's/^KARUVEL_IPA_FONT_DIR:PATH=//p' "$build/CMakeCache.txt")
{
  # Qt's Japanese translation is built into the program.
  echo qt6-translations-l10n
  (cd "$folder" && find lib plugins share/karuvel/fonts -type f | LC_ALL=C sort) | while read -r file; do
    case "$file" in
      lib/karuvel/*) continue ;;  # the program's own
      lib/*) source=/usr/lib/x86_64-linux-gnu/${file#lib/} ;;
      plugins/*) source=$qt_plugins/${file#plugins/} ;;
      *) source=$fonts/$(basename "$file") ;;
    esac
    package=$(owner_of "$source" | head -n 1 | cut -d: -f1)
    [ -n "$package" ] || { echo "bundle.sh: no Debian package owns $source" >&2; exit 1; }
    echo "$package"
  done
} | LC_ALL=C sort -u >"$build/bundle-packages"
while read -r package; do
  cp "/usr/share/doc/$package/copyright" "$licences/$package.copyright"
done <"$build/bundle-packages"
grep -ohE '/usr/share/common-licenses/[A-Za-z0-9.+_-]*[A-Za-z0-9+]' "$licences"/*.copyright |
  LC_ALL=C sort -u | while read -r text; do
  [ -f "$text" ] && cp "$text" "$licences/common/"
done

glibc=$(getconf GNU_LIBC_VERSION | awk '{ print $2 }')
sed -e "s/@VERSION@/$version/g" -e "s/@GLIBC@/$glibc/g" "$root/packaging/bundle/README.in" >"$folder/README"
install -m 755 "$root/packaging/bundle/install.sh" "$folder/install.sh"

# A reproducible archive: fixed owner, order and time.
mtime=$(git -C "$root" log -1 --format=%ct 2>/dev/null || date +%s)
mkdir -p "$output"
archive=$output/$name.tar.gz
tar -C "$stage" --sort=name --owner=0 --group=0 --numeric-owner --mtime="@$mtime" \
  -cf - "$name" | gzip -9n >"$archive"
echo "bundle.sh: $(du -sk --apparent-size "$folder" | cut -f1) KiB unpacked, $(($(stat -c %s "$archive") / 1024)) KiB packed" >&2
echo "$archive"
