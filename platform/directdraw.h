// Our stand-in for the DirectDraw objects the game uses: a display device, a flipping
// primary surface with one back buffer, and off-screen surfaces of 16-bit RGB565 pixels
// with the copy kinds, boxes and text the game draws with.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/font.h"
#include "platform/system.h"
#include "platform/types.h"

namespace platform {

// Flags and values, under their DirectX 7 names.
inline constexpr std::int32_t DDSCL_FULLSCREEN = 1, DDSCL_ALLOWREBOOT = 2, DDSCL_NORMAL = 8,
                              DDSCL_EXCLUSIVE = 16, DDSCL_ALLOWMODEX = 64;
inline constexpr std::int32_t DDSD_CAPS = 1, DDSD_HEIGHT = 2, DDSD_WIDTH = 4,
                              DDSD_BACKBUFFERCOUNT = 32;
inline constexpr std::int32_t DDSCAPS_BACKBUFFER = 4, DDSCAPS_COMPLEX = 8, DDSCAPS_FLIP = 16,
                              DDSCAPS_OFFSCREENPLAIN = 64, DDSCAPS_PRIMARYSURFACE = 512;
inline constexpr std::int32_t DDBLTFAST_SRCCOLORKEY = 1, DDBLTFAST_WAIT = 16;
inline constexpr std::int32_t DDBLT_DDFX = 0x800, DDBLT_KEYSRC = 0x8000, DDBLT_WAIT = 0x1000000;
inline constexpr std::int32_t DDBLTFX_MIRRORLEFTRIGHT = 2;
inline constexpr std::int32_t DDCKEY_SRCBLT = 8;
inline constexpr std::int32_t DDFLIP_WAIT = 1;
inline constexpr std::int32_t DD_OK = 0, DDERR_INVALIDRECT = 0x887600C5;

struct DDSCAPS2 {
  std::int32_t lCaps = 0, lCaps2 = 0, lCaps3 = 0, lCaps4 = 0;
};
struct DDSURFACEDESC2 {
  std::int32_t lFlags = 0;
  std::int32_t lHeight = 0;
  std::int32_t lWidth = 0;
  std::int32_t lBackBufferCount = 0;
  DDSCAPS2 ddsCaps;
};
struct DDCOLORKEY {
  std::int32_t low = 0, high = 0;
};
struct DDBLTFX {
  std::int32_t lDDFX = 0;
};

class DirectDraw7;
class DirectDrawSurface7;

// A device context onto a surface or a picture, for the one picture copy at start.
struct DeviceContext {
  DirectDrawSurface7* surface = nullptr;
  const struct Picture* picture = nullptr;
};
using HDC = DeviceContext*;

class DirectDrawSurface7 {
 public:
  DirectDrawSurface7(DirectDraw7& owner, int width, int height, std::int32_t caps);

  int Width() const { return width_; }
  int Height() const { return height_; }
  std::uint16_t* Pixels() { return pixels_.data(); }
  const std::uint16_t* Pixels() const { return pixels_.data(); }
  std::uint16_t Pixel(int x, int y) const { return pixels_[std::size_t(y) * width_ + x]; }

  std::shared_ptr<DirectDrawSurface7> GetAttachedSurface(const DDSCAPS2& caps);
  void GetSurfaceDesc(DDSURFACEDESC2& desc) const;
  HDC GetDC();
  void ReleaseDC(HDC dc);
  void SetColorKey(std::int32_t flags, const DDCOLORKEY& key);
  bool HasColorKey() const { return hasKey_; }

  // The copies report failure in their result and draw nothing then.
  std::int32_t BltFast(std::int32_t x, std::int32_t y, DirectDrawSurface7& src, const RECT& srcRect,
                       std::int32_t flags);
  std::int32_t Blt(const RECT& dest, DirectDrawSurface7& src, const RECT& srcRect,
                   std::int32_t flags);
  std::int32_t BltFx(const RECT& dest, DirectDrawSurface7& src, const RECT& srcRect,
                     std::int32_t flags, const DDBLTFX& fx);

  // Drawing state, kept until changed.
  void SetFontTransparency(bool transparent) { fontTransparent_ = transparent; }
  void SetFont(const StdFont& font) { font_ = font; }
  void SetForeColor(std::int32_t bgr) { foreColor_ = static_cast<std::uint32_t>(bgr); }
  void SetFillColor(std::int32_t bgr) { fillColor_ = static_cast<std::uint32_t>(bgr); }
  // A box from (x1, y1) up to but not including (x2, y2), outlined and filled.
  void DrawBox(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2);
  void DrawText(std::int32_t x, std::int32_t y, const std::string& text, bool b);

  // On the primary surface: shows the back buffer. Throws Failure when the display is lost.
  void Flip(DirectDrawSurface7* back, std::int32_t flags);

 private:
  friend class DirectDraw7;
  bool SourceRectValid(const RECT& r) const;
  bool DestRectOnSurface(const RECT& r) const;
  std::int32_t Scaled(const RECT& dest, DirectDrawSurface7& src, const RECT& srcRect, bool keyed,
                      bool mirror);

  DirectDraw7& owner_;
  int width_, height_;
  std::int32_t caps_;
  std::vector<std::uint16_t> pixels_;
  bool hasKey_ = false;
  std::uint16_t key_ = 0;
  bool fontTransparent_ = false;
  StdFont font_;
  std::uint32_t foreColor_ = 0, fillColor_ = 0;
  std::shared_ptr<DirectDrawSurface7> attached_;
  DeviceContext dc_;
  bool dcOut_ = false;
  std::vector<std::int32_t> columns_;  // reused by the scaled copies
};

class DirectDraw7 {
 public:
  explicit DirectDraw7(System& sys) : sys_(sys) {}
  void SetCooperativeLevel(HWND window, std::int32_t flags);
  void SetDisplayMode(std::int32_t width, std::int32_t height, std::int32_t bpp,
                      std::int32_t refresh, std::int32_t flags);
  std::shared_ptr<DirectDrawSurface7> CreateSurface(DDSURFACEDESC2& desc);
  void RestoreDisplayMode();
  System& Sys() { return sys_; }

 private:
  System& sys_;
  bool exclusive_ = false;
  bool modeSet_ = false;
};

struct DSBUFFERDESC {
  std::int32_t lFlags = 0;
};
struct WAVEFORMATEX {
  std::int16_t nFormatTag = 0, nChannels = 0;
  std::int32_t lSamplesPerSec = 0, lAvgBytesPerSec = 0;
  std::int16_t nBlockAlign = 0, nBitsPerSample = 0, nSize = 0;
};
inline constexpr std::int32_t DSSCL_NORMAL = 1, DSBCAPS_STATIC = 2, DSBCAPS_CTRLPAN = 64,
                              DSBPLAY_DEFAULT = 0;

class DirectSoundBuffer {
 public:
  DirectSoundBuffer(System& sys, int id) : sys_(sys), id_(id) {}
  void SetPan(std::int32_t pan) { sys_.SetSoundPan(id_, pan); }
  void Play(std::int32_t flags) {
    (void)flags;
    sys_.PlaySound(id_);
  }

 private:
  System& sys_;
  int id_;
};

class DirectSound {
 public:
  explicit DirectSound(System& sys) : sys_(sys) {}
  void SetCooperativeLevel(HWND window, std::int32_t flags);
  std::shared_ptr<DirectSoundBuffer> CreateSoundBufferFromFile(const std::string& path,
                                                               DSBUFFERDESC& desc,
                                                               WAVEFORMATEX& format);

 private:
  System& sys_;
};

// The root object.
class DirectX7 {
 public:
  explicit DirectX7(System& sys) : sys_(sys) {}
  std::shared_ptr<DirectDraw7> DirectDrawCreate(const std::string& guid);
  std::shared_ptr<DirectSound> DirectSoundCreate(const std::string& guid);

 private:
  System& sys_;
};

// GDI's picture copy: the whole source converted to the destination's 16-bit format.
inline constexpr std::int32_t SRCCOPY = 0x00CC0020;
std::int32_t BitBlt(HDC dest, std::int32_t x, std::int32_t y, std::int32_t width,
                    std::int32_t height, HDC src, std::int32_t srcX, std::int32_t srcY,
                    std::int32_t rop);

}  // namespace platform
