// The SDL module's entry (gooibak-sdl.so): the sound and the window over one owner of
// SDL's lifetime, made for the program that loads the module.
#include <memory>

#include "game/sdl_module_build.h"
#include "platform/audio/sdl_audio.h"
#include "platform/sdl/sdl_life.h"
#include "platform/sdl/sdl_module.h"
#include "platform/window/sdl_window.h"

namespace gooibak {
namespace {

class BackEnds final : public SdlBackEnds {
 public:
  explicit BackEnds(std::shared_ptr<StderrOwner> stderrOwner)
      : life_(std::make_shared<SdlLife>(std::move(stderrOwner))) {}
  std::unique_ptr<ModuleWindow> makeWindow(const sigset_t& waitMask, const Clock& clock) override {
    return std::make_unique<SdlWindow>(life_, waitMask, clock);
  }
  std::unique_ptr<ModuleAudio> makeAudio() override { return std::make_unique<SdlAudio>(life_); }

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
