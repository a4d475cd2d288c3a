// The real system: one SDL window taking the whole screen, SDL_mixer for the sound effects
// with the synthesizer's music mixed under them, the monotonic clock.
#pragma once

#include <memory>

#include "platform/system.h"

namespace platform {

// Initialises SDL's video; throws Failure when there is no display.
std::unique_ptr<System> CreateSdlSystem();

}  // namespace platform
