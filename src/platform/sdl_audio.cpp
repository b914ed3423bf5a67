// placeholder
#include "platform/sdl_audio.h"

namespace gooibak {
std::unique_ptr<AudioOut> makeSdlAudio(const Clock&) { return std::make_unique<NullAudio>(); }
}  // namespace gooibak
