/*
 * Registers itself as the host's input sink for its whole life, queues the keys that arrive in
 * typing order and hands pointer reports to the mouse.
 */
#include "devices/devices.h"

namespace gooibak {

Devices::Devices(Settings& s, TextScreen& sc, Host& h) : settings(s), screen(sc), host(h), mouse(sc, h) {
  host.input().setSink(this);
}

Devices::~Devices() { host.input().setSink(nullptr); }

void Devices::waitUntil(std::optional<TimePoint> deadline) {
  screen.present();
  host.input().waitUntil(deadline);
}

int Devices::takeKey() {
  const int code = keys_.front();
  keys_.pop_front();
  return code;
}

Devices::Question::Question(Devices& devices, std::string_view keys)
    : devices_(devices), before_(devices.questionKeys_) {
  // before_ already holds the outer question's keys, so nested questions must end in reverse
  // order.
  devices_.setQuestionKeys(keys);
}

Devices::Question::~Question() { devices_.setQuestionKeys(before_); }

void Devices::setQuestionKeys(std::string_view keys) {
  if (keys == questionKeys_) return;
  // Only a view is kept, so the characters must outlive the question.
  questionKeys_ = keys;
  host.input().setQuestionKeys(keys, Toggles{settings.soundOff == 0, settings.fastDisplay != 0});
}

void Devices::key(int code) { keys_.push_back(code); }

void Devices::pointer(const PointerReport& report) { mouse.report(report); }

}  // namespace gooibak
