// The sound effects over SDL_mixer: one channel per loaded file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/system.h"

struct Mix_Chunk;

namespace platform::sdl {

// The sample rate the sound device is opened with.
inline constexpr int kAudioRate = 44100;

// The volumes (0 to 255) of the left and right side for a pan in hundredths of a decibel,
// negative toward the left: the far side is turned down by |pan| hundredths of a decibel.
struct Panning {
  std::uint8_t left = 255, right = 255;
};
Panning PanVolumes(std::int32_t pan);

class Sound {
 public:
  Sound() = default;
  Sound(const Sound&) = delete;
  Sound& operator=(const Sound&) = delete;
  ~Sound();

  void Open();  // throws Failure when there is no audio device
  bool IsOpen() const { return open_; }
  LoadedSound Load(const std::string& path);  // throws Failure naming the file
  void SetPan(int buffer, std::int32_t pan);
  void Play(int buffer);  // a buffer still playing goes on

 private:
  bool open_ = false;
  std::vector<Mix_Chunk*> chunks_;  // channel i plays chunk i
};

}  // namespace platform::sdl
