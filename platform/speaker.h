#pragma once
#include <functional>
#include <memory>

#include "platform/devices.h"

namespace lampcom {

// The PC speaker: square-wave notes through the sound card when one can be
// opened (ALSA), otherwise one terminal bell per tone. Either way each tone
// lasts as long as its notes.
class PcSpeaker : public Speaker {
 public:
  // `before` runs ahead of every tone (the terminal shows the screen, so what
  // was drawn is up while the tone sounds); `bell` stands in for the sound.
  PcSpeaker(std::function<void()> before, std::function<void()> bell);
  ~PcSpeaker() override;
  void play(std::span<const timing::Note> notes) override;

 private:
  struct Sound;
  std::function<void()> before_;
  std::function<void()> bell_;
  std::unique_ptr<Sound> sound_;
  bool tried_sound_ = false;
};

}  // namespace lampcom
