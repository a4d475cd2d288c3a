#include "game/game.h"

namespace game {

// Cuts a sprite to the 640x480 screen for a plain or, with ClipMirror set, a mirrored copy.
void Game::ClipToScreen(const RECT& src, std::int16_t x, std::int16_t y) {
  const std::int32_t w = static_cast<std::int16_t>(src.right - src.left);
  const std::int32_t h = static_cast<std::int16_t>(src.bottom - src.top);

  if (x < 0) {
    ClipX = 0;
    if (ClipMirror == kFalse) {
      ClipRect.left = src.left - x;
      ClipRect.right = src.right;
    } else {  // the mirror keeps the first w + x columns
      ClipRect.left = src.left;
      ClipRect.right = src.left + w + x;
    }
  } else if (x + w > 640) {
    const std::int32_t k = x + w - 640;
    ClipX = x;
    if (ClipMirror == kFalse) {
      ClipRect.left = src.left;
      ClipRect.right = src.right - k;
    } else {  // the mirror drops the first k columns
      ClipRect.left = src.left + k;
      ClipRect.right = src.right;
    }
  } else {
    ClipX = x;
    ClipRect.left = src.left;
    ClipRect.right = src.right;
  }

  if (y < 0) {
    ClipY = 0;
    ClipRect.top = src.top - y;
    ClipRect.bottom = src.bottom;
  } else if (y + h >= 480) {
    ClipY = y;
    ClipRect.top = src.top;
    ClipRect.bottom = src.bottom - (y + h - 480);
  } else {
    ClipY = y;
    ClipRect.top = src.top;
    ClipRect.bottom = src.bottom;
  }
}

}  // namespace game
