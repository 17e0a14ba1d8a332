# SPDX-License-Identifier: GPL-3.0-or-later
# The Debian package (scripts/package.sh): karuvel_<version>_amd64.deb from
# a tree configured with KARUVEL_SYSTEM_INSTALL and the prefix /usr. Its
# Depends come from the libraries the program links (dpkg-shlibdeps).

set(karuvel_doc_dir ${CMAKE_INSTALL_DATAROOTDIR}/doc/karuvel)
set(karuvel_generated ${CMAKE_BINARY_DIR}/package)

# Debian's changelog and manual pages are installed compressed with gzip -9n.
execute_process(COMMAND date -u -R -d "${KARUVEL_RELEASE_DATE}"
                OUTPUT_VARIABLE KARUVEL_RELEASE_DATE_RFC2822 OUTPUT_STRIP_TRAILING_WHITESPACE
                COMMAND_ERROR_IS_FATAL ANY)
configure_file(${KARUVEL_PACKAGING_DIR}/debian/changelog.in ${karuvel_generated}/changelog @ONLY)
foreach(pair "changelog=${karuvel_generated}/changelog"
             "karuvel.1=${KARUVEL_PACKAGING_DIR}/karuvel.1"
             "karuvel.ja.1=${KARUVEL_PACKAGING_DIR}/karuvel.ja.1")
  string(REPLACE "=" ";" pair "${pair}")
  list(GET pair 0 name)
  list(GET pair 1 source)
  add_custom_command(OUTPUT ${karuvel_generated}/${name}.gz
                     COMMAND gzip -9n -c ${source} > ${karuvel_generated}/${name}.gz
                     DEPENDS ${source} VERBATIM)
  list(APPEND karuvel_compressed ${karuvel_generated}/${name}.gz)
endforeach()
add_custom_target(karuvel_package_docs ALL DEPENDS ${karuvel_compressed})

install(FILES ${KARUVEL_PACKAGING_DIR}/debian/copyright ${karuvel_generated}/changelog.gz
        DESTINATION ${karuvel_doc_dir})
install(FILES ${karuvel_generated}/karuvel.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${karuvel_generated}/karuvel.ja.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/ja/man1
        RENAME karuvel.1.gz)
# The guides, for the player who has only the package.
install(FILES ${CMAKE_SOURCE_DIR}/docs/guide-ja.md ${CMAKE_SOURCE_DIR}/docs/guide-en.md
        DESTINATION ${karuvel_doc_dir})
install(FILES ${KARUVEL_PACKAGING_DIR}/debian/lintian-overrides
        DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/lintian/overrides RENAME karuvel)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME karuvel)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Karuvel developers")
set(CPACK_PACKAGE_CONTACT "Karuvel developers <dev@karuvel.invalid>")
set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "editor for the new officers of a strategy game")
# CPack puts the summary first and indents these lines; an empty line becomes " .".
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Karuvel edits the new officers that players of a strategy game create
themselves, kept in the game's data file MakeData.s11. It lists the 150
slots, shows one officer in a form, checks the input and writes that one
record back, leaving every byte it does not understand exactly as it was.

The program speaks Japanese. It keeps San11.ini and the officer-name file
in ~/.config/karuvel/.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# A tool beside the game, not a game: Debian's games section is for programs
# in /usr/games.
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_STRIP_FILES ON)
include(CPack)
