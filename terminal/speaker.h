#pragma once
#include <functional>
#include <memory>

#include "platform/devices.h"

namespace lampcom {

// The PC speaker: square-wave notes through the sound card when one can be
// opened (ALSA), otherwise one terminal bell per tone. Either way each tone
// lasts as long as its notes: the sound card plays them out, the bell is
// followed by a pause of the clock as long as them.
class PcSpeaker : public Speaker {
 public:
  // `bell` stands in for the sound. The screen is shown before each tone by
  // the session's presenting speaker. Without `sound_card` (tests that
  // shorten the pauses) every tone is the bell.
  PcSpeaker(Clock& clock, std::function<void()> bell, bool sound_card = true);
  ~PcSpeaker() override;
  void play(std::span<const timing::Note> notes, timing::PauseKind kind) override;

 private:
  struct Sound;
  Clock& clock_;
  std::function<void()> bell_;
  std::unique_ptr<Sound> sound_;
  bool tried_sound_;
};

}  // namespace lampcom
