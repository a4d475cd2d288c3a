#include "platform/sdl/sdl_system.h"

namespace platform {

std::unique_ptr<System> CreateSdlSystem() { throw Failure("SDL system not built yet"); }

}  // namespace platform
