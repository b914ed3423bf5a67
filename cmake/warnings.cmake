# Warnings for the project's own targets: everything defined in this source tree, but not
# code fetched into the build folder. Libraries used through find_package or pkg-config
# come in as system headers, which warnings do not reach either.
option(GOOIBAK_WERROR "Treat warnings in the project's own code as errors" ON)
set(GOOIBAK_WARNINGS -Wall -Wextra -Wpedantic -Wshadow $<$<BOOL:${GOOIBAK_WERROR}>:-Werror>)

function(gooibak_add_warnings dir)
  cmake_path(IS_PREFIX CMAKE_BINARY_DIR "${dir}" NORMALIZE fetched)
  if(fetched AND NOT CMAKE_BINARY_DIR STREQUAL PROJECT_SOURCE_DIR)
    return()
  endif()
  get_property(targets DIRECTORY "${dir}" PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(type MATCHES "^(EXECUTABLE|STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY)$")
      target_compile_options(${target} PRIVATE ${GOOIBAK_WARNINGS})
    endif()
  endforeach()
  get_property(subdirs DIRECTORY "${dir}" PROPERTY SUBDIRECTORIES)
  foreach(sub IN LISTS subdirs)
    gooibak_add_warnings("${sub}")
  endforeach()
endfunction()

# Once every folder has defined its targets.
cmake_language(DEFER DIRECTORY ${PROJECT_SOURCE_DIR} CALL gooibak_add_warnings ${PROJECT_SOURCE_DIR})
