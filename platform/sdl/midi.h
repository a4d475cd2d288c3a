// The MIDI player: one FluidSynth synthesizer with the system's General MIDI set, built once
// per run, rendered into SDL_mixer's music stream under the effects.
#pragma once

#include <future>
#include <memory>
#include <mutex>
#include <string>

#include "platform/system.h"

namespace platform::sdl {

class Midi : public MidiPlayer {
 public:
  // The synthesizer's gain: the piece peaks near -11 dB with it, so an effect at its loudest
  // played over it still does not clip.
  static constexpr float kGain = 0.75f;

  Midi();
  Midi(const Midi&) = delete;
  Midi& operator=(const Midi&) = delete;
  ~Midi() override;

  bool Open(const std::string& path) override;  // false too for a file that is no regular one
  void Close() override;
  void Play() override;
  void Stop() override;
  void Rewind() override;
  bool IsPlaying() override;

 private:
  struct Synth;
  enum class State { kClosed, kAtStart, kPlaying, kPaused, kEnded };
  static void Render(void* self, std::uint8_t* stream, int len);
  bool NewPlayer();  // with mutex_ held
  void EndIfDone();  // with mutex_ held

  // Loading the sound set takes a tenth of a second: it is done beside the rest of the
  // start-up, from the construction on, and the first open takes the result.
  std::future<std::unique_ptr<Synth>> building_;
  std::unique_ptr<Synth> synth_;
  // The game thread's commands against the audio thread's rendering. Never held while
  // waiting for SDL's audio lock: the audio thread takes that one first.
  std::mutex mutex_;
  std::string bytes_;  // the file, for a new player at every rewind
  State state_ = State::kClosed;
};

}  // namespace platform::sdl
