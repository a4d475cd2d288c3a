#include "platform/sdl/midi.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <fluidsynth.h>

#include <cstdlib>
#include <cstring>
#include <sstream>

#include "platform/files.h"
#include "platform/sdl/sound.h"

namespace platform::sdl {
namespace {

// Far more than any piece of background music needs.
constexpr std::size_t kMaxFileBytes = 4 << 20;

// The sound set: SDL_SOUNDFONTS first, as SDL_mixer takes it, then FluidSynth's default,
// which the system's General MIDI package provides.
bool LoadSoundSet(fluid_settings_t* settings, fluid_synth_t* synth) {
  if (const char* listed = std::getenv("SDL_SOUNDFONTS")) {
    std::istringstream paths(listed);
    for (std::string path; std::getline(paths, path, ';');)
      if (!path.empty() && fluid_synth_sfload(synth, path.c_str(), 1) != FLUID_FAILED) return true;
  }
  char* path = nullptr;
  if (fluid_settings_dupstr(settings, "synth.default-soundfont", &path) != FLUID_OK) return false;
  const bool loaded = path && fluid_synth_sfload(synth, path, 1) != FLUID_FAILED;
  fluid_free(path);
  return loaded;
}

}  // namespace

struct Midi::Synth {
  fluid_settings_t* settings = nullptr;
  fluid_synth_t* synth = nullptr;
  fluid_player_t* player = nullptr;  // one per rewind
  int rate = 0, channels = 2;

  ~Synth() {
    if (player) delete_fluid_player(player);
    if (synth) delete_fluid_synth(synth);
    if (settings) delete_fluid_settings(settings);
  }

  // The settings for a synthesizer at `rate`, made on the game's thread: making them asks
  // SDL for its audio devices, which must not run beside the opening of the sound device.
  static fluid_settings_t* Settings(int rate) {
    fluid_settings_t* settings = new_fluid_settings();
    if (!settings) return nullptr;
    fluid_settings_setnum(settings, "synth.sample-rate", rate);
    // The player's clock is the rendered sound, so a pause holds its place exactly.
    fluid_settings_setstr(settings, "player.timing-source", "sample");
    return settings;
  }

  // Takes the settings; nullptr when there is no sound set.
  static std::unique_ptr<Synth> Build(fluid_settings_t* settings, int rate) {
    auto s = std::make_unique<Synth>();
    s->settings = settings;
    s->rate = rate;
    if (!settings || !(s->synth = new_fluid_synth(settings))) return nullptr;
    if (!LoadSoundSet(settings, s->synth)) return nullptr;
    fluid_synth_set_gain(s->synth, kGain);
    return s;
  }
};

Midi::Midi() {
  // Its notices would add lines of their own to standard error.
  for (int level : {FLUID_WARN, FLUID_INFO, FLUID_DBG})
    fluid_set_log_function(level, nullptr, nullptr);
  building_ =
      std::async(std::launch::async, &Synth::Build, Synth::Settings(kAudioRate), kAudioRate);
}

Midi::~Midi() {
  if (synth_) Mix_HookMusic(nullptr, nullptr);  // waits for a render in progress
}

bool Midi::Open(const std::string& path) {
  Close();
  std::string bytes;
  try {
    bytes = ReadRegularFile(path, kMaxFileBytes + 1);
  } catch (const FileError&) {
    return false;  // a folder, a pipe, a read that failed: no music
  }
  if (bytes.size() > kMaxFileBytes || bytes.compare(0, 4, "MThd") != 0) return false;
  if (!synth_) {
    int rate = 0, channels = 0;
    Uint16 format = 0;
    if (!Mix_QuerySpec(&rate, &format, &channels) || format != AUDIO_S16SYS) return false;
    auto s = building_.valid() ? building_.get() : nullptr;
    if (s && s->rate != rate) s = Synth::Build(Synth::Settings(rate), rate);  // another rate
    if (!s) return false;
    s->channels = channels;
    synth_ = std::move(s);
    Mix_HookMusic(&Midi::Render, this);
  }
  std::lock_guard lock(mutex_);
  bytes_ = std::move(bytes);
  return NewPlayer();
}

bool Midi::NewPlayer() {
  fluid_player_t*& player = synth_->player;
  if (player) delete_fluid_player(player);
  fluid_synth_all_sounds_off(synth_->synth, -1);
  player = new_fluid_player(synth_->synth);
  if (player && fluid_player_add_mem(player, bytes_.data(), bytes_.size()) == FLUID_OK) {
    state_ = State::kAtStart;
    return true;
  }
  if (player) delete_fluid_player(player);
  player = nullptr;
  bytes_.clear();
  state_ = State::kClosed;
  return false;
}

void Midi::Close() {
  if (!synth_) return;
  std::lock_guard lock(mutex_);
  if (synth_->player) delete_fluid_player(synth_->player);
  synth_->player = nullptr;
  fluid_synth_all_sounds_off(synth_->synth, -1);
  bytes_.clear();
  state_ = State::kClosed;
}

void Midi::Play() {
  // Playing already, or at the end of the piece: nothing.
  std::lock_guard lock(mutex_);
  if (state_ == State::kAtStart && fluid_player_play(synth_->player) == FLUID_OK) {
    state_ = State::kPlaying;
  } else if (state_ == State::kPaused) {
    state_ = State::kPlaying;
  }
}

void Midi::Stop() {
  std::lock_guard lock(mutex_);
  EndIfDone();
  if (state_ == State::kPlaying) state_ = State::kPaused;
}

void Midi::Rewind() {
  std::lock_guard lock(mutex_);
  if (state_ != State::kClosed) NewPlayer();
}

bool Midi::IsPlaying() {
  std::lock_guard lock(mutex_);
  EndIfDone();
  return state_ == State::kPlaying;
}

void Midi::EndIfDone() {
  // The piece is over once its last event has played, though the player goes on for the
  // seconds of the tail, which rings on until a rewind. A file that fails to load is done.
  if (state_ != State::kPlaying) return;
  fluid_player_t* player = synth_->player;
  const int total = fluid_player_get_total_ticks(player);
  if ((total > 0 && fluid_player_get_current_tick(player) >= total) ||
      fluid_player_get_status(player) == FLUID_PLAYER_DONE)
    state_ = State::kEnded;
}

void Midi::Render(void* self, std::uint8_t* stream, int len) {
  Midi& m = *static_cast<Midi*>(self);
  std::lock_guard lock(m.mutex_);
  if (m.state_ != State::kPlaying && m.state_ != State::kEnded) {
    std::memset(stream, 0, std::size_t(len));  // a paused synthesizer keeps its sound as it is
    return;
  }
  // The effects are mixed over this afterwards. A mono device gets the right side.
  auto* out = reinterpret_cast<std::int16_t*>(stream);
  const int ch = m.synth_->channels;
  fluid_synth_write_s16(m.synth_->synth, len / (2 * ch), out, 0, ch, out, ch > 1 ? 1 : 0, ch);
}

}  // namespace platform::sdl
