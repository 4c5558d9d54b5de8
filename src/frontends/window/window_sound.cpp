// The speaker's tone through SDL audio.
#include "frontends/window/window_sound.h"

#include <algorithm>

namespace cv::window {

std::vector<int16_t> SquareWave(int hz, int ms, int rate, int16_t amplitude) {
  std::vector<int16_t> samples;
  if (hz <= 0 || ms <= 0 || rate <= 0) return samples;
  const int64_t count = static_cast<int64_t>(rate) * ms / 1000;
  samples.reserve(static_cast<size_t>(count));
  for (int64_t i = 0; i < count; ++i) {
    // Half periods counted so far: even in the first half of a period, odd in the second.
    const int64_t halves = i * 2 * hz / rate;
    samples.push_back(halves % 2 == 0 ? amplitude : static_cast<int16_t>(-amplitude));
  }
  return samples;
}

Speaker::~Speaker() { Close(); }

void Speaker::Open() {
  tried_ = true;
  rested_ = false;
  if (!subsystem_) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return;
    subsystem_ = true;
  }
  SDL_AudioSpec want{};
  want.freq = SampleRate;
  want.format = AUDIO_S16SYS;
  want.channels = 1;
  want.samples = 1024;
  SDL_AudioSpec have{};
  // SDL converts the samples to whatever the device takes.
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (device_ == 0) return;
  SDL_PauseAudioDevice(device_, 0);
}

void Speaker::Play(int hz, int ms) {
  if (!tried_ || rested_) Open();
  if (device_ == 0) return;
  SDL_ClearQueuedAudio(device_);
  const std::vector<int16_t> wave = SquareWave(hz, std::clamp(ms, 0, 5000), SampleRate, ToneAmplitude);
  if (!wave.empty()) SDL_QueueAudio(device_, wave.data(), static_cast<Uint32>(wave.size() * sizeof(int16_t)));
}

void Speaker::Rest() {
  if (device_ == 0 || SDL_GetQueuedAudioSize(device_) != 0) return;
  SDL_CloseAudioDevice(device_);
  device_ = 0;
  rested_ = true;
}

void Speaker::Close() {
  if (device_ != 0) SDL_CloseAudioDevice(device_);
  device_ = 0;
  if (subsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  subsystem_ = false;
}

}  // namespace cv::window
