#include "game/sdl_module_host.h"

#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <string>
#include <string_view>

#include "game/sdl_module_build.h"
#include "platform/process/failure_message.h"
#include "platform/process/signals.h"

namespace gooibak {
namespace {

// What -w says when the program's own SDL module is not where it was installed.
constexpr std::string_view NO_MODULE_DUTCH = "kan geen venster openen: gooibak-sdl.so ontbreekt";
constexpr std::string_view NO_MODULE_ENGLISH =
    "cannot open a window: the program's module gooibak-sdl.so is missing; reinstall gooibak, or play in a "
    "terminal without -w";
constexpr int COLOUR_TEXT_MODE = 3;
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

// The folder of the program's own file, as the kernel has it.
std::string programFolder() {
  char path[PATH_MAX];
  const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
  if (n <= 0) return {};
  const std::string file(path, static_cast<std::size_t>(n));
  const std::size_t slash = file.rfind('/');
  return slash == std::string::npos ? std::string() : file.substr(0, slash);
}

}  // namespace

void keepSoundServerFilesOut() {
  if (set("XDG_RUNTIME_DIR") || set("PULSE_SERVER") || set("PULSE_RUNTIME_PATH")) return;
  const std::string home = pulseHome();
  struct stat st {};
  if (home.empty() || stat(home.c_str(), &st) == 0) return;
  setenv("PULSE_SERVER", SYSTEM_PULSE_SERVER, 0);
}

std::unique_ptr<SdlBackEnds> loadSdlModule(const std::shared_ptr<StderrOwner>& quiet) {
  const std::string folder = programFolder();
  if (folder.empty()) return nullptr;
  for (const char* place : {SDL_MODULE_INSTALLED, SDL_MODULE_BESIDE}) {
    const std::string path = folder + "/" + place;
    if (access(path.c_str(), R_OK) != 0) continue;
    // Never closed: a stalled sound device keeps a thread of the module's own for good.
    void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (module == nullptr) return nullptr;
    const auto entry = reinterpret_cast<SdlModuleEntry>(dlsym(module, SDL_MODULE_ENTRY));
    return std::unique_ptr<SdlBackEnds>(entry == nullptr ? nullptr : entry(SDL_MODULE_BUILD, &quiet));
  }
  return nullptr;
}

LoadedAudio::LoadedAudio(Loader load) : loadModule_(std::move(load)) {}

LoadedAudio::~LoadedAudio() { close(); }

void LoadedAudio::startLoading() {
  if (loader_.joinable() || loaded_) return;
  loader_ = std::thread([this] { load(); });
}

void LoadedAudio::load() {
  std::unique_ptr<SdlBackEnds> backEnds = loadModule_();
  std::unique_ptr<ModuleAudio> audio = backEnds == nullptr ? nullptr : backEnds->makeAudio();
  const std::lock_guard lock(mutex_);
  backEnds_ = std::move(backEnds);
  audio_ = std::move(audio);
  loaded_ = true;
  // Closed meanwhile: the program is ending, and no device is started for it.
  if (audio_ == nullptr || closed_) return;
  audio_->prepare();
  for (const Change& change : early_) {
    if (change.hertz > 0.0) audio_->setTone(change.hertz, change.at);
    else audio_->silence(change.at);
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
}

bool LoadedAudio::stalled() const { return audio_ != nullptr && audio_->stalled(); }

int MissingWindow::videoMode() const { return COLOUR_TEXT_MODE; }

void MissingWindow::waitUntil(std::optional<TimePoint> deadline) { sleepUntil(deadline, waitMask_); }

bool MissingWindow::open() {
  quiet_->say(failureLines(NO_MODULE_DUTCH, NO_MODULE_ENGLISH));
  return false;
}

}  // namespace gooibak
