# The Debian package (`make deb`), built from a build folder of its own configured with
# GOOIBAK_DEBIAN_DOCS=ON and the prefix /usr.
set(GOOIBAK_DEB_MAINTAINER "the GOOIBAK team <gooibak@example.org>" CACHE STRING
    "Maintainer named in the Debian package and its changelog")
set(GOOIBAK_DEB_REVISION 1)
set(GOOIBAK_DEB_VERSION ${PROJECT_VERSION}-${GOOIBAK_DEB_REVISION})

if(GOOIBAK_DEBIAN_DOCS)
  # Debian keeps the upstream changelog as changelog.gz and its own as changelog.Debian.gz.
  configure_file(${GOOIBAK_DIST}/debian/changelog.in ${GOOIBAK_GENERATED}/changelog.Debian @ONLY)
  gooibak_gzip(${GOOIBAK_GENERATED}/changelog.Debian ${GOOIBAK_GENERATED}/changelog.Debian.gz)
  gooibak_gzip(${PROJECT_SOURCE_DIR}/CHANGELOG.md ${GOOIBAK_GENERATED}/changelog.gz)
  list(APPEND GOOIBAK_RELEASE_FILES ${GOOIBAK_GENERATED}/changelog.Debian.gz ${GOOIBAK_GENERATED}/changelog.gz)
  install(FILES ${GOOIBAK_DIST}/debian/lintian-overrides
          DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides RENAME gooibak)
  # What dh_strip also drops: the compiler's notes in the stripped program and module.
  set(_stripped ${GOOIBAK_PROGRAM_DIR}/gooibak)
  if(GOOIBAK_HAS_MODULE)
    list(APPEND _stripped ${GOOIBAK_MODULE_DIR}/gooibak-sdl.so)
  endif()
  foreach(file IN LISTS _stripped)
    install(CODE "execute_process(COMMAND \"${CMAKE_STRIP}\" --remove-section=.comment --remove-section=.note
                                  \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${file}\"
                                  COMMAND_ERROR_IS_FATAL ANY)")
  endforeach()
  install(FILES ${GOOIBAK_DIST}/debian/copyright ${GOOIBAK_GENERATED}/changelog.Debian.gz
                ${GOOIBAK_GENERATED}/changelog.gz
          DESTINATION ${CMAKE_INSTALL_DOCDIR})
endif()
add_custom_target(gooibak_release_files ALL DEPENDS ${GOOIBAK_RELEASE_FILES})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME gooibak)
set(CPACK_PACKAGE_VENDOR "the GOOIBAK team")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "four in a row against the computer, in a window or a terminal")
# The lines under the summary in the package's Description, at most 80 characters.
string(JOIN "\n" CPACK_DEBIAN_PACKAGE_DESCRIPTION
  "Throw your stones into the eight columns of the board, one side after the"
  "other, and get four in a row, vertically, horizontally or diagonally, before"
  "the computer does."
  ""
  "The game looks and sounds like the old PC text-mode game it comes from: the"
  "coloured board screen, the stones falling from their corners, the blinking"
  "winning line and the speaker's tones. All texts on the screen are in Dutch;"
  "the manual page translates them."
  ""
  "There are two ways to play, with the keys or the mouse. From the desktop's"
  "menu (or gooibak -w) it opens a window of its own that draws the PC's text"
  "mode in the monitor's shape, as large as the window or the whole screen"
  "allows. In a terminal of at least 80 columns by 25 rows, gooibak plays in"
  "the terminal itself.")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${GOOIBAK_HOMEPAGE})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE ${GOOIBAK_DEB_REVISION})
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${GOOIBAK_DEB_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The runtime libraries come from the program and its SDL module (dpkg-shlibdeps).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The Linux console's mouse comes from its mouse server, whose library curses loads only
# there.
set(CPACK_DEBIAN_PACKAGE_SUGGESTS gpm)
include(CPack)
