# Puts the page's folder together: the program's two files named by their content (a
# server may keep them for a year), the page (its scripts put into it) and its worker
# naming them, and the worker's list of everything to keep for playing offline, under a
# name that changes with any file.
#   cmake -DPROGRAM=<gooibak.js and gooibak.wasm> -DPAGE=<page sources> -DNOTICE=<font notice>
#         -DSITE=<site folder> -P site.cmake
foreach(name PROGRAM PAGE NOTICE SITE)
  if(NOT DEFINED ${name})
    message(FATAL_ERROR "site.cmake needs -D${name}=...")
  endif()
endforeach()

function(content_name file stem extension out)
  file(SHA256 ${file} hash)
  string(SUBSTRING ${hash} 0 16 hash)
  set(${out} ${stem}.${hash}.${extension} PARENT_SCOPE)
endfunction()

content_name(${PROGRAM}/gooibak.js gooibak js GOOIBAK_JS)
content_name(${PROGRAM}/gooibak.wasm gooibak wasm GOOIBAK_WASM)

# Files of earlier builds would only be copied along to a server.
file(GLOB earlier ${SITE}/gooibak.*.js ${SITE}/gooibak.*.wasm ${SITE}/gooibak.js ${SITE}/gooibak.wasm)
foreach(file IN LISTS earlier)
  get_filename_component(name ${file} NAME)
  if(NOT name STREQUAL GOOIBAK_JS AND NOT name STREQUAL GOOIBAK_WASM)
    file(REMOVE ${file})
  endif()
endforeach()

file(COPY_FILE ${PROGRAM}/gooibak.js ${SITE}/${GOOIBAK_JS} ONLY_IF_DIFFERENT)
file(COPY_FILE ${PROGRAM}/gooibak.wasm ${SITE}/${GOOIBAK_WASM} ONLY_IF_DIFFERENT)
file(COPY_FILE ${NOTICE} ${SITE}/font-copyright.txt ONLY_IF_DIFFERENT)
file(COPY_FILE ${PAGE}/manifest.webmanifest ${SITE}/manifest.webmanifest ONLY_IF_DIFFERENT)
file(GLOB icons RELATIVE ${SITE} ${SITE}/icons/*)
list(SORT icons)

# The build's name, which the page carries: from everything the page is made of, so that
# an open page can tell a worker of another build from its own.
set(build_contents "${GOOIBAK_JS} ${GOOIBAK_WASM}\n")
foreach(file ${PAGE}/index.html ${PAGE}/layout.js ${PAGE}/new_build.js ${SITE}/manifest.webmanifest
             ${SITE}/font-copyright.txt)
  file(SHA256 ${file} hash)
  string(APPEND build_contents "${hash}\n")
endforeach()
foreach(name IN LISTS icons)
  file(SHA256 ${SITE}/${name} hash)
  string(APPEND build_contents "${name} ${hash}\n")
endforeach()
string(SHA256 GOOIBAK_BUILD "${build_contents}")
string(SUBSTRING ${GOOIBAK_BUILD} 0 16 GOOIBAK_BUILD)
# The page's scripts go into it: no request of their own.
file(READ ${PAGE}/layout.js GOOIBAK_LAYOUT_JS)
file(READ ${PAGE}/new_build.js GOOIBAK_NEW_BUILD_JS)
configure_file(${PAGE}/index.html ${SITE}/index.html @ONLY)

# What the worker keeps: everything the page uses, the icons as they were drawn.
set(kept index.html ${GOOIBAK_JS} ${GOOIBAK_WASM} manifest.webmanifest font-copyright.txt ${icons})
set(contents "")
set(GOOIBAK_KEPT "")
foreach(name IN LISTS kept)
  file(SHA256 ${SITE}/${name} hash)
  string(APPEND contents "${name} ${hash}\n")
  string(APPEND GOOIBAK_KEPT "\n  '${name}',")
endforeach()
string(SHA256 version "${contents}")
string(SUBSTRING ${version} 0 16 GOOIBAK_CACHE_VERSION)
configure_file(${PAGE}/sw.js ${SITE}/sw.js @ONLY)
