// The real platform: the key codes, the random numbers, and the sound: effects and music
// through SDL_mixer, captured with SDL's disk audio driver as raw 44.1 kHz stereo 16-bit
// samples, the pan volumes and the MIDI length.
#include "platform/sdl/sdl_system.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/sdl/clock.h"
#include "platform/sdl/keys.h"
#include "platform/sdl/midi_length.h"
#include "platform/sdl/sound.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

TEST(Keys, TheGamesKeysGetTheirWindowsCodes) {
  struct Case {
    SDL_Keycode key;
    int code;
  } cases[] = {{SDLK_ESCAPE, 27}, {SDLK_LCTRL, 17}, {SDLK_RCTRL, 17},  {SDLK_RIGHT, 39},
               {SDLK_LEFT, 37},   {SDLK_SPACE, 32}, {SDLK_LSHIFT, 16}, {SDLK_RSHIFT, 16},
               {SDLK_y, 89},      {SDLK_n, 78},     {SDLK_z, 90},      {SDLK_F1, 0}};
  for (const Case& c : cases) EXPECT_EQ(sdl::VirtualKey(c.key), c.code) << SDL_GetKeyName(c.key);
}

TEST(Random, UniformBelowOneAndFreshAtEveryReseed) {
  sdl::Random random;
  random.Randomize();
  const float first = random.Next();
  random.Randomize();  // within the same millisecond
  EXPECT_NE(random.Next(), first);
  double sum = 0;
  for (int i = 0; i < 200000; ++i) {
    const float r = random.Next();
    ASSERT_GE(r, 0.0f);
    ASSERT_LT(r, 1.0f);
    sum += r;
  }
  EXPECT_NEAR(sum / 200000, 0.5, 0.01);
}

TEST(PanVolumes, FarSideDropsByThePanInHundredthsOfADecibel) {
  struct Case {
    std::int32_t pan;
    int left, right;
  } cases[] = {{0, 255, 255},   {-3000, 255, 8}, {3000, 8, 255},   {-2000, 255, 26},
               {-2900, 255, 9}, {600, 128, 255}, {-10000, 255, 0}, {-1, 255, 255}};
  for (const Case& c : cases) {
    const sdl::Panning p = sdl::PanVolumes(c.pan);
    EXPECT_EQ(p.left, c.left) << c.pan;
    EXPECT_EQ(p.right, c.right) << c.pan;
  }
}

// A format-0 file of one track at 480 ticks a quarter note; `events` after the header.
std::string Smf(const std::string& events, std::uint16_t division = 480) {
  std::string track = events + std::string("\x00\xFF\x2F\x00", 4);
  std::string s = std::string("MThd\0\0\0\6\0\0\0\1", 12);
  s += char(division >> 8);
  s += char(division & 0xFF);
  s += "MTrk";
  const auto n = track.size();
  s += {char(n >> 24), char(n >> 16), char(n >> 8), char(n)};
  return s + track;
}

TEST(MidiLength, FollowsTheTempoMap) {
  // Note on at 0, off after 960 ticks (two beats at 120 a minute): 1000 ms.
  const std::string noteOn("\x00\x90\x3C\x64", 4), noteOff("\x87\x40\x80\x3C\x00", 5);
  EXPECT_EQ(sdl::MidiLengthMs(Smf(noteOn + noteOff)), 1000);
  // Running status: the note-off as a note-on of velocity 0 without its status byte.
  EXPECT_EQ(sdl::MidiLengthMs(Smf(noteOn + std::string("\x87\x40\x3C\x00", 4))), 1000);
  // A tempo of 60 a minute after the first beat: 500 + 1000 ms.
  const std::string tempo("\x83\x60\xFF\x51\x03\x0F\x42\x40", 8);
  EXPECT_EQ(sdl::MidiLengthMs(Smf(noteOn + tempo + std::string("\x83\x60\x80\x3C\x00", 5))), 1500);
  // Meta text and a system-exclusive message in between count only their times.
  const std::string text("\x00\xFF\x01\x02hi", 6), sysex("\x00\xF0\x02\x7E\xF7", 5);
  EXPECT_EQ(sdl::MidiLengthMs(Smf(noteOn + text + sysex + noteOff)), 1000);
}

TEST(MidiLength, RefusesWhatIsNoMidiFile) {
  EXPECT_FALSE(sdl::MidiLengthMs(""));
  EXPECT_FALSE(sdl::MidiLengthMs("RIFF....WAVEfmt "));
  EXPECT_FALSE(sdl::MidiLengthMs(Smf("\x00\x90\x3C", 3).substr(0, 20)));  // cut short
  EXPECT_FALSE(sdl::MidiLengthMs(Smf(std::string("\x00\x3C\x64", 3))));   // no status
  EXPECT_FALSE(sdl::MidiLengthMs(Smf("", 0)));                            // no division
}

// A mono 44.1 kHz 16-bit tone of `ms` at a steady level: easy to find in the capture.
void WriteTone(const fs::path& path, int ms) {
  const std::uint32_t samples = 44100u * ms / 1000, bytes = samples * 2;
  std::ofstream f(path, std::ios::binary);
  auto u32 = [&](std::uint32_t v) { f.write(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [&](std::uint16_t v) { f.write(reinterpret_cast<const char*>(&v), 2); };
  f << "RIFF";
  u32(36 + bytes);
  f << "WAVEfmt ";
  u32(16), u16(1), u16(1), u32(44100), u32(88200), u16(2), u16(16);
  f << "data";
  u32(bytes);
  for (std::uint32_t i = 0; i < samples; ++i) u16((i / 50) % 2 ? 12000 : std::uint16_t(-12000));
}

// The window with SDL's dummy video driver, its events pushed by the test.
class SdlWindow : public ::testing::Test, public WindowEvents {
 protected:
  SdlWindow() {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    sys = CreateSdlSystem();
    sys->SetWindowEvents(this);
    sys->ShowWindow();
  }
  void KeyDown(std::int16_t code, std::int16_t shift) override {
    log += "down " + std::to_string(code) + "," + std::to_string(shift) + " ";
  }
  void KeyUp(std::int16_t code, std::int16_t) override {
    log += "up " + std::to_string(code) + " ";
  }
  void CloseRequested() override { log += "close "; }
  static void Push(Uint32 type, SDL_Keycode key = 0, Uint8 repeat = 0) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = key;
    e.key.repeat = repeat;
    SDL_PushEvent(&e);
  }

  std::unique_ptr<System> sys;
  std::string log;
  const std::vector<std::uint16_t> frame = std::vector<std::uint16_t>(640 * 480, 0x1234);
};

TEST_F(SdlWindow, KeysRepeatsAndCloseReachTheWindowInOrder) {
  Push(SDL_KEYDOWN, SDLK_LSHIFT);
  Push(SDL_KEYDOWN, SDLK_LEFT);
  Push(SDL_KEYDOWN, SDLK_LEFT, 1);  // a repeat is a new press
  Push(SDL_KEYUP, SDLK_LEFT);
  Push(SDL_KEYDOWN, SDLK_F1);  // no code: not handed on
  Push(SDL_QUIT);
  EXPECT_EQ(log, "");
  sys->DoEvents();
  EXPECT_EQ(log, "down 16,0 down 37,0 down 37,0 up 37 close ");
}

TEST_F(SdlWindow, TermInterruptAndHangUpSignalsAskToClose) {
  std::raise(SIGTERM);
  sys->WaitForMessage(1000);  // returns at once: the close is pending
  sys->DoEvents();
  EXPECT_EQ(log, "close ");
  std::raise(SIGINT);
  sys->DoEvents();
  sys->DoEvents();
  EXPECT_EQ(log, "close close ");
  std::raise(SIGHUP);
  sys->DoEvents();
  EXPECT_EQ(log, "close close close ");
}

TEST_F(SdlWindow, FramesShowOnlyWhileTheScreenIsTakenAndNotAfterTheDeviceIsLost) {
  EXPECT_THROW(sys->Present(frame.data(), 640, 480), Failure);
  EXPECT_THROW(sys->SetDisplayMode(800, 600, 16), Failure);
  sys->SetExclusive(true);
  sys->SetDisplayMode(640, 480, 16);
  sys->Present(frame.data(), 640, 480);
  Push(SDL_RENDER_DEVICE_RESET);
  sys->DoEvents();
  EXPECT_THROW(sys->Present(frame.data(), 640, 480), Failure);
  sys->RestoreDisplayMode();
  sys->SetExclusive(false);
}

TEST_F(SdlWindow, TheCursorShowsWhileItsCountIsNotNegative) {
  EXPECT_EQ(sys->ShowCursor(false), -1);
  EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE);
  EXPECT_EQ(sys->ShowCursor(true), 0);
  EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_ENABLE);
}

TEST_F(SdlWindow, TicksStartAnHourInAndTheFolderIsTheProgramsOwn) {
  // Timers that start at 0 must be long past at start-up, whatever the machine's uptime;
  // the count is far from its signed wrap.
  const Tick now = sys->GetTickCount();
  EXPECT_TRUE(platform::MoreThan(now, 0, 3600 * 1000 - 1));
  EXPECT_LT(now, 3600 * 1000 + 10 * 60 * 1000);
  EXPECT_EQ(sys->ProgramFolder(), fs::read_symlink("/proc/self/exe").parent_path().string());
}

class DiskAudio : public ::testing::Test {
 protected:
  DiskAudio() {
    dir = fs::temp_directory_path() / ("dr_audio_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", (dir / "out.raw").c_str(), 1);
    sys = CreateSdlSystem();
    sys->OpenSoundDevice();
  }
  ~DiskAudio() override { fs::remove_all(dir); }

  // Lets the device play on for a while.
  void PlayOn(int ms) {
    const Tick end = TickAdd(sys->GetTickCount(), ms);
    while (TickDiff(end, sys->GetTickCount()) > 0) {
      sys->DoEvents();
      sys->WaitForMessage(10);
    }
  }
  // Lets the device play until no effect sounds any more, and a little longer.
  void PlayOut() {
    for (int i = 0; i < 1000 && Mix_Playing(-1) > 0; ++i) PlayOn(10);
    PlayOn(100);
  }
  // Closes the device and reads what it played: left and right samples in turn.
  std::vector<std::int16_t> Captured() {
    sys.reset();
    std::ifstream f(dir / "out.raw", std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    std::vector<std::int16_t> samples(bytes.size() / 2);
    std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
    return samples;
  }
  static double Energy(const std::vector<std::int16_t>& s, int side) {
    double e = 0;
    for (std::size_t i = side; i < s.size(); i += 2) e += double(s[i]) * s[i];
    return e;
  }

  fs::path dir;
  std::unique_ptr<System> sys;
};

TEST_F(DiskAudio, PanTurnsTheFarSideDown) {
  const int effect = sys->LoadSound(DR_SOURCE_DIR "/data/Explod01.wav");
  sys->SetSoundPan(effect, -3000);
  sys->PlaySound(effect);
  PlayOut();
  const auto s = Captured();
  const double left = Energy(s, 0), right = Energy(s, 1);
  ASSERT_GT(left, 0);
  // 30 dB down: a thousandth of the energy, give or take the rounding of the volume.
  EXPECT_GT(left, 500 * right);
  EXPECT_GT(right, 0);
}

TEST_F(DiskAudio, AnEffectStillPlayingGoesOnAndAFinishedOneStartsAgain) {
  WriteTone(dir / "tone.wav", 1000);
  const int tone = sys->LoadSound((dir / "tone.wav").string());
  sys->PlaySound(tone);
  PlayOn(150);
  sys->PlaySound(tone);  // still playing: not restarted
  PlayOut();
  sys->PlaySound(tone);  // over: from its beginning
  PlayOut();
  const auto s = Captured();
  std::size_t loud = 0;
  for (std::size_t i = 0; i < s.size(); i += 2) loud += std::abs(s[i]) > 6000;
  // Twice a second; a restart at 150 ms would have added that much.
  EXPECT_NEAR(loud / 44.1, 2000, 60);
}

TEST_F(DiskAudio, DifferentEffectsSoundTogether) {
  WriteTone(dir / "tone.wav", 300);
  const int left = sys->LoadSound((dir / "tone.wav").string());
  const int right = sys->LoadSound((dir / "tone.wav").string());
  sys->SetSoundPan(left, -10000);
  sys->SetSoundPan(right, 10000);
  sys->PlaySound(left);
  sys->PlaySound(right);
  PlayOut();
  const auto s = Captured();
  std::size_t both = 0;
  for (std::size_t i = 0; i + 1 < s.size(); i += 2)
    both += std::abs(s[i]) > 6000 && std::abs(s[i + 1]) > 6000;
  EXPECT_NEAR(both / 44.1, 300, 30);
}

TEST_F(DiskAudio, LoadingAMissingEffectFailsNamingIt) {
  try {
    sys->LoadSound((dir / "Quake3.wav").string());
    FAIL() << "no failure";
  } catch (const Failure& e) {
    EXPECT_NE(std::string(e.what()).find("Quake3.wav"), std::string::npos) << e.what();
  }
}

TEST_F(DiskAudio, MusicPlaysStopsWhereItIsAndGoesOn) {
  MidiPlayer& midi = sys->Midi();
  ASSERT_TRUE(midi.Open(DR_SOURCE_DIR "/data/water.mid"));
  EXPECT_FALSE(midi.IsPlaying());
  midi.Play();
  EXPECT_TRUE(midi.IsPlaying());
  PlayOn(1500);
  midi.Stop();
  EXPECT_FALSE(midi.IsPlaying());
  PlayOn(600);  // silent while stopped
  midi.Play();
  EXPECT_TRUE(midi.IsPlaying());
  PlayOn(300);
  // Switched off and on again: a stop, then back to the beginning and play.
  midi.Stop();
  midi.Rewind();
  EXPECT_FALSE(midi.IsPlaying());
  midi.Play();
  EXPECT_TRUE(midi.IsPlaying());
  PlayOn(1200);
  midi.Close();
  const auto s = Captured();
  ASSERT_GT(s.size(), 44100u * 2 * 3);
  const std::vector<std::int16_t> first(s.begin(), s.begin() + 44100 * 2);
  EXPECT_GT(Energy(first, 0) + Energy(first, 1), 1e9) << "the music is silent";
  const std::vector<std::int16_t> last(s.end() - 44100 * 2 * 7 / 10, s.end() - 44100 * 2 / 5);
  EXPECT_GT(Energy(last, 0) + Energy(last, 1), 1e8) << "silent after the rewind";
  // Somewhere after the stop comes a stretch of a quarter second of silence.
  std::size_t quiet = 0, longest = 0;
  for (std::size_t i = 0; i < s.size(); i += 2) {
    quiet = (s[i] == 0 && s[i + 1] == 0) ? quiet + 1 : 0;
    longest = std::max(longest, quiet);
  }
  EXPECT_GT(longest, 44100u / 4);
}

TEST_F(DiskAudio, MusicEndsOnTimeAndAPlayAtTheEndWaitsForARewind) {
  // A quarter second of one note, which the synthesizer lets ring on for seconds.
  const std::string note =
      Smf(std::string("\x00\x90\x3C\x64", 4) + std::string("\x81\x70\x80\x3C\x00", 5));
  std::ofstream(dir / "short.mid", std::ios::binary) << note;
  MidiPlayer& midi = sys->Midi();
  ASSERT_TRUE(midi.Open((dir / "short.mid").string()));
  midi.Play();
  PlayOn(900);
  EXPECT_FALSE(midi.IsPlaying());
  midi.Play();
  EXPECT_FALSE(midi.IsPlaying());
  midi.Rewind();
  midi.Play();
  EXPECT_TRUE(midi.IsPlaying());
}

TEST_F(DiskAudio, OpenFailsForAMissingOrUnplayableFile) {
  MidiPlayer& midi = sys->Midi();
  EXPECT_FALSE(midi.Open((dir / "none.mid").string()));
  std::ofstream(dir / "junk.mid") << "not music at all, just words";
  EXPECT_FALSE(midi.Open((dir / "junk.mid").string()));
  midi.Play();  // nothing open: no effect
  EXPECT_FALSE(midi.IsPlaying());
}

}  // namespace
}  // namespace platform
