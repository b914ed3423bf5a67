# Builds the 256 code page 437 glyphs of the window's text screen from console fonts.
#
#   cmake -DFONTS="a.psf;b.psf" -DCODEPOINTS=cp437_unicode.txt -DOUTPUT=font.cpp -P psf-to-cp437.cmake
#
# FONTS are gunzipped PSF1 fonts of 8 x 16 pixels with a Unicode table, tried in order:
# each glyph comes from the first font that maps its code point. A code point that no
# font has stops the build: no glyph is ever drawn here.

cmake_minimum_required(VERSION 3.21...3.25)

foreach(var FONTS CODEPOINTS OUTPUT)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "psf-to-cp437: ${var} is not set")
  endif()
endforeach()

set(GLYPH_HEIGHT 16)
# Where a font has a code point only under another name: console-setup maps the PC's
# triangular pointers 10h and 11h to the triangles.
set(EQUIVALENT_25BA 25B6)
set(EQUIVALENT_25C4 25C0)

# Reads one little-endian 16-bit word at byte offset `byte` of the hex text.
macro(read_word hex byte outvar)
  math(EXPR _at "(${byte}) * 2")
  string(SUBSTRING "${hex}" ${_at} 4 _w)
  string(SUBSTRING "${_w}" 0 2 _lo)
  string(SUBSTRING "${_w}" 2 2 _hi)
  string(TOUPPER "${_hi}${_lo}" ${outvar})
endmacro()

# Loads font number `index`: FONT<index>_HEX (the file), FONT<index>_GLYPHS_AT (byte
# offset of glyph 0), and FONT<index>_U<code point> = glyph number for each mapping.
function(load_font path index)
  if(NOT EXISTS "${path}")
    message(FATAL_ERROR "psf-to-cp437: no font at ${path}")
  endif()
  file(READ "${path}" hex HEX)
  string(SUBSTRING "${hex}" 0 4 magic)
  if(NOT magic STREQUAL "3604")
    message(FATAL_ERROR "psf-to-cp437: ${path} is not a PSF1 font")
  endif()
  string(SUBSTRING "${hex}" 4 2 mode)
  string(SUBSTRING "${hex}" 6 2 height)
  math(EXPR mode "0x${mode}")
  math(EXPR height "0x${height}")
  if(NOT height EQUAL GLYPH_HEIGHT)
    message(FATAL_ERROR "psf-to-cp437: ${path} has glyphs of ${height} rows, not ${GLYPH_HEIGHT}")
  endif()
  # Mode bits: 1 = 512 glyphs, 2 = a Unicode table, 4 = one with sequences.
  math(EXPR has_table "${mode} & 6")
  math(EXPR has_512 "${mode} & 1")
  if(has_table EQUAL 0)
    message(FATAL_ERROR "psf-to-cp437: ${path} has no Unicode table")
  endif()
  if(has_512)
    set(count 512)
  else()
    set(count 256)
  endif()
  string(LENGTH "${hex}" digits)
  math(EXPR bytes "${digits} / 2")
  math(EXPR byte "4 + ${count} * ${height}")
  set(glyph 0)
  set(in_sequence FALSE)
  # The table: for each glyph its code points, then FFFE and sequences, ended by FFFF.
  while(glyph LESS count)
    if(byte GREATER_EQUAL bytes)
      message(FATAL_ERROR "psf-to-cp437: ${path}: the Unicode table ends early")
    endif()
    read_word("${hex}" ${byte} word)
    math(EXPR byte "${byte} + 2")
    if(word STREQUAL "FFFF")
      math(EXPR glyph "${glyph} + 1")
      set(in_sequence FALSE)
    elseif(word STREQUAL "FFFE")
      set(in_sequence TRUE)
    elseif(NOT in_sequence AND NOT DEFINED FONT${index}_U${word})
      set(FONT${index}_U${word} ${glyph})
      set(FONT${index}_U${word} ${glyph} PARENT_SCOPE)
    endif()
  endwhile()
  set(FONT${index}_HEX "${hex}" PARENT_SCOPE)
endfunction()

set(font_count 0)
foreach(path IN LISTS FONTS)
  load_font("${path}" ${font_count})
  math(EXPR font_count "${font_count} + 1")
endforeach()
math(EXPR last_font "${font_count} - 1")

file(STRINGS "${CODEPOINTS}" lines REGEX "^[0-9A-Fa-f]")
string(JOIN " " codepoints ${lines})
string(REGEX MATCHALL "[0-9A-Fa-f]+" codepoints "${codepoints}")
list(LENGTH codepoints n)
if(NOT n EQUAL 256)
  message(FATAL_ERROR "psf-to-cp437: ${CODEPOINTS} has ${n} code points, not 256")
endif()

set(rows "")
set(sources "")
set(missing "")
set(code 0)
foreach(cp IN LISTS codepoints)
  string(TOUPPER "${cp}" cp)
  set(found "")
  set(names ${cp})
  if(DEFINED EQUIVALENT_${cp})
    list(APPEND names ${EQUIVALENT_${cp}})
  endif()
  foreach(name IN LISTS names)
    foreach(f RANGE ${last_font})
      if(found STREQUAL "" AND DEFINED FONT${f}_U${name})
        set(found ${f})
        set(glyph ${FONT${f}_U${name}})
      endif()
    endforeach()
  endforeach()
  if(found STREQUAL "")
    list(APPEND missing "U+${cp} (code ${code})")
  else()
    math(EXPR at "(4 + ${glyph} * ${GLYPH_HEIGHT}) * 2")
    math(EXPR len "${GLYPH_HEIGHT} * 2")
    string(SUBSTRING "${FONT${found}_HEX}" ${at} ${len} bits)
    string(REGEX REPLACE "(..)" "0x\\1, " bits "${bits}")
    string(REGEX REPLACE ", $" "" bits "${bits}")
    string(APPEND rows "    {{${bits}}},\n")
    list(APPEND sources "0x${cp}")
  endif()
  math(EXPR code "${code} + 1")
endforeach()

list(JOIN sources ", " sources)
if(missing)
  list(JOIN missing ", " missing)
  message(FATAL_ERROR "psf-to-cp437: the fonts (${FONTS}) have no glyph for ${missing}")
endif()

file(WRITE "${OUTPUT}.new"
"// Made by tools/psf-to-cp437.cmake from the console fonts; not to be edited.
#include \"platform/raster/vga_font.h\"

namespace gooibak {

const std::array<Glyph, 256> VGA_FONT = {{
${rows}}};

const std::array<char32_t, 256> VGA_FONT_SOURCE = {
    ${sources}};

}  // namespace gooibak
")
file(COPY_FILE "${OUTPUT}.new" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.new")
