// Taking and giving back the display, the sprites, and the drawing kinds every frame uses.
#pragma once

#include <memory>

#include "platform/directdraw.h"
#include "screen/form.h"

namespace screen {

using Surface = std::shared_ptr<platform::DirectDrawSurface7>;
using platform::DDSURFACEDESC2;
using platform::RECT;

// Exclusive full screen at 640x480, 16 bits per pixel, with a primary surface and one back
// buffer. Throws Failure.
void InitScreen(Form1& form, platform::DirectDraw7& dd, Surface& primary, Surface& backBuffer,
                DDSURFACEDESC2& primaryDesc, DDSURFACEDESC2& backDesc);
// Gives back the display mode, the cooperative level and the cursor. `dd` may be null when
// start-up failed before the display device existed.
void EndScreen(Form1& form, platform::DirectDraw7* dd, platform::System& sys);
// One sprite the size of the picture, holding a copy of it. Throws Failure.
void MakeSurface(platform::DirectDraw7& dd, PictureBox& picture, DDSURFACEDESC2& desc,
                 Surface& surface);

inline RECT Whole(const DDSURFACEDESC2& desc) {
  return RECT{0, 0, desc.lWidth, desc.lHeight};
}

// The drawing kinds. Copies ignore their results: one that does not fit draws nothing.
void KeyedCopy(platform::DirectDrawSurface7& back, int x, int y,
               platform::DirectDrawSurface7& sprite, const RECT& source);
void OpaqueCopy(platform::DirectDrawSurface7& back, int x, int y,
                platform::DirectDrawSurface7& sprite, const RECT& source);
void StretchedKeyedCopy(platform::DirectDrawSurface7& back, const RECT& dest,
                        platform::DirectDrawSurface7& sprite, const RECT& source);
void MirroredKeyedCopy(platform::DirectDrawSurface7& back, const RECT& dest,
                       platform::DirectDrawSurface7& sprite, const RECT& source);
// A solid light-cyan block from (x1, y1) to (x2, y2).
void WaterBox(platform::DirectDrawSurface7& back, int x1, int y1, int x2, int y2);
// Bold at `points`, handed to the back buffer, in colour `bgr`.
void TextStyle(platform::DirectDrawSurface7& back, platform::StdFont& font, int points,
               std::int32_t bgr);

inline constexpr std::int32_t kWater = 0xFFFF80;

}  // namespace screen
