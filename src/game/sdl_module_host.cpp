#include "game/sdl_module_host.h"

#include <sys/stat.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "game/build_parts.h"
#include "game/sdl_module_build.h"
#include "game/sdl_table_host.h"
#include "platform/process/failure_message.h"
#include "platform/process/module_loader.h"
#include "platform/process/signals.h"
#include "platform/sdl/sdl_module.h"

namespace gooibak {
namespace {

constexpr std::string_view MODULE_FILE = "gooibak-sdl.so";
// What -w says without its module, after "cannot open a window: ".
constexpr std::string_view NO_WINDOW_DUTCH = "kan geen venster openen: ";
constexpr std::string_view NO_WINDOW_ENGLISH = "cannot open a window: ";
constexpr std::string_view ABSENT_DUTCH = "gooibak-sdl.so ontbreekt";
constexpr std::string_view ABSENT_ENGLISH =
    "the program's module gooibak-sdl.so is missing; reinstall gooibak, or play in a terminal without -w";
// What the terminal game keeps to say after the game, where the module is refused.
constexpr std::string_view NO_SOUND_DUTCH = "geen geluid: ";
constexpr std::string_view NO_SOUND_ENGLISH = "no sound: ";
// Why, in a build without the part asked for.
constexpr std::string_view NOT_BUILT_WINDOW_DUTCH = "deze bouw van gooibak heeft geen venster";
constexpr std::string_view NOT_BUILT_WINDOW_ENGLISH = "this build of gooibak has no window; play in a terminal without -w";
constexpr std::string_view NOT_BUILT_SOUND_DUTCH = "deze bouw van gooibak heeft geen geluid; gooibak -g speelt zonder deze melding";
constexpr std::string_view NOT_BUILT_SOUND_ENGLISH = "this build of gooibak has no sound; gooibak -g plays without this note";
// PulseAudio's system-wide server, which needs no runtime folder of the user's.
constexpr const char* SYSTEM_PULSE_SERVER = "unix:/var/run/pulse/native";

bool set(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && value[0] != '\0';
}

// The folder where PulseAudio keeps a user's configuration, cookie and runtime link.
std::string pulseHome() {
  if (set("PULSE_CONFIG_PATH")) return std::getenv("PULSE_CONFIG_PATH");
  if (set("XDG_CONFIG_HOME")) return std::string(std::getenv("XDG_CONFIG_HOME")) + "/pulse";
  if (set("HOME")) return std::string(std::getenv("HOME")) + "/.config/pulse";
  return {};
}

SdlModule refused(std::string dutch, std::string english) {
  SdlModule module;
  module.dutch = std::move(dutch);
  module.english = std::move(english);
  return module;
}

// The table the module hands back, its token read first: nothing else in it is read or
// called where that differs from the program's own.
SdlModule fromTable(const std::string& path, const GooibakSdlModule* table,
                    const std::shared_ptr<StderrOwner>& stderrOwner) {
  const std::string shownPath = shownAsText(path);
  if (table == nullptr || table->token == nullptr) {
    return refused(shownPath + " geeft geen tabel van deze bouw", shownPath + " gives no table of this build");
  }
  if (std::strcmp(table->token, SDL_MODULE_BUILD) != 0) {
    const std::string theirs = quotedAsText(table->token);
    const std::string ours = quotedAsText(SDL_MODULE_BUILD);
    return refused(shownPath + " is van een andere bouw (" + theirs + "; dit programma: " + ours + ")",
                   shownPath + " is of another build (" + theirs + "; this program: " + ours + ")");
  }
  SdlModule module;
  module.backEnds = backEndsFrom(*table, stderrOwner);
  if (module.backEnds == nullptr) return refused(shownPath + " maakt niets", shownPath + " makes nothing");
  return module;
}

}  // namespace

void keepSoundServerFilesOut() {
  if (set("XDG_RUNTIME_DIR") || set("PULSE_SERVER") || set("PULSE_RUNTIME_PATH")) return;
  const std::string home = pulseHome();
  struct stat st {};
  if (home.empty() || stat(home.c_str(), &st) == 0) return;
  setenv("PULSE_SERVER", SYSTEM_PULSE_SERVER, 0);
}

SdlModule loadSdlModule(const std::shared_ptr<StderrOwner>& stderrOwner) {
  const std::vector<std::string> places{SDL_MODULE_INSTALLED, SDL_MODULE_BESIDE};
  const LoadedModule found = loadModule(places, GOOIBAK_SDL_MODULE_ENTRY);
  switch (found.outcome) {
    case LoadedModule::Outcome::Absent: {
      SdlModule module;
      module.absent = true;
      module.dutch = ABSENT_DUTCH;
      module.english = ABSENT_ENGLISH;
      return module;
    }
    case LoadedModule::Outcome::Refused: {
      const std::string why = shownAsText(found.problem);
      return refused(std::string(MODULE_FILE) + " laadt niet: " + why, std::string(MODULE_FILE) + " does not load: " + why);
    }
    case LoadedModule::Outcome::Loaded: break;
  }
  const auto entry = reinterpret_cast<GooibakSdlModuleEntry>(found.symbol);
  return fromTable(found.path, entry(), stderrOwner);
}

SdlModule loadSdlModuleFor(ModulePart part, const std::shared_ptr<StderrOwner>& stderrOwner) {
  SdlModule unbuilt;
  if (part == ModulePart::Window && GOOIBAK_HAS_WINDOW == 0) {
    unbuilt = refused(std::string(NOT_BUILT_WINDOW_DUTCH), std::string(NOT_BUILT_WINDOW_ENGLISH));
  } else if (part == ModulePart::Sound && GOOIBAK_HAS_SOUND == 0) {
    unbuilt = refused(std::string(NOT_BUILT_SOUND_DUTCH), std::string(NOT_BUILT_SOUND_ENGLISH));
  } else {
    return loadSdlModule(stderrOwner);
  }
  unbuilt.unbuilt = true;
  return unbuilt;
}

std::string noWindowLines(const SdlModule& module) {
  return failureLines(std::string(NO_WINDOW_DUTCH) + module.dutch, std::string(NO_WINDOW_ENGLISH) + module.english);
}

LoadedAudio::LoadedAudio(Loader load, StderrOwner& stderrOwner)
    : loadModule_(std::move(load)), stderrOwner_(stderrOwner) {}

LoadedAudio::~LoadedAudio() { close(); }

void LoadedAudio::startLoading() {
  if (loader_.joinable() || loaded_) return;
  try {
    loader_ = std::thread([this] { load(); });
  } catch (const std::system_error& failure) {
    // The game plays on, silent.
    loaded_ = true;
    early_.clear();
    noSound(failure.code().message());
  }
}

void LoadedAudio::noSound(std::string_view reason) { noSound(reason, reason); }

void LoadedAudio::noSound(std::string_view dutch, std::string_view english) {
  const std::lock_guard lock(notesMutex_);
  notes_ += failureLines(std::string(NO_SOUND_DUTCH).append(dutch), std::string(NO_SOUND_ENGLISH).append(english));
}

void LoadedAudio::load() {
  SdlModule module;
  std::unique_ptr<ModuleAudio> audio;
  std::string failure;
  try {
    module = loadModule_();
    if (module.backEnds != nullptr) audio = module.backEnds->makeAudio();
  } catch (const std::exception& e) {
    failure = reasonOf(e);
  }
  // A module that is not there means a game without sound, as installed; one that is
  // there but refused is a fault to tell of.
  if (!failure.empty()) noSound(failure);
  else if (module.backEnds == nullptr && !module.absent && !module.unbuilt) noSound(module.dutch, module.english);
  const std::lock_guard lock(mutex_);
  // Said only where a tone would have sounded.
  if (module.unbuilt) unbuiltDutch_ = module.dutch, unbuiltEnglish_ = module.english;
  backEnds_ = std::move(module.backEnds);
  audio_ = std::move(audio);
  loaded_ = true;
  // Closed meanwhile: the program is ending, and no device is started for it.
  if (audio_ == nullptr || closed_) return;
  try {
    audio_->prepare();
    for (const Change& change : early_) {
      if (change.hertz > 0.0) audio_->setTone(change.hertz, change.at);
      else audio_->silence(change.at);
    }
  } catch (const std::exception& e) {
    noSound(reasonOf(e));
    audio_.reset();
  }
  early_.clear();
}

void LoadedAudio::prepare() {
  const std::lock_guard lock(mutex_);
  if (!closed_) startLoading();
}

void LoadedAudio::setTone(double hertz, TimePoint at) {
  if (hertz <= 0.0) return;
  const std::lock_guard lock(mutex_);
  if (closed_) return;
  toneAsked_ = true;
  if (audio_ != nullptr) {
    audio_->setTone(hertz, at);
  } else if (!loaded_) {
    startLoading();
    early_.push_back({hertz, at});
  }
}

void LoadedAudio::silence(TimePoint at) {
  const std::lock_guard lock(mutex_);
  if (closed_) return;
  if (audio_ != nullptr) audio_->silence(at);
  else if (!loaded_ && !early_.empty()) early_.push_back({0.0, at});
}

void LoadedAudio::close() {
  {
    const std::lock_guard lock(mutex_);
    if (closed_) return;
    closed_ = true;
  }
  // Loading is the loader's own work, not the device's: it ends by itself.
  if (loader_.joinable()) loader_.join();
  if (audio_ != nullptr) audio_->close();
  if (toneAsked_ && !unbuiltDutch_.empty()) noSound(unbuiltDutch_, unbuiltEnglish_);
  // Said now, once the terminal has been given back, not over the title page.
  const std::lock_guard lock(notesMutex_);
  if (!notes_.empty()) stderrOwner_.say(notes_);
  notes_.clear();
}

bool LoadedAudio::stalled() const { return audio_ != nullptr && audio_->stalled(); }

int MissingWindow::videoMode() const { return COLOUR_TEXT_MODE; }

void MissingWindow::waitUntil(std::optional<TimePoint> deadline) { sleepUntil(deadline, waitMask_); }

bool MissingWindow::open() {
  stderrOwner_->say(lines_);
  return false;
}

}  // namespace gooibak
