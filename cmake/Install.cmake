# The install layout: one portable Karuvel folder. The program finds its
# San11.ini beside itself, so the folder may be moved as a whole.
#
#   <prefix>/karuvel
#   <prefix>/San11.ini                       never overwritten once there
#   <prefix>/share/applications/karuvel.desktop
#   <prefix>/share/icons/hicolor/32x32/apps/karuvel.png
#   <prefix>/share/icons/hicolor/scalable/apps/karuvel.svg
#
# The name file is the user's own and is never installed.

set(KARUVEL_PACKAGING_DIR ${CMAKE_SOURCE_DIR}/packaging)

install(TARGETS karuvel RUNTIME DESTINATION .)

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

install(FILES ${KARUVEL_PACKAGING_DIR}/icons/karuvel-32.png
        DESTINATION share/icons/hicolor/32x32/apps RENAME karuvel.png)
install(FILES ${KARUVEL_PACKAGING_DIR}/icons/karuvel.svg
        DESTINATION share/icons/hicolor/scalable/apps)

# The desktop entry names the program by its absolute installed path, which
# is known only when installing (cmake --install --prefix).
install(CODE "
  set(KARUVEL_DESKTOP_TEMPLATE \"${KARUVEL_PACKAGING_DIR}/karuvel.desktop.in\")
  set(KARUVEL_PROGRAM \"\${CMAKE_INSTALL_PREFIX}/karuvel\")
  set(KARUVEL_DESKTOP_FILE \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/share/applications/karuvel.desktop\")
  include(\"${CMAKE_CURRENT_LIST_DIR}/DesktopEntry.cmake\")
")
