/*
 * Implements System over SDL by forwarding each call to a member object: events, display, sound,
 * music, random numbers and stats. Members are built in declaration order and destroyed in
 * reverse. SDL's video therefore starts before every other part and ends after them, and the music
 * hook is taken down before the sound device closes.
 */
#include "platform/sdl/sdl_system.h"

#include <SDL.h>

#include "platform/program_folder.h"
#include "platform/sdl/clock.h"
#include "platform/sdl/display.h"
#include "platform/sdl/events.h"
#include "platform/sdl/midi.h"
#include "platform/sdl/sound.h"
#include "platform/sdl/stats.h"

namespace platform {
namespace {

// SDL's video, started first and ended last.
struct SdlLibrary {
  SdlLibrary() {
    // SDL installs no signal handlers of its own, which leaves SIGINT, SIGTERM and SIGHUP to the
    // handlers Events sets.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");  // ours only set a flag
    SDL_SetHintWithPriority(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0", SDL_HINT_DEFAULT);
    if (SDL_Init(SDL_INIT_VIDEO) != 0) throw Failure(std::string("no display: ") + SDL_GetError());
    // With no display SDL falls back to drawing off the screen; a player would see nothing.
    const std::string driver = SDL_GetCurrentVideoDriver();
    // A driver named in SDL_VIDEODRIVER is kept as asked, off-screen ones included; only SDL's own
    // fallback to them is refused.
    if (!SDL_getenv("SDL_VIDEODRIVER") && (driver == "offscreen" || driver == "dummy")) {
      SDL_Quit();
      throw Failure("no display");
    }
  }
  ~SdlLibrary() { SDL_Quit(); }
};

class SdlSystem final : public System {
 public:
  SdlSystem() { stats_.Renderer(display_.RendererName()); }
  ~SdlSystem() override {
    SDL_ShowCursor(SDL_ENABLE);  // whatever way the program took out
    stats_.Report();
  }

  void SetWindowEvents(WindowEvents* events) override { events_.SetTarget(events); }
  void ShowWindow() override { display_.Show(); }
  HWND WindowHandle() override { return 1; }
  void DoEvents() override {
    bool lost = false;
    events_.Pump(lost);
    if (lost) display_.MarkLost();
  }
  void WaitForMessage(std::int32_t ms) override { events_.Wait(ms); }
  int ShowCursor(bool show) override {
    // The display counter of the desktop: the cursor shows while it is 0 or more.
    cursorCount_ += show ? 1 : -1;
    // Starting at 0, one hide makes -1 and hides the cursor; the next show makes 0 and shows it
    // again, so hides and shows must pair.
    SDL_ShowCursor(cursorCount_ >= 0 ? SDL_ENABLE : SDL_DISABLE);
    return cursorCount_;
  }

  Tick GetTickCount() override { return sdl::MonotonicTick(); }
  std::string ProgramFolder() override { return ExecutableFolder(); }

  void SetExclusive(bool) override {}
  void SetDisplayMode(int width, int height, int bitsPerPixel) override {
    // Only the one mode the picture is made for is accepted; anything else throws before the
    // screen is taken.
    if (width != 640 || height != 480 || bitsPerPixel != 16)
      throw Failure("display mode not available");
    display_.TakeScreen();
  }
  void RestoreDisplayMode() override { display_.GiveBack(); }
  void Present(const std::uint16_t* pixels, int width, int height) override {
    // Without stats, the frame is shown with no timing calls around it.
    if (!stats_.On()) return display_.Present(pixels, width, height);
    const double before = sdl::ThreadCpuMs();
    display_.Present(pixels, width, height);
    stats_.FramePresented(sdl::ThreadCpuMs() - before);
  }

  void OpenSoundDevice() override { sound_.Open(); }
  LoadedSound LoadSound(const std::string& path) override { return sound_.Load(path); }
  void SetSoundPan(int buffer, std::int32_t pan) override { sound_.SetPan(buffer, pan); }
  void PlaySound(int buffer) override { sound_.Play(buffer); }
  MidiPlayer& Midi() override { return midi_; }

  void Randomize() override { random_.Randomize(); }
  float Rnd() override { return random_.Next(); }

 private:
  SdlLibrary library_;
  sdl::Events events_;
  sdl::Display display_;
  sdl::Sound sound_;
  sdl::Midi midi_;  // before the sound device closes
  sdl::Random random_;
  sdl::Stats stats_;
  int cursorCount_ = 0;
};

}  // namespace

std::unique_ptr<System> CreateSdlSystem() {
  return std::make_unique<SdlSystem>();
}

}  // namespace platform
