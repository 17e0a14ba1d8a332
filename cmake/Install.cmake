# SPDX-License-Identifier: GPL-3.0-or-later
# The install layouts.
#
# By default one portable Karuvel folder. The program finds its San11.ini
# beside itself, so the folder may be moved as a whole:
#
#   <prefix>/karuvel
#   <prefix>/karuvel-window.so               the window, loaded when one opens
#   <prefix>/San11.ini                       never overwritten once there
#   <prefix>/share/...                       as below
#
# With KARUVEL_SYSTEM_INSTALL (the Debian package, prefix /usr):
#
#   <prefix>/bin/karuvel
#   <prefix>/lib/<multiarch>/karuvel/karuvel-window.so   the window, loaded when one opens
#   <prefix>/share/karuvel/San11.ini         copied to ~/.config/karuvel/ on the first start
#   <prefix>/share/doc/karuvel/              copyright, changelog.gz, guide-ja.md, guide-en.md
#   <prefix>/share/man/man1/karuvel.1.gz
#   <prefix>/share/man/ja/man1/karuvel.1.gz
#   <prefix>/share/lintian/overrides/karuvel
#   <prefix>/share/...                       as below
#
# With KARUVEL_BUNDLE (scripts/bundle.sh): the system layout in one folder,
# with Qt, ICU and the fonts; see Bundle.cmake.
#
# Both:
#
#   <prefix>/share/applications/karuvel.desktop
#   <prefix>/share/icons/hicolor/32x32/apps/karuvel.png
#   <prefix>/share/icons/hicolor/scalable/apps/karuvel.svg
#   <prefix>/share/metainfo/karuvel.metainfo.xml
#
# The name file is the user's own and is never installed.

set(KARUVEL_PACKAGING_DIR ${CMAKE_SOURCE_DIR}/packaging)

# The AppStream metainfo. Its screenshot must be a web address, which only
# the place that publishes docs/screenshot.png can give.
set(KARUVEL_SCREENSHOT_URL "" CACHE STRING
    "https address of docs/screenshot.png for the AppStream metainfo (empty: no screenshot)")
set(KARUVEL_METAINFO_SCREENSHOTS "")
if(KARUVEL_SCREENSHOT_URL)
  if(NOT KARUVEL_SCREENSHOT_URL MATCHES "^https://[^<>&\"' ]+$")
    message(FATAL_ERROR "KARUVEL_SCREENSHOT_URL must be an https address: ${KARUVEL_SCREENSHOT_URL}")
  endif()
  file(READ ${KARUVEL_PACKAGING_DIR}/metainfo-screenshots.xml.in KARUVEL_METAINFO_SCREENSHOTS)
  string(CONFIGURE "${KARUVEL_METAINFO_SCREENSHOTS}" KARUVEL_METAINFO_SCREENSHOTS @ONLY)
endif()
set(KARUVEL_METAINFO_FILE ${CMAKE_BINARY_DIR}/karuvel.metainfo.xml)
configure_file(${KARUVEL_PACKAGING_DIR}/karuvel.metainfo.xml.in ${KARUVEL_METAINFO_FILE} @ONLY)
install(FILES ${KARUVEL_METAINFO_FILE} DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/metainfo)

install(FILES ${KARUVEL_PACKAGING_DIR}/icons/karuvel-32.png
        DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/icons/hicolor/32x32/apps RENAME karuvel.png)
install(FILES ${KARUVEL_PACKAGING_DIR}/icons/karuvel.svg
        DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/icons/hicolor/scalable/apps)

if(KARUVEL_SYSTEM_INSTALL)
  install(TARGETS karuvel RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  install(TARGETS karuvel_window LIBRARY DESTINATION ${KARUVEL_WINDOW_DIR})
  install(FILES ${KARUVEL_PACKAGING_DIR}/San11.ini DESTINATION ${CMAKE_INSTALL_DATADIR}/karuvel)
  if(KARUVEL_BUNDLE)
    include(${CMAKE_CURRENT_LIST_DIR}/Bundle.cmake)
    return()
  endif()

  # The program's place is fixed when configuring, so the entry is written
  # now and installed as it is.
  set(KARUVEL_DESKTOP_TEMPLATE ${KARUVEL_PACKAGING_DIR}/karuvel.desktop.in)
  set(KARUVEL_PROGRAM ${CMAKE_INSTALL_FULL_BINDIR}/karuvel)
  set(KARUVEL_DESKTOP_FILE ${CMAKE_BINARY_DIR}/karuvel.desktop)
  include(${CMAKE_CURRENT_LIST_DIR}/DesktopEntry.cmake)
  install(FILES ${KARUVEL_DESKTOP_FILE} DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/applications)

  include(${CMAKE_CURRENT_LIST_DIR}/Package.cmake)
  return()
endif()

install(TARGETS karuvel RUNTIME DESTINATION .)
install(TARGETS karuvel_window LIBRARY DESTINATION .)

# San11.ini remembers the data folder the user chose (FILEPATH): a reinstall
# into the same folder keeps the file that is there.
install(CODE "
  set(karuvel_ini \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/San11.ini\")
  if(EXISTS \"\${karuvel_ini}\")
    message(STATUS \"Keeping: \${karuvel_ini}\")
  else()
    file(INSTALL \"${KARUVEL_PACKAGING_DIR}/San11.ini\" DESTINATION \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}\")
  endif()
")

# The desktop entry names the program by its absolute installed path, which
# is known only when installing (cmake --install --prefix).
install(CODE "
  set(KARUVEL_DESKTOP_TEMPLATE \"${KARUVEL_PACKAGING_DIR}/karuvel.desktop.in\")
  set(KARUVEL_PROGRAM \"\${CMAKE_INSTALL_PREFIX}/karuvel\")
  set(KARUVEL_DESKTOP_FILE \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/share/applications/karuvel.desktop\")
  include(\"${CMAKE_CURRENT_LIST_DIR}/DesktopEntry.cmake\")
")
