/*
 * While play is live, moves the three drops down 6 pixels a frame; the bucket catches them, and
 * any drop that falls low enough raises the pit water. It flags the dog as drowned once the pit
 * level reaches 325, then draws the water and the active drops.
 */
#include <cmath>

#include "game/game.h"

namespace game {

using I16 = std::int16_t;

void Game::MoveSuiteki() {
  platform::DirectDrawSurface7& back = *BackBuffer;

  if (Stage >= 1 && CharaLost == kFalse && DogDrowned == kFalse && Cleared == kFalse &&
      QuitAsked == kFalse && Paused == kFalse) {
    // The bucket catches only while Chara stands on the floor, facing left, with X from 45 to 62.
    const bool catching =
        Chara.X >= 45 && Chara.X <= 62 && Chara.Y == 215 && Chara.FacingRight == kFalse;
    for (Actor& drop : Suiteki) {
      if (drop.Active == kTrue) {
        // Both the catch and the pit test look at every falling drop, caught or not.
        drop.Y = static_cast<I16>(drop.Y + 6);
        if (drop.Y > 480) drop.Active = kFalse;
        // With Carried at 2, BucketLevel is 215 + 75 - 10 = 280, so a drop is caught once its Y
        // passes 250. No more than 5 drops are held.
        if (catching && drop.Y > BucketLevel - 30 && Carried < 5) {
          Carried = static_cast<I16>(Carried + 1);
          BucketLevel = static_cast<I16>(Chara.Y + 75 - 5 * Carried);
          drop.Active = kFalse;
          drop.Y = 200;
        }
        // Each drop that passes PitLevel - 30 raises the water by one pixel, so it takes 155 drops
        // to go from 480 to 325.
        if (static_cast<float>(drop.Y) > PitLevel - 30.0f) {
          PitLevel = std::floor(PitLevel - 1.0f);
          drop.Active = kFalse;
        }
      } else if (drop.Active == kFalse) {
        // A drop leaves the pipe only once every drop is below y 190.
        if (Suiteki[0].Y > 190 && Suiteki[1].Y > 190 && Suiteki[2].Y > 190) {
          drop.Y = 90;
          drop.Active = kTrue;
        }
      }
    }
  }

  // This check sits outside the play test, and DogDrowned makes it fire once.
  if (DogDrowned == kFalse && PitLevel <= 325.0f) {
    Play(screen::SndDogDrown, screen::kDrownPan);
    GOTime = Now();
    DogDrowned = kTrue;
  }

  screen::WaterBox(back, 0, static_cast<std::int32_t>(std::floor(PitLevel)), 98, 480);
  for (int i = 0; i < 3; ++i)
    if (Suiteki[i].Active == kTrue)
      screen::KeyedCopy(back, Suiteki[i].X, Suiteki[i].Y, *SurfSuiteki[i],
                        screen::Whole(DescSuiteki[i]));
}

}  // namespace game
