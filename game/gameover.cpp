#include "game/game.h"

namespace game {

void Game::DrawGameOver() {
  platform::DirectDrawSurface7& back = *BackBuffer;
  ClockRunning = kFalse;
  // The lettering is uncovered from its left edge, 20 pixels every 150 ms.
  if (platform::MoreThan(Now(), GOTime, 150)) {
    GOWidth += 20;
    if (GOWidth >= 420) GOWidth = 420;
    GOTime = Now();
  }
  screen::KeyedCopy(back, 110, 150, *SurfGO, RECT{0, 0, GOWidth, 80});
  if (GOWidth == 420) {
    screen::TextStyle(back, Form1.Font, 20, 0xFFFFFF);
    back.DrawText(85, 230, "SHIFTキーを押すとゲームを再開します。", false);
  }
}

}  // namespace game
