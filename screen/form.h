// The game window: it holds the 18 pictures and the font, and hands every key press and
// release to the game.
#pragma once

#include <array>
#include <string>

#include "platform/bmp.h"
#include "platform/directdraw.h"
#include "platform/font.h"
#include "platform/system.h"

namespace screen {

// One picture of the window with the device context of its persistent image.
struct PictureBox {
  platform::Picture Picture;
  platform::DeviceContext dc;
  int ScaleWidth() const { return Picture.width; }
  int ScaleHeight() const { return Picture.height; }
  platform::HDC hDC() { return &dc; }
};

class KeyHandlers {
 public:
  virtual ~KeyHandlers() = default;
  virtual void HandleKeyDown(std::int16_t keyCode, std::int16_t shift) = 0;
  virtual void HandleKeyUp(std::int16_t keyCode, std::int16_t shift) = 0;
  virtual void HandleClose() = 0;
};

class Form1 : public platform::WindowEvents {
 public:
  Form1(platform::System& sys, KeyHandlers& handlers);

  // Loads the pictures and the font and shows the window; throws Failure.
  void Show();
  platform::HWND hWnd() { return sys_.WindowHandle(); }

  PictureBox PicHaikei, PicChara, PicSuiteki, PicGO, PicDog1, PicDog2, PicBird, PicFlote, PicClear,
      PicNezumi, PicBakuhatu, PicKobore, PicMusi, PicFun, PicTitle, PicRogo, PicGC, PicNR;
  platform::StdFont Font;

  void KeyDown(std::int16_t keyCode, std::int16_t shift) override {
    handlers_.HandleKeyDown(keyCode, shift);
  }
  void KeyUp(std::int16_t keyCode, std::int16_t shift) override {
    handlers_.HandleKeyUp(keyCode, shift);
  }
  void CloseRequested() override { handlers_.HandleClose(); }

 private:
  platform::System& sys_;
  KeyHandlers& handlers_;
  bool loaded_ = false;
};

}  // namespace screen
