#pragma once
// The PC speaker as a square wave played through SDL audio.

#include <SDL.h>

#include <cstdint>
#include <vector>

namespace cv::window {

inline constexpr int SampleRate = 44100;
inline constexpr int16_t ToneAmplitude = 6000;

// `ms` milliseconds of a square wave of `hz` at `rate` samples a second: +amplitude for the first
// half of every period, -amplitude for the second. Nothing for a frequency of 0 or less.
std::vector<int16_t> SquareWave(int hz, int ms, int rate, int16_t amplitude);

// An audio device opened on first use; silent where there is none.
class Speaker {
 public:
  Speaker() = default;
  ~Speaker();
  Speaker(const Speaker&) = delete;
  Speaker& operator=(const Speaker&) = delete;

  // Starts the tone; returns at once (the caller waits for its length).
  void Play(int hz, int ms);
  // Closes the device once its tone has played, so that no audio thread runs while the program
  // waits; the next tone opens it again.
  void Rest();
  void Close();
  bool available() const { return device_ != 0; }

 private:
  bool tried_ = false;   // a device was asked for (none is asked for again where there is none)
  bool rested_ = false;  // the device was closed by Rest and opens again at the next tone
  bool subsystem_ = false;
  SDL_AudioDeviceID device_ = 0;
  void Open();
};

}  // namespace cv::window
