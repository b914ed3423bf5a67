#pragma once

#include <memory>

#include "platform/audio_out.h"
#include "platform/clock.h"

namespace gooibak {

// The speaker through SDL2's audio: a square wave synthesised in the audio callback,
// every change rendered at the sample that matches its time stamp. The device opens when
// the first tone is to sound; where none can be opened the speaker stays silent.
std::unique_ptr<AudioOut> makeSdlAudio(const Clock& clock);

}  // namespace gooibak
