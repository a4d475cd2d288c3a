#include "platform/sdl/midi.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <fstream>
#include <iterator>

#include "platform/sdl/clock.h"
#include "platform/sdl/midi_length.h"

namespace platform::sdl {

// The synthesizer cannot seek, and it reports playing for seconds of reverb tail after the
// last note. So a rewind loads the piece afresh from memory, and the end of the piece is
// told by the play time against the length read from the file.

bool Midi::Open(const std::string& path) {
  Close();
  int rate = 0, channels = 0;
  Uint16 format = 0;
  if (!Mix_QuerySpec(&rate, &format, &channels)) return false;  // no audio device
  std::ifstream file(path, std::ios::binary);
  if (!file) return false;
  bytes_.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  if (file.bad() || !Load()) {
    Close();
    return false;
  }
  lengthMs_ = MidiLengthMs(bytes_);
  Mix_VolumeMusic(kVolume);
  return true;
}

bool Midi::Load() {
  if (music_) {
    Mix_HaltMusic();
    Mix_FreeMusic(music_);
    music_ = nullptr;
  }
  SDL_RWops* rw = SDL_RWFromConstMem(bytes_.data(), static_cast<int>(bytes_.size()));
  if (rw) music_ = Mix_LoadMUS_RW(rw, 1);
  state_ = State::kAtStart;
  playedMs_ = 0;
  return music_ != nullptr;
}

void Midi::Close() {
  if (music_) {
    Mix_HaltMusic();
    Mix_FreeMusic(music_);
    music_ = nullptr;
  }
  bytes_.clear();
  lengthMs_.reset();
  state_ = State::kAtStart;
  playedMs_ = 0;
}

std::int64_t Midi::PlayedMs() const {
  if (state_ != State::kPlaying) return playedMs_;
  return playedMs_ + static_cast<std::int64_t>((MonotonicNanoseconds() - playingSince_) / 1000000);
}

void Midi::Play() {
  if (!music_) return;
  if (state_ == State::kPaused) {
    Mix_ResumeMusic();
  } else if (state_ == State::kAtStart) {
    if (Mix_PlayMusic(music_, 1) != 0) return;  // also ends a pause from before the rewind
  } else {
    return;  // playing already, or at the end of the piece
  }
  state_ = State::kPlaying;
  playingSince_ = MonotonicNanoseconds();
}

void Midi::Stop() {
  if (!IsPlaying()) return;
  Mix_PauseMusic();
  playedMs_ = PlayedMs();
  state_ = State::kPaused;
}

void Midi::Rewind() {
  if (music_ && !Load()) Close();
}

bool Midi::IsPlaying() {
  if (state_ != State::kPlaying) return false;
  if (!Mix_PlayingMusic() || (lengthMs_ && PlayedMs() >= *lengthMs_)) {
    playedMs_ = PlayedMs();
    state_ = State::kEnded;  // the tail rings on until the next rewind
    return false;
  }
  return true;
}

}  // namespace platform::sdl
