#include "game/game.h"

namespace game {

using screen::KeyedCopy;
using screen::Whole;

void Game::MoveFun() {
  if (Paused == kFalse) Fun.Y = static_cast<std::int16_t>(Fun.Y + 5);

  // The dropping's 20 rows against the man's 100, and a zone that mirrors with his facing
  // across his 75-pixel picture. Tested while paused too.
  const bool level = Chara.Y >= Fun.Y - 100 && Chara.Y <= Fun.Y + 20;
  const bool inZone = Chara.FacingRight == kTrue ? Chara.X >= Fun.X - 37 && Chara.X <= Fun.X + 20
                                                 : Chara.X >= Fun.X - 75 && Chara.X <= Fun.X - 18;
  if (level && inZone) {
    Play(screen::SndBlast, screen::PanOf(Chara.X));
    Bakuhatu.X = Fun.X;
    Bakuhatu.Y = Fun.Y;
    Bakuhatu.VX = Bakuhatu.X < 320 ? -3 : 3;
    Bakuhatu.VY = -3;
    Chara.Active = kFalse;
    Fun.Active = kFalse;
    Bakuhatu.Active = kTrue;
  }

  // The pit floor lies lower than the ground.
  if (Fun.X < 100 && Fun.Y > 480) Fun.Active = kFalse;
  if (Fun.X >= 100 && Fun.Y > 305) Fun.Active = kFalse;

  KeyedCopy(*BackBuffer, Fun.X, Fun.Y, *SurfFun, Whole(DescFun));
}

void Game::MoveBakuhatu() {
  Bakuhatu.X = static_cast<std::int16_t>(Bakuhatu.X + Bakuhatu.VX);
  Bakuhatu.Y = static_cast<std::int16_t>(Bakuhatu.Y + Bakuhatu.VY);
  // It only rises, so there is no bottom edge.
  if (Bakuhatu.X < 0 || Bakuhatu.X > 640 || Bakuhatu.Y < 0) {
    CharaLost = kTrue;
    Bakuhatu.Active = kFalse;
  }
  KeyedCopy(*BackBuffer, Bakuhatu.X, Bakuhatu.Y, *SurfBakuhatu, Whole(DescBakuhatu));
}

}  // namespace game
