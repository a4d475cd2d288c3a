// The window's typeface: the desktop's default Japanese sans-serif face, found through
// fontconfig and rasterised with FreeType at 96 dots per inch, bold.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace platform {

class FontFace {
 public:
  // Throws Failure when no face that can show kana is installed.
  static std::shared_ptr<FontFace> LoadDefaultJapanese();
  ~FontFace();
  FontFace(const FontFace&) = delete;
  FontFace& operator=(const FontFace&) = delete;

  // Calls plot(x, y, coverage) for every pixel the text covers, the top-left corner of the
  // first character's cell at (x, y). Coverage is 1..255.
  void Render(const std::string& utf8, int points, bool bold, int x, int y,
              const std::function<void(int, int, std::uint8_t)>& plot);
  // The same, a glyph at a time: coverage rows of `width` bytes, top-left at (left, top).
  struct GlyphImage {
    int width = 0, rows = 0;
    const std::uint8_t* coverage = nullptr;
  };
  void RenderGlyphs(const std::string& utf8, int points, bool bold, int x, int y,
                    const std::function<void(const GlyphImage&, int, int)>& blit);
  // Width in pixels of the text as Render would draw it.
  int Measure(const std::string& utf8, int points, bool bold);
  const std::string& File() const { return file_; }
  std::size_t CachedGlyphs() const { return glyphs_.size(); }

 private:
  struct Glyph {
    int left = 0, top = 0, width = 0, rows = 0, advance = 0;
    std::vector<std::uint8_t> coverage;
  };
  struct SizeInfo {
    int ascender = 0;
  };
  FontFace() = default;
  const Glyph& GetGlyph(char32_t code, int points, bool bold);
  const SizeInfo& GetSize(int points);
  void SelectSize(int points);

  void* library_ = nullptr;  // FT_Library
  void* face_ = nullptr;     // FT_Face
  std::string file_;
  int selectedPoints_ = 0;
  std::unordered_map<std::uint64_t, Glyph> glyphs_;
  std::unordered_map<int, SizeInfo> sizes_;
};

// The window's font as the drawing code sets it: the face, bold, the size in points.
struct StdFont {
  std::shared_ptr<FontFace> face;
  bool Bold = false;
  int Size = 9;
};

std::u32string DecodeUtf8(const std::string& utf8);

}  // namespace platform
