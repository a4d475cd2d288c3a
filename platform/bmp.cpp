/*
 * Decodes a BMP byte span into top-down 0xRRGGBB pixels. It reads the header fields little-endian
 * and builds a palette for the indexed depths. It then walks the rows in display order, converting
 * each pixel. Any size, depth, compression or offset it cannot read in full gives nullopt.
 */
#include "platform/bmp.h"

#include <cstring>

namespace platform {
namespace {

// The top byte is widened to 32 bits before the 24-bit shift, so the shift is not done in int.
std::uint32_t Le32(std::span<const std::uint8_t> b, std::size_t at) {
  return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (std::uint32_t{b[at + 3]} << 24);
}
std::uint16_t Le16(std::span<const std::uint8_t> b, std::size_t at) {
  return static_cast<std::uint16_t>(b[at] | (b[at + 1] << 8));
}

}  // namespace

std::optional<Picture> DecodeBmp(std::span<const std::uint8_t> b) {
  if (b.size() < 54 || b[0] != 'B' || b[1] != 'M') return std::nullopt;
  const std::uint32_t dataOffset = Le32(b, 10);
  const std::uint32_t headerSize = Le32(b, 14);
  const auto width = static_cast<std::int32_t>(Le32(b, 18));
  const auto rawHeight = static_cast<std::int32_t>(Le32(b, 22));
  const int bpp = Le16(b, 28);
  const std::uint32_t compression = Le32(b, 30);
  std::uint32_t colours = Le32(b, 46);
  if (headerSize < 40 || compression != 0 || width <= 0 || rawHeight == 0) return std::nullopt;
  if (width > 16384 || rawHeight > 16384 || rawHeight < -16384) return std::nullopt;
  if (bpp != 24 && bpp != 8 && bpp != 4 && bpp != 1) return std::nullopt;
  const bool bottomUp = rawHeight > 0;
  const int height = bottomUp ? rawHeight : -rawHeight;

  std::vector<std::uint32_t> palette;
  if (bpp <= 8) {
    // A colour count of 0 means the full 2^bpp palette.
    if (colours == 0) colours = 1u << bpp;
    if (colours > 256) return std::nullopt;
    // The palette follows the 14-byte file header and the info header of headerSize bytes.
    const std::size_t at = 14 + headerSize;
    if (at + colours * 4 > b.size()) return std::nullopt;
    for (std::uint32_t i = 0; i < colours; ++i) {
      const std::size_t p = at + i * 4;  // B, G, R, reserved
      palette.push_back((std::uint32_t{b[p + 2]} << 16) | (b[p + 1] << 8) | b[p]);
    }
  }

  // Rows are padded to 4 bytes: width 10 at 4 bpp is 40 bits, which gives (40 + 31) / 32 * 4 = 8
  // bytes.
  const std::size_t stride = ((static_cast<std::size_t>(width) * bpp + 31) / 32) * 4;
  // The subtraction comes after dataOffset is checked against the size, so it cannot wrap.
  if (dataOffset > b.size() || b.size() - dataOffset < stride * height) return std::nullopt;

  Picture pic{width, height, bpp, std::vector<std::uint32_t>(std::size_t(width) * height)};
  for (int y = 0; y < height; ++y) {
    // In a bottom-up file, output row 0 is the last stored row.
    const std::size_t row = dataOffset + stride * (bottomUp ? height - 1 - y : y);
    for (int x = 0; x < width; ++x) {
      std::uint32_t c;
      if (bpp == 24) {
        const std::size_t p = row + std::size_t(x) * 3;
        c = (std::uint32_t{b[p + 2]} << 16) | (b[p + 1] << 8) | b[p];
      } else {
        const std::size_t bit = std::size_t(x) * bpp;
        const std::uint8_t byte = b[row + bit / 8];
        // The leftmost pixel sits in the high bits. At 4 bpp, x = 1 gives bit 4, shift 8 - 4 - 4 =
        // 0 and mask 15, which is the low nibble.
        const unsigned index = (byte >> (8 - bpp - bit % 8)) & ((1u << bpp) - 1);
        // An index beyond a short palette rejects the whole picture.
        if (index >= palette.size()) return std::nullopt;
        c = palette[index];
      }
      pic.rgb[std::size_t(y) * width + x] = c;
    }
  }
  return pic;
}

}  // namespace platform
