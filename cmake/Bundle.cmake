# SPDX-License-Identifier: GPL-3.0-or-later
# The self-contained bundle (scripts/bundle.sh): the package's layout in one
# folder, with the Qt and ICU libraries the program links, the Qt plugins it
# loads and the IPA Gothic faces.
#
#   bin/karuvel, bin/qt.conf                 qt.conf points Qt at plugins/
#   lib/                                     the libraries, found through the program's RPATH
#   plugins/                                 platforms, input methods, xcb and Wayland helpers
#   share/karuvel/San11.ini                  copied to ~/.config/karuvel/ on the first start
#   share/karuvel/fonts/                     IPA Gothic, used when the system has none
#   share/karuvel/karuvel.desktop.in         what install.sh makes the desktop entry from
#   share/doc/karuvel/                       guides, LICENSE, the licences of what is carried
#   share/icons/..., share/metainfo/...
#
# The libraries every desktop has and that must match the system are left
# out; see karuvel_system_libraries.

set(karuvel_bundle_lib lib)
set(karuvel_bundle_plugins plugins)

# $ORIGIN/../lib as DT_RPATH, not DT_RUNPATH: an RPATH of the program also
# holds for the libraries it loads and for the plugins' own libraries.
set_target_properties(karuvel PROPERTIES INSTALL_RPATH "$ORIGIN/../${karuvel_bundle_lib}")
target_link_options(karuvel PRIVATE LINKER:--disable-new-dtags)
# The window's library lies in lib/karuvel/ and links the libraries in lib/.
set_target_properties(karuvel_window PROPERTIES INSTALL_RPATH "$ORIGIN/..")
target_link_options(karuvel_window PRIVATE LINKER:--disable-new-dtags)

# The Qt plugins the bundle carries: display servers (xcb, Wayland, offscreen
# for the command line), the input methods Debian builds for Qt 6, and what
# the xcb and Wayland plugins load in turn.
set(karuvel_qt_plugin_dir "${QT6_INSTALL_PREFIX}/${QT6_INSTALL_PLUGINS}")
set(KARUVEL_QT_PLUGIN_DIR "${karuvel_qt_plugin_dir}" CACHE INTERNAL "Where the bundled Qt plugins come from")
set(karuvel_qt_plugins
    "platforms/libqxcb.so=libqt6gui6"
    "platforms/libqwayland-generic.so=qt6-wayland"
    "platforms/libqwayland-egl.so=qt6-wayland"
    "platforms/libqoffscreen.so=libqt6gui6"
    "platforminputcontexts/libibusplatforminputcontextplugin.so=libqt6gui6"
    "platforminputcontexts/libcomposeplatforminputcontextplugin.so=libqt6gui6"
    "platforminputcontexts/libfcitx5platforminputcontextplugin.so=fcitx5-frontend-qt6"
    "platforminputcontexts/libfcitxplatforminputcontextplugin-qt6.so=fcitx-frontend-qt6"
    "xcbglintegrations/libqxcb-glx-integration.so=libqt6gui6"
    "xcbglintegrations/libqxcb-egl-integration.so=libqt6gui6"
    "wayland-shell-integration/libxdg-shell.so=qt6-wayland"
    "wayland-decoration-client/libbradient.so=qt6-wayland")
set(karuvel_plugin_files "")
foreach(pair IN LISTS karuvel_qt_plugins)
  string(REPLACE "=" ";" pair "${pair}")
  list(GET pair 0 plugin)
  list(GET pair 1 debian_package)
  set(file "${karuvel_qt_plugin_dir}/${plugin}")
  if(NOT EXISTS "${file}")
    message(FATAL_ERROR "The bundle needs the Qt plugin ${file} (Debian's ${debian_package}; "
                        "scripts/install-deps.sh installs it)")
  endif()
  get_filename_component(folder "${plugin}" DIRECTORY)
  install(FILES "${file}" DESTINATION ${karuvel_bundle_plugins}/${folder})
  list(APPEND karuvel_plugin_files "${file}")
endforeach()

# Left to the system: the C library and the compiler's runtime, OpenGL and
# its drivers, libX11 and libxcb's own libraries, fontconfig and FreeType with
# what they load, D-Bus, systemd, Wayland's client libraries (Mesa loads the
# system's) and the kernel's. Each is matched on its file name.
set(karuvel_system_libraries
    "ld-linux-x86-64" "libc" "libm" "libdl" "libpthread" "librt" "libresolv" "libutil" "libanl"
    "libstdc\\+\\+" "libgcc_s"
    "libGL" "libGLX" "libEGL" "libOpenGL" "libGLdispatch" "libgbm" "libdrm"
    "libX11" "libX11-xcb" "libXau" "libXdmcp" "libXext" "libXrender" "libSM" "libICE"
    "libxcb"
    "libxcb-(composite|damage|dpms|dri2|dri3|glx|present|randr|record|render|res|screensaver|shape|shm|sync|xf86dri|xfixes|xinerama|xinput|xkb|xtest|xv|xvmc)"
    "libfontconfig" "libfreetype" "libexpat" "libpng16" "libz" "libbrotli(common|dec|enc)"
    "libbz2" "libharfbuzz" "libgraphite2"
    "libdbus-1" "libsystemd" "libcap" "libgcrypt" "libgpg-error" "liblzma" "liblz4" "libzstd"
    "libwayland-(client|cursor|egl|server)"
    "libuuid" "libbsd" "libmd" "libffi" "libselinux" "libpcre2-8" "libmount" "libblkid"
    "linux-vdso")
list(JOIN karuvel_system_libraries "|" karuvel_system_regex)
set(karuvel_system_regex "^(.*/)?(${karuvel_system_regex})\\.so(\\.[0-9]+)*$")

# The libraries themselves are found when installing, from the built program
# and the plugins.
install(CODE "
  file(GET_RUNTIME_DEPENDENCIES
    EXECUTABLES \"$<TARGET_FILE:karuvel>\"
    MODULES \"$<TARGET_FILE:karuvel_window>\" ${karuvel_plugin_files}
    RESOLVED_DEPENDENCIES_VAR karuvel_libraries
    UNRESOLVED_DEPENDENCIES_VAR karuvel_unresolved
    POST_EXCLUDE_REGEXES \"${karuvel_system_regex}\")
  if(karuvel_unresolved)
    message(FATAL_ERROR \"Libraries the bundle needs were not found: \${karuvel_unresolved}\")
  endif()
  foreach(library IN LISTS karuvel_libraries)
    file(INSTALL \"\${library}\" DESTINATION \"\${CMAKE_INSTALL_PREFIX}/${karuvel_bundle_lib}\"
         FOLLOW_SYMLINK_CHAIN)
  endforeach()
")

# Qt finds its plugins from qt.conf beside the program.
file(WRITE ${CMAKE_BINARY_DIR}/bundle/qt.conf "[Paths]\nPrefix = ..\nPlugins = ${karuvel_bundle_plugins}\n")
install(FILES ${CMAKE_BINARY_DIR}/bundle/qt.conf DESTINATION ${CMAKE_INSTALL_BINDIR})

# The faces the window is drawn in, for systems without them.
set(KARUVEL_IPA_FONT_DIR /usr/share/fonts/opentype/ipafont-gothic CACHE PATH
    "The folder of ipag.ttf and ipagp.ttf (Debian's fonts-ipafont-gothic)")
foreach(face ipag.ttf ipagp.ttf)
  if(NOT EXISTS "${KARUVEL_IPA_FONT_DIR}/${face}")
    message(FATAL_ERROR "The bundle needs ${KARUVEL_IPA_FONT_DIR}/${face} (Debian's fonts-ipafont-gothic)")
  endif()
  install(FILES "${KARUVEL_IPA_FONT_DIR}/${face}" DESTINATION ${CMAKE_INSTALL_DATADIR}/karuvel/fonts)
endforeach()

install(FILES ${KARUVEL_PACKAGING_DIR}/karuvel.desktop.in DESTINATION ${CMAKE_INSTALL_DATADIR}/karuvel)
install(FILES ${CMAKE_SOURCE_DIR}/LICENSE ${KARUVEL_PACKAGING_DIR}/debian/copyright
              ${CMAKE_SOURCE_DIR}/docs/guide-ja.md
              ${CMAKE_SOURCE_DIR}/docs/guide-en.md
        DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/karuvel)
