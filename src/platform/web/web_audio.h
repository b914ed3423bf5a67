#pragma once

#include <memory>

#include "platform/audio_out.h"
#include "platform/clock.h"

namespace gooibak {

// The speaker through the page's Web Audio: every change of pitch or silence scheduled on
// the audio clock at the sample of its stamp. Until a gesture has started the page's
// audio the speaker is silent, and nothing waits for it.
std::unique_ptr<AudioOut> makeWebAudio(const Clock& clock);

}  // namespace gooibak
