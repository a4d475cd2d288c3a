// A system for tests: a virtual tick counter the test sets, key events the test queues,
// the flipped frames kept as 16-bit pixels, and a log of sound and music calls.
#pragma once

#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/system.h"

namespace platform {

class HeadlessMidi : public MidiPlayer {
 public:
  explicit HeadlessMidi(std::function<Tick()> clock) : clock_(std::move(clock)) {}
  bool Open(const std::string& path) override;
  void Close() override;
  void Play() override;
  void Stop() override;
  void Rewind() override;
  bool IsPlaying() override;

  std::int32_t lengthMs = 60000;  // how long the piece plays before it stops by itself
  std::vector<std::string> log;   // "open <path>", "play", "stop", "rewind", "close"
  bool open = false;
  std::int32_t Position();

 private:
  std::function<Tick()> clock_;
  bool playing_ = false;
  Tick startedAt_ = 0;
  std::int32_t position_ = 0;  // while stopped
};

class HeadlessSystem : public System {
 public:
  HeadlessSystem();

  // What the test controls.
  Tick tick = 100000;
  void Advance(std::int32_t ms) { tick = TickAdd(tick, ms); }
  void QueueKeyDown(std::int16_t code) { queue_.push_back({tick, Event::kDown, code}); }
  void QueueKeyUp(std::int16_t code) { queue_.push_back({tick, Event::kUp, code}); }
  void QueueClose() { queue_.push_back({tick, Event::kClose, 0}); }
  // An event that becomes pending once the clock reaches `at`.
  void QueueKeyDownAt(Tick at, std::int16_t code) { queue_.push_back({at, Event::kDown, code}); }
  void QueueKeyUpAt(Tick at, std::int16_t code) { queue_.push_back({at, Event::kUp, code}); }
  std::deque<float> randoms;  // scripted Rnd() results; 0.5 when empty
  std::string programFolder = "/tmp/";
  bool failPresent = false;
  bool failSoundDevice = false;
  bool keepFrames = false;
  // Called with the tick whenever the wait blocks; the default moves the clock on.
  std::function<void(std::int32_t)> onWait;
  std::function<void(const std::vector<std::uint16_t>&)> onPresent;

  // What the test reads.
  struct SoundCall {
    Tick tick;
    int buffer;
    std::int32_t pan;
    bool restarted;  // false when the buffer was still playing
  };
  std::vector<std::string> soundFiles;  // by buffer id
  std::vector<SoundCall> plays;
  std::vector<std::int32_t> pans;  // the current pan of each buffer
  std::vector<std::uint16_t> lastFrame;
  std::vector<std::vector<std::uint16_t>> frames;
  long frameCount = 0;
  int cursorCount = 0;  // the display counter of ShowCursor
  bool exclusive = false, modeSet = false, windowShown = false;
  int randomizeCount = 0;
  HeadlessMidi midi;
  std::uint16_t FramePixel(int x, int y) const { return lastFrame[std::size_t(y) * 640 + x]; }

  void SetWindowEvents(WindowEvents* events) override { events_ = events; }
  void ShowWindow() override { windowShown = true; }
  HWND WindowHandle() override { return 1; }
  void DoEvents() override;
  void WaitForMessage(std::int32_t ms) override;
  int ShowCursor(bool show) override { return cursorCount += show ? 1 : -1; }
  Tick GetTickCount() override { return tick; }
  std::string ProgramFolder() override { return programFolder; }
  void SetExclusive(bool on) override { exclusive = on; }
  void SetDisplayMode(int width, int height, int bitsPerPixel) override;
  void RestoreDisplayMode() override { modeSet = false; }
  void Present(const std::uint16_t* pixels, int width, int height) override;
  void OpenSoundDevice() override;
  LoadedSound LoadSound(const std::string& path) override;
  void SetSoundPan(int buffer, std::int32_t pan) override { pans.at(buffer) = pan; }
  void PlaySound(int buffer) override;
  MidiPlayer& Midi() override { return midi; }
  void Randomize() override { ++randomizeCount; }
  float Rnd() override;

 private:
  struct Event {
    Tick at;
    enum Kind { kDown, kUp, kClose } kind;
    std::int16_t code;
  };
  WindowEvents* events_ = nullptr;
  std::deque<Event> queue_;
  std::vector<std::int32_t> durations_;
  std::vector<std::optional<Tick>> startedAt_;  // empty until first played
};

}  // namespace platform
