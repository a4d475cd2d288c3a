/*
 * Frame timings for the stats output: each presented frame is stamped with its time since process
 * start, read from the kernel. The first and last stamps, the largest gap and the summed present
 * time feed the report. Nothing is measured unless the variable is exactly "1".
 */
#include "platform/sdl/stats.h"

#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

namespace platform::sdl {
namespace {

// Milliseconds since this process was started, from the kernel's record of its start.
double SinceProcessStart() {
  timespec now{};
  clock_gettime(CLOCK_BOOTTIME, &now);
  std::ifstream file("/proc/self/stat");
  std::string stat((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  const auto close = stat.rfind(')');  // the name may hold blanks
  if (close == std::string::npos) return 0;
  // The fields after the closing parenthesis begin, past one blank, with the third.
  std::istringstream fields(stat.substr(close + 2));
  std::string field;
  // Leaves field holding the 22nd, the start time in clock ticks since boot, hence the boot clock
  // above.
  for (int i = 3; i <= 22 && fields >> field; ++i) {
  }
  const double started = std::strtod(field.c_str(), nullptr) * 1000.0 / sysconf(_SC_CLK_TCK);
  return now.tv_sec * 1000.0 + now.tv_nsec / 1e6 - started;
}

}  // namespace

Stats::Stats() {
  const char* value = std::getenv("DRIPRESCUE_STATS");
  on_ = value && std::strcmp(value, "1") == 0;
}

void Stats::Renderer(const char* name) const {
  if (on_) std::fprintf(stderr, "driprescue stats: renderer %s\n", name);
}

void Stats::FramePresented(double presentCpuMs) {
  if (!on_) return;
  presentCpuMs_ += presentCpuMs;
  const double at = SinceProcessStart();
  if (frames_++ == 0) {
    firstMs_ = at;
    std::fprintf(stderr, "driprescue stats: first frame %.0f ms after start\n", at);
  } else {
    largestGapMs_ = std::max(largestGapMs_, at - lastMs_);
  }
  lastMs_ = at;
}

void Stats::Report() const {
  if (!on_ || frames_ < 2) return;
  const double span = lastMs_ - firstMs_;
  std::fprintf(stderr, "driprescue stats: %ld frames in %.0f ms, %.2f frames a second\n", frames_,
               span, (frames_ - 1) * 1000.0 / span);
  std::fprintf(stderr, "driprescue stats: showing a frame took %.3f ms of processor time\n",
               presentCpuMs_ / frames_);
  std::fprintf(stderr, "driprescue stats: largest gap between two frames %.1f ms\n", largestGapMs_);
}

}  // namespace platform::sdl
