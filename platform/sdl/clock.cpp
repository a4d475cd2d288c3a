/*
 * Supplies monotonic time for the program: nanoseconds, thread processor milliseconds and a
 * wrapping 32-bit millisecond Tick counted from the first call. Random wraps a Mersenne Twister
 * that is reseeded from the clock and yields 24-bit uniform floats.
 */
#include "platform/sdl/clock.h"

#include <time.h>

namespace platform::sdl {

std::uint64_t MonotonicNanoseconds() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return std::uint64_t(ts.tv_sec) * 1000000000u + std::uint64_t(ts.tv_nsec);
}

double ThreadCpuMs() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return ts.tv_sec * 1000.0 + ts.tv_nsec / 1e6;
}

Tick MonotonicTick() {
  // The start is fixed on the first call.
  static const std::uint64_t start = MonotonicNanoseconds();
  constexpr std::uint64_t kHour = 3600u * 1000u;
  // The millisecond count is cut to 32 bits before the cast, so the tick wraps instead of
  // overflowing.
  return static_cast<Tick>(
      static_cast<std::uint32_t>((MonotonicNanoseconds() - start) / 1000000u + kHour));
}

void Random::Randomize() {
  const std::uint64_t ns = MonotonicNanoseconds();
  ++reseeds_;
  // reseeds_ changes the seed even when two calls read the same nanoseconds.
  std::seed_seq seed{std::uint32_t(ns), std::uint32_t(ns >> 32), reseeds_};
  engine_.seed(seed);
}

float Random::Next() {
  // 24 random bits fill a float's mantissa exactly, so the largest result is 1 - 2^-24.
  return static_cast<float>(engine_() >> 8) * (1.0f / 16777216.0f);
}

}  // namespace platform::sdl
