// The real platform: the key codes, the random numbers, and the sound: effects and music
// through SDL_mixer and the synthesizer, captured with SDL's disk audio driver as raw
// 44.1 kHz stereo 16-bit samples, and the pan volumes.
#include "platform/sdl/sdl_system.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/sdl/clock.h"
#include "platform/sdl/keys.h"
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
  // How far the device has played, in frames of the capture: the music asked for now
  // sounds from here on, whatever it took to get here.
  std::size_t Played() {
    std::error_code e;
    return fs::file_size(dir / "out.raw", e) / 4;
  }
  // Lets the device play until it has played `ms` beyond the frame `from`.
  void PlayUntil(std::size_t from, int ms) {
    for (int i = 0; i < 3000 && Played() < from + kRate * ms / 1000; ++i) PlayOn(10);
  }
  static double Energy(const std::vector<std::int16_t>& s, int side) {
    double e = 0;
    for (std::size_t i = side; i < s.size(); i += 2) e += double(s[i]) * s[i];
    return e;
  }

  static constexpr std::size_t kRate = 44100;
  fs::path dir;
  std::unique_ptr<System> sys;
};

TEST_F(DiskAudio, PanTurnsTheFarSideDown) {
  const int effect = sys->LoadSound(DR_SOURCE_DIR "/data/Explod01.wav").buffer;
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
  const int tone = sys->LoadSound((dir / "tone.wav").string()).buffer;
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
  const int left = sys->LoadSound((dir / "tone.wav").string()).buffer;
  const int right = sys->LoadSound((dir / "tone.wav").string()).buffer;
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

// The frame of the capture from which the music sounds, at or after `from`.
std::size_t Onset(const std::vector<std::int16_t>& s, std::size_t from) {
  while (2 * from + 1 < s.size() && std::abs(s[2 * from]) + std::abs(s[2 * from + 1]) < 300) ++from;
  return from;
}

// Whether the frames [from, to) are all silent.
bool Silent(const std::vector<std::int16_t>& s, std::size_t from, std::size_t to) {
  return std::all_of(s.begin() + 2 * from, s.begin() + 2 * to, [](auto v) { return v == 0; });
}

// Which note of the two-note piece sounds in the 50 ms from frame `at`: 'A' (C, 262 Hz),
// 'B' (the G above it, 392 Hz), or '?'. Each note's strength is taken at its fundamental
// (Goertzel), where the other has none.
char NoteAt(const std::vector<std::int16_t>& s, std::size_t at) {
  auto strength = [&](double hz) {
    const double k = 2 * std::cos(2 * M_PI * hz / 44100);
    double a = 0, b = 0;
    for (std::size_t i = at; i < at + 2205 && 2 * i + 1 < s.size(); ++i) {
      const double next = s[2 * i] + s[2 * i + 1] + k * a - b;
      b = a;
      a = next;
    }
    return a * a + b * b - k * a * b;
  };
  const double c = strength(261.63), g = strength(392.0);
  return c > 10 * g ? 'A' : g > 10 * c ? 'B' : '?';
}

// A flute: a second of C, then two seconds of the G above it.
std::string TwoNotes() {
  return Smf(std::string("\x00\xC0\x49\x00\x90\x3C\x64\x87\x40\x80\x3C\x00", 12) +
             std::string("\x00\x90\x43\x64\x8F\x00\x80\x43\x00", 9));
}

TEST_F(DiskAudio, MusicStopsWhereItIsGoesOnAndRewindsToItsBeginning) {
  std::ofstream(dir / "two.mid", std::ios::binary) << TwoNotes();
  MidiPlayer& midi = sys->Midi();
  ASSERT_TRUE(midi.Open((dir / "two.mid").string()));
  EXPECT_FALSE(midi.IsPlaying());
  const std::size_t play = Played();
  midi.Play();
  EXPECT_TRUE(midi.IsPlaying());
  PlayUntil(play, 1500);
  midi.Stop();
  EXPECT_FALSE(midi.IsPlaying());
  const std::size_t stop = Played();
  PlayUntil(stop, 600);
  const std::size_t resume = Played();
  midi.Play();
  EXPECT_TRUE(midi.IsPlaying());
  PlayUntil(resume, 300);
  // Switched off and on again: a stop, then back to the beginning and play.
  midi.Stop();
  midi.Rewind();
  EXPECT_FALSE(midi.IsPlaying());
  const std::size_t rewound = Played();
  midi.Play();
  EXPECT_TRUE(midi.IsPlaying());
  PlayUntil(rewound, 400);
  midi.Close();
  const auto s = Captured();
  ASSERT_GT(s.size(), 2 * (rewound + kRate / 4));

  const std::size_t start = Onset(s, play);
  EXPECT_LT(start - play, kRate / 10) << "the music starts late";
  EXPECT_EQ(NoteAt(s, start + kRate / 10), 'A');
  EXPECT_EQ(NoteAt(s, stop - kRate / 5), 'B');
  EXPECT_TRUE(Silent(s, stop + kRate / 10, resume)) << "it sounds while stopped";
  EXPECT_EQ(NoteAt(s, Onset(s, resume) + kRate / 20), 'B') << "the stop lost its place";
  EXPECT_EQ(NoteAt(s, Onset(s, rewound) + kRate / 10), 'A') << "the rewind did not go back";
}

TEST_F(DiskAudio, TheGamesMusicPeaksNearMinus11DecibelsLeavingRoomForTheEffects) {
  MidiPlayer& midi = sys->Midi();
  ASSERT_TRUE(midi.Open(DR_SOURCE_DIR "/data/water.mid"));
  const std::size_t play = Played();
  midi.Play();
  PlayUntil(play, 3000);  // the piece's loudest chord comes early
  const auto s = Captured();
  ASSERT_GT(s.size(), 2 * (play + 3 * kRate));
  const auto first = s.begin() + 2 * play, last = first + 2 * 3 * kRate;
  const int peak = std::abs(
      *std::max_element(first, last, [](int a, int b) { return std::abs(a) < std::abs(b); }));
  EXPECT_GT(peak, 0.22 * 32768);
  EXPECT_LT(peak, 0.31 * 32768);
}

TEST_F(DiskAudio, MusicEndsOnTimeAndAPlayAtTheEndWaitsForARewind) {
  // A quarter second of one note, which the synthesizer lets ring on for seconds.
  const std::string note =
      Smf(std::string("\x00\x90\x3C\x64", 4) + std::string("\x81\x70\x80\x3C\x00", 5));
  std::ofstream(dir / "short.mid", std::ios::binary) << note;
  MidiPlayer& midi = sys->Midi();
  ASSERT_TRUE(midi.Open((dir / "short.mid").string()));
  const std::size_t play = Played();
  midi.Play();
  PlayUntil(play, 100);
  EXPECT_TRUE(midi.IsPlaying());
  PlayUntil(play, 600);
  EXPECT_FALSE(midi.IsPlaying());
  midi.Play();
  EXPECT_FALSE(midi.IsPlaying());
  midi.Rewind();
  midi.Play();
  EXPECT_TRUE(midi.IsPlaying());
}

TEST_F(DiskAudio, OpenFailsAtOnceForAnythingButAPlayableRegularFile) {
  std::ofstream(dir / "junk.mid") << "not music at all, just words";
  fs::create_directory(dir / "folder.mid");
  ASSERT_EQ(::mkfifo((dir / "pipe.mid").c_str(), 0600), 0);      // no writer: a read would wait
  fs::create_symlink("/proc/self/mem", dir / "unreadable.mid");  // its first read fails
  std::ofstream(dir / "huge.mid") << "MThd";
  fs::resize_file(dir / "huge.mid", 64 << 20);
  fs::create_symlink(dir / "folder.mid", dir / "link.mid");
  MidiPlayer& midi = sys->Midi();
  for (const char* name : {"none.mid", "junk.mid", "folder.mid", "pipe.mid", "unreadable.mid",
                           "huge.mid", "link.mid"}) {
    EXPECT_FALSE(midi.Open((dir / name).string())) << name;
    midi.Play();  // nothing open: no effect
    EXPECT_FALSE(midi.IsPlaying()) << name;
  }
  // A link to a playable file plays.
  std::ofstream(dir / "two.mid", std::ios::binary) << TwoNotes();
  fs::create_symlink(dir / "two.mid", dir / "linked.mid");
  ASSERT_TRUE(midi.Open((dir / "linked.mid").string()));
  midi.Play();
  EXPECT_TRUE(midi.IsPlaying());
}

}  // namespace
}  // namespace platform
