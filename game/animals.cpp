#include <cmath>

#include "game/game.h"

namespace game {

using platform::MoreThan;
using screen::KeyedCopy;
using screen::MirroredKeyedCopy;
using screen::Whole;

namespace {

// The sign comes from the first draw after the reseed, the size from the second; the floor
// makes a slightly negative product -1, not 0. `span` is 6 for the hedgehog, 5 for the insect.
std::int16_t CourseStep(platform::System& sys, int span) {
  sys.Randomize();
  const float r1 = sys.Rnd();
  const float r2 = sys.Rnd();
  return static_cast<std::int16_t>(std::floor((span * double{r2} + 1) * (double{r1} - 0.5)));
}

void Turn(std::int16_t& v) {
  v = static_cast<std::int16_t>(-v);
}

void FaceByStep(Actor& a) {
  if (a.VX > 0) a.FacingRight = kTrue;
  if (a.VX < 0) a.FacingRight = kFalse;
}

}  // namespace

void Game::MoveNezumi() {
  Actor& n = Nezumi;
  if (Paused == kFalse) {
    if (MoreThan(Now(), NezumiTime, 2000)) {
      n.VX = CourseStep(sys, 6);
      n.VY = CourseStep(sys, 6);
      NezumiTime = Now();
    }
    // The bounds look at the place before this frame's move.
    if (n.X < 170 && n.VX < 0) Turn(n.VX);
    if (n.X > 505 && n.VX > 0) Turn(n.VX);
    if (n.X < 450 && n.Y < 300) {  // kept out of the upper-left corner
      if (n.VX < 0) Turn(n.VX);
      if (n.VY < 0) Turn(n.VY);
    }
    if (n.X >= 170 && n.X <= 505) {
      const std::int16_t top = n.X < 450 ? 300 : 200;  // the floor band, then the right column
      if (n.Y < top && n.VY < 0) Turn(n.VY);
      if (n.Y > 400 && n.VY > 0) Turn(n.VY);
    }
    FaceByStep(n);
    if (Cleared == kTrue) {
      n.VX = 0;
      n.VY = 0;
      n.Y = 330;
    } else if (QuitAsked == kTrue) {
      n.VX = 0;
      n.VY = 0;
    }
    n.X = static_cast<std::int16_t>(n.X + n.VX);
    n.Y = static_cast<std::int16_t>(n.Y + n.VY);
    SpillTest(n, static_cast<std::int16_t>(n.Y - 90));
  }
  // The artwork faces right.
  if (n.FacingRight == kTrue)
    KeyedCopy(*BackBuffer, n.X, n.Y, *SurfNezumi, Whole(DescNezumi));
  else
    MirroredKeyedCopy(*BackBuffer, RECT{n.X, n.Y, n.X + 50, n.Y + 45}, *SurfNezumi,
                      Whole(DescNezumi));
}

void Game::MoveMusi() {
  Actor& m = Musi;
  if (Paused == kFalse) {
    if (MoreThan(Now(), MusiTime, 2000)) {
      m.VX = CourseStep(sys, 5);
      MusiTime = Now();
    }
    if (m.X < 170 && m.VX < 0) Turn(m.VX);
    if (m.X > 400 && m.VX > 0) Turn(m.VX);
    FaceByStep(m);
    if (Cleared == kTrue) {
      m.VX = 0;
      m.X = 390;
    } else if (QuitAsked == kTrue) {
      m.VX = 0;
    }
    m.X = static_cast<std::int16_t>(m.X + m.VX);
    SpillTest(m, static_cast<std::int16_t>(m.Y - 50));
  }
  // The artwork faces left.
  if (m.FacingRight == kFalse)
    KeyedCopy(*BackBuffer, m.X, m.Y, *SurfMusi, Whole(DescMusi));
  else
    MirroredKeyedCopy(*BackBuffer, RECT{m.X, m.Y, m.X + 50, m.Y + 15}, *SurfMusi, Whole(DescMusi));
}

// The man loses his water when he stands near the animal, by a window that follows his own
// facing. No new spill while the last one still shows.
void Game::SpillTest(const Actor& animal, std::int16_t spillY) {
  if (Carried <= 0 || Bakuhatu.Active != kFalse || Kobore.Active != kFalse || CharaLost != kFalse)
    return;
  if (Chara.Y < animal.Y - 100) return;
  const bool right = Chara.FacingRight == kTrue;
  const int from = animal.X + (right ? -40 : -75), to = animal.X + (right ? 50 : 10);
  if (Chara.X < from || Chara.X > to) return;

  Play(screen::SndSpill, screen::PanOf(Chara.X));
  Carried = 0;
  Kobore.Active = kTrue;
  Kobore.X = right ? static_cast<std::int16_t>(Chara.X + 38) : Chara.X;
  Kobore.Y = spillY;
  KoboreTime = Now();
}

}  // namespace game
