// The seven sound effects: their files, the pan rule and the play rule.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/directdraw.h"

namespace screen {

enum SoundIndex : int {
  SndBirdDrop = 0,
  SndFall = 1,
  SndBlast = 2,
  SndDogLand = 3,
  SndDogDrown = 4,
  SndTankFull = 5,
  SndSpill = 6,
};
inline constexpr int kSoundCount = 7;

// In load order, relative to the program's folder.
inline constexpr std::array<const char*, kSoundCount> kSoundFiles = {
    "data/Birdcrw2.wav", "data/Pulse15.wav", "data/Explod01.wav", "data/Dog02.wav",
    "data/Dog06.wav",    "data/Quake3.wav",  "data/impuct09.wav"};

// The drowning dog is heard at the left, where the pit is.
inline constexpr std::int32_t kDrownPan = -2900;

// Pan in hundredths of a decibel from an x on the screen: -3200 at the left edge, 0 at 320.
inline std::int32_t PanOf(std::int16_t x) {
  return static_cast<std::int16_t>((x - 320) * 10);
}

using SoundBuffers = std::array<std::shared_ptr<platform::DirectSoundBuffer>, kSoundCount>;

// Sets the pan and plays once; a buffer still playing goes on.
void PlayEffect(SoundBuffers& buffers, SoundIndex index, std::int32_t pan);

// Binds the sound device to the window and loads the seven effects. Throws Failure.
void LoadSounds(platform::DirectSound& ds, platform::HWND window, const std::string& appPath,
                SoundBuffers& buffers, std::array<platform::DSBUFFERDESC, kSoundCount>& descs,
                std::array<platform::WAVEFORMATEX, kSoundCount>& formats);

}  // namespace screen
