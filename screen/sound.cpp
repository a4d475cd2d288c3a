/*
 * Loads the seven effects, in SoundIndex order, into static buffers with pan control, and plays
 * one by index after setting its pan.
 */
#include "screen/sound.h"

namespace screen {

using namespace platform;

void PlayEffect(SoundBuffers& buffers, SoundIndex index, std::int32_t pan) {
  buffers[index]->SetPan(pan);
  buffers[index]->Play(DSBPLAY_DEFAULT);
}

void LoadSounds(DirectSound& ds, HWND window, const std::string& appPath, SoundBuffers& buffers,
                std::array<DSBUFFERDESC, kSoundCount>& descs,
                std::array<WAVEFORMATEX, kSoundCount>& formats) {
  ds.SetCooperativeLevel(window, DSSCL_NORMAL);
  for (auto& desc : descs) desc.lFlags = DSBCAPS_CTRLPAN | DSBCAPS_STATIC;
  for (int i = 0; i < kSoundCount; ++i)
    buffers[i] = ds.CreateSoundBufferFromFile(appPath + kSoundFiles[i], descs[i], formats[i]);
}

}  // namespace screen
