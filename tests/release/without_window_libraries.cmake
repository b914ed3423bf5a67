# A tool-chain file for the native compiler that hides SDL2, X11 and libpng from CMake, as
# on a machine without their development packages: their find modules and CMake package
# files are not used (a find_package that needs one stops the configure), and the folders
# of those files are passed over. Their pkg-config files are hidden by PKG_CONFIG_LIBDIR.
#   cmake -DCMAKE_TOOLCHAIN_FILE=tests/release/without_window_libraries.cmake ...
foreach(package SDL2 X11 PNG)
  set(CMAKE_DISABLE_FIND_PACKAGE_${package} ON)
endforeach()
file(GLOB _configs LIST_DIRECTORIES true /usr/lib/*/cmake/SDL2* /usr/lib/*/cmake/PNG* /usr/lib/*/cmake/libpng*
     /usr/lib/cmake/SDL2* /usr/lib/cmake/PNG* /usr/share/cmake/SDL2* /usr/lib/*/cmake/X11*)
list(APPEND CMAKE_IGNORE_PATH ${_configs})
