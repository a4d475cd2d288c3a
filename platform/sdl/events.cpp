#include "platform/sdl/events.h"

#include <SDL.h>

#include <csignal>

#include "platform/sdl/keys.h"

namespace platform::sdl {
namespace {

volatile std::sig_atomic_t quitSignal = 0;

extern "C" void OnQuitSignal(int) {
  quitSignal = 1;
}

struct sigaction previousInt, previousTerm, previousHup;

}  // namespace

Events::Events() {
  struct sigaction action {};
  action.sa_handler = OnQuitSignal;
  sigemptyset(&action.sa_mask);
  // No SA_RESTART: a wait blocked in this thread returns at once; any other wait ends within
  // the frame, and the next pump sees the flag.
  sigaction(SIGINT, &action, &previousInt);
  sigaction(SIGTERM, &action, &previousTerm);
  sigaction(SIGHUP, &action, &previousHup);  // the terminal that started the game closed
  SDL_StopTextInput();                       // keys only; no input method
}

Events::~Events() {
  sigaction(SIGINT, &previousInt, nullptr);
  sigaction(SIGTERM, &previousTerm, nullptr);
  sigaction(SIGHUP, &previousHup, nullptr);
}

void Events::CloseIfSignalled() {
  if (!quitSignal) return;
  quitSignal = 0;
  if (target_) target_->CloseRequested();
}

void Events::Pump(bool& displayLost) {
  CloseIfSignalled();
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_KEYDOWN:
      case SDL_KEYUP: {
        // Auto-repeats come as further key-downs, each a new press.
        const std::int16_t code = VirtualKey(e.key.keysym.sym);
        if (!code || !target_) break;
        if (e.type == SDL_KEYDOWN) {
          target_->KeyDown(code, 0);
        } else {
          target_->KeyUp(code, 0);
        }
        break;
      }
      case SDL_QUIT:
        if (target_) target_->CloseRequested();
        break;
      case SDL_RENDER_DEVICE_RESET:  // the texture is gone with the device
        displayLost = true;
        break;
      default:
        break;  // focus changes and the rest: the game goes on
    }
    CloseIfSignalled();
  }
}

void Events::Wait(std::int32_t ms) {
  if (ms <= 0 || quitSignal) return;
  SDL_WaitEventTimeout(nullptr, ms);
}

}  // namespace platform::sdl
