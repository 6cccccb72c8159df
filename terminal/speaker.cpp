#include "terminal/speaker.h"

#include <vector>

#include "platform/stop_signals.h"

#ifdef LAMPCOM_HAVE_ALSA
#include <alsa/asoundlib.h>
#endif

namespace lampcom {

#ifdef LAMPCOM_HAVE_ALSA
namespace {
constexpr unsigned kSampleRate = 22050;
constexpr unsigned kLatencyUs = 100000;  // enough buffer that a note never stutters
constexpr short kAmplitude = 6000;       // well below full scale: the PC speaker was not loud

extern "C" void quiet_alsa(const char*, int, const char*, int, const char*, ...) {}
}  // namespace

struct PcSpeaker::Sound {
  snd_pcm_t* pcm = nullptr;
  ~Sound() {
    if (pcm) snd_pcm_close(pcm);
  }
};
#else
struct PcSpeaker::Sound {};
#endif

PcSpeaker::PcSpeaker(Clock& clock, std::function<void()> bell, bool sound_card)
    : clock_(clock), bell_(std::move(bell)), tried_sound_(!sound_card) {}
PcSpeaker::~PcSpeaker() = default;

void PcSpeaker::play(std::span<const timing::Note> notes, timing::PauseKind kind) {
#ifdef LAMPCOM_HAVE_ALSA
  if (!tried_sound_) {
    tried_sound_ = true;
    // ALSA reports its own troubles on stderr, which would land on the screen.
    snd_lib_error_set_handler(quiet_alsa);
    auto sound = std::make_unique<Sound>();
    if (snd_pcm_open(&sound->pcm, "default", SND_PCM_STREAM_PLAYBACK, SND_PCM_NONBLOCK) == 0 &&
        snd_pcm_nonblock(sound->pcm, 0) == 0 &&
        snd_pcm_set_params(sound->pcm, SND_PCM_FORMAT_S16_LE, SND_PCM_ACCESS_RW_INTERLEAVED, 1,
                           kSampleRate, 1, kLatencyUs) == 0) {
      sound_ = std::move(sound);
    }
  }
  if (sound_) {
    std::vector<short> samples;
    for (const auto& n : notes) {
      const auto count = static_cast<std::size_t>(kSampleRate * n.ticks / 18.2);
      const double half_period = kSampleRate / (2.0 * n.hz);
      for (std::size_t i = 0; i < count; ++i)
        samples.push_back(static_cast<long>(i / half_period) % 2 ? kAmplitude : -kAmplitude);
    }
    snd_pcm_prepare(sound_->pcm);
    snd_pcm_writei(sound_->pcm, samples.data(), samples.size());
    // The longest tone lasts half a second; a stop signal that comes while
    // it sounds is acted on when it ends.
    snd_pcm_drain(sound_->pcm);
    throw_if_stopped();
    return;
  }
#endif
  if (bell_) bell_();
  std::chrono::milliseconds total{0};
  for (const auto& n : notes) total += timing::ticks(n.ticks);
  clock_.pause(total, kind);
}

}  // namespace lampcom
