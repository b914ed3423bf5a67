#pragma once
// The program's side of its SDL module: finding and loading it, the sound that loads it
// in the background, and what stands in for the window where it is missing.

#include <signal.h>

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/audio_out.h"
#include "platform/input.h"
#include "platform/process/stderr_owner.h"
#include "platform/text_display.h"

namespace gooibak {

// The sound through SDL.
class ModuleAudio : public AudioOut {
 public:
  // After close(): whether the device was left behind, stalled, with a thread of its own.
  virtual bool stalled() const = 0;
};

// A window of its own through SDL: its screen and its input.
class ModuleWindow : public TextDisplay, public InputPump {
 public:
  // Opens the window. False (and one line on standard error) without a display.
  virtual bool open() = 0;
};

// What the module makes, all sharing the one owner of SDL's lifetime inside it; made and
// ended by the program alone, the window and the sound before SDL's owner.
class SdlBackEnds {
 public:
  virtual ~SdlBackEnds() = default;
  // The window sets its hints of SDL here: make it before the sound's keeper can start.
  // waitMask: the mask takeOverSignals returned; the window's wait takes the signals.
  // Each none where the module was built without that part.
  virtual std::unique_ptr<ModuleWindow> makeWindow(const sigset_t& waitMask) = 0;
  virtual std::unique_ptr<ModuleAudio> makeAudio() = 0;
};

// PulseAudio's client library, finding no XDG_RUNTIME_DIR, would make a runtime folder
// of its own: a link in the home folder's .config/pulse and a pulse-* folder in the
// temporary directory, even where no sound server runs. Where no pulse client has ever
// set up that home folder either, no user's server can be reached that way, so the
// library is pointed at the system-wide server alone, for this process; it then creates
// nothing. Call before any thread starts.
void keepSoundServerFilesOut();

// The module as the program found it: SDL's owner in it, or why there is none.
struct SdlModule {
  std::unique_ptr<SdlBackEnds> backEnds;  // none when absent or refused
  bool absent = false;                    // in none of its places
  bool unbuilt = false;                   // the build has not the part asked for
  std::string dutch, english;             // why it was refused, for a message
};

// Loads the module from where this program lies (never from a place the environment
// names) and makes SDL's owner in it, lending it `stderrOwner`. Throws where the system
// refuses what that needs (memory, say).
SdlModule loadSdlModule(const std::shared_ptr<StderrOwner>& stderrOwner);

// What the program loads the module for.
enum class ModulePart { Window, Sound };

// loadSdlModule, where the build has `part`; in a build without it (cmake/parts.cmake)
// no module is looked for: unbuilt, and the reason says that this build has none.
SdlModule loadSdlModuleFor(ModulePart part, const std::shared_ptr<StderrOwner>& stderrOwner);

// What -w says where there is no module to open a window with.
std::string noWindowLines(const SdlModule& module);

// The sound of a game in the terminal. The module is loaded on a thread of its own at
// the first need (prepare(), or the first tone after -g), so that neither the start nor
// the first click waits for it; changes made meanwhile are handed on in order once it is
// there. Silent without the module; in a build without the sound it says so at close()
// where a tone was asked for.
class LoadedAudio final : public AudioOut {
 public:
  using Loader = std::function<SdlModule()>;
  // load: loadSdlModule, run on the loader's thread. Why the game is silent where the
  // module is there but refused, or a thread cannot be had, is said on `stderrOwner` at
  // close(), once the terminal has been given back.
  LoadedAudio(Loader load, StderrOwner& stderrOwner);
  ~LoadedAudio() override;
  LoadedAudio(const LoadedAudio&) = delete;
  LoadedAudio& operator=(const LoadedAudio&) = delete;

  void prepare() override;
  void setTone(double hertz, TimePoint at) override;
  void silence(TimePoint at) override;
  void close() override;
  bool stalled() const;

 private:
  struct Change {
    double hertz;  // 0 for silence
    TimePoint at;
  };
  void startLoading();  // under mutex_
  void load();          // on the loader's thread

  void noSound(std::string_view reason);  // the system's reason, in both languages
  void noSound(std::string_view dutch, std::string_view english);

  Loader loadModule_;
  StderrOwner& stderrOwner_;
  std::mutex notesMutex_;
  std::string notes_;  // why there is no sound, for close()
  std::mutex mutex_;
  bool closed_ = false;
  bool loaded_ = false;          // the loader has finished, with or without the module
  bool toneAsked_ = false;
  std::string unbuiltDutch_, unbuiltEnglish_;  // a build without the sound: why, for close()
  std::vector<Change> early_;    // made before the loader finished
  std::unique_ptr<SdlBackEnds> backEnds_;
  std::unique_ptr<ModuleAudio> audio_;
  std::thread loader_;
};

// The sound where the module is missing: nothing sounds.
class SilentAudio final : public ModuleAudio {
 public:
  void prepare() override {}
  void setTone(double, TimePoint) override {}
  void silence(TimePoint) override {}
  void close() override {}
  bool stalled() const override { return false; }
};

// The window where the module is missing or refused: it waits as the window would before
// it opens, and opening it fails, saying `lines`.
class MissingWindow final : public ModuleWindow {
 public:
  MissingWindow(std::shared_ptr<StderrOwner> stderrOwner, const sigset_t& waitMask, std::string lines)
      : stderrOwner_(std::move(stderrOwner)), waitMask_(waitMask), lines_(std::move(lines)) {}
  int videoMode() const override;
  void present(const Frame&) override {}
  void setMouseReporting(MouseReporting) override {}
  void restore() override {}
  void setSink(InputSink*) override {}
  void waitUntil(std::optional<TimePoint> deadline) override;
  bool open() override;

 private:
  std::shared_ptr<StderrOwner> stderrOwner_;
  sigset_t waitMask_;
  std::string lines_;
};

}  // namespace gooibak
