// The SDL module's entry (gooibak-sdl.so): the sound and the window over one owner of
// SDL's lifetime, made for the program that loads the module.
#include <cstring>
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
  explicit BackEnds(std::shared_ptr<StderrOwner> quiet) : life_(std::make_shared<SdlLife>(std::move(quiet))) {}
  std::unique_ptr<ModuleWindow> makeWindow(const sigset_t& waitMask, const Clock& clock) override {
    return std::make_unique<SdlWindow>(life_, waitMask, clock);
  }
  std::unique_ptr<ModuleAudio> makeAudio() override { return std::make_unique<SdlAudio>(life_); }

 private:
  std::shared_ptr<SdlLife> life_;
};

}  // namespace
}  // namespace gooibak

extern "C" __attribute__((visibility("default"))) gooibak::SdlBackEnds* gooibak_sdl_back_ends(
    const char* build, const std::shared_ptr<gooibak::StderrOwner>* quiet) {
  if (build == nullptr || quiet == nullptr || std::strcmp(build, gooibak::SDL_MODULE_BUILD) != 0) return nullptr;
  return new gooibak::BackEnds(*quiet);
}
