// The real game in its real window, put straight into the scene of a cleared stage 1 with the
// music on, for the window tests to time its frames there: every frame stops the music and
// the keep-alive starts it again about once a second. Run: cleared_stage [seconds]
#include <cstdio>
#include <cstdlib>

#include "game/game.h"
#include "platform/sdl/sdl_system.h"

int main(int argc, char** argv) {
  const int seconds = argc > 1 ? std::atoi(argv[1]) : 10;
  std::unique_ptr<platform::System> system;
  try {
    system = platform::CreateSdlSystem();
  } catch (const platform::Failure& e) {
    std::fprintf(stderr, "cleared_stage: %s\n", e.what());
    return 1;
  }
  try {
    game::Game g(*system);
    g.StartUp();
    g.Stage = 1;
    g.Cleared = game::kTrue;
    const platform::Tick end = platform::TickAdd(system->GetTickCount(), seconds * 1000);
    while (platform::TickDiff(end, system->GetTickCount()) > 0) g.MainLoopPass();
    g.QuitSequence();
  } catch (const game::ProgramEnd& end) {
    return end.status;
  } catch (const platform::Failure& e) {
    std::fprintf(stderr, "cleared_stage: %s\n", e.what());
    return 1;
  }
}
