/*
 * Finds a Japanese sans-serif face through fontconfig, opens it with FreeType and rasterises UTF-8
 * text into coverage bytes. Glyphs are cached under code point, size and boldness, and ascenders
 * under size. SelectSize keeps FreeType's current size so that repeated lookups skip resizing.
 * Render, RenderGlyphs and Measure all place characters by the same cached advances, so a measured
 * width matches the drawn one.
 */
#include "platform/font.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_TRUETYPE_TABLES_H

#include "platform/types.h"

namespace platform {
namespace {

constexpr int kDpi = 96;  // points are measured as the original desktop measured them

// The font file fontconfig chose, with the face's index inside that file.
struct FontFile {
  std::string path;
  int index = 0;
};

// The game's texts were laid out for a proportional Japanese face: with full-width kana
// the longer lines run off the screen. Proportional faces first, then whatever the desktop
// gives for Japanese.
constexpr char kPattern[] = "IPAPGothic,VL PGothic,sans-serif:lang=ja:weight=bold";

// The pattern must go through the config and default substitutions before FcFontMatch. The matched
// pattern, the query and the config are all destroyed before any exception leaves.
FontFile FindJapaneseSans() {
  FcConfig* config = FcInitLoadConfigAndFonts();
  if (!config) throw Failure("fontconfig could not be initialised");
  FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(kPattern));
  FcConfigSubstitute(config, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(config, pattern, &result);
  FontFile found;
  if (match) {
    FcChar8* file = nullptr;
    if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file)
      found.path = reinterpret_cast<const char*>(file);
    int index = 0;
    if (FcPatternGetInteger(match, FC_INDEX, 0, &index) == FcResultMatch) found.index = index;
    FcPatternDestroy(match);
  }
  FcPatternDestroy(pattern);
  FcConfigDestroy(config);
  if (found.path.empty()) throw Failure("no font found through fontconfig");
  return found;
}

}  // namespace

// The lead byte sets the sequence length. A bad lead byte, or a sequence that runs past the end,
// gives U+FFFD and moves on by one byte.
std::u32string DecodeUtf8(const std::string& s) {
  std::u32string out;
  for (std::size_t i = 0; i < s.size();) {
    const auto c = static_cast<unsigned char>(s[i]);
    int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    if (len == 0 || i + len > s.size()) {
      out.push_back(U'\uFFFD');
      ++i;
      continue;
    }
    // The mask keeps the lead byte's payload bits. For "é" (C3 A9), the length is 2 and the mask
    // is 0x1F, giving 0x03; then (0x03 << 6) | 0x29 = 0xE9.
    char32_t cp = len == 1 ? c : c & (0x7F >> len);
    for (int k = 1; k < len; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    out.push_back(cp);
    i += len;
  }
  return out;
}

std::shared_ptr<FontFace> FontFace::LoadDefaultJapanese() {
  const FontFile file = FindJapaneseSans();
  // The object exists before FreeType is touched, so if a later step throws, its destructor frees
  // the library and face already stored.
  std::shared_ptr<FontFace> font(new FontFace());
  FT_Library lib = nullptr;
  if (FT_Init_FreeType(&lib) != 0) throw Failure("FreeType could not be initialised");
  font->library_ = lib;
  FT_Face face = nullptr;
  if (FT_New_Face(lib, file.path.c_str(), file.index, &face) != 0)
    throw Failure("cannot open font " + file.path);
  font->face_ = face;
  font->file_ = file.path;
  if (FT_Get_Char_Index(face, 0x30B9) == 0)  // katakana SU
    throw Failure("no Japanese font installed (fontconfig gave " + file.path +
                  ", which has no kana); install fonts-ipafont-gothic");
  return font;
}

FontFace::~FontFace() {
  if (face_) FT_Done_Face(static_cast<FT_Face>(face_));
  if (library_) FT_Done_FreeType(static_cast<FT_Library>(library_));
}

// FreeType takes sizes in 26.6 fixed point. At 96 dpi, 9 points gives 9*64 and a 12-pixel em.
void FontFace::SelectSize(int points) {
  if (selectedPoints_ == points) return;
  FT_Set_Char_Size(static_cast<FT_Face>(face_), 0, points * 64, kDpi, kDpi);
  selectedPoints_ = points;
}

const FontFace::SizeInfo& FontFace::GetSize(int points) {
  auto it = sizes_.find(points);
  if (it != sizes_.end()) return it->second;
  SelectSize(points);
  auto* face = static_cast<FT_Face>(face_);
  SizeInfo info;
  // The cell's top is the face's own ascent for the desktop, which covers every glyph.
  FT_Pos ascent = face->size->metrics.ascender;
  if (const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
      os2 && os2->usWinAscent)
    ascent = FT_MulFix(os2->usWinAscent, face->size->metrics.y_scale);
  info.ascender = static_cast<int>((ascent + 63) >> 6);
  return sizes_.emplace(points, info).first->second;
}

const FontFace::Glyph& FontFace::GetGlyph(char32_t code, int points, bool bold) {
  // The code point sits above bit 16, the points in bits 1 to 15 and bold in bit 0. For 'A' (0x41)
  // at 9 points in bold, the key is 0x410000 | 0x12 | 1 = 0x410013.
  const std::uint64_t key =
      (std::uint64_t{code} << 16) | (std::uint64_t(points & 0x7FFF) << 1) | bold;
  auto it = glyphs_.find(key);
  if (it != glyphs_.end()) return it->second;
  SelectSize(points);
  auto* face = static_cast<FT_Face>(face_);
  Glyph g;
  // A character that fails to load is still cached, as an empty glyph with advance 0. NO_BITMAP
  // keeps the glyph an outline so that it can be emboldened.
  if (FT_Load_Char(face, code, FT_LOAD_DEFAULT | FT_LOAD_NO_BITMAP) == 0) {
    FT_Pos widen = 0;
    if (bold && face->glyph->format == FT_GLYPH_FORMAT_OUTLINE) {
      // Synthetic bold as the desktop makes it: wider strokes, the same height.
      widen = FT_MulFix(face->units_per_EM, face->size->metrics.y_scale) / 24;
      FT_Outline_EmboldenXY(&face->glyph->outline, widen, 0);
    }
    if (FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL) == 0) {
      const FT_Bitmap& bm = face->glyph->bitmap;
      g.left = face->glyph->bitmap_left;
      g.top = face->glyph->bitmap_top;
      g.width = static_cast<int>(bm.width);
      g.rows = static_cast<int>(bm.rows);
      g.coverage.resize(std::size_t(g.width) * g.rows);
      // The coverage is copied row by row through the bitmap's pitch, which need not equal its
      // width, into a tightly packed buffer.
      for (int r = 0; r < g.rows; ++r)
        for (int c = 0; c < g.width; ++c)
          g.coverage[std::size_t(r) * g.width + c] = bm.buffer[r * bm.pitch + c];
    }
    // The widening is added to the advance, and the sum is rounded to the nearest pixel. An
    // advance of 768 with a widening of 32 gives (768+32+32)>>6 = 13.
    g.advance = static_cast<int>((face->glyph->advance.x + widen + 32) >> 6);
  }
  return glyphs_.emplace(key, std::move(g)).first->second;
}

// Glyphs hang from a baseline one ascender below y. Each glyph is drawn at pen+left, baseline-top.
// Empty glyphs such as spaces are not blitted but still move the pen.
void FontFace::RenderGlyphs(const std::string& utf8, int points, bool bold, int x, int y,
                            const std::function<void(const GlyphImage&, int, int)>& blit) {
  const int baseline = y + GetSize(points).ascender;
  int pen = x;
  for (char32_t code : DecodeUtf8(utf8)) {
    const Glyph& g = GetGlyph(code, points, bold);
    if (g.width > 0 && g.rows > 0)
      blit(GlyphImage{g.width, g.rows, g.coverage.data()}, pen + g.left, baseline - g.top);
    pen += g.advance;
  }
}

void FontFace::Render(const std::string& utf8, int points, bool bold, int x, int y,
                      const std::function<void(int, int, std::uint8_t)>& plot) {
  // Zero-coverage pixels are skipped, so plot only sees values from 1 to 255.
  RenderGlyphs(utf8, points, bold, x, y, [&](const GlyphImage& g, int left, int top) {
    for (int r = 0; r < g.rows; ++r)
      for (int c = 0; c < g.width; ++c)
        if (const std::uint8_t a = g.coverage[std::size_t(r) * g.width + c])
          plot(left + c, top + r, a);
  });
}

int FontFace::Measure(const std::string& utf8, int points, bool bold) {
  int width = 0;
  // This is the same sum of advances that moves the pen in RenderGlyphs.
  for (char32_t code : DecodeUtf8(utf8)) width += GetGlyph(code, points, bold).advance;
  return width;
}

}  // namespace platform
