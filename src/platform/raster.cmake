# The text-mode rasteriser and its font: pure C++ with no platform library, so that every
# graphical back end (also a cross-compiled one) can include this file and link gooibak_raster.

# Debian's VGA console fonts (console-setup-linux), tried in order for each glyph.
set(GOOIBAK_CONSOLE_FONTS
    /usr/share/consolefonts/FullGreek-VGA16.psf.gz
    /usr/share/consolefonts/Lat15-VGA16.psf.gz
    CACHE STRING "Gzipped PSF1 console fonts of 8 x 16 the window's glyphs come from")
find_program(GOOIBAK_GZIP gzip REQUIRED)

set(_raster_dir ${CMAKE_CURRENT_LIST_DIR})
set(_font_dir ${CMAKE_CURRENT_BINARY_DIR}/vga_font)
set(_fonts "")
foreach(font IN LISTS GOOIBAK_CONSOLE_FONTS)
  get_filename_component(name ${font} NAME_WE)
  add_custom_command(
    OUTPUT ${_font_dir}/${name}.psf
    COMMAND ${CMAKE_COMMAND} -E make_directory ${_font_dir}
    COMMAND sh -c "\"$0\" -dc \"$1\" > \"$2\"" ${GOOIBAK_GZIP} ${font} ${_font_dir}/${name}.psf
    DEPENDS ${font}
    VERBATIM)
  list(APPEND _fonts ${_font_dir}/${name}.psf)
endforeach()

add_custom_command(
  OUTPUT ${_font_dir}/vga_font.cpp
  COMMAND ${CMAKE_COMMAND} "-DFONTS=${_fonts}" -DCODEPOINTS=${_raster_dir}/cp437_unicode.txt
          -DOUTPUT=${_font_dir}/vga_font.cpp -P ${PROJECT_SOURCE_DIR}/tools/psf-to-cp437.cmake
  DEPENDS ${_fonts} ${_raster_dir}/cp437_unicode.txt ${PROJECT_SOURCE_DIR}/tools/psf-to-cp437.cmake
  COMMENT "Converting the VGA console fonts into the code page 437 glyphs"
  VERBATIM)

add_library(gooibak_raster STATIC ${_raster_dir}/text_raster.cpp ${_raster_dir}/window_fit.cpp ${_font_dir}/vga_font.cpp)
target_include_directories(gooibak_raster PUBLIC ${PROJECT_SOURCE_DIR}/src)
