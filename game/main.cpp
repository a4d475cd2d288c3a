// The program's start: the real window, sound and clock, then the game.
#include <cstdio>

#include "game/game.h"
#include "platform/sdl/sdl_system.h"

int main() {
  std::unique_ptr<platform::System> system;
  try {
    system = platform::CreateSdlSystem();
  } catch (const platform::Failure& e) {
    std::fprintf(stderr, "driprescue: %s\n", e.what());
    return 1;
  }
  try {
    game::Game game(*system);
    game.RunGame();
  } catch (const game::ProgramEnd& end) {
    return end.status;
  }
}
