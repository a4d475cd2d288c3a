// The message pump: SDL's events, and SIGINT, SIGTERM and SIGHUP, handed to the window's events.
#pragma once

#include <cstdint>

#include "platform/system.h"

namespace platform::sdl {

class Events {
 public:
  Events();  // installs the signal handlers; SDL must have been started with its own off
  Events(const Events&) = delete;
  Events& operator=(const Events&) = delete;
  ~Events();

  void SetTarget(WindowEvents* target) { target_ = target; }
  // Hands every pending event over in order. Sets `displayLost` when the renderer's
  // device went away.
  void Pump(bool& displayLost);
  // Blocks until an event or a signal is pending, or `ms` have passed.
  void Wait(std::int32_t ms);

 private:
  void CloseIfSignalled();
  WindowEvents* target_ = nullptr;
};

}  // namespace platform::sdl
