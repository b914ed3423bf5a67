# Installed the way Debian installs a game: the program in games/ under /usr (elsewhere in
# bin/), its manual page in section 6, and the desktop entry, icon and metadata where
# desktops look.

set(GOOIBAK_DIST ${PROJECT_SOURCE_DIR}/dist)
set(GOOIBAK_GENERATED ${PROJECT_BINARY_DIR}/dist)

# Manual pages go compressed, without a time stamp, so that packages build the same twice.
function(gooibak_gzip source target)
  add_custom_command(OUTPUT ${target}
    COMMAND sh -c "gzip -9n -c \"$0\" > \"$1\"" ${source} ${target}
    DEPENDS ${source} VERBATIM)
endfunction()

# The project's addresses, placeholders until it has them: the manual page and the store
# page's metadata name them.
set(GOOIBAK_HOMEPAGE "https://gooibak.example.org/" CACHE STRING "The project's home page")
set(GOOIBAK_BUGTRACKER "https://gooibak.example.org/issues" CACHE STRING "Where bugs are reported")
# The manual page's FILES, as installed under the prefix configured, with groff's minus
# signs: gooibak_man_path(VARIABLE PATH-UNDER-THE-PREFIX).
function(gooibak_man_path variable path)
  string(REPLACE "-" "\\-" path "${CMAKE_INSTALL_PREFIX}/${path}")
  set(${variable} ${path} PARENT_SCOPE)
endfunction()
gooibak_man_path(GOOIBAK_MAN_PROGRAM ${GOOIBAK_PROGRAM_DIR}/gooibak)
gooibak_man_path(GOOIBAK_MAN_MODULE ${GOOIBAK_MODULE_DIR}/gooibak-sdl.so)
gooibak_man_path(GOOIBAK_MAN_DESKTOP ${CMAKE_INSTALL_DATADIR}/applications/nl.gooibak.gooibak.desktop)
configure_file(${GOOIBAK_DIST}/gooibak.6.in ${GOOIBAK_GENERATED}/gooibak.6 @ONLY)
gooibak_gzip(${GOOIBAK_GENERATED}/gooibak.6 ${GOOIBAK_GENERATED}/gooibak.6.gz)
set(GOOIBAK_RELEASE_FILES ${GOOIBAK_GENERATED}/gooibak.6.gz)

install(TARGETS gooibak RUNTIME DESTINATION ${GOOIBAK_PROGRAM_DIR})
# The window and the sound, a private library of the program's: not for other programs.
if(GOOIBAK_HAS_MODULE)
  install(TARGETS gooibak_sdl_module LIBRARY DESTINATION ${GOOIBAK_MODULE_DIR})
endif()
install(FILES ${GOOIBAK_GENERATED}/gooibak.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)

# The Debian package carries the licence and the font's notice as its copyright file
# instead (cmake/package.cmake); the font's notice goes with the window, whose font it is.
install(FILES ${PROJECT_SOURCE_DIR}/README.md DESTINATION ${CMAKE_INSTALL_DOCDIR})
if(NOT GOOIBAK_DEBIAN_DOCS)
  install(FILES ${PROJECT_SOURCE_DIR}/LICENSE ${PROJECT_SOURCE_DIR}/CHANGELOG.md DESTINATION ${CMAKE_INSTALL_DOCDIR})
  if(GOOIBAK_HAS_WINDOW)
    install(FILES ${PROJECT_SOURCE_DIR}/doc/font-copyright.txt DESTINATION ${CMAKE_INSTALL_DOCDIR})
  endif()
endif()

# What a desktop shows of the game opens it in its window: a build without the window
# installs the program, its manual page and the documents alone.
if(NOT GOOIBAK_HAS_WINDOW)
  return()
endif()

# The desktop entry is written at install time, when the prefix is known for certain.
install(CODE "set(GOOIBAK_DESKTOP_IN \"${GOOIBAK_DIST}/nl.gooibak.gooibak.desktop.in\")
              set(GOOIBAK_DESKTOP_OUT \"${GOOIBAK_GENERATED}/install/nl.gooibak.gooibak.desktop\")
              set(GOOIBAK_PROGRAM_DIR \"${GOOIBAK_PROGRAM_DIR}\")
              set(GOOIBAK_APPLICATIONS_DIR \"${CMAKE_INSTALL_DATADIR}/applications\")")
install(SCRIPT ${PROJECT_SOURCE_DIR}/cmake/desktop_entry.cmake)

# The icon, drawn while building: every size a desktop looks for, the scalable one and the
# one-colour symbolic one.
set(GOOIBAK_ICON_SIZES 16 22 24 32 48 64 128 256 512)
gooibak_icons(${GOOIBAK_GENERATED}/icons svg symbolic ${GOOIBAK_ICON_SIZES})
list(APPEND GOOIBAK_RELEASE_FILES ${GOOIBAK_ICON_FILES})
set(_icons ${CMAKE_INSTALL_DATADIR}/icons/hicolor)
foreach(size IN LISTS GOOIBAK_ICON_SIZES)
  install(FILES ${GOOIBAK_GENERATED}/icons/gooibak-${size}.png DESTINATION ${_icons}/${size}x${size}/apps
          RENAME gooibak.png)
endforeach()
install(FILES ${GOOIBAK_GENERATED}/icons/gooibak.svg DESTINATION ${_icons}/scalable/apps)
install(FILES ${GOOIBAK_GENERATED}/icons/gooibak-symbolic.svg DESTINATION ${_icons}/symbolic/apps)

set(GOOIBAK_SCREENSHOTS "https://gooibak.example.org/screenshots" CACHE STRING
    "Where the screenshots (installed with the documentation) are put online")
# The screenshots, drawn while building from a game played in memory: the window filling
# a screen of the monitor's shape as high as full HD, each pixel of the picture twice across.
set(GOOIBAK_SCREENSHOT_WIDTH 1440)
set(GOOIBAK_SCREENSHOT_HEIGHT 1080)
set(_shots ${GOOIBAK_GENERATED}/screenshots)
set(GOOIBAK_SCREENSHOT_FILES ${_shots}/gooibak-title.png ${_shots}/gooibak-game.png ${_shots}/gooibak-won.png)
add_custom_command(OUTPUT ${GOOIBAK_SCREENSHOT_FILES}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${_shots}
  COMMAND gooibak_make_screenshots ${_shots} ${GOOIBAK_SCREENSHOT_WIDTH} ${GOOIBAK_SCREENSHOT_HEIGHT}
  DEPENDS gooibak_make_screenshots
  COMMENT "Drawing the screenshots"
  VERBATIM)
list(APPEND GOOIBAK_RELEASE_FILES ${GOOIBAK_SCREENSHOT_FILES})
install(FILES ${GOOIBAK_SCREENSHOT_FILES} DESTINATION ${CMAKE_INSTALL_DOCDIR}/screenshots)
configure_file(${GOOIBAK_DIST}/nl.gooibak.gooibak.metainfo.xml.in ${GOOIBAK_GENERATED}/nl.gooibak.gooibak.metainfo.xml @ONLY)
install(FILES ${GOOIBAK_GENERATED}/nl.gooibak.gooibak.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
