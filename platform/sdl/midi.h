// The MIDI player over SDL_mixer's music (FluidSynth with the system's General MIDI set).
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/system.h"

typedef struct _Mix_Music Mix_Music;

namespace platform::sdl {

class Midi : public MidiPlayer {
 public:
  // The music level, of SDL_mixer's 0 to 128: the piece peaks near -11 dB at this level, so
  // an effect at its loudest played over it still does not clip.
  static constexpr int kVolume = 80;

  Midi() = default;
  Midi(const Midi&) = delete;
  Midi& operator=(const Midi&) = delete;
  ~Midi() override { Close(); }

  bool Open(const std::string& path) override;
  void Close() override;
  void Play() override;
  void Stop() override;
  void Rewind() override;
  bool IsPlaying() override;

 private:
  enum class State { kAtStart, kPlaying, kPaused, kEnded };
  bool Load();
  std::int64_t PlayedMs() const;

  std::string bytes_;  // the file, kept to load it afresh on a rewind
  Mix_Music* music_ = nullptr;
  std::optional<std::int64_t> lengthMs_;
  State state_ = State::kAtStart;
  std::int64_t playedMs_ = 0;  // before the current stretch of playing
  std::uint64_t playingSince_ = 0;
};

}  // namespace platform::sdl
