#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The self-contained bundle, on a system without Qt:
#   bundle_test.sh SOURCE_DIR WORK_DIR DEMODATA_PROGRAM
# Builds karuvel-<version>-x86_64.tar.gz with scripts/bundle.sh in WORK_DIR
# and checks what it holds. Then, in a minimal Debian root (debootstrap
# --variant=minbase with only the X and font libraries a desktop has; no Qt,
# no ICU, no IPA fonts), unpacks it as a normal user and runs the command
# line without a display, the window offscreen and on the host's Xvfb, and
# install.sh. The root is made once per machine and kept in
# KARUVEL_TEST_ROOT (default /var/cache/karuvel-test-root). Exits 77
# (skipped) where the root cannot be made: not root, no debootstrap, or no
# way to the package archive.
set -euo pipefail
source_dir=$1
work_dir=$2
demodata=$3
here=$(cd "$(dirname "$0")" && pwd)
source "$here/checks.sh"

if [ "$(id -u)" -ne 0 ]; then
  echo "skipped: making and entering a Debian root (debootstrap, chroot) needs root"
  exit 77
fi
if ! command -v debootstrap >/dev/null 2>&1; then
  echo "skipped: debootstrap is not installed (scripts/install-deps.sh installs it)"
  exit 77
fi
require_tools Xvfb xdotool desktop-file-validate objdump unshare flock

work=$(mktemp -d)
xvfb=""
run=""
cleanup() {
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null || true
  [ -n "$run" ] && rm -rf "$run"
  rm -rf "$work"
}
trap cleanup EXIT

# The X and font libraries a desktop has, and that the bundle leaves to it.
desktop_libraries=(
  libx11-6 libx11-xcb1 libxcb1 libxcb-glx0 libxcb-randr0 libxcb-render0 libxcb-shape0
  libxcb-shm0 libxcb-sync1 libxcb-xfixes0 libxcb-xkb1 libsm6 libice6
  libfontconfig1 libfreetype6 libharfbuzz0b libgl1 libegl1 libopengl0 libdbus-1-3
  libwayland-client0 libwayland-cursor0 libwayland-egl1
)
root=${KARUVEL_TEST_ROOT:-/var/cache/karuvel-test-root}
mirror=${KARUVEL_TEST_MIRROR:-http://deb.debian.org/debian}
stamp="bookworm minbase ${desktop_libraries[*]}"

# Makes the root once: later runs, and other test trees, find it ready.
make_root() {
  [ -f "$root/.karuvel-root" ] && [ "$(cat "$root/.karuvel-root")" = "$stamp" ] && return 0
  local started=$SECONDS new=$root.new
  rm -rf "$new"
  mkdir -p "$(dirname "$root")"
  if ! debootstrap --variant=minbase --include="$(IFS=,; echo "${desktop_libraries[*]}")" \
    bookworm "$new" "$mirror" >"$work/debootstrap.log" 2>&1; then
    if grep -qiE 'Failed getting release file|Temporary failure|Could not resolve|Connection (refused|timed out)|Network is unreachable|couldn.t download' "$work/debootstrap.log"; then
      rm -rf "$new"
      return 2
    fi
    sed 's/^/      /' "$work/debootstrap.log" | tail -n 20
    return 1
  fi
  # Mesa, which the OpenGL libraries pull in, brings ICU along; the bundle
  # must do without the system's.
  chroot "$new" dpkg --purge --force-depends libicu72 >/dev/null 2>&1
  chroot "$new" useradd --create-home --uid 1000 --shell /bin/bash player
  echo "$stamp" >"$new/.karuvel-root"
  rm -rf "$root"
  mv "$new" "$root"
  echo "      made the root in $((SECONDS - started)) s"
}

# The bundle first: it is checked even where no root can be made.
KARUVEL_BUNDLE_CMAKE_ARGS= "$source_dir/scripts/bundle.sh" "$work_dir" "$work_dir/out" \
  >"$work/bundle.log" 2>&1 || {
  cat "$work/bundle.log"
  exit 1
}
archive=$(tail -n 1 "$work/bundle.log")
version=$(sed -n 's/^project(Karuvel VERSION \([0-9.]*\).*/\1/p' "$source_dir/CMakeLists.txt")
name=karuvel-$version-x86_64
check "the bundle is named $name.tar.gz" [ "$(basename "$archive")" = "$name.tar.gz" ]
sed 's/^bundle.sh: /      /' "$work/bundle.log" | grep 'KiB packed' || true

unpacked=$work/unpacked
mkdir -p "$unpacked"
tar -xzf "$archive" -C "$unpacked"
bundle=$unpacked/$name
check "the archive holds one folder, $name" [ "$(ls -A "$unpacked")" = "$name" ]

has_files() {
  local file missing=0
  for file in "$@"; do
    [ -e "$bundle/$file" ] || { echo "      missing: $file"; missing=1; }
  done
  return "$missing"
}
check "the bundle holds the program, qt.conf, the template, the fonts, the guides and install.sh" \
  has_files bin/karuvel bin/qt.conf share/karuvel/San11.ini share/karuvel/fonts/ipag.ttf \
  share/karuvel/fonts/ipagp.ttf share/karuvel/karuvel.desktop.in share/doc/karuvel/guide-ja.md \
  share/doc/karuvel/guide-en.md share/doc/karuvel/LICENSE share/doc/karuvel/copyright install.sh README \
  share/icons/hicolor/32x32/apps/karuvel.png share/icons/hicolor/scalable/apps/karuvel.svg
check "it holds Qt's libraries and ICU" \
  has_files lib/libQt6Core.so.6 lib/libQt6Gui.so.6 lib/libQt6Widgets.so.6 lib/libQt6XcbQpa.so.6 \
  lib/libQt6WaylandClient.so.6 lib/libicuuc.so.72 lib/libicui18n.so.72 lib/libicudata.so.72
check "it holds the xcb, Wayland and offscreen platforms and the ibus and fcitx input methods" \
  has_files plugins/platforms/libqxcb.so plugins/platforms/libqwayland-generic.so \
  plugins/platforms/libqoffscreen.so plugins/wayland-shell-integration/libxdg-shell.so \
  plugins/platforminputcontexts/libibusplatforminputcontextplugin.so \
  plugins/platforminputcontexts/libfcitx5platforminputcontextplugin.so \
  plugins/platforminputcontexts/libfcitxplatforminputcontextplugin-qt6.so
check "it holds the licences of Qt (LGPL-3), ICU and the IPA fonts" \
  has_files share/doc/karuvel/licences/libqt6core6.copyright share/doc/karuvel/licences/common/LGPL-3 \
  share/doc/karuvel/licences/libicu72.copyright share/doc/karuvel/licences/fonts-ipafont-gothic.copyright
check "the IPA licence's text is there in full" \
  grep -q "IPA Font License Agreement v1.0" "$bundle/share/doc/karuvel/licences/fonts-ipafont-gothic.copyright"
check "LICENSE is the GPL, version 3" cmp -s "$bundle/share/doc/karuvel/LICENSE" "$source_dir/LICENSE"
check "qt.conf points Qt at the bundle's plugins" \
  grep -qx "Plugins = plugins" "$bundle/bin/qt.conf"

system_library() {
  ls "$bundle/lib" | grep -E '^(ld-linux|libc|libm|libstdc\+\+|libgcc_s|libGL|libEGL|libOpenGL|libX11|libxcb|libxcb-(randr|shm|xkb)|libfontconfig|libfreetype|libdbus-1|libwayland-client)\.so' || true
}
check "it leaves glibc, OpenGL, libX11, libxcb, fontconfig, FreeType and D-Bus to the system" \
  [ -z "$(system_library)" ]

# No file asks for a newer glibc than the README names.
glibc=$(getconf GNU_LIBC_VERSION | awk '{ print $2 }')
newest_glibc() {
  find "$bundle/bin" "$bundle/lib" "$bundle/plugins" -type f \( -name karuvel -o -name '*.so*' \) \
    -exec objdump -T {} + 2>/dev/null | grep -oE 'GLIBC_[0-9]+(\.[0-9]+)+' | sed 's/GLIBC_//' |
    sort -V | tail -n 1
}
check "the README names glibc $glibc, the build machine's" grep -qF "glibc $glibc or newer" "$bundle/README"
check "and no file of the bundle needs a newer one" \
  [ "$(printf '%s\n%s\n' "$(newest_glibc)" "$glibc" | sort -V | tail -n 1)" = "$glibc" ]

# The root.
exec 9>"$root.lock"
flock 9
status=0
make_root || status=$?
flock -u 9
if [ "$status" -eq 2 ]; then
  echo "skipped: debootstrap cannot reach the package archive $mirror (set KARUVEL_TEST_MIRROR):"
  grep -iE 'E:|W:|fail' "$work/debootstrap.log" | head -n 5 | sed 's/^/      /'
  finish bundle >/dev/null || exit 1
  exit 77
fi
check "the Debian root was made" [ "$status" -eq 0 ]
[ "$status" -eq 0 ] || { finish bundle; exit 1; }

# The player's commands see /proc in a mount namespace of their own.
if ! unshare --mount --fork /bin/sh -c 'mount -t proc proc "$0/proc"' "$root" 2>"$work/unshare.log"; then
  echo "skipped: /proc cannot be mounted in a mount namespace here (a container without CAP_SYS_ADMIN?):"
  sed 's/^/      /' "$work/unshare.log"
  finish bundle >/dev/null || exit 1
  exit 77
fi

found_in_root() {
  find "$root/usr" "$root/etc" \( -name 'libQt6*' -o -name 'libicu*' -o -name 'ipag*.ttf' \) -print -quit
}
check "the root has no Qt, no ICU and no IPA fonts" [ -z "$(found_in_root)" ]

# A run of its own in the root's /tmp: the player's home and the unpacked bundle.
run=$(mktemp -d "$root/tmp/karuvel-bundle.XXXXXX")
inside=${run#"$root"}
home=$inside/home
mkdir -p "$run/home"
"$demodata" "$work/demo" >/dev/null
mkdir -p "$run/home/Games/demo game" "$run/home/.config/karuvel"
cp -r "$work/demo/data" "$run/home/Games/demo game/"
data_folder="$home/Games/demo game/data"
cp "$work/demo/OfficerNames.txt" "$run/home/.config/karuvel/"
cp "$archive" "$run/"
chown -R 1000:1000 "$run"

# Runs a command in the root as the player, with a clean environment and
# /proc of a mount namespace of its own.
as_player() {
  unshare --mount --fork /bin/sh -c 'mount -t proc proc "$0/proc" && exec chroot --userspec=player:player "$0" "$@"' \
    "$root" /usr/bin/env -i HOME="$home" PATH=/usr/bin:/bin LANG=C.UTF-8 "$@"
}
# A folder whose name holds a blank, as the desktop entry must quote.
games="$home/My Games"
unpacked_folder="$games/$name"
program=$unpacked_folder/bin/karuvel
check "the player unpacks the bundle in the home" \
  as_player sh -c 'mkdir -p "$1" && tar -xzf "$2" -C "$1"' _ "$games" "$inside/$name.tar.gz"

# What the bundle leaves to the system is all in a desktop's root: every
# library and plugin finds what it links (in lib/, as the program's RPATH
# gives it to them, or in the root).
unresolved_libraries() {
  as_player sh -c 'cd "$1" && for f in bin/karuvel $(find lib plugins -name "*.so*" -type f); do
      LD_LIBRARY_PATH="$1/lib" ldd "$f" | sed -n "s|^\t\(.*\) => not found|$f: \1|p"; done' _ "$unpacked_folder"
}
links_resolve() {
  local missing
  missing=$(unresolved_libraries)
  [ -z "$missing" ] || { sed 's/^/      /' <<<"$missing"; return 1; }
}
check "every library and plugin of the bundle finds what it links" links_resolve

output_has() {
  local expected=$1
  shift
  "$@" >"$work/out" 2>&1 && grep -qF -- "$expected" "$work/out" || {
    sed 's/^/      /' "$work/out"
    return 1
  }
}
check "--version without a display" output_has "Karuvel $version" as_player "$program" --version
check "--help without a display names ~/.config/karuvel/" output_has "~/.config/karuvel/" \
  as_player "$program" --help

# The first start copies the template; FILEPATH then names the demo data.
first_start() {
  as_player "$program" --export-csv "$home/first.csv" >"$work/out" 2>&1 || true
  [ -f "$run/home/.config/karuvel/San11.ini" ] || { sed 's/^/      /' "$work/out"; return 1; }
  printf 'FILEPATH=%s\r\n' "$data_folder" >>"$run/home/.config/karuvel/San11.ini"
}
check "the first start copies San11.ini to ~/.config/karuvel/" first_start
export_table() {
  as_player "$program" --export-csv "$home/officers.csv" >"$work/out" 2>&1 &&
    [ "$(wc -l <"$run/home/officers.csv")" -gt 150 ] || {
    sed 's/^/      /' "$work/out"
    return 1
  }
}
check "--export-csv without a display writes the 150 officers" export_table

# Starts the window with the given environment; `wait_for` says when it is up.
started_line="起動しました(画面なし) データフォルダ : $data_folder"
window_log_names_the_data() {
  as_player env QT_QPA_PLATFORM=offscreen QT_LOGGING_RULES=qt.text.font.db=true "$program" \
    </dev/null >"$work/window" 2>&1 &
  local pid=$! i
  for i in $(seq 300); do
    grep -qF "$started_line" "$work/window" && break
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  grep -qF "$started_line" "$work/window" || { sed 's/^/      /' "$work/window"; return 1; }
}
check "the window, offscreen, says it read the demo data" window_log_names_the_data
# The root has no IPA font: a face of that name is the bundle's.
check "it took both IPA Gothic faces from the bundle" \
  bash -c 'grep -q "Adding font: familyName \"IPAGothic\"" "$1" && grep -q "Adding font: familyName \"IPAPGothic\"" "$1"' _ "$work/window"

# The host's Xvfb, reached from the root through its abstract socket.
Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb=$!
for _ in $(seq 200); do
  [ -s "$work/display" ] && break
  sleep 0.05
done
[ -s "$work/display" ] || { echo "FAIL: Xvfb did not start:"; sed 's/^/      /' "$work/xvfb.log"; exit 1; }
display=:$(head -n 1 "$work/display")
# The main window is shown only once the demo data's 150 slots were read;
# an error box would come alone.
window_on_xvfb() {
  as_player env DISPLAY="$display" QT_QPA_PLATFORM=xcb "$program" </dev/null >"$work/xcb" 2>&1 &
  local pid=$! shown=""
  shown=$(DISPLAY=$display timeout 30 xdotool search --sync --onlyvisible --name '^Karuvel-s11$' 2>/dev/null | head -n 1) || true
  local alive=0
  kill -0 "$pid" 2>/dev/null && alive=1
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  [ -n "$shown" ] && [ "$alive" = 1 ] || { echo "      no window; the program said:"; sed 's/^/      /' "$work/xcb"; return 1; }
  ! grep -qiE 'could not (load|find) the Qt platform plugin|cannot open shared object' "$work/xcb" || {
    sed 's/^/      /' "$work/xcb"
    return 1
  }
}
check "on the host's Xvfb the window opens on the demo data" window_on_xvfb

# install.sh writes into the home only.
entry=$run/home/.local/share/applications/karuvel.desktop
touch "$work/before-install"
check "install.sh --user writes the desktop entry" output_has "registered" as_player "$unpacked_folder/install.sh" --user
check "the entry passes desktop-file-validate" desktop_entry_is_valid "$entry"
check "the entry starts the unpacked program, quoted" grep -qxF "Exec=\"$program\"" "$entry"
check "and TryExec names it" grep -qxF "TryExec=$program" "$entry"
check "the icon is in ~/.local/share/icons" [ -f "$run/home/.local/share/icons/hicolor/scalable/apps/karuvel.svg" ]
written_outside_home() {
  find "$root" -xdev -newer "$work/before-install" -not -type d -not -path "$run/home/*" -print -quit
}
check "nothing was written outside the home" [ -z "$(written_outside_home)" ]
uninstall_removes_them() {
  as_player "$unpacked_folder/install.sh" --uninstall >/dev/null &&
    [ ! -e "$entry" ] && [ -z "$(find "$run/home/.local/share/icons" -type f)" ]
}
check "install.sh --uninstall takes the entry and the icons out again" uninstall_removes_them

finish bundle
