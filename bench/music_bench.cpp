// Prints how long the calling thread spends on the music commands the game sends every
// frame or every second, with the real synthesizer rendering on SDL's audio thread: the
// restart ("seek song to 0", "play song") and "stop song", as the stage-clear scene sends
// them. Run: build/music_bench [rounds]   (SDL_AUDIODRIVER=dummy unless set)
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "platform/mci.h"
#include "platform/sdl/sdl_system.h"

namespace {

double ThreadCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

struct Timing {
  std::vector<double> wallMs;
  double cpuMs = 0;

  template <typename F>
  void Time(F f) {
    const double cpu = ThreadCpuMs();
    const auto start = std::chrono::steady_clock::now();
    f();
    wallMs.push_back(
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
            .count());
    cpuMs += ThreadCpuMs() - cpu;
  }
  void Print(const char* what) {
    std::sort(wallMs.begin(), wallMs.end());
    const auto at = [&](double q) { return wallMs[std::size_t(q * (wallMs.size() - 1))]; };
    std::printf("%-28s median %.3f ms, 99th %.3f ms, largest %.3f ms; processor %.3f ms\n", what,
                at(0.5), at(0.99), wallMs.back(), cpuMs / wallMs.size());
  }
};

}  // namespace

int main(int argc, char** argv) {
  const int rounds = argc > 1 ? std::atoi(argv[1]) : 250;
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  try {
    auto sys = platform::CreateSdlSystem();
    sys->OpenSoundDevice();
    platform::Winmm winmm(sys->Midi());
    auto send = [&](const std::string& command) {
      if (winmm.mciSendStringA(command, nullptr, 0, 0) != 0)
        throw platform::Failure("refused: " + command);
    };
    Timing open, restart, stop;
    open.Time([&] { send("open \"" DR_SOURCE_DIR "/data/water.mid\" alias song"); });
    const auto frame = std::chrono::milliseconds(20);
    for (int i = 0; i < rounds; ++i) {
      restart.Time([&] {
        send("seek song to 0");
        send("play song");
      });
      std::this_thread::sleep_for(frame);  // the synthesizer renders meanwhile
      stop.Time([&] { send("stop song"); });
      std::this_thread::sleep_for(frame);
    }
    send("close song");
    std::printf("%d rounds, the synthesizer rendering on the audio thread\n", rounds);
    open.Print("open (sound set loaded):");
    restart.Print("seek song to 0 + play song:");
    stop.Print("stop song:");
  } catch (const platform::Failure& e) {
    std::fprintf(stderr, "music_bench: %s\n", e.what());
    return 1;
  }
  return 0;
}
