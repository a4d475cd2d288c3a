// Basic types shared by the platform stand-in and its callers.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

namespace platform {

// A reading of the millisecond tick counter. It wraps; compare readings with the helpers below.
using Tick = std::int32_t;

// True when strictly more than `ms` have passed from `since` to `now`, across a wrap too.
inline bool MoreThan(Tick now, Tick since, std::int32_t ms) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(now) -
                                   static_cast<std::uint32_t>(since)) > ms;
}
// True when at least `ms` have passed from `since` to `now`.
inline bool AtLeast(Tick now, Tick since, std::int32_t ms) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(now) -
                                   static_cast<std::uint32_t>(since)) >= ms;
}
// now - since with 32-bit wrap.
inline std::int32_t TickDiff(Tick now, Tick since) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(now) -
                                   static_cast<std::uint32_t>(since));
}
// since + ms with 32-bit wrap.
inline Tick TickAdd(Tick since, std::int32_t ms) {
  return static_cast<Tick>(static_cast<std::uint32_t>(since) + static_cast<std::uint32_t>(ms));
}

struct RECT {
  std::int32_t left = 0, top = 0, right = 0, bottom = 0;
  friend bool operator==(const RECT&, const RECT&) = default;
};

// Any failure of a platform operation that the game treats as fatal.
class Failure : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Colours are written 0xBBGGRR, red in the low byte.
inline std::uint16_t ToRgb565(std::uint32_t bgr) {
  const std::uint32_t r = bgr & 0xFF, g = (bgr >> 8) & 0xFF, b = (bgr >> 16) & 0xFF;
  return static_cast<std::uint16_t>(((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3));
}
// 0xRRGGBB, as pictures hold them.
inline std::uint16_t RgbToRgb565(std::uint32_t rgb) {
  const std::uint32_t r = (rgb >> 16) & 0xFF, g = (rgb >> 8) & 0xFF, b = rgb & 0xFF;
  return static_cast<std::uint16_t>(((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3));
}

using HWND = std::int32_t;

}  // namespace platform
