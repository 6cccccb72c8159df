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
  // `bell` stands in for the sound. The screen is shown before each tone by
  // the session's presenting speaker.
  explicit PcSpeaker(std::function<void()> bell);
  ~PcSpeaker() override;
  void play(std::span<const timing::Note> notes) override;

 private:
  struct Sound;
  std::function<void()> bell_;
  std::unique_ptr<Sound> sound_;
  bool tried_sound_ = false;
};

}  // namespace lampcom
