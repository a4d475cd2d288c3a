/*
 * Implements the surfaces, display device, sound objects and picture copy declared in
 * directdraw.h. Each surface is a vector of RGB565 pixels that the copies, boxes and text write
 * into, and Flip hands the back buffer's pixels to System::Present. DirectDraw7 demands an order:
 * an exclusive SetCooperativeLevel, then SetDisplayMode, then the primary surface with its
 * attached back buffer. The copies return DD_OK or DDERR_INVALIDRECT and clip nothing, while
 * DrawBox, DrawText and BitBlt clip to the surface. The sound objects pass each request to System
 * by sound id.
 */
#include "platform/directdraw.h"

#include <algorithm>

#include "platform/bmp.h"
#include "platform/wav.h"

namespace platform {

// Every pixel starts as 0.
DirectDrawSurface7::DirectDrawSurface7(DirectDraw7& owner, int width, int height, std::int32_t caps)
    : owner_(owner),
      width_(width),
      height_(height),
      caps_(caps),
      pixels_(std::size_t(width) * height, 0) {}

// Succeeds only for a back-buffer request on a primary created with a flip chain. The caller
// shares the buffer with the primary.
std::shared_ptr<DirectDrawSurface7> DirectDrawSurface7::GetAttachedSurface(const DDSCAPS2& caps) {
  if (!(caps.lCaps & DDSCAPS_BACKBUFFER) || !attached_) throw Failure("no attached back buffer");
  return attached_;
}

void DirectDrawSurface7::GetSurfaceDesc(DDSURFACEDESC2& desc) const {
  desc.lFlags = DDSD_CAPS | DDSD_HEIGHT | DDSD_WIDTH;
  desc.lWidth = width_;
  desc.lHeight = height_;
  desc.ddsCaps.lCaps = caps_;
}

// Only one context can be out at a time. It points at this surface with no picture, so BitBlt can
// draw onto it.
HDC DirectDrawSurface7::GetDC() {
  if (dcOut_) throw Failure("device context already taken");
  dcOut_ = true;
  dc_ = DeviceContext{this, nullptr};
  return &dc_;
}

// Only the exact handle that GetDC returned is accepted.
void DirectDrawSurface7::ReleaseDC(HDC dc) {
  if (!dcOut_ || dc != &dc_) throw Failure("device context not taken from this surface");
  dcOut_ = false;
}

void DirectDrawSurface7::SetColorKey(std::int32_t flags, const DDCOLORKEY& key) {
  if (flags != DDCKEY_SRCBLT) throw Failure("unsupported colour key");
  hasKey_ = true;
  // Only the low word is kept, and it is compared with raw 16-bit pixel values.
  key_ = static_cast<std::uint16_t>(key.low);
}

// The rectangle must be non-empty and lie wholly inside the surface.
bool DirectDrawSurface7::SourceRectValid(const RECT& r) const {
  return r.left < r.right && r.top < r.bottom && r.left >= 0 && r.top >= 0 && r.right <= width_ &&
         r.bottom <= height_;
}

// The same test as for sources, so a sprite that is partly off-screen draws nothing at all.
bool DirectDrawSurface7::DestRectOnSurface(const RECT& r) const {
  return r.left < r.right && r.top < r.bottom && r.left >= 0 && r.top >= 0 && r.right <= width_ &&
         r.bottom <= height_;
}

std::int32_t DirectDrawSurface7::BltFast(std::int32_t x, std::int32_t y, DirectDrawSurface7& src,
                                         const RECT& s, std::int32_t flags) {
  // For example, a 32-wide source at x 620 on a 640-wide surface gives a right edge of 652, and
  // nothing is drawn.
  if (!src.SourceRectValid(s)) return DDERR_INVALIDRECT;
  const std::int32_t w = s.right - s.left, h = s.bottom - s.top;
  if (!DestRectOnSurface(RECT{x, y, x + w, y + h})) return DDERR_INVALIDRECT;
  // Keying needs both the flag and a key set on the source.
  const bool keyed = (flags & DDBLTFAST_SRCCOLORKEY) && src.hasKey_;
  for (std::int32_t row = 0; row < h; ++row) {
    const std::uint16_t* from = &src.pixels_[std::size_t(s.top + row) * src.width_ + s.left];
    std::uint16_t* to = &pixels_[std::size_t(y + row) * width_ + x];
    if (!keyed) {
      std::copy(from, from + w, to);
      continue;
    }
    for (std::int32_t col = 0; col < w; ++col)
      if (from[col] != src.key_) to[col] = from[col];
  }
  return DD_OK;
}

std::int32_t DirectDrawSurface7::Scaled(const RECT& d, DirectDrawSurface7& src, const RECT& s,
                                        bool keyed, bool mirror) {
  // Either rectangle failing its test draws nothing.
  if (!src.SourceRectValid(s) || !DestRectOnSurface(d)) return DDERR_INVALIDRECT;
  keyed = keyed && src.hasKey_;
  const std::int64_t sw = s.right - s.left, sh = s.bottom - s.top;
  const std::int64_t dw = d.right - d.left, dh = d.bottom - d.top;
  // Which source column each destination column shows.
  columns_.resize(std::size_t(dw));
  for (std::int64_t col = 0; col < dw; ++col)
    columns_[col] = static_cast<std::int32_t>(s.left + (mirror ? dw - 1 - col : col) * sw / dw);
  for (std::int64_t row = 0; row < dh; ++row) {
    // Rows are mapped the same way, but never mirrored.
    const std::uint16_t* from = &src.pixels_[std::size_t(s.top + row * sh / dh) * src.width_];
    std::uint16_t* to = &pixels_[std::size_t(d.top + row) * width_ + d.left];
    for (std::int64_t col = 0; col < dw; ++col) {
      const std::uint16_t p = from[columns_[col]];
      if (!keyed || p != src.key_) to[col] = p;
    }
  }
  return DD_OK;
}

std::int32_t DirectDrawSurface7::Blt(const RECT& dest, DirectDrawSurface7& src, const RECT& srcRect,
                                     std::int32_t flags) {
  // Only DDBLT_KEYSRC is honoured; the other flags have no effect.
  return Scaled(dest, src, srcRect, flags & DDBLT_KEYSRC, false);
}

std::int32_t DirectDrawSurface7::BltFx(const RECT& dest, DirectDrawSurface7& src,
                                       const RECT& srcRect, std::int32_t flags, const DDBLTFX& fx) {
  // Mirroring needs both DDBLT_DDFX and the mirror bit in fx.
  const bool mirror = (flags & DDBLT_DDFX) && (fx.lDDFX & DDBLTFX_MIRRORLEFTRIGHT);
  return Scaled(dest, src, srcRect, flags & DDBLT_KEYSRC, mirror);
}

void DirectDrawSurface7::DrawBox(std::int32_t x1, std::int32_t y1, std::int32_t x2,
                                 std::int32_t y2) {
  // As the desktop draws a rectangle: the right and bottom edges are left out.
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  const std::uint16_t outline = ToRgb565(foreColor_), fill = ToRgb565(fillColor_);
  // The edge test below uses the unclipped corners. A box that starts at x -5 therefore draws no
  // left outline, since no drawn column equals x1.
  const std::int32_t left = std::max(x1, 0), right = std::min(x2, width_);
  const std::int32_t top = std::max(y1, 0), bottom = std::min(y2, height_);
  for (std::int32_t y = top; y < bottom; ++y)
    for (std::int32_t x = left; x < right; ++x) {
      const bool edge = x == x1 || x == x2 - 1 || y == y1 || y == y2 - 1;
      pixels_[std::size_t(y) * width_ + x] = edge ? outline : fill;
    }
}

void DirectDrawSurface7::DrawText(std::int32_t x, std::int32_t y, const std::string& text,
                                  bool /*b*/) {
  // A font must have been set with SetFont first.
  if (!font_.face) throw Failure("no font set on the surface");
  const std::uint16_t solid = ToRgb565(foreColor_);
  const int fr = solid >> 11, fg = (solid >> 5) & 63, fb = solid & 31;
  font_.face->RenderGlyphs(
      text, font_.Size, font_.Bold, x, y, [&](const FontFace::GlyphImage& g, int left, int top) {
        // Glyph rows and columns that fall outside the surface are skipped.
        for (int r = std::max(0, -top); r < g.rows && top + r < height_; ++r) {
          const std::uint8_t* cover = g.coverage + std::size_t(r) * g.width;
          std::uint16_t* row = &pixels_[std::size_t(top + r) * width_];
          for (int c = std::max(0, -left); c < g.width && left + c < width_; ++c) {
            const int a = cover[c];
            if (a == 0) continue;
            std::uint16_t& p = row[left + c];
            if (a == 255) {
              p = solid;
              continue;
            }
            // Blend in the surface's own 5-6-5 channels.
            const int br = p >> 11, bg = (p >> 5) & 63, bb = p & 31;
            // Each channel is a weighted mean: with a = 128, fr = 31 and br = 0, red becomes 31 *
            // 128 / 255 = 15.
            p = static_cast<std::uint16_t>((((fr * a + br * (255 - a)) / 255) << 11) |
                                           (((fg * a + bg * (255 - a)) / 255) << 5) |
                                           ((fb * a + bb * (255 - a)) / 255));
          }
        }
      });
}

void DirectDrawSurface7::Flip(DirectDrawSurface7* back, std::int32_t /*flags*/) {
  // Only the primary can flip, and only with a back buffer given.
  if (!(caps_ & DDSCAPS_PRIMARYSURFACE) || !back)
    throw Failure("flip on a surface that is not primary");
  owner_.Sys().Present(back->Pixels(), back->Width(), back->Height());
}

void DirectDraw7::SetCooperativeLevel(HWND /*window*/, std::int32_t flags) {
  // The exclusive flag is remembered so that SetDisplayMode can check it.
  exclusive_ = (flags & DDSCL_EXCLUSIVE) != 0;
  sys_.SetExclusive(exclusive_);
}

void DirectDraw7::SetDisplayMode(std::int32_t width, std::int32_t height, std::int32_t bpp,
                                 std::int32_t /*refresh*/, std::int32_t /*flags*/) {
  // SetCooperativeLevel with DDSCL_EXCLUSIVE must come first.
  if (!exclusive_) throw Failure("display mode asked without exclusive access");
  sys_.SetDisplayMode(width, height, bpp);
  modeSet_ = true;
}

void DirectDraw7::RestoreDisplayMode() {
  // Does nothing unless a mode was set, so calling it twice is harmless.
  if (modeSet_) sys_.RestoreDisplayMode();
  modeSet_ = false;
}

std::shared_ptr<DirectDrawSurface7> DirectDraw7::CreateSurface(DDSURFACEDESC2& desc) {
  const std::int32_t caps = desc.ddsCaps.lCaps;
  // The primary is always 640 x 480, whatever the description says.
  if (caps & DDSCAPS_PRIMARYSURFACE) {
    if (!modeSet_) throw Failure("primary surface asked before the display mode");
    auto primary = std::make_shared<DirectDrawSurface7>(*this, 640, 480, caps);
    // The back buffer exists only with DDSCAPS_FLIP and a count of at least 1; otherwise
    // GetAttachedSurface throws.
    if ((caps & DDSCAPS_FLIP) && desc.lBackBufferCount >= 1) {
      // Only the back buffer is ever drawn on; the primary stands for the screen.
      primary->attached_ =
          std::make_shared<DirectDrawSurface7>(*this, 640, 480, DDSCAPS_BACKBUFFER);
    }
    return primary;
  }
  // Off-screen surfaces are limited to 8192 pixels each way.
  if (desc.lWidth <= 0 || desc.lHeight <= 0 || desc.lWidth > 8192 || desc.lHeight > 8192)
    throw Failure("surface of an impossible size");
  return std::make_shared<DirectDrawSurface7>(*this, desc.lWidth, desc.lHeight, caps);
}

void DirectSound::SetCooperativeLevel(HWND /*window*/, std::int32_t flags) {
  // Only DSSCL_NORMAL is accepted.
  if (flags != DSSCL_NORMAL) throw Failure("unsupported sound cooperative level");
}

std::shared_ptr<DirectSoundBuffer> DirectSound::CreateSoundBufferFromFile(const std::string& path,
                                                                          DSBUFFERDESC& /*desc*/,
                                                                          WAVEFORMATEX& format) {
  const LoadedSound sound = sys_.LoadSound(path);  // throws Failure naming the file
  const WavInfo& info = sound.format;
  // Tag 1 is PCM. Block align for 2 channels of 16 bits is 4, which gives 88200 bytes a second at
  // 22050 Hz.
  format.nFormatTag = 1;
  format.nChannels = static_cast<std::int16_t>(info.channels);
  format.lSamplesPerSec = info.sampleRate;
  format.nBitsPerSample = static_cast<std::int16_t>(info.bitsPerSample);
  format.nBlockAlign = static_cast<std::int16_t>(info.channels * info.bitsPerSample / 8);
  format.lAvgBytesPerSec = info.sampleRate * format.nBlockAlign;
  return std::make_shared<DirectSoundBuffer>(sys_, sound.buffer);
}

std::shared_ptr<DirectDraw7> DirectX7::DirectDrawCreate(const std::string& /*guid*/) {
  return std::make_shared<DirectDraw7>(sys_);
}

std::shared_ptr<DirectSound> DirectX7::DirectSoundCreate(const std::string& /*guid*/) {
  // The sound device is opened before the object exists, so a failure to open throws before any
  // buffer is made.
  sys_.OpenSoundDevice();
  return std::make_shared<DirectSound>(sys_);
}

std::int32_t BitBlt(HDC dest, std::int32_t x, std::int32_t y, std::int32_t width,
                    std::int32_t height, HDC src, std::int32_t srcX, std::int32_t srcY,
                    std::int32_t rop) {
  // Returns 0 and draws nothing unless dest is a surface context, src is a picture context and rop
  // is SRCCOPY.
  if (!dest || !src || !dest->surface || !src->picture || rop != SRCCOPY) return 0;
  DirectDrawSurface7& to = *dest->surface;
  const Picture& from = *src->picture;
  for (std::int32_t row = 0; row < height; ++row)
    for (std::int32_t col = 0; col < width; ++col) {
      const std::int32_t sx = srcX + col, sy = srcY + row, dx = x + col, dy = y + row;
      // Each pixel is checked against both the picture and the surface, so the parts outside
      // either are skipped.
      if (sx < 0 || sy < 0 || sx >= from.width || sy >= from.height) continue;
      if (dx < 0 || dy < 0 || dx >= to.Width() || dy >= to.Height()) continue;
      to.Pixels()[std::size_t(dy) * to.Width() + dx] =
          RgbToRgb565(from.rgb[std::size_t(sy) * from.width + sx]);
    }
  return 1;
}

}  // namespace platform
