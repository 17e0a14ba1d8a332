#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The desktop entry and the AppStream metainfo of the portable install,
# checked by Debian's validators (appstream, desktop-file-utils):
#   desktop_metadata_test.sh BUILD_DIR
set -euo pipefail
build=$1
here=$(cd "$(dirname "$0")" && pwd)
source "$here/checks.sh"
require_tools appstreamcli desktop-file-validate

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix="$work/Karuvel folder"
cmake --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1 || {
  cat "$work/install.log"
  exit 1
}

metainfo="$prefix/share/metainfo/karuvel.metainfo.xml"
entry="$prefix/share/applications/karuvel.desktop"
check "the metainfo passes appstreamcli validate --no-net" metainfo_is_valid "$metainfo"
check "the desktop entry passes desktop-file-validate" desktop_entry_is_valid "$entry"
check "the metainfo launches the desktop entry installed beside it" \
  grep -qF "<launchable type=\"desktop-id\">$(basename "$entry")</launchable>" "$metainfo"
for lang in "" ' xml:lang="ja"'; do
  for element in name summary; do
    check "the metainfo has a${lang:+ Japanese} $element" grep -qE "<$element$lang>[^<]+</$element>" "$metainfo"
  done
  check "the metainfo has a${lang:+ Japanese} description" grep -qE "<p$lang>" "$metainfo"
done
states_licences() {
  grep -qF '<metadata_license>CC0-1.0</metadata_license>' "$metainfo" &&
    grep -qF '<project_license>GPL-3.0-or-later</project_license>' "$metainfo"
}
check "the metainfo states the licences of itself and of the program" states_licences
check "the metainfo has an OARS content rating" grep -qF '<content_rating type="oars-1.1"/>' "$metainfo"

finish desktop-metadata
