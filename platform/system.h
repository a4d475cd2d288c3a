// The operating-system services the game's platform stand-in needs: one window with its
// message pump, the cursor, the tick counter, the display, sound buffers, a MIDI player,
// the random generator and the program's folder. The SDL implementation is the real one;
// the headless one drives tests with a virtual clock and scripted keys.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/types.h"
#include "platform/wav.h"

namespace platform {

// Receives the window's events while messages are let through.
class WindowEvents {
 public:
  virtual ~WindowEvents() = default;
  virtual void KeyDown(std::int16_t keyCode, std::int16_t shift) = 0;
  virtual void KeyUp(std::int16_t keyCode, std::int16_t shift) = 0;
  // The desktop closed the window, or the process got SIGINT, SIGTERM or SIGHUP.
  virtual void CloseRequested() = 0;
};

// Plays one MIDI file; the command device of `mciSendStringA` sits on top of it.
class MidiPlayer {
 public:
  virtual ~MidiPlayer() = default;
  virtual bool Open(const std::string& path) = 0;  // false: missing or unplayable file
  virtual void Close() = 0;
  virtual void Play() = 0;    // from the current position
  virtual void Stop() = 0;    // keeps the position
  virtual void Rewind() = 0;  // stops and goes back to the beginning
  virtual bool IsPlaying() = 0;
};

// A sound effect made from its file: its buffer, and the format its header declares.
struct LoadedSound {
  int buffer = -1;
  WavInfo format;
};

class System {
 public:
  virtual ~System() = default;

  // Window and message pump.
  virtual void SetWindowEvents(WindowEvents* events) = 0;
  virtual void ShowWindow() = 0;
  virtual HWND WindowHandle() = 0;
  // Lets every pending message through, calling the window events in order.
  virtual void DoEvents() = 0;
  // Blocks until a message is pending or `ms` milliseconds have passed.
  virtual void WaitForMessage(std::int32_t ms) = 0;
  virtual int ShowCursor(bool show) = 0;

  virtual Tick GetTickCount() = 0;
  virtual std::string ProgramFolder() = 0;

  // Display.
  virtual void SetExclusive(bool exclusive) = 0;
  virtual void SetDisplayMode(int width, int height, int bitsPerPixel) = 0;
  virtual void RestoreDisplayMode() = 0;
  // Shows a 640x480 RGB565 frame; throws Failure when the display is lost.
  virtual void Present(const std::uint16_t* pixels, int width, int height) = 0;

  // Sound effects: one buffer per loaded file, each with its own channel.
  virtual void OpenSoundDevice() = 0;  // throws Failure when there is none
  // Reads the file once; throws Failure naming it.
  virtual LoadedSound LoadSound(const std::string& path) = 0;
  virtual void SetSoundPan(int buffer, std::int32_t pan) = 0;
  virtual void PlaySound(int buffer) = 0;  // a buffer still playing goes on

  virtual MidiPlayer& Midi() = 0;

  // Random numbers uniform in [0, 1), reseeded from the timer.
  virtual void Randomize() = 0;
  virtual float Rnd() = 0;
};

}  // namespace platform
