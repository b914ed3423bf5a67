# The build token of the SDL module's boundary, made while configuring: a hash of the
# boundary header alone. Only plain C crosses the boundary, laid out as the header says
# on any compiler of the platform, so neither the compiler nor the sanitizers take part;
# the header includes no header of the project's, so nothing else does. Both sides are
# built with the token; the program calls nothing in a module whose token differs.
# Editing the header configures again, so the token follows it.
#   gooibak_module_token(<out-variable> <header under src/>)
function(gooibak_module_token out header)
  set(path ${PROJECT_SOURCE_DIR}/src/${header})
  file(STRINGS ${path} own REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
  if(own)
    message(FATAL_ERROR "${header} includes a header of the project's (${own}): the token would not follow from it alone")
  endif()
  set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${path})
  file(SHA256 ${path} hash)
  string(SUBSTRING ${hash} 0 16 hash)
  set(${out} "gooibak-sdl-module ${hash}" PARENT_SCOPE)
endfunction()
