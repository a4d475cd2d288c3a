#include <cmath>

#include "game/game.h"

namespace game {

namespace {

// The floor of a parabola through (apexX, apexY), as the 16-bit value the leaps store.
std::int16_t Arc(std::int16_t x, int apexX, int apexY) {
  const double dx = x - apexX;
  return static_cast<std::int16_t>(std::floor(0.015 * dx * dx + apexY));
}

}  // namespace

void Game::DrawStageClear() {
  using screen::KeyedCopy;
  using screen::Whole;
  platform::DirectDrawSurface7& back = *BackBuffer;
  ClockRunning = kFalse;
  screen::TextStyle(back, Form1.Font, 20, 0xFFFFFF);
  Music("stop song");

  if (Stage <= 2) {
    PitLevel = 480;
    KeyedCopy(back, 50, 200, *SurfClear, Whole(DescClear));
    back.DrawText(220, 350, "SHIFTキーを押してください。", false);
  } else {
    // The ending: the dog leaps out of the pit while the man jumps down from the ledge.
    if (Dog2.X < 162 && platform::MoreThan(Now(), Dog2Time, 50)) {
      Dog2.X += Dog2.VX;
      Dog2.Y = Arc(Dog2.X, 89, 180);
      Chara.X -= 3;
      Chara.Y = Arc(Chara.X, 420, -40);
      Dog2Time = Now();
    }
    if (Dog2.X > 162) {
      Play(screen::SndDogLand, screen::PanOf(Dog2.X));
      Dog2.VX = 0;
      Dog2.X = 162;
      Dog2Time = Now();
    }
    if (Chara.Y >= 215) {
      Chara.X = 255;
      Chara.Y = 215;
    }
    KeyedCopy(back, Dog2.X, Dog2.Y, *SurfDog2, Whole(DescDog2));
    if (Dog2.X == 162) {
      KeyedCopy(back, 50, 130, *SurfGC, Whole(DescGC));
      if (TotalTime < BestTime) {
        KeyedCopy(back, 180, 20, *SurfNR, Whole(DescNR));
        // The new total blinks, from Dog2Time now that the leap is over.
        if (platform::MoreThan(Now(), Dog2Time, 100)) {
          Blink = Blink == kFalse ? kTrue : kFalse;
          Dog2Time = Now();
        }
      }
      back.SetForeColor(0xFF00);
      back.DrawText(100, 400, "SHIFTキーを押すと最初から始まります。", false);
    }
  }
  Chara.VX = 0;
  Chara.VY = 0;
}

}  // namespace game
