// The SDL module's entry (gooibak-sdl.so): the sound and the window over one owner of
// SDL's lifetime, made for the program that loads the module.
#include <memory>

#include "game/build_parts.h"
#include "game/sdl_module_build.h"
#include "platform/sdl/sdl_life.h"
#include "platform/sdl/sdl_module.h"
#if GOOIBAK_HAS_SOUND
#include "platform/audio/sdl_audio.h"
#endif
#if GOOIBAK_HAS_WINDOW
#include "platform/window/sdl_window.h"
#endif

namespace gooibak {
namespace {

class BackEnds final : public SdlBackEnds {
 public:
  explicit BackEnds(std::shared_ptr<StderrOwner> stderrOwner)
      : life_(std::make_shared<SdlLife>(std::move(stderrOwner))) {}
  // None of a part the build has not: the program then asks for none.
  std::unique_ptr<ModuleWindow> makeWindow([[maybe_unused]] const sigset_t& waitMask,
                                           [[maybe_unused]] const Clock& clock) override {
#if GOOIBAK_HAS_WINDOW
    return std::make_unique<SdlWindow>(life_, waitMask, clock);
#else
    return nullptr;
#endif
  }
  std::unique_ptr<ModuleAudio> makeAudio() override {
#if GOOIBAK_HAS_SOUND
    return std::make_unique<SdlAudio>(life_);
#else
    return nullptr;
#endif
  }

 private:
  std::shared_ptr<SdlLife> life_;
};

SdlBackEnds* makeBackEnds(const std::shared_ptr<StderrOwner>* stderrOwner) {
  return stderrOwner == nullptr ? nullptr : new BackEnds(*stderrOwner);
}

constexpr SdlModuleTable TABLE{sizeof(SdlModuleTable), SDL_MODULE_BUILD, makeBackEnds};

}  // namespace
}  // namespace gooibak

extern "C" __attribute__((visibility("default"))) const gooibak::SdlModuleTable* gooibak_sdl_module() {
  return &gooibak::TABLE;
}
