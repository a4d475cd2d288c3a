#include "platform/sdl/display.h"

#include <SDL.h>

#include <string>

#include "platform/types.h"

namespace platform::sdl {
namespace {

constexpr int kWidth = 640, kHeight = 480;

[[noreturn]] void Fail(const std::string& what) {
  throw Failure(what + ": " + SDL_GetError());
}

}  // namespace

Display::Display() {
  // A screen of exactly 640x480 needs no scaling: a plain copy to the window's own pixels
  // (not through GL, which may well be emulated in software) costs a fraction of a
  // millisecond. A larger screen gets the accelerated scaler.
  SDL_DisplayMode desktop{};
  if (SDL_GetDesktopDisplayMode(0, &desktop) == 0 && desktop.w == kWidth && desktop.h == kHeight) {
    SDL_SetHintWithPriority(SDL_HINT_RENDER_DRIVER, "software", SDL_HINT_DEFAULT);
    SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
  }
  SDL_SetHintWithPriority(SDL_HINT_RENDER_SCALE_QUALITY, "nearest", SDL_HINT_DEFAULT);

  // The window covers the whole screen from the start: without a window manager to honour
  // the full-screen request, that is what keeps the picture whole.
  SDL_Rect screen{0, 0, kWidth, kHeight};
  SDL_GetDisplayBounds(0, &screen);
  window_ = SDL_CreateWindow("Form1", screen.x, screen.y, screen.w, screen.h,
                             SDL_WINDOW_HIDDEN | SDL_WINDOW_BORDERLESS | SDL_WINDOW_SKIP_TASKBAR);
  if (!window_) Fail("no window");
  renderer_ = SDL_CreateRenderer(window_, -1, 0);
  if (!renderer_) Fail("no renderer");
  if (SDL_RenderSetLogicalSize(renderer_, kWidth, kHeight) != 0) Fail("no scaling");
  texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB565, SDL_TEXTUREACCESS_STREAMING,
                               kWidth, kHeight);
  if (!texture_) Fail("no texture");
}

Display::~Display() {
  if (texture_) SDL_DestroyTexture(texture_);
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) SDL_DestroyWindow(window_);
}

void Display::Show() {
  shown_ = true;
  // Until the screen is taken the window stays out of sight: it would show nothing yet.
  if (fullScreen_) SDL_ShowWindow(window_);
}

void Display::TakeScreen() {
  if (SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP) != 0)
    Fail("the display mode is refused");
  fullScreen_ = true;
  if (shown_) SDL_ShowWindow(window_);
  SDL_RaiseWindow(window_);
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  SDL_RenderPresent(renderer_);
}

void Display::GiveBack() {
  if (!fullScreen_) return;
  SDL_SetWindowFullscreen(window_, 0);
  SDL_HideWindow(window_);
  fullScreen_ = false;
}

void Display::Present(const std::uint16_t* pixels, int width, int height) {
  if (lost_ || !fullScreen_) throw Failure("the display is lost");
  if (width != kWidth || height != kHeight) throw Failure("frame of a wrong size");
  if (SDL_UpdateTexture(texture_, nullptr, pixels, width * 2) != 0 ||
      SDL_RenderClear(renderer_) != 0 || SDL_RenderCopy(renderer_, texture_, nullptr, nullptr) != 0)
    Fail("the display is lost");
  SDL_RenderPresent(renderer_);
}

const char* Display::RendererName() const {
  SDL_RendererInfo info{};
  return SDL_GetRendererInfo(renderer_, &info) == 0 ? info.name : "?";
}

}  // namespace platform::sdl
