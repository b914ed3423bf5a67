/*
 * Sets LP_NUM_THREADS to 0 in the environment unless it already holds a nonempty value.
 */
#include "game/gl_threads.h"

#include <cstdlib>

namespace gooibak {

void keepSoftwareGlOnOneThread() {
  const char* value = std::getenv("LP_NUM_THREADS");
  if (value != nullptr && value[0] != '\0') return;
  setenv("LP_NUM_THREADS", "0", 1);
}

}  // namespace gooibak
