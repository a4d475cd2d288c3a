// The window and the display: one borderless window that takes the whole screen and shows
// the 640x480 16-bit picture on it, scaled with its aspect kept.
#pragma once

#include <cstdint>

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;

namespace platform::sdl {

class Display {
 public:
  Display();  // the window, made hidden; throws Failure when there is no display
  Display(const Display&) = delete;
  Display& operator=(const Display&) = delete;
  ~Display();

  void Show();
  void TakeScreen();  // full screen, shown
  void GiveBack();    // leaves full screen and hides: the desktop is back
  void Present(const std::uint16_t* pixels, int width, int height);  // throws Failure
  void MarkLost() { lost_ = true; }
  const char* RendererName() const;

 private:
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  bool shown_ = false, fullScreen_ = false, lost_ = false;
};

}  // namespace platform::sdl
