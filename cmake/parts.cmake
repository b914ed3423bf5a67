# The parts of the native build beside the terminal game, each a switch of its own:
#   GOOIBAK_WINDOW  the window of its own (-w) over SDL2, Xlib and libwayland-client, and what a desktop shows
#                   of the game: its entry, the icon, the metadata and the screenshots
#                   (drawn with libpng), the window's font (from the console fonts)
#   GOOIBAK_SOUND   the speaker's tones through SDL2
# Each is ON, OFF or AUTO (the default): ON where all it needs is found, said in one line
# of the configure either way. ON with something missing stops the configure, naming it.
# With both OFF the game needs a C++ compiler, CMake, a build tool, pkg-config and
# ncursesw alone, and no SDL module is built.
# Sets GOOIBAK_HAS_WINDOW, GOOIBAK_HAS_SOUND and GOOIBAK_HAS_MODULE (either), ON or OFF.

set(GOOIBAK_WINDOW AUTO CACHE STRING
    "The window (-w), the desktop entry, the icon and the screenshots: ON, OFF or AUTO (ON where SDL2, X11, libwayland-client, libpng and the console fonts are found)")
set(GOOIBAK_SOUND AUTO CACHE STRING "The sound through SDL2: ON, OFF or AUTO (ON where SDL2 is found)")
set_property(CACHE GOOIBAK_WINDOW GOOIBAK_SOUND PROPERTY STRINGS AUTO ON OFF)

# Debian's VGA console fonts (console-setup-linux), tried in order for each glyph: the
# window's and the web page's font is made of them while building.
set(GOOIBAK_CONSOLE_FONTS
    /usr/share/consolefonts/FullGreek-VGA16.psf.gz
    /usr/share/consolefonts/Lat15-VGA16.psf.gz
    CACHE STRING "Gzipped PSF1 console fonts of 8 x 16 the window's glyphs come from")

# gooibak_missing_fonts(VARIABLE): what of the fonts and their unpacker is not there.
function(gooibak_missing_fonts variable)
  set(missing "")
  foreach(font IN LISTS GOOIBAK_CONSOLE_FONTS)
    if(NOT EXISTS ${font})
      list(APPEND missing "the console font ${font} (Debian: console-setup-linux; elsewhere set GOOIBAK_CONSOLE_FONTS)")
    endif()
  endforeach()
  find_program(GOOIBAK_GZIP gzip)
  if(NOT GOOIBAK_GZIP)
    list(APPEND missing "gzip")
  endif()
  set(${variable} ${missing} PARENT_SCOPE)
endfunction()

# gooibak_resolve(SWITCH PART [MISSING...]): GOOIBAK_HAS_<part> ON or OFF from SWITCH and
# what of its needs is missing, said in a line of the configure; PART names the part.
function(gooibak_resolve switch part)
  string(REPLACE "GOOIBAK_" "GOOIBAK_HAS_" result ${switch})
  string(TOUPPER "${${switch}}" value)
  list(JOIN ARGN "; " missing)
  if(value MATCHES "^(ON|YES|TRUE|Y|1)$")
    if(missing)
      message(FATAL_ERROR "${switch}=ON, but the ${part} needs what is not found: ${missing}. "
                          "Install it, or configure with -D${switch}=OFF for a build without the ${part}.")
    endif()
    message(STATUS "${switch}: ON, this build has the ${part}")
    set(on ON)
  elseif(value MATCHES "^(OFF|NO|FALSE|N|0)$")
    message(STATUS "${switch}: OFF, this build has no ${part}")
    set(on OFF)
  elseif(value STREQUAL "AUTO")
    if(missing)
      message(STATUS "${switch}: OFF, this build has no ${part}, for want of: ${missing}")
      set(on OFF)
    else()
      message(STATUS "${switch}: ON, this build has the ${part} (all it needs is found)")
      set(on ON)
    endif()
  else()
    message(FATAL_ERROR "${switch} is '${${switch}}': give ON, OFF or AUTO")
  endif()
  set(${result} ${on} PARENT_SCOPE)
endfunction()

# gooibak_wanted(SWITCH VARIABLE): whether the part may be built, so that its needs are
# looked for at all; a part switched off looks for nothing.
function(gooibak_wanted switch variable)
  string(TOUPPER "${${switch}}" value)
  if(value MATCHES "^(OFF|NO|FALSE|N|0)$")
    set(${variable} OFF PARENT_SCOPE)
  else()
    set(${variable} ON PARENT_SCOPE)
  endif()
endfunction()

# The web build (emcmake) has neither: the page is its window, Web Audio its sound; it
# makes its font of the console fonts all the same.
if(EMSCRIPTEN)
  gooibak_missing_fonts(_fonts_missing)
  if(_fonts_missing)
    list(JOIN _fonts_missing "; " _fonts_missing)
    message(FATAL_ERROR "The web page's font needs what is not found: ${_fonts_missing}")
  endif()
  return()
endif()

gooibak_wanted(GOOIBAK_WINDOW _window_wanted)
gooibak_wanted(GOOIBAK_SOUND _sound_wanted)
set(_sdl_missing "")
if(_window_wanted OR _sound_wanted)
  pkg_check_modules(SDL2 QUIET IMPORTED_TARGET sdl2)
  if(NOT SDL2_FOUND)
    set(_sdl_missing "SDL2 (Debian: libsdl2-dev)")
  endif()
endif()

set(_window_missing ${_sdl_missing})
if(_window_wanted)
  # The window's X error handler; SDL's own development package brings it.
  pkg_check_modules(X11 QUIET IMPORTED_TARGET x11)
  if(NOT X11_FOUND)
    list(APPEND _window_missing "X11 (Debian: libx11-dev)")
  endif()
  # The window's own buffers on Wayland; SDL's development package brings it.
  pkg_check_modules(WAYLAND_CLIENT QUIET IMPORTED_TARGET wayland-client)
  if(NOT WAYLAND_CLIENT_FOUND)
    list(APPEND _window_missing "libwayland-client (Debian: libwayland-dev)")
  endif()
  # The icon's and the screenshots' PNG files, written while building.
  find_package(PNG QUIET)
  if(NOT PNG_FOUND)
    list(APPEND _window_missing "libpng (Debian: libpng-dev)")
  endif()
  gooibak_missing_fonts(_fonts_missing)
  list(APPEND _window_missing ${_fonts_missing})
endif()

gooibak_resolve(GOOIBAK_WINDOW window ${_window_missing})
gooibak_resolve(GOOIBAK_SOUND sound ${_sdl_missing})
if(GOOIBAK_HAS_WINDOW OR GOOIBAK_HAS_SOUND)
  set(GOOIBAK_HAS_MODULE ON)
else()
  set(GOOIBAK_HAS_MODULE OFF)
endif()
