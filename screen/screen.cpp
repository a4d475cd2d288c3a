/*
 * Wraps the display calls the game makes: taking the full screen with a flipping primary and its
 * back buffer, and giving it back. It also copies a picture into an off-screen sprite and holds
 * the blits and fills drawn on the back buffer each frame. InitScreen fills in the back buffer
 * those drawing calls need, and EndScreen undoes it.
 */
#include "screen/screen.h"

namespace screen {

using namespace platform;

void InitScreen(Form1& form, DirectDraw7& dd, Surface& primary, Surface& backBuffer,
                DDSURFACEDESC2& primaryDesc, DDSURFACEDESC2& backDesc) {
  // The cooperative level is taken before the display mode is changed.
  dd.SetCooperativeLevel(form.hWnd(),
                         DDSCL_FULLSCREEN | DDSCL_ALLOWREBOOT | DDSCL_EXCLUSIVE | DDSCL_ALLOWMODEX);
  dd.SetDisplayMode(640, 480, 16, 0, 0);
  primaryDesc.lFlags = DDSD_CAPS | DDSD_BACKBUFFERCOUNT;
  primaryDesc.ddsCaps.lCaps = DDSCAPS_PRIMARYSURFACE | DDSCAPS_FLIP | DDSCAPS_COMPLEX;
  primaryDesc.lBackBufferCount = 1;
  primary = dd.CreateSurface(primaryDesc);
  DDSCAPS2 caps;
  caps.lCaps = DDSCAPS_BACKBUFFER;
  // The back buffer is not created on its own: it is the surface attached to the primary, and
  // backDesc receives its description.
  backBuffer = primary->GetAttachedSurface(caps);
  backBuffer->GetSurfaceDesc(backDesc);
}

void EndScreen(Form1& form, DirectDraw7* dd, System& sys) {
  if (dd) {
    dd->RestoreDisplayMode();
    dd->SetCooperativeLevel(form.hWnd(), DDSCL_NORMAL);
  }
  sys.ShowCursor(true);
}

void MakeSurface(DirectDraw7& dd, PictureBox& picture, DDSURFACEDESC2& desc, Surface& surface) {
  desc.lFlags = DDSD_CAPS | DDSD_HEIGHT | DDSD_WIDTH;
  desc.ddsCaps.lCaps = DDSCAPS_OFFSCREENPLAIN;
  desc.lWidth = picture.ScaleWidth();
  desc.lHeight = picture.ScaleHeight();
  surface = dd.CreateSurface(desc);
  HDC dc = surface->GetDC();
  // A plain copy; transparency comes only later, from the source colour key flags of the keyed
  // blits.
  BitBlt(dc, 0, 0, picture.ScaleWidth(), picture.ScaleHeight(), picture.hDC(), 0, 0, SRCCOPY);
  surface->ReleaseDC(dc);
}

void KeyedCopy(DirectDrawSurface7& back, int x, int y, DirectDrawSurface7& sprite,
               const RECT& source) {
  // BltFast never scales: source fixes the size and (x, y) the top-left corner.
  back.BltFast(x, y, sprite, source, DDBLTFAST_WAIT | DDBLTFAST_SRCCOLORKEY);
}

void OpaqueCopy(DirectDrawSurface7& back, int x, int y, DirectDrawSurface7& sprite,
                const RECT& source) {
  back.BltFast(x, y, sprite, source, DDBLTFAST_WAIT);
}

void StretchedKeyedCopy(DirectDrawSurface7& back, const RECT& dest, DirectDrawSurface7& sprite,
                        const RECT& source) {
  back.Blt(dest, sprite, source, DDBLT_WAIT | DDBLT_KEYSRC);
}

void MirroredKeyedCopy(DirectDrawSurface7& back, const RECT& dest, DirectDrawSurface7& sprite,
                       const RECT& source) {
  DDBLTFX fx;
  fx.lDDFX = DDBLTFX_MIRRORLEFTRIGHT;
  back.BltFx(dest, sprite, source, DDBLT_WAIT | DDBLT_KEYSRC | DDBLT_DDFX, fx);
}

void WaterBox(DirectDrawSurface7& back, int x1, int y1, int x2, int y2) {
  back.SetForeColor(kWater);
  back.SetFillColor(kWater);
  back.DrawBox(x1, y1, x2, y2);
}

void TextStyle(DirectDrawSurface7& back, StdFont& font, int points, std::int32_t bgr) {
  // Bold stays set on the caller's font for whoever uses it next.
  font.Bold = true;
  font.Size = points;
  back.SetFont(font);
  back.SetForeColor(bgr);
}

}  // namespace screen
