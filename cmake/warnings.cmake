# The warnings of the project's own code, as an INTERFACE target that each of its targets
# links PRIVATE; libraries used through find_package or pkg-config come in as system
# headers, which warnings do not reach. -DGOOIBAK_WERROR=ON (make build, make test) makes
# them errors; a plain configure shows them and builds on.
add_library(gooibak_warnings INTERFACE)
target_compile_options(gooibak_warnings INTERFACE
  -Wall -Wextra -Wpedantic -Wshadow $<$<BOOL:${GOOIBAK_WERROR}>:-Werror>
  # GCC's look at uninitialised values goes wrong under the sanitizers (in libstdc++'s
  # <regex>, for one): that warning is left to the normal build.
  $<$<AND:$<BOOL:${GOOIBAK_SANITIZE}>,$<CXX_COMPILER_ID:GNU>>:-Wno-maybe-uninitialized>)
