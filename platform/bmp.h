// Decoder for the uncompressed Windows bitmaps that hold the game's pictures.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace platform {

struct Picture {
  int width = 0, height = 0, bitsPerPixel = 0;
  std::vector<std::uint32_t> rgb;  // 0xRRGGBB, top-down, row-major
};

// 24-bit, or 1/4/8-bit with a palette; BI_RGB only. Anything else gives nullopt.
std::optional<Picture> DecodeBmp(std::span<const std::uint8_t> bytes);

}  // namespace platform
