// Prints how long the headless system takes to compose a frame: the title, and the busiest
// frame of stage 3 (bird, dropping, blast, both animals, spilled water, every text).
// Run: build/frame_bench [frames]
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "game/game.h"
#include "platform/headless/headless_system.h"

namespace fs = std::filesystem;

namespace {

// Reads the VmRSS line of the process status file; atol skips the spaces after the six-character
// label and stops at the unit, giving kilobytes, or -1 when no such line exists.
long ResidentKiB() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
  return -1;
}

// Times five rounds of `frames` frames, each calling setup, advancing the headless clock 20 ms and
// composing, and keeps the fastest round's per-frame average.
template <typename Setup>
double MicrosPerFrame(game::Game& g, platform::HeadlessSystem& sys, int frames, Setup setup) {
  using Clock = std::chrono::steady_clock;
  double best = 1e9;
  for (int round = 0; round < 5; ++round) {
    const auto start = Clock::now();
    for (int i = 0; i < frames; ++i) {
      setup();
      sys.Advance(20);
      g.DrawFrame();
    }
    const double us = std::chrono::duration<double, std::micro>(Clock::now() - start).count();
    best = std::min(best, us / frames);
  }
  return best;
}

}  // namespace

int main(int argc, char** argv) {
  const int frames = argc > 1 ? std::atoi(argv[1]) : 2000;
  const fs::path folder =
      fs::temp_directory_path() / ("driprescue-bench-" + std::to_string(getpid()));
  fs::create_directories(folder / "data");
  for (const auto& e : fs::directory_iterator(fs::path(DR_SOURCE_DIR) / "data"))
    if (e.path().extension() == ".wav" || e.path().extension() == ".mid")
      fs::copy_file(e.path(), folder / "data" / e.path().filename());

  platform::HeadlessSystem sys;
  sys.programFolder = folder.string();
  game::Game g(sys);
  try {
    g.StartUp();
    const double title = MicrosPerFrame(g, sys, frames, [] {});

    g.Stage = 3;
    g.Cleared = 0;  // the finished title left it set
    g.ResetStage();
    g.Paused = -1;     // holds everything still, and draws the pause banner
    g.QuitAsked = -1;  // draws the quit question
    // Runs before every frame and puts each actor back in place, so every timed frame is the same
    // busy one.
    auto busy = [&] {
      g.Bird = {200, 10, 7, 0, 0, -1};
      g.Fun = {240, 150, 0, 0, -1, 0};
      g.Bakuhatu = {300, 200, 3, -3, -1, 0};
      g.Kobore = {100, 200, 0, 0, -1, 0};
      // Restarting the spill timer each frame keeps the spilled water drawn, since it hides once
      // 1000 ms have passed.
      g.KoboreTime = sys.tick;
      g.Nezumi = {300, 350, 1, 1, 0, 0};
      g.Musi = {200, 298, 1, 0, 0, -1};
      g.Chara.X = 200;
      g.Chara.FacingRight = 0;
      g.Carried = 3;
    };
    const double stage3 = MicrosPerFrame(g, sys, frames, busy);
    std::printf("compose title frame:        %8.1f us\n", title);
    std::printf("compose busiest stage-3:    %8.1f us\n", stage3);
    std::printf("resident memory:            %8ld KiB\n", ResidentKiB());
  } catch (const game::ProgramEnd& end) {
    std::fprintf(stderr, "the game ended (%d)\n", end.status);
    fs::remove_all(folder);
    return 1;
  }
  fs::remove_all(folder);
  return 0;
}
