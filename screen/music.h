// The background music through the command device, under the alias "song".
#pragma once

#include <cstdint>
#include <string>

#include "platform/mci.h"

namespace screen {

// Closes any music that is open, opens `path` and plays it; nothing while music is off.
void PlayMusic(platform::Winmm& winmm, const std::string& path, std::int16_t musicOn);
// The keep-alive: restarts the music from its beginning when it is not playing.
void CheckMusic(platform::Winmm& winmm, std::int16_t musicOn);
// A command whose result nobody looks at.
void SendMusic(platform::Winmm& winmm, const std::string& command);

}  // namespace screen
