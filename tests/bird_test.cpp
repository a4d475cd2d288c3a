// The bird's perch, flight, clipping and dropping chances; the dropping's fall and hit; the
// blast's flight until the man is lost.
#include <algorithm>
#include <cmath>
#include <vector>

#include "tests/test_game.h"

namespace {

using testing_support::GameTest;

// Two different 16-bit pixel values, one per half of the bird's surface, so a pixel read back from
// the back buffer tells which source half was copied there.
constexpr std::uint16_t kLeftHalf = 0xF800, kRightHalf = 0x07E0;

// Two solid halves tell a plain copy from a mirrored one whatever the artwork shows.
void PaintHalves(platform::DirectDrawSurface7& s) {
  // Pixels are row-major with a stride of Width(); columns left of Width()/2 get kLeftHalf and all
  // the rest get kRightHalf.
  for (int y = 0; y < s.Height(); ++y)
    for (int x = 0; x < s.Width(); ++x)
      s.Pixels()[std::size_t(y) * s.Width() + x] = x < s.Width() / 2 ? kLeftHalf : kRightHalf;
}

class BirdTest : public GameTest {
 protected:
  void SetUp() override {
    // Every test here needs a started game, and the ASSERT stops SetUp at once if Start() does not
    // return -1.
    ASSERT_EQ(Start(), -1);
    // Stage is set before ResetStage so that the reset builds stage 3, where the bird flies
    // instead of perching.
    game.Stage = 3;
    game.ResetStage();
    game.Chara.FacingRight = -1;                 // no chance unless a test turns him
    game.NezumiTime = game.MusiTime = sys.tick;  // the animals leave the scripted numbers alone
  }
  void ClearBack() {
    // Zeroes all 640 by 480 pixels, so any non-zero pixel read afterwards was drawn by the call
    // under test.
    std::fill(game.BackBuffer->Pixels(), game.BackBuffer->Pixels() + 640 * 480, 0);
  }
  std::uint16_t Back(int x, int y) const { return game.BackBuffer->Pixel(x, y); }
  // Width of the clip rectangle from the last bird draw; zero or less means no column of the bird
  // reached the screen.
  int Columns() const { return game.ClipRect.right - game.ClipRect.left; }
  // Counts the recorded plays on one sound buffer; the tests compare counts taken before and after
  // a call, so plays from earlier calls do not matter.
  std::size_t PlaysOf(int buffer) const {
    return std::count_if(sys.plays.begin(), sys.plays.end(),
                         [&](const auto& p) { return p.buffer == buffer; });
  }
};

// Below stage 3, MoveBird keeps Bird.X where it is (300 here) but draws the plain copy at x 150, y
// 20, and takes no chance even with the man facing left and a number of 0.99.
TEST_F(BirdTest, PerchesAt150BeforeStage3) {
  PaintHalves(*game.SurfBird);
  game.Chara.FacingRight = 0;
  sys.randoms = {0.99f};
  for (std::int16_t stage : {0, 1, 2}) {
    game.Stage = stage;
    game.Bird.X = 300;
    ClearBack();
    game.MoveBird();
    EXPECT_EQ(game.Bird.X, 300);
    EXPECT_EQ(Back(150, 20), kLeftHalf) << stage;
    EXPECT_EQ(game.Fun.Active, 0);
  }
}

// From the reset the bird starts at 150 and moves 7 a frame: left to -102 in 36 frames (252 / 7),
// then right and mirrored to 745 in 121 frames (847 / 7), then left again, so every X stays on the
// grid 150 + 7k.
TEST_F(BirdTest, FliesTheFixedPatternWithClippedCopies) {
  PaintHalves(*game.SurfBird);
  std::vector<std::int16_t> xs;
  auto step = [&] {
    ClearBack();
    game.MoveBird();
    xs.push_back(game.Bird.X);
  };
  step();
  EXPECT_EQ(xs[0], 143);
  while (game.Bird.X != -39) step();
  EXPECT_EQ(Columns(), 1);  // the last frame that shows any of it
  EXPECT_EQ(Back(0, 20), kRightHalf);
  // At -46 no column is left on the screen, so the clip width drops to zero or below.
  step();
  EXPECT_LE(Columns(), 0);
  while (game.Bird.FacingRight == 0) step();
  EXPECT_EQ(game.Bird.X, -102);
  EXPECT_EQ(xs.size(), 36u);
  const auto turnedAt = xs.size();
  // The turn is a step of +7 with the mirrored copy, and at -95 the bird is still wholly off the
  // left edge.
  step();
  EXPECT_EQ(game.Bird.X, -95);
  EXPECT_EQ(game.ClipMirror, -1);
  EXPECT_LE(Columns(), 0);

  while (game.Bird.X != 633) step();
  EXPECT_EQ(Columns(), 7);  // mirrored: source columns 39 down to 33
  // Mirrored, the visible columns come from the right half, so both ends of the seven-pixel strip
  // read kRightHalf.
  EXPECT_EQ(Back(633, 20), kRightHalf);
  EXPECT_EQ(Back(639, 20), kRightHalf);
  while (game.Bird.FacingRight == -1) step();
  EXPECT_EQ(game.Bird.X, 745);
  EXPECT_EQ(xs.size() - turnedAt, 121u);
  step();
  // Heading left again from 745 the copy is plain, so at 633 its columns 0 to 6 come from the left
  // half and start exactly at ClipX.
  EXPECT_EQ(game.Bird.X, 738);
  EXPECT_EQ(game.ClipMirror, 0);
  while (game.Bird.X != 633) step();
  EXPECT_EQ(Columns(), 7);  // plain: source columns 0 to 6
  EXPECT_EQ(game.ClipX, 633);
  EXPECT_EQ(Back(633, 20), kLeftHalf);
  EXPECT_EQ(Back(632, 20), 0);
  for (std::int16_t x : xs) EXPECT_EQ((x - 150) % 7, 0) << x;
}

// Paused, the bird neither steps nor takes a chance, yet it is still drawn at its reset position
// 150 and BirdTime keeps its old value.
TEST_F(BirdTest, PausedBirdHangsButIsDrawn) {
  PaintHalves(*game.SurfBird);
  game.Paused = -1;
  game.Chara.FacingRight = 0;
  game.BirdTime = sys.tick - 1000;
  sys.randoms = {0.99f};
  game.MoveBird();
  EXPECT_EQ(game.Bird.X, 150);
  EXPECT_EQ(Back(150, 20), kLeftHalf);
  EXPECT_EQ(game.Fun.Active, 0);
  EXPECT_EQ(game.BirdTime, sys.tick - 1000);
}

// A chance needs the man facing left, more than 500 ms since BirdTime, and the bird's X after its
// -7 step within 0 to 375 (7 gives 0, 383 gives 376); a drop then needs a number above 0.6.
TEST_F(BirdTest, DroppingChances) {
  struct Case {
    const char* what;
    std::int16_t birdX;   // before the frame's step of -7
    game::Flag facing;    // the man's
    std::int32_t waited;  // since the last chance
    float number;
    bool chance, drops;
  } cases[] = {
      {"drops", 150, 0, 501, 0.9f, true, true},
      {"man faces right", 150, -1, 5000, 0.9f, false, false},
      {"0.6 exactly", 150, 0, 501, 0.6f, true, false},
      {"just above 0.6", 150, 0, 501, std::nextafter(0.6f, 1.0f), true, true},
      {"500 ms only", 150, 0, 500, 0.9f, false, false},
      {"zone's left end", 7, 0, 501, 0.9f, true, true},
      {"left of the zone", 6, 0, 501, 0.9f, false, false},
      {"zone's right end", 382, 0, 501, 0.9f, true, true},
      {"right of the zone", 383, 0, 501, 0.9f, false, false},
  };
  for (const Case& c : cases) {
    game.Fun.Active = 0;
    game.Bird.X = c.birdX;
    game.Chara.FacingRight = c.facing;
    // Kept so that a case without a chance can check that BirdTime was not touched.
    const platform::Tick last = sys.tick - c.waited;
    game.BirdTime = last;
    sys.randoms = {c.number};
    const auto drops = PlaysOf(screen::SndBirdDrop);
    game.MoveBird();
    // A chance restamps BirdTime even when the number is too small to drop, so the next chance
    // waits another 500 ms.
    EXPECT_EQ(game.BirdTime, c.chance ? sys.tick : last) << c.what;
    // Exactly one number is drawn for each chance; a number that is not used stays in the queue.
    EXPECT_EQ(sys.randoms.empty(), c.chance) << c.what;
    EXPECT_EQ(game.Fun.Active, c.drops ? -1 : 0) << c.what;
    EXPECT_EQ(PlaysOf(screen::SndBirdDrop) - drops, c.drops ? 1u : 0u) << c.what;
    if (!c.drops) continue;
    // The dropping starts 20 right of the stepped bird, e.g. 150 - 7 + 20 = 163, at y 50.
    EXPECT_EQ(game.Fun.X, c.birdX - 7 + 20) << c.what;
    EXPECT_EQ(game.Fun.Y, 50) << c.what;
    // The pan is ten times the stepped bird's offset from 320; from 150 that is (143 - 320) * 10 =
    // -1770.
    EXPECT_EQ(sys.plays.back().pan, (c.birdX - 7 - 320) * 10) << c.what;
  }
}

// Each listed condition on its own blocks the chance: BirdTime, the queued number and the dropping
// all stay as they were.
TEST_F(BirdTest, NoChanceWhilePlayIsHeldUp) {
  struct Case {
    const char* what;
    game::Flag funActive, paused, lost, drowned, cleared, quit;
  } cases[] = {
      {"dropping falling", -1, 0, 0, 0, 0, 0}, {"paused", 0, -1, 0, 0, 0, 0},
      {"man lost", 0, 0, -1, 0, 0, 0},         {"dog drowned", 0, 0, 0, -1, 0, 0},
      {"cleared", 0, 0, 0, 0, -1, 0},          {"quit question", 0, 0, 0, 0, 0, -1},
  };
  for (const Case& c : cases) {
    game.Bird.X = 150;
    game.Fun.Active = c.funActive;
    game.Paused = c.paused;
    game.CharaLost = c.lost;
    game.DogDrowned = c.drowned;
    game.Cleared = c.cleared;
    game.QuitAsked = c.quit;
    game.Chara.FacingRight = 0;
    game.BirdTime = sys.tick - 1000;
    sys.randoms = {0.9f};
    game.MoveBird();
    EXPECT_EQ(game.BirdTime, sys.tick - 1000) << c.what;
    EXPECT_EQ(sys.randoms.size(), 1u) << c.what;
    EXPECT_EQ(game.Fun.Active, c.funActive) << c.what;
  }
}

// After the clear, X 598 is drawn at 605 and then set to 500, while 703 and 283 are drawn at 710
// and 290 and stay there; VX ends at 0, so a second call leaves X in place, still mirrored.
TEST_F(BirdTest, HoversAt500InTheEnding) {
  struct Case {
    std::int16_t x;
    std::int16_t drawnAt, then;
  } cases[] = {{598, 605, 500}, {703, 710, 710}, {283, 290, 290}};
  for (const Case& c : cases) {
    game.Bird = {c.x, 10, 7, 0, 0, -1};
    game.Cleared = -1;
    game.MoveBird();
    EXPECT_EQ(game.ClipX, c.drawnAt) << c.x;
    EXPECT_EQ(game.Bird.X, c.then) << c.x;
    EXPECT_EQ(game.Bird.VX, 0);
    game.MoveBird();
    EXPECT_EQ(game.Bird.X, c.then) << c.x;
    EXPECT_EQ(game.ClipMirror, -1);
  }
}

class DroppingTest : public BirdTest {
 protected:
  // Puts a dropping at (x, y) that the loops below read as active through Fun.Active being -1
  // until it lands or hits.
  void Drop(std::int16_t x, std::int16_t y) { game.Fun = {x, y, 0, 0, -1, 0}; }
  void Man(std::int16_t x, std::int16_t y, game::Flag facingRight) {
    game.Chara.X = x;
    game.Chara.Y = y;
    game.Chara.FacingRight = facingRight;
  }
};

// The bird moves before the dropping in DrawFrame: the chance creates it at (163, 50), and the
// same frame moves it 5 down to 55 and draws it, so Pixel(170, 60) lies inside it.
TEST_F(DroppingTest, ReleasedDroppingIsFirstSeenAt55) {
  constexpr std::uint16_t kFunColour = 0x001F;
  platform::DirectDrawSurface7& fun = *game.SurfFun;
  // Filling the whole surface makes every drawn pixel of the dropping read kFunColour.
  std::fill(fun.Pixels(), fun.Pixels() + fun.Width() * fun.Height(), kFunColour);
  Man(250, 215, 0);
  game.BirdTime = sys.tick - 501;
  sys.randoms = {0.9f};
  game.DrawFrame();
  ASSERT_EQ(game.Fun.Active, -1);
  EXPECT_EQ(game.Fun.X, 163);
  EXPECT_EQ(game.Fun.Y, 55);
  EXPECT_EQ(Pixel(170, 60), kFunColour);
}

// The man stands far right and faces right, so neither a chance nor a hit interferes. Drops from x
// 100 and up stop at y 310 and are seen to the end; from 99 and below they fall through the pit to
// 485 and are last drawn at 460.
TEST_F(DroppingTest, FallsToTheGroundOrThroughThePit) {
  constexpr std::uint16_t kFunColour = 0x001F;
  platform::DirectDrawSurface7& fun = *game.SurfFun;
  std::fill(fun.Pixels(), fun.Pixels() + fun.Width() * fun.Height(), kFunColour);
  Man(500, 215, -1);
  struct Case {
    std::int16_t x, removedAt, lastSeen;
  } cases[] = {{200, 310, 310}, {100, 310, 310}, {99, 485, 460}, {20, 485, 460}};
  for (const Case& c : cases) {
    Drop(c.x, 50);
    std::int16_t lastSeen = 0;
    while (game.Fun.Active == -1) {
      ClearBack();
      game.MoveFun();
      // The sample row is clamped to 479, the last row of the screen.
      if (Back(c.x + 10, std::min(game.Fun.Y + 10, 479)) == kFunColour) lastSeen = game.Fun.Y;
    }
    EXPECT_EQ(game.Fun.Y, c.removedAt) << c.x;
    EXPECT_EQ(lastSeen, c.lastSeen) << c.x;
  }
}

// Paused, the dropping stays at y 200, but the hit test still runs, so moving the man under it
// starts the blast.
TEST_F(DroppingTest, PausedDroppingHangsAndStillHits) {
  game.Paused = -1;
  Drop(200, 200);
  Man(500, 215, -1);
  game.MoveFun();
  EXPECT_EQ(game.Fun.Y, 200);
  EXPECT_EQ(game.Fun.Active, -1);
  Man(200, 215, -1);
  game.MoveFun();
  EXPECT_EQ(game.Bakuhatu.Active, -1);
}

// The dropping first falls 5 to (200, 200). Facing right hits for dx -37 to 20, facing left for
// -75 to -18, each end mapped to the other by dx -> -55 - dx; dy hits from -100 to 20.
TEST_F(DroppingTest, HitZoneMirrorsWithTheMansFacing) {
  struct Case {
    game::Flag facing;
    int dx, dy;  // the man against the dropping after its fall
    bool hit;
  } cases[] = {
      {-1, 20, 0, true},   {-1, 21, 0, false},   {-1, -37, 0, true}, {-1, -38, 0, false},
      {0, -18, 0, true},   {0, -17, 0, false},   {0, -75, 0, true},  {0, -76, 0, false},
      {-1, 0, -100, true}, {-1, 0, -101, false}, {-1, 0, 20, true},  {-1, 0, 21, false},
  };
  for (const Case& c : cases) {
    game.Chara.Active = -1;
    game.Bakuhatu.Active = 0;
    Drop(200, 195);
    Man(static_cast<std::int16_t>(200 + c.dx), static_cast<std::int16_t>(200 + c.dy), c.facing);
    const auto blasts = PlaysOf(screen::SndBlast);
    game.MoveFun();
    const std::string where =
        std::to_string(c.facing) + " " + std::to_string(c.dx) + "," + std::to_string(c.dy);
    // A hit starts the blast at the dropping, hides the man, removes the dropping and plays one
    // blast sound panned at the man's X.
    EXPECT_EQ(game.Bakuhatu.Active, c.hit ? -1 : 0) << where;
    EXPECT_EQ(game.Chara.Active, c.hit ? 0 : -1) << where;
    EXPECT_EQ(game.Fun.Active, c.hit ? 0 : -1) << where;
    EXPECT_EQ(PlaysOf(screen::SndBlast) - blasts, c.hit ? 1u : 0u) << where;
    if (!c.hit) continue;
    EXPECT_EQ(sys.plays.back().pan, (game.Chara.X - 320) * 10) << where;
    EXPECT_EQ(game.Bakuhatu.X, 200) << where;
    EXPECT_EQ(game.Bakuhatu.Y, 200) << where;
  }
}

// A dropping from y 190 falls to 195, exactly at the dy 20 edge for a man at 215. The blast flies
// left from 319 and right from 320, and the same DrawFrame already moves it once, to y 192.
TEST_F(DroppingTest, BlastStartsInTheFrameOfTheHitAndFliesAwayFromTheMiddle) {
  struct Case {
    std::int16_t funX;
    std::int16_t vx;
  } cases[] = {{319, -3}, {320, 3}};
  for (const Case& c : cases) {
    game.Bakuhatu.Active = 0;
    game.Chara.Active = -1;
    Drop(c.funX, 190);
    Man(c.funX, 215, -1);
    game.DrawFrame();
    ASSERT_EQ(game.Bakuhatu.Active, -1) << c.funX;
    EXPECT_EQ(game.Bakuhatu.VX, c.vx) << c.funX;
    EXPECT_EQ(game.Bakuhatu.VY, -3);
    EXPECT_EQ(game.Bakuhatu.X, c.funX + c.vx) << c.funX;  // already one step on
    EXPECT_EQ(game.Bakuhatu.Y, 195 - 3);
    EXPECT_EQ(game.CharaLost, 0);
  }
}

// The blast moves 3 a step, and the man is lost on the step that takes it to y -1 or x -1 (67 and
// 7 steps) or to x 642 (14 steps), and not before.
TEST_F(DroppingTest, BlastLeavingTheScreenLosesTheMan) {
  struct Case {
    std::int16_t x, y, vx;
    int steps;
  } cases[] = {
      {300, 200, -3, 200 / 3 + 1},         // by the top
      {20, 200, -3, 20 / 3 + 1},           // by the left
      {600, 200, 3, (640 - 600) / 3 + 1},  // by the right
  };
  for (const Case& c : cases) {
    game.CharaLost = 0;
    game.Bakuhatu = {c.x, c.y, c.vx, -3, -1, 0};
    int steps = 0;
    // The 1000-step cap ends the loop if the blast never leaves.
    while (game.Bakuhatu.Active == -1 && steps < 1000) {
      EXPECT_EQ(game.CharaLost, 0);
      game.MoveBakuhatu();
      ++steps;
    }
    EXPECT_EQ(steps, c.steps) << c.x;
    EXPECT_EQ(game.CharaLost, -1) << c.x;
  }
}

// With the dog drowned, Shift restarts stage 3 within one pass and brings the man back, but the
// blast from y 30 keeps flying and, once it leaves, loses the restarted man.
TEST_F(DroppingTest, BlastFlyingAcrossARestartLosesTheRestartedStage) {
  game.DogDrowned = -1;
  game.Bakuhatu = {300, 30, -3, -3, -1, 0};
  Press(game::kKeyShift);
  ASSERT_EQ(Passes(1), -1);
  ASSERT_EQ(game.DogDrowned, 0);
  EXPECT_EQ(game.Chara.Active, -1);
  // Twenty passes bound the wait for the blast to leave.
  for (int i = 0; i < 20 && game.Bakuhatu.Active == -1; ++i) {
    EXPECT_EQ(game.CharaLost, 0);
    ASSERT_EQ(Passes(1), -1);
  }
  EXPECT_EQ(game.Bakuhatu.Active, 0);
  EXPECT_EQ(game.CharaLost, -1);
  EXPECT_EQ(game.Stage, 3);
}

}  // namespace
