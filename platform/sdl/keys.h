// SDL keys as the Windows virtual-key codes the game's handlers expect.
#pragma once

#include <cstdint>

namespace platform::sdl {

// 0 for a key the game has no code for.
std::int16_t VirtualKey(std::int32_t sdlKeycode);

}  // namespace platform::sdl
