/*
 * Builds the Game on the System, taking its MIDI device and creating Form1, and puts a stage back
 * to its start: the clock, Chara, Nezumi, Bird, the three Suiteki drops, the water levels and,
 * from stage 2, Musi.
 */
#include "game/game.h"

namespace game {

Game::Game(platform::System& system) : sys(system), winmm(system.Midi()), Form1(system, *this) {}

void Game::ResetStage() {
  StageStart = Now();
  ClockRunning = kTrue;
  StageTimeBase[Stage] = 0;
  Chara.FacingRight = kFalse;
  Jumping = kFalse;
  WalkRight = kFalse;
  WalkLeft = kFalse;
  Chara.Active = kTrue;
  Chara.X = 320;
  Chara.Y = 215;
  Chara.VX = 0;
  Chara.VY = 0;
  Nezumi.X = 480;
  Nezumi.Y = 350;
  Bird.X = 150;
  Bird.Y = 10;
  Bird.FacingRight = kFalse;
  for (int i = 0; i < 3; ++i) {
    Suiteki[i].Active = kTrue;
    Suiteki[i].X = 52;
    Suiteki[i].Y = static_cast<std::int16_t>(90 + 100 * i);
  }
  PitLevel = 480;
  // With Chara.Y at 215 this is 290, the value MoveSuiteki's formula gives when Carried is 0.
  BucketLevel = static_cast<std::int16_t>(Chara.Y + 75);  // an empty bucket
  TankLevel = 280;
  Carried = 0;
  GOWidth = 0;
  Blink = kFalse;
  if (Stage >= 2) {
    Musi.X = 175;
    Musi.Y = 298;
  }
}

}  // namespace game
