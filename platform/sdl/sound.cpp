#include "platform/sdl/sound.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cmath>
#include <cstdlib>

#include "platform/types.h"
#include "platform/wav.h"

namespace platform::sdl {

Panning PanVolumes(std::int32_t pan) {
  const double db = std::abs(static_cast<double>(pan)) / 100.0;
  const auto far = static_cast<std::uint8_t>(std::lround(255.0 * std::pow(10.0, -db / 20.0)));
  if (pan < 0) return {255, far};
  return {far, 255};
}

Sound::~Sound() {
  if (!open_) return;
  Mix_HaltChannel(-1);
  for (Mix_Chunk* chunk : chunks_) Mix_FreeChunk(chunk);
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void Sound::Open() {
  if (open_) return;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
    throw Failure(std::string("no audio device: ") + SDL_GetError());
  // 1024 frames keep an effect within about 23 ms of its event.
  if (Mix_OpenAudio(kAudioRate, AUDIO_S16SYS, 2, 1024) != 0) {
    const std::string cause = Mix_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    throw Failure("no audio device: " + cause);
  }
  Mix_AllocateChannels(0);
  open_ = true;
}

LoadedSound Sound::Load(const std::string& path) {
  if (!open_) throw Failure("no audio device for " + path);
  // Read and checked first: only a regular file, never a pipe that would wait, and nothing
  // that would convert to more than a minute of sound.
  const WavFile wav = ReadWav(path);
  Mix_Chunk* chunk =
      Mix_LoadWAV_RW(SDL_RWFromConstMem(wav.bytes.data(), static_cast<int>(wav.bytes.size())), 1);
  if (!chunk) throw Failure("sound effect cannot be loaded: " + path + " (" + Mix_GetError() + ")");
  chunks_.push_back(chunk);
  Mix_AllocateChannels(static_cast<int>(chunks_.size()));
  return {static_cast<int>(chunks_.size()) - 1, wav.info};
}

void Sound::SetPan(int buffer, std::int32_t pan) {
  if (buffer < 0 || buffer >= static_cast<int>(chunks_.size())) throw Failure("no such sound");
  const Panning p = PanVolumes(pan);
  // Acts at once, also on a sound already playing.
  Mix_SetPanning(buffer, p.left, p.right);
}

void Sound::Play(int buffer) {
  if (buffer < 0 || buffer >= static_cast<int>(chunks_.size())) throw Failure("no such sound");
  if (Mix_Playing(buffer)) return;
  if (Mix_PlayChannel(buffer, chunks_[buffer], 0) < 0)
    throw Failure(std::string("sound cannot be played: ") + Mix_GetError());
}

}  // namespace platform::sdl
