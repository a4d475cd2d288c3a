#include "game/game.h"

namespace game {

using platform::MoreThan;
using screen::KeyedCopy;
using screen::Whole;

void Game::MoveBird() {
  if (Cleared == kFalse) Bird.VX = 7;

  if (Stage <= 2) {  // perched until stage 3
    KeyedCopy(*BackBuffer, 150, 10, *SurfBird, Whole(DescBird));
  } else {
    // The artwork faces left; the turn shows from the next frame.
    if (Bird.FacingRight == kTrue) {
      ClipMirror = kTrue;
      if (Paused == kFalse) Bird.X = static_cast<std::int16_t>(Bird.X + Bird.VX);
      if (Bird.X > 740) Bird.FacingRight = kFalse;
      ClipToScreen(Whole(DescBird), Bird.X, Bird.Y);
      const RECT dest{ClipX, ClipY, ClipX + (ClipRect.right - ClipRect.left),
                      ClipY + (ClipRect.bottom - ClipRect.top)};
      screen::MirroredKeyedCopy(*BackBuffer, dest, *SurfBird, ClipRect);
    } else {
      ClipMirror = kFalse;
      if (Paused == kFalse) Bird.X = static_cast<std::int16_t>(Bird.X - Bird.VX);
      if (Bird.X < -100) Bird.FacingRight = kTrue;
      ClipToScreen(Whole(DescBird), Bird.X, Bird.Y);
      KeyedCopy(*BackBuffer, ClipX, ClipY, *SurfBird, ClipRect);
    }

    // A dropping chance only over the left of the screen, only at a man who faces left.
    const bool chance = Paused == kFalse && Fun.Active == kFalse &&
                        MoreThan(Now(), BirdTime, 500) && Bird.X >= 0 && Bird.X <= 375 &&
                        Chara.FacingRight == kFalse;
    const bool playing =
        CharaLost == kFalse && DogDrowned == kFalse && Cleared == kFalse && QuitAsked == kFalse;
    if (chance && playing) {
      sys.Randomize();
      if (sys.Rnd() > 0.6f) {
        Fun.X = static_cast<std::int16_t>(Bird.X + 20);
        Fun.Y = static_cast<std::int16_t>(Bird.Y + 40);
        Fun.Active = kTrue;
        Play(screen::SndBirdDrop, screen::PanOf(Bird.X));
      }
      BirdTime = Now();
    }
  }

  // The ending: the bird hangs still, pulled back into sight if it is near the right edge.
  if (Cleared == kTrue) {
    Bird.VX = 0;
    if (Bird.X > 500 && Bird.X <= 640) Bird.X = 500;
  }
}

}  // namespace game
