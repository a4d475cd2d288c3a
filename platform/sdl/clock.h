// The millisecond tick counter and the random generator.
#pragma once

#include <cstdint>
#include <random>

#include "platform/types.h"

namespace platform::sdl {

// Milliseconds since the program started, plus an hour: timers that start at 0 are long
// past at start-up whatever the machine's uptime, and the count wraps as a 32-bit signed
// number only after weeks of play.
Tick MonotonicTick();
std::uint64_t MonotonicNanoseconds();
// Processor time of the calling thread.
double ThreadCpuMs();

class Random {
 public:
  // Two reseeds within the same millisecond still give different sequences.
  void Randomize();
  // Uniform in [0, 1); never 1.
  float Next();

 private:
  std::mt19937 engine_{12345u};
  std::uint32_t reseeds_ = 0;
};

}  // namespace platform::sdl
