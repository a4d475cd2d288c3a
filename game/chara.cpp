#include <cmath>

#include "game/game.h"

namespace game {

using screen::PanOf;
using screen::Whole;

namespace {

using I16 = std::int16_t;

// On the floor or on the ledge: the places where a walk key moves the man.
bool Standing(const Actor& c) {
  return (c.X >= 45 && c.X <= 375 && c.Y == 215) || (c.X > 375 && c.X <= 480 && c.Y == 109);
}

// The parabola's height at d pixels from its top; d and the top are 16-bit, the rest double.
I16 JumpHeight(I16 d, I16 top) {
  return static_cast<I16>(std::floor(0.017 * d * d + top));
}

}  // namespace

void Game::MoveChara() {
  platform::DirectDrawSurface7& back = *BackBuffer;

  if (Stage >= 1 && Cleared == kFalse && CharaLost == kFalse && DogDrowned == kFalse) {
    if (Jumping == kFalse) {
      if (WalkRight == kTrue) {
        // Tests y <= 215, not = 215: a fall that has not yet sunk below 215 is caught here.
        if (Chara.X < 70 && Chara.Y <= 215) Chara.X = 70;
        Chara.VX = static_cast<I16>(9 - Carried);
      } else if (WalkLeft == kTrue) {
        Chara.VX = static_cast<I16>(-(9 - Carried));
      }
      if (Chara.X <= 375 && Chara.Y == 109) Chara.Y = 215;  // walked off the ledge
      if (Standing(Chara) && (WalkRight == kTrue || WalkLeft == kTrue))
        Chara.X = static_cast<I16>(Chara.X + Chara.VX);
    } else {
      const I16 top = static_cast<I16>(JumpY - 150);
      if (Chara.FacingRight == kTrue) {
        Chara.X = static_cast<I16>(Chara.X + (15 - Carried));
        Chara.Y = JumpHeight(static_cast<I16>(Chara.X - (JumpX + 60)), top);
        if (Chara.X >= 415 && Chara.Y > 109) {
          Jumping = kFalse;
          Chara.Y = 109;
        } else if (Chara.X > 375 && Chara.X < 415 && Chara.Y > 109) {
          Chara.X = 375;
          Chara.Y = 215;
          Jumping = kFalse;
        }
      } else {
        Chara.X = static_cast<I16>(Chara.X - (15 - Carried));
        Chara.Y = JumpHeight(static_cast<I16>(Chara.X - (JumpX - 60)), top);
      }
      if (Chara.X >= 45 && Chara.X <= 375 && Chara.Y > 215) {
        Jumping = kFalse;
        Chara.Y = 215;
      }
    }

    // The wall and the far end of the ledge; a jump goes on from the corrected place.
    if (Chara.X > 375 && Chara.Y > 109 && Chara.Y <= 215) {
      Chara.X = 375;
      Chara.Y = 215;
    }
    if (Chara.X > 480 && Chara.Y <= 109) {
      Chara.X = 475;
      Chara.Y = 109;
    }

    // The pit: sinks at x 12 until he has left the screen.
    if (CharaLost == kFalse && Bakuhatu.Active == kFalse && Chara.X < 45 && Chara.Y > 200) {
      Play(screen::SndFall, PanOf(Chara.X));
      Jumping = kFalse;
      Chara.X = 12;
      Chara.VY = 3;
      Chara.Y = static_cast<I16>(Chara.Y + Chara.VY);
      if (Chara.Y > 480) {
        Chara.VY = 0;
        Chara.Active = kFalse;
        Chara.Y = 100;
        CharaLost = kTrue;
        GOTime = Now();
      }
    }
  }

  if (Chara.Active == kTrue) {
    const RECT whole = Whole(DescChara);
    if (Chara.FacingRight == kTrue) {
      screen::KeyedCopy(back, Chara.X, Chara.Y, *SurfChara, whole);
    } else {
      // Clipped, so that he stays partly visible across an edge.
      ClipMirror = kTrue;
      ClipToScreen(whole, Chara.X, Chara.Y);
      const RECT dest{ClipX, ClipY, ClipX + (ClipRect.right - ClipRect.left),
                      ClipY + (ClipRect.bottom - ClipRect.top)};
      screen::MirroredKeyedCopy(back, dest, *SurfChara, ClipRect);
    }
  }

  if (Chara.Active == kTrue && Carried > 0) {
    BucketLevel = static_cast<I16>(Chara.Y + 75 - 5 * Carried);
    if (Chara.FacingRight == kTrue)
      screen::WaterBox(back, Chara.X + 57, BucketLevel, Chara.X + 69, Chara.Y + 75);
    else
      screen::WaterBox(back, Chara.X + 5, BucketLevel, Chara.X + 18, Chara.Y + 75);
    // The pour needs only the place: a jump that reaches it pours in mid-air.
    if (Chara.X >= 475) {
      TankLevel = static_cast<I16>(TankLevel - static_cast<I16>(std::floor(1.5 * Carried)));
      Carried = 0;
    }
  }

  screen::WaterBox(back, 566, TankLevel, 632, 280);

  if (TankLevel <= 158) {
    if (Stage == 3 && Cleared == kFalse) {
      CompletionWrite();
      Dog2.X = 19;
      Dog2.Y = 350;
      Dog2.VX = 2;
      Dog2Time = Now();
    }
    if (Cleared == kFalse) Play(screen::SndTankFull, PanOf(Chara.X));
    for (Actor& drop : Suiteki) drop.Active = kFalse;  // the float shuts the valve
    Chara.FacingRight = kFalse;
    Cleared = kTrue;
    screen::OpaqueCopy(back, 550, 33, *SurfFlote, Whole(DescFlote));
  }
}

}  // namespace game
