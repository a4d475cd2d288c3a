// The hedgehog and the insect: course draws, edges and bands, holds, the spill test and the
// spilled water's place and time.
#include <algorithm>

#include "tests/test_game.h"

namespace {

using game::Actor;
using testing_support::GameTest;

// Pure red, pure green and pure blue in 5-6-5, so a probed pixel tells which half, or the spill,
// was drawn there.
constexpr std::uint16_t kLeftHalf = 0xF800, kRightHalf = 0x07E0, kSpillColour = 0x001F;

// Two solid halves tell a plain copy from a mirrored one whatever the artwork shows.
void PaintHalves(platform::DirectDrawSurface7& s) {
  // Row-major; with a width of 50, columns 0..24 get kLeftHalf and columns 25..49 get kRightHalf.
  for (int y = 0; y < s.Height(); ++y)
    for (int x = 0; x < s.Width(); ++x)
      s.Pixels()[std::size_t(y) * s.Width() + x] = x < s.Width() / 2 ? kLeftHalf : kRightHalf;
}

class AnimalTest : public GameTest {
 protected:
  void SetUp() override {
    ASSERT_EQ(Start(), -1);
    game.Stage = 2;
    game.ResetStage();
    // Both animals start held, so a test moves only what it sets up itself.
    Hold(game.Nezumi, game.NezumiTime);
    Hold(game.Musi, game.MusiTime);
  }
  // No course change for the next 2000 ms, and no step.
  void Hold(Actor& a, platform::Tick& time) {
    a.VX = 0;
    a.VY = 0;
    // A new course needs more than 2000 ms since time, so none comes until the clock moves 2001
    // ms.
    time = sys.tick;
  }
  // A man with water, standing where the test puts him.
  void Man(std::int16_t x, std::int16_t y, game::Flag facingRight) {
    game.Chara.X = x;
    game.Chara.Y = y;
    game.Chara.FacingRight = facingRight;
    game.Carried = 3;
  }
  // Counts every play of the spill sound so far; tests compare the count before and after.
  std::size_t Spills() const {
    return std::count_if(sys.plays.begin(), sys.plays.end(),
                         [](const auto& p) { return p.buffer == screen::SndSpill; });
  }
  std::uint16_t Back(int x, int y) const { return game.BackBuffer->Pixel(x, y); }
};

TEST_F(AnimalTest, CourseFormulaTakesTheFloorOfTheScaledDraw) {
  struct Case {
    float r1, r2;
    std::int16_t hedgehog, insect;
  } cases[] = {
      {0.75f, 0.5f, 1, 0},   {0.25f, 0.5f, -1, -1},
      {0.6f, 0.0f, 0, 0},    {0.4f, 0.0f, -1, -1},  // the floor of -0.1, not 0
      {0.0f, 0.99f, -4, -3}, {0.99f, 0.99f, 3, 2},
  };
  for (const Case& c : cases) {
    // 2001 ms back is just past the hold, so both animals draw in this call.
    game.NezumiTime = game.MusiTime = sys.tick - 2001;
    // Far from every edge and band tested below, so the drawn course is kept and one step of it is
    // taken in the same call.
    game.Nezumi = {480, 350, 0, 0, 0, 0};
    game.Musi.X = 300;
    // The hedgehog's VX and VY take the first two pairs and the insect's VX takes the third, each
    // pair after a reseed. Feeding the same pair three times lets one row check all three, and
    // 0.77 must be left over.
    sys.randoms = {c.r1, c.r2, c.r1, c.r2, c.r1, c.r2, 0.77f};
    const int reseeds = sys.randomizeCount;
    game.MoveNezumi();
    game.MoveMusi();
    EXPECT_EQ(game.Nezumi.VX, c.hedgehog) << c.r1 << " " << c.r2;
    EXPECT_EQ(game.Nezumi.VY, c.hedgehog) << c.r1 << " " << c.r2;
    EXPECT_EQ(game.Musi.VX, c.insect) << c.r1 << " " << c.r2;
    EXPECT_EQ(game.Nezumi.X, 480 + c.hedgehog);
    EXPECT_EQ(game.Musi.X, 300 + c.insect);
    EXPECT_EQ(sys.randomizeCount - reseeds, 3);        // one reseed before each pair of draws
    EXPECT_EQ(sys.randoms, std::deque<float>{0.77f});  // the insect draws no VY
    EXPECT_EQ(game.NezumiTime, sys.tick);
  }
}

TEST_F(AnimalTest, CourseChangesOnlyWhenMoreThan2000msHavePassed) {
  game.Nezumi.VX = 2;
  // Exactly 2000 ms: no draw, and both randoms stay unused.
  game.NezumiTime = sys.tick - 2000;
  sys.randoms = {0.0f, 0.99f};
  game.MoveNezumi();
  EXPECT_EQ(game.Nezumi.VX, 2);
  EXPECT_EQ(sys.randoms.size(), 2u);
  sys.Advance(1);
  game.MoveNezumi();
  // One ms more draws (0.0, 0.99), which the course-formula test reads as -4.
  EXPECT_EQ(game.Nezumi.VX, -4);
  EXPECT_EQ(game.NezumiTime, sys.tick);
}

TEST_F(AnimalTest, HedgehogTurnsAtItsEdgesCornerAndBands) {
  struct Case {
    std::int16_t x, y, vx, vy;
    // Left of x 450 the hedgehog keeps to rows 300..400, and from 450 to 505 to rows 200..400; at
    // x 169 and 506 no row rule applies.
    std::int16_t wantVX, wantVY;
  } cases[] = {
      {170, 350, -4, 0, -4, 0},  // 170 is not past the left edge
      {166, 350, -4, 0, 4, 0},  {505, 350, 3, 0, 3, 0},   {508, 350, 3, 0, -3, 0},
      {509, 350, 4, 0, -4, 0},  {300, 250, -3, -1, 3, 1},  // the upper-left corner
      {449, 299, 0, -2, 0, 2},  {449, 300, 0, -2, 0, -2},  // the floor band's line 300
      {449, 401, 0, 2, 0, -2},  {449, 400, 0, 2, 0, 2},   {450, 250, 0, -2, 0, -2},
      {450, 199, 0, -2, 0, 2},  // the column's line 200
      {505, 199, 0, -2, 0, 2},  {505, 401, 0, 2, 0, -2},  {506, 199, 0, -2, 0, -2},
      {506, 401, 0, 2, 0, 2},  // beyond the column: no rule
      {169, 401, 0, 2, 0, 2},
  };
  for (const Case& c : cases) {
    game.Nezumi = {c.x, c.y, c.vx, c.vy, 0, 0};
    game.MoveNezumi();
    EXPECT_EQ(game.Nezumi.VX, c.wantVX) << c.x << "," << c.y;
    EXPECT_EQ(game.Nezumi.VY, c.wantVY) << c.x << "," << c.y;
    // The turn is decided before the step: 166 with VX -4 turns to 4 and ends at 170.
    EXPECT_EQ(game.Nezumi.X, c.x + c.wantVX) << c.x << "," << c.y;
    EXPECT_EQ(game.Nezumi.Y, c.y + c.wantVY) << c.x << "," << c.y;
  }
}

TEST_F(AnimalTest, InsectTurnsAt170And400) {
  struct Case {
    std::int16_t x, vx, wantVX;
  } cases[] = {{170, -3, -3}, {167, -3, 3}, {400, 2, 2}, {403, 3, -3}, {401, 1, -1}};
  // Turns come before the step: 167 with -3 turns and ends at 170, and 403 with 3 ends at 400.
  for (const Case& c : cases) {
    game.Musi.X = c.x;
    game.Musi.VX = c.vx;
    game.MoveMusi();
    EXPECT_EQ(game.Musi.VX, c.wantVX) << c.x;
    EXPECT_EQ(game.Musi.X, c.x + c.wantVX) << c.x;
    EXPECT_EQ(game.Musi.Y, 298);
  }
}

TEST_F(AnimalTest, FacingFollowsTheLastNonZeroStepAndPicksTheCopy) {
  PaintHalves(*game.SurfNezumi);
  PaintHalves(*game.SurfMusi);
  game.Nezumi = {300, 350, 0, 0, 0, 0};
  game.Musi.X = 300;
  // Facing left at start: the hedgehog mirrored, the insect plain.
  game.MoveNezumi();
  game.MoveMusi();
  // The hedgehog sits at x 300, so the probe is its first column, and kRightHalf there means a
  // mirrored copy. The insect's probe at row 305 lies inside its 15-row sprite from 298.
  EXPECT_EQ(Back(300, 370), kRightHalf);
  EXPECT_EQ(Back(300, 305), kLeftHalf);

  game.Nezumi.VX = 1;
  game.Musi.VX = 1;
  game.MoveNezumi();
  game.MoveMusi();
  // -1 is true, as in every Flag these tests set.
  EXPECT_EQ(game.Nezumi.FacingRight, -1);
  EXPECT_EQ(Back(301, 370), kLeftHalf);
  EXPECT_EQ(Back(301, 305), kRightHalf);

  game.Nezumi.VX = game.Musi.VX = 0;  // a standing animal keeps its facing
  game.MoveNezumi();
  game.MoveMusi();
  EXPECT_EQ(game.Nezumi.FacingRight, -1);
  EXPECT_EQ(game.Musi.FacingRight, -1);
  EXPECT_EQ(Back(301, 370), kLeftHalf);
}

TEST_F(AnimalTest, ClearedStageHoldsBothAnimalsButTheyStillFaceNewCourses) {
  game.Cleared = -1;
  game.Nezumi = {480, 350, 3, 2, 0, 0};
  game.Musi.VX = 2;
  game.NezumiTime = game.MusiTime = sys.tick - 2001;
  sys.randoms = {0.99f, 0.99f, 0.99f, 0.99f, 0.99f, 0.99f};
  game.MoveNezumi();
  game.MoveMusi();
  // A cleared stage parks the hedgehog at y 330 and the insect at x 390 with no velocity, yet the
  // 0.99 draws still turn both to face right.
  EXPECT_EQ(game.Nezumi.X, 480);
  EXPECT_EQ(game.Nezumi.Y, 330);
  EXPECT_EQ(game.Nezumi.VX, 0);
  EXPECT_EQ(game.Nezumi.VY, 0);
  EXPECT_EQ(game.Nezumi.FacingRight, -1);
  EXPECT_EQ(game.Musi.X, 390);
  EXPECT_EQ(game.Musi.VX, 0);
  EXPECT_EQ(game.Musi.FacingRight, -1);
}

TEST_F(AnimalTest, QuitQuestionStopsTheAnimalsButNotTheirSpill) {
  game.QuitAsked = -1;
  game.Nezumi = {300, 310, 3, 2, 0, 0};
  game.Musi.VX = 2;
  Man(320, 215, -1);
  // Velocities are zeroed and nothing steps, yet the man with water at (320, 215) still spills
  // over the hedgehog.
  game.MoveNezumi();
  game.MoveMusi();
  EXPECT_EQ(game.Nezumi.X, 300);
  EXPECT_EQ(game.Nezumi.Y, 310);
  EXPECT_EQ(game.Musi.X, 175);
  EXPECT_EQ(game.Nezumi.VX, 0);
  EXPECT_EQ(game.Musi.VX, 0);
  EXPECT_EQ(game.Carried, 0);
  EXPECT_EQ(Spills(), 1u);
}

TEST_F(AnimalTest, PauseFreezesEverythingButTheDrawing) {
  PaintHalves(*game.SurfNezumi);
  game.Paused = -1;
  game.Nezumi = {300, 310, 3, 2, 0, 0};
  game.Musi.VX = 2;
  game.NezumiTime = game.MusiTime = sys.tick - 5000;
  Man(320, 215, -1);
  game.MoveNezumi();
  game.MoveMusi();
  EXPECT_EQ(game.Nezumi.X, 300);
  EXPECT_EQ(game.Nezumi.Y, 310);
  // Velocity, timer and water are all kept although 5000 ms have passed, but the hedgehog is still
  // drawn, mirrored as it faces left.
  EXPECT_EQ(game.Nezumi.VX, 3);
  EXPECT_EQ(game.Musi.X, 175);
  EXPECT_EQ(game.NezumiTime, sys.tick - 5000);
  EXPECT_EQ(game.Carried, 3);
  EXPECT_EQ(Back(300, 330), kRightHalf);
}

TEST_F(AnimalTest, SpillWindowsFollowTheMansFacing) {
  struct Case {
    bool insect;
    game::Flag facing;
    int dx, dy;
    bool spills;
  } cases[] = {
      {false, -1, -40, 0, true},  {false, -1, 50, 0, true}, {false, -1, -41, 0, false},
      {false, -1, 51, 0, false},  {false, 0, -75, 0, true}, {false, 0, 10, 0, true},
      {false, 0, -76, 0, false},  {false, 0, 11, 0, false}, {false, 0, 0, -100, true},
      {false, 0, 0, -101, false}, {false, -1, 0, 40, true},  // no lower bound
      {true, -1, -40, 0, true},   {true, -1, 50, 0, true},  {true, -1, -41, 0, false},
      {true, -1, 51, 0, false},   {true, 0, -75, 0, true},  {true, 0, 10, 0, true},
      {true, 0, -76, 0, false},   {true, 0, 11, 0, false},  {true, -1, 0, -100, true},
      {true, -1, 0, -101, false},
  };
  for (const Case& c : cases) {
    game.Nezumi = {300, 320, 0, 0, 0, 0};
    game.Musi.X = 300;
    // An active spill blocks another, so each case clears it first.
    game.Kobore.Active = 0;
    const Actor& animal = c.insect ? game.Musi : game.Nezumi;
    // The man stands dx, dy from the animal. Facing right (-1) the window runs from -40 to 50 in
    // x, and facing left from -75 to 10. dy reaches down to -100, and a positive dy of 40 still
    // spills.
    Man(static_cast<std::int16_t>(300 + c.dx), static_cast<std::int16_t>(animal.Y + c.dy),
        c.facing);
    const auto before = Spills();
    c.insect ? game.MoveMusi() : game.MoveNezumi();
    const std::string where = std::string(c.insect ? "insect " : "hedgehog ") +
                              std::to_string(c.facing) + " " + std::to_string(c.dx) + "," +
                              std::to_string(c.dy);
    EXPECT_EQ(Spills() - before, c.spills ? 1u : 0u) << where;
    EXPECT_EQ(game.Carried, c.spills ? 0 : 3) << where;
    EXPECT_EQ(game.Kobore.Active, c.spills ? -1 : 0) << where;
    if (!c.spills) continue;
    // Facing right, the spill starts 38 to the right of the man; facing left, it starts at his x.
    EXPECT_EQ(game.Kobore.X, game.Chara.X + (c.facing ? 38 : 0)) << where;
    // Its row follows the animal, not the man: 90 above the hedgehog (320 → 230) and 50 above the
    // insect (298 → 248).
    EXPECT_EQ(game.Kobore.Y, c.insect ? 248 : 230) << where;
    EXPECT_EQ(game.KoboreTime, sys.tick);
  }
}

TEST_F(AnimalTest, NoSpillWithoutWaterWhileBlownOffLostOrAlreadySpilled) {
  struct Case {
    const char* what;
    std::int16_t carried;
    game::Flag blast, spilled, lost, drowned;
    bool spills;
  } cases[] = {
      {"no water", 0, 0, 0, 0, 0, false},    {"blast", 3, -1, 0, 0, 0, false},
      {"spilled", 3, 0, -1, 0, 0, false},    {"man lost", 3, 0, 0, -1, 0, false},
      {"dog drowned", 3, 0, 0, 0, -1, true}, {"one drop", 1, 0, 0, 0, 0, true},
  };
  for (const Case& c : cases) {
    game.Nezumi = {300, 310, 0, 0, 0, 0};
    Man(320, 215, -1);
    game.Carried = c.carried;
    game.Bakuhatu.Active = c.blast;
    game.Kobore.Active = c.spilled;
    game.CharaLost = c.lost;
    // A blast, a lost man, an active spill or no water each block the spill; a drowned dog does
    // not.
    game.DogDrowned = c.drowned;
    const auto before = Spills();
    game.MoveNezumi();
    EXPECT_EQ(Spills() - before, c.spills ? 1u : 0u) << c.what;
  }
}

TEST_F(AnimalTest, SpillSoundIsPannedByTheMan) {
  struct Case {
    std::int16_t x;
    std::int32_t pan;
  } cases[] = {{320, 0}, {480, 1600}, {100, -2200}};
  for (const Case& c : cases) {
    game.Kobore.Active = 0;
    game.Nezumi = {c.x, 310, 0, 0, 0, 0};
    Man(c.x, 215, -1);
    game.MoveNezumi();
    ASSERT_FALSE(sys.plays.empty());
    EXPECT_EQ(sys.plays.back().buffer, screen::SndSpill);
    // PanOf gives (x - 320) × 10: 480 → 1600 and 100 → -2200.
    EXPECT_EQ(sys.plays.back().pan, c.pan) << c.x;
  }
}

TEST_F(AnimalTest, HedgehogSpillsFirstAndTheInsectFindsTheBucketEmpty) {
  game.Nezumi = {300, 310, 0, 0, 0, 0};
  game.Musi.X = 300;
  Man(320, 215, -1);
  // One frame moves the hedgehog first, and its spill empties the bucket before the insect at the
  // same x is checked.
  game.DrawFrame();
  EXPECT_EQ(Spills(), 1u);
  // 220 is 90 above the hedgehog's 310.
  EXPECT_EQ(game.Kobore.Y, 220);
  // New water while the spill still shows is safe.
  game.Carried = 2;
  // Twenty ms later the spill still shows and blocks the insect, so the new water stays.
  sys.Advance(20);
  game.DrawFrame();
  EXPECT_EQ(Spills(), 1u);
  EXPECT_EQ(game.Carried, 2);
}

TEST_F(AnimalTest, SpilledWaterShowsForItsThousandMillisecondsDespiteAPause) {
  platform::DirectDrawSurface7& kobore = *game.SurfKobore;
  // Fills the whole spill sprite with kSpillColour, so any probe inside its rectangle finds it.
  std::fill(kobore.Pixels(), kobore.Pixels() + kobore.Width() * kobore.Height(), kSpillColour);
  game.Stage = 1;
  game.Nezumi = {330, 310, 0, 0, 0, 0};
  // Facing left, the spill starts at the man's x of 320, so column 370 lies inside its 100-wide
  // picture.
  Man(320, 215, 0);
  const platform::Tick t = sys.tick;
  game.DrawFrame();  // the spill, drawn in its own frame
  ASSERT_EQ(game.Kobore.Active, -1);
  EXPECT_EQ(Pixel(370, 260), kSpillColour);

  game.Paused = -1;
  // The pause does not hold the spill's clock, which runs from KoboreTime.
  for (int ms = 100; ms <= 900; ms += 100) {
    sys.tick = t + ms;
    game.DrawFrame();
  }
  game.Paused = 0;
  sys.tick = t + 999;
  game.DrawFrame();
  EXPECT_EQ(game.Kobore.Active, -1);
  // At 999 ms the spill is still active; the first frame at 1000 ms draws it once more and then
  // ends it, and by 1020 it is gone.
  sys.tick = t + 1000;
  game.DrawFrame();  // the last frame still shows it
  EXPECT_EQ(Pixel(370, 260), kSpillColour);
  EXPECT_EQ(game.Kobore.Active, 0);
  sys.tick = t + 1020;
  game.DrawFrame();
  EXPECT_NE(Pixel(370, 260), kSpillColour);
}

}  // namespace
