/*
 * Joins the page's clock, display and audio into one Host. The same WebDisplay serves as display
 * and input pump, and its waits move the clock that also stamps the tones. Pictures appear only
 * after openDisplay().
 */
#include "platform/web/web_host.h"

#include <iostream>

#include "platform/web/web_audio.h"
#include "platform/web/web_clock.h"
#include "platform/web/web_display.h"

namespace gooibak {
namespace {

class WebHost final : public Host {
 public:
  explicit WebHost(Narrator& narrator) : terminal_(clock_, narrator), audio_(makeWebAudio(clock_)) {}
  ~WebHost() override {
    // Silences a tone still sounding; restore() then does nothing if the screen was never opened.
    audio_->close();
    terminal_.restore();
  }
  WebHost(const WebHost&) = delete;
  WebHost& operator=(const WebHost&) = delete;

  Clock& clock() override { return clock_; }
  InputPump& input() override { return terminal_; }
  AudioOut& audio() override { return *audio_; }
  std::ostream& out() override { return std::cout; }
  void reportFailure(std::string_view lines) override { std::cerr << lines << std::flush; }
  TextDisplay& display() override { return terminal_; }
  // Every page has a pointer: a mouse, a touch screen or a pen.
  bool displayReportsMouse() override { return true; }
  bool openDisplay() override {
    std::cout.flush();
    terminal_.open();
    return true;
  }

 private:
  // Must stay the first member: terminal_ and audio_ keep references to it, and members are
  // destroyed in reverse order.
  WebClock clock_;
  WebDisplay terminal_;
  std::unique_ptr<AudioOut> audio_;
};

}  // namespace

std::unique_ptr<Host> makeWebHost(Narrator& narrator) { return std::make_unique<WebHost>(narrator); }

}  // namespace gooibak
