# Run while installing: writes the desktop entry with the program's whole path under the
# prefix the files go to, so that the entry starts it whatever the PATH holds, and
# installs it. Needs GOOIBAK_DESKTOP_IN, GOOIBAK_DESKTOP_OUT, GOOIBAK_PROGRAM_DIR and
# GOOIBAK_APPLICATIONS_DIR (both under the prefix).
set(_program "${CMAKE_INSTALL_PREFIX}/${GOOIBAK_PROGRAM_DIR}/gooibak")
# A path with characters the desktop entry's Exec reserves goes in double quotes, with the
# four that stay special there escaped, and every backslash doubled once more for the
# entry's own string escapes; a percent sign, which starts a field code, doubled.
if(_program MATCHES "[^A-Za-z0-9/._+-]")
  string(REGEX REPLACE "([\"`$\\\\])" "\\\\\\1" _program "${_program}")
  string(REPLACE "\\" "\\\\" _program "${_program}")
  set(_program "\"${_program}\"")
endif()
string(REPLACE "%" "%%" _program "${_program}")
set(GOOIBAK_EXEC "${_program}")
configure_file("${GOOIBAK_DESKTOP_IN}" "${GOOIBAK_DESKTOP_OUT}" @ONLY)
file(INSTALL DESTINATION "${CMAKE_INSTALL_PREFIX}/${GOOIBAK_APPLICATIONS_DIR}" TYPE FILE FILES "${GOOIBAK_DESKTOP_OUT}")
