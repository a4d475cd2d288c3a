/*
 * Maps an SDL keycode to the virtual-key code the game's handlers take, or 0 for any key not
 * listed. Left and right modifiers fold onto one code each, and so do both Enter keys.
 */
#include "platform/sdl/keys.h"

#include <SDL_keycode.h>

namespace platform::sdl {

std::int16_t VirtualKey(std::int32_t key) {
  // Letters and digits by the symbol on the key, as the desktop's layout gives it.
  if (key >= SDLK_a && key <= SDLK_z) return static_cast<std::int16_t>('A' + (key - SDLK_a));
  // Letters above come out uppercase, SDLK_c giving 'A' + 2; digits keep their own character,
  // SDLK_7 giving '7'.
  if (key >= SDLK_0 && key <= SDLK_9) return static_cast<std::int16_t>('0' + (key - SDLK_0));
  switch (key) {
    case SDLK_BACKSPACE:
      return 8;
    case SDLK_TAB:
      return 9;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return 13;
    case SDLK_LSHIFT:
    case SDLK_RSHIFT:
      return 16;
    case SDLK_LCTRL:
    case SDLK_RCTRL:
      return 17;
    case SDLK_LALT:
    case SDLK_RALT:
      return 18;
    case SDLK_PAUSE:
      return 19;
    case SDLK_ESCAPE:
      return 27;
    case SDLK_SPACE:
      return 32;
    case SDLK_LEFT:
      return 37;
    case SDLK_UP:
      return 38;
    case SDLK_RIGHT:
      return 39;
    case SDLK_DOWN:
      return 40;
    default:
      return 0;
  }
}

}  // namespace platform::sdl
