// The man: walking, jumping, the wall and the ledge, the pit fall, his picture, the bucket,
// the pour and the full tank.
#include <filesystem>
#include <utility>
#include <vector>

#include "tests/test_game.h"

namespace {

using game::kKeySpace;
using testing_support::GameTest;
using Point = std::pair<int, int>;

class CharaTest : public GameTest {
 protected:
  void SetUp() override {
    // Every test starts from a started game reset to stage 1, the stage that the wall, ledge and
    // tank coordinates below belong to.
    ASSERT_EQ(Start(), -1);
    game.Stage = 1;
    game.ResetStage();
  }
  // Sets the position, the drops carried and the facing flag (-1 for right, 0 for left), and
  // leaves the rest of the stage alone.
  void Place(int x, int y, int carried = 0, bool facingRight = false) {
    game.Chara.X = static_cast<std::int16_t>(x);
    game.Chara.Y = static_cast<std::int16_t>(y);
    game.Carried = static_cast<std::int16_t>(carried);
    game.Chara.FacingRight = facingRight ? -1 : 0;
  }
  Point At() const { return {game.Chara.X, game.Chara.Y}; }
  // Copies of every play on one buffer, in order, so a test can check both the count and each pan.
  std::vector<platform::HeadlessSystem::SoundCall> PlaysOf(screen::SoundIndex s) const {
    std::vector<platform::HeadlessSystem::SoundCall> out;
    for (const auto& p : sys.plays)
      if (p.buffer == s) out.push_back(p);
    return out;
  }
  // A flat colour under the man, so that his transparent pixels read the same everywhere.
  void ClearBack() {
    auto& back = *game.BackBuffer;
    back.SetForeColor(0x00FF00);
    back.SetFillColor(0x00FF00);
    // Both corners are inclusive, so the box covers the whole 640 by 480 buffer.
    back.DrawBox(0, 0, 639, 479);
  }
  std::uint16_t Back(int x, int y) const { return game.BackBuffer->Pixel(x, y); }
};

// Space at y 215 starts a jump that moves 15 a frame, or 10 with five drops, along a parabola
// whose top lies 60 past the start at y 65; landing at y 215, or on the ledge at y 109, ends it.
TEST_F(CharaTest, JumpsFollowTheParabolaFrameByFrame) {
  struct Case {
    const char* name;
    int x, carried;
    bool right;
    std::vector<Point> path;  // after each frame
    int tankRise;
  } cases[] = {
      {"right from 100",
       100,
       0,
       true,
       {{115, 99},
        {130, 80},
        {145, 68},
        {160, 65},
        {175, 68},
        {190, 80},
        {205, 99},
        {220, 126},
        {235, 160},
        {250, 202},
        {265, 215}},
       0},
      {"right from 375, put back from 495",
       375,
       0,
       true,
       {{390, 99}, {405, 80}, {420, 68}, {435, 65}, {450, 68}, {465, 80}, {480, 99}, {475, 109}},
       0},
      {"right from 375 with five drops, pouring in the air",
       375,
       5,
       true,
       {{385, 107},
        {395, 92},
        {405, 80},
        {415, 71},
        {425, 66},
        {435, 65},
        {445, 66},
        {455, 71},
        {465, 80},
        {475, 92},
        {475, 109}},
       7},
      {"left from 210",
       210,
       0,
       false,
       {{195, 99},
        {180, 80},
        {165, 68},
        {150, 65},
        {135, 68},
        {120, 80},
        {105, 99},
        {90, 126},
        {75, 160},
        {60, 202},
        {45, 215}},
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    game.ResetStage();
    Place(c.x, 215, c.carried, c.right);
    // The key only starts the jump; each step of it comes from MoveChara.
    game.HandleKeyDown(kKeySpace, 0);
    for (std::size_t f = 0; f < c.path.size(); ++f) {
      game.MoveChara();
      EXPECT_EQ(At(), c.path[f]) << "frame " << f + 1;
      // Jumping stays -1 until the last listed frame, where the landing sets it to 0.
      EXPECT_EQ(game.Jumping, f + 1 < c.path.size() ? -1 : 0) << "frame " << f + 1;
    }
    // The reset tank level is 280; only the five-drop case pours, which raises it by 7.
    EXPECT_EQ(game.TankLevel, 280 - c.tankRise);
  }
}

// With five drops the pour waits until the jump reaches x 475 in its tenth frame, at y 92, while
// he is still in the air.
TEST_F(CharaTest, FivePoursInTheAirOnlyOnceTheJumpReachesTheTankSide) {
  Place(375, 215, 5, true);
  game.HandleKeyDown(kKeySpace, 0);
  for (int f = 1; f <= 9; ++f) game.MoveChara();
  EXPECT_EQ(game.Carried, 5);
  game.MoveChara();  // tenth frame, x 475, y 92
  EXPECT_EQ(game.Carried, 0);
  EXPECT_EQ(game.TankLevel, 273);
  // The bucket level is Y + 75 - 5 per drop, here 92 + 75 - 25 = 142, and it keeps that value once
  // the bucket is empty.
  EXPECT_EQ(game.BucketLevel, 92 + 75 - 25);  // kept from the frame of the pour
}

TEST_F(CharaTest, JumpsLeftEndInThePit) {
  // From 200 the eleventh frame reaches (35, 252): the fall begins at once.
  Place(200, 215);
  game.HandleKeyDown(kKeySpace, 0);
  for (int f = 1; f <= 10; ++f) game.MoveChara();
  EXPECT_EQ(At(), Point(50, 202));
  game.MoveChara();
  // Entering the pit snaps X to 12, moves Y 3 down from 252 and ends the jump; the fall sound is
  // panned at x 35, the position before the snap.
  EXPECT_EQ(At(), Point(12, 255));
  EXPECT_EQ(game.Jumping, 0);
  ASSERT_EQ(PlaysOf(screen::SndFall).size(), 1u);
  EXPECT_EQ(PlaysOf(screen::SndFall)[0].pan, (35 - 320) * 10);

  // From 55 he flies over the pit and off the screen; at x -95 he is low enough to fall.
  game.ResetStage();
  Place(55, 215);
  game.HandleKeyDown(kKeySpace, 0);
  // Over the pit and past the left edge he stays at y 200 or above, so no fall begins.
  for (int x : {40, 25, 10, -5, -20, -35, -50, -65, -80}) {
    game.MoveChara();
    EXPECT_EQ(game.Chara.X, x);
    EXPECT_LE(game.Chara.Y, 200);
  }
  game.MoveChara();
  // At x -95 he is low enough: X snaps to 12 and Y ends at 205, while the pan still uses -95,
  // giving -4150.
  EXPECT_EQ(At(), Point(12, 205));
  EXPECT_EQ(PlaysOf(screen::SndFall).back().pan, (-95 - 320) * 10);
}

TEST_F(CharaTest, ATurnInTheAirFollowsTheOtherParabolaFromTheSameStart) {
  Place(100, 215, 0, true);
  game.HandleKeyDown(kKeySpace, 0);
  for (int f = 0; f < 3; ++f) game.MoveChara();
  EXPECT_EQ(At(), Point(145, 68));
  game.HandleKeyDown(game::kKeyLeft, 0);
  game.MoveChara();
  // A turn at (145, 68) switches to the left-facing parabola from the same start, whose top is at
  // x 40; the next x of 130 lies 90 from that top, far down at y 202, and the jump goes on.
  EXPECT_EQ(At(), Point(130, 202));  // the top now lies 60 left of the start: d = 90
  EXPECT_EQ(game.Jumping, -1);
}

// Steps are 9 a frame with an empty bucket, 7 with two drops and 4 with five. Leaving the ledge
// keeps y 109 for one frame and then drops him to the floor at 215; the wall stops him at 375, and
// the ledge end puts him back from 479 to 475.
TEST_F(CharaTest, WalksAgainstTheWallAndOffTheLedge) {
  struct Case {
    const char* name;
    int x, y, carried;
    bool right;
    std::vector<Point> path;
  } cases[] = {
      {"left off the ledge: one frame at 109", 380, 109, 0, false, {{371, 109}, {362, 215}}},
      {"right into the wall", 370, 215, 0, true, {{375, 215}, {375, 215}}},
      {"right to the far end of the ledge", 470, 109, 0, true, {{479, 109}, {475, 109}}},
      {"right from left of the start of the floor", 50, 215, 2, true, {{77, 215}, {84, 215}}},
      {"left with five drops", 300, 215, 5, false, {{296, 215}, {292, 215}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    game.ResetStage();
    Place(c.x, c.y, c.carried, c.right);
    (c.right ? game.WalkRight : game.WalkLeft) = -1;
    for (const Point& p : c.path) {
      game.MoveChara();
      EXPECT_EQ(At(), p);
    }
  }
}

// Walking left from 45 reaches 36 and he falls: X snaps to 12 and Y goes down 3 a frame from 218,
// so frame 88 is at 218 + 87 * 3 = 479, and frame 89 loses him.
TEST_F(CharaTest, FallFromTheFloorIsLostInItsEightyNinthFrame) {
  Place(45, 215);
  game.WalkLeft = -1;
  game.MoveChara();
  EXPECT_EQ(At(), Point(12, 218));
  EXPECT_EQ(game.Chara.VY, 3);
  for (int f = 2; f <= 88; ++f) game.MoveChara();
  EXPECT_EQ(At(), Point(12, 479));
  EXPECT_EQ(game.CharaLost, 0);
  // Moving the clock shows that GOTime is stamped in the losing frame and not at some earlier
  // tick.
  sys.Advance(7);
  game.MoveChara();
  // Losing him puts him at (12, 100), inactive and still, and stamps GOTime.
  EXPECT_EQ(At(), Point(12, 100));
  EXPECT_EQ(game.Chara.Active, 0);
  EXPECT_EQ(game.Chara.VY, 0);
  EXPECT_EQ(game.CharaLost, -1);
  EXPECT_EQ(game.GOTime, sys.tick);

  // Asked for in every frame: the first pan is of x 36, the others of x 12.
  const auto falls = PlaysOf(screen::SndFall);
  ASSERT_EQ(falls.size(), 89u);
  // (36 - 320) * 10 = -2840 and (12 - 320) * 10 = -3080.
  EXPECT_EQ(falls[0].pan, -2840);
  for (std::size_t i = 1; i < falls.size(); ++i) EXPECT_EQ(falls[i].pan, -3080);

  game.MoveChara();  // lost: nothing moves any more
  EXPECT_EQ(At(), Point(12, 100));
  EXPECT_EQ(PlaysOf(screen::SndFall).size(), 89u);
}

// From 130 the tenth jump frame, at x -20 and y 202, begins a fall at (12, 205); Right then puts
// him at x 70, where he stays at (70, 205) frame after frame without being lost.
TEST_F(CharaTest, RightDuringAFallFromAJumpHoldsHimAtTheStartOfTheFloor) {
  Place(130, 215);
  game.HandleKeyDown(kKeySpace, 0);
  for (int f = 1; f <= 10; ++f) game.MoveChara();  // x -20 gives y 202: the fall begins
  EXPECT_EQ(At(), Point(12, 205));
  game.HandleKeyDown(game::kKeyRight, 0);
  for (int f = 0; f < 5; ++f) {
    game.MoveChara();
    EXPECT_EQ(At(), Point(70, 205));
  }
  EXPECT_EQ(game.CharaLost, 0);
}

// Cleared, lost and drowned stop him; paused and the quit question do not, so walking left from
// the reset x 320 gives 311. The title stage never moves him.
TEST_F(CharaTest, MovesOnlyInAStageStillInPlayButGoesOnWhilePaused) {
  struct Case {
    const char* name;
    // Pointer to the Game member that each case sets to -1.
    std::int16_t game::Game::*flag;
    bool moves;
  } cases[] = {
      {"cleared", &game::Game::Cleared, false},        {"lost", &game::Game::CharaLost, false},
      {"drowned", &game::Game::DogDrowned, false},     {"paused", &game::Game::Paused, true},
      {"quit question", &game::Game::QuitAsked, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    game.ResetStage();
    // All five flags are cleared first, so each case tests one flag alone.
    game.Cleared = game.CharaLost = game.DogDrowned = game.Paused = game.QuitAsked = 0;
    game.*c.flag = -1;
    game.WalkLeft = -1;
    game.MoveChara();
    EXPECT_EQ(game.Chara.X, c.moves ? 311 : 320);
  }
  game.Cleared = game.Paused = game.QuitAsked = 0;
  game.Stage = 0;  // the title
  game.ResetStage();
  game.WalkLeft = -1;
  game.MoveChara();
  EXPECT_EQ(game.Chara.X, 320);
}

// While the blast is active and the man inactive, the walk still moves him from 45 to 36, but no
// pit fall and no sound follow.
TEST_F(CharaTest, NoFallBeginsWhileTheBlastFlies) {
  game.Bakuhatu.Active = -1;
  game.Chara.Active = 0;
  Place(45, 215);
  game.WalkLeft = -1;
  game.MoveChara();
  EXPECT_EQ(At(), Point(36, 215));  // moved unseen, but not into the pit
  EXPECT_TRUE(PlaysOf(screen::SndFall).empty());
}

TEST_F(CharaTest, FacingLeftIsTheMirrorOfFacingRightAndIsClippedAtTheLeftEdge) {
  // Stage 0 makes MoveChara draw without moving him, as the title case above shows.
  game.Stage = 0;  // drawing only
  auto capture = [&](int x0) {
    std::vector<std::uint16_t> px;
    for (int y = 215; y < 315; ++y)
      for (int x = x0; x < x0 + 75; ++x) px.push_back(Back(x, y));
    return px;
  };
  ClearBack();
  Place(100, 215, 0, true);
  game.MoveChara();
  const auto right = capture(100);
  ClearBack();
  Place(100, 215, 0, false);
  game.MoveChara();
  const auto left = capture(100);
  int differ = 0;
  for (int y = 0; y < 100; ++y)
    for (int x = 0; x < 75; ++x) {
      // Column x of the left-facing copy equals column 74 - x of the right-facing one.
      EXPECT_EQ(left[y * 75 + x], right[y * 75 + 74 - x]);
      differ += left[y * 75 + x] != left[y * 75 + 74 - x];
    }
  EXPECT_GT(differ, 0);  // the picture is not symmetric, so the mirror shows

  // Across the left edge the columns that stay on the screen are those of the whole copy.
  ClearBack();
  Place(-20, 215);
  game.MoveChara();
  // At x -20 facing left, screen columns 0 to 54 match columns 20 to 74 of the whole left-facing
  // copy drawn at 100.
  for (int y = 0; y < 100; ++y)
    for (int x = 0; x < 55; ++x)
      ASSERT_EQ(Back(x, 215 + y), left[y * 75 + x + 20]) << x << "," << y;

  // Facing right across an edge he is not drawn at all; facing left from x -75 neither.
  for (auto [x, right] : {std::pair{-20, true}, {-75, false}, {-80, false}}) {
    ClearBack();
    Place(x, 215, 0, right);
    game.MoveChara();
    // The fill colour converted to the buffer's 16-bit format, to compare against the untouched
    // background.
    const std::uint16_t bg = platform::ToRgb565(0x00FF00);
    for (int y = 215; y < 315; ++y)
      for (int sx = 0; sx < 75; ++sx) ASSERT_EQ(Back(sx, y), bg) << x;
  }
}

// At y 215 the level is 290 - 5 per drop, 265 for five; the water runs from the level down to row
// 289, in the column 63 right of X when facing right and 11 right of X when facing left.
TEST_F(CharaTest, BucketWaterRisesFiveAPerDropOnTheSideTheManFaces) {
  game.Stage = 0;
  const std::uint16_t water = platform::ToRgb565(screen::kWater);
  for (bool right : {false, true}) {
    for (int carried = 1; carried <= 5; ++carried) {
      SCOPED_TRACE(std::to_string(carried) + (right ? " right" : " left"));
      ClearBack();
      Place(200, 215, carried, right);
      game.MoveChara();
      const int level = 290 - 5 * carried;
      EXPECT_EQ(game.BucketLevel, level);
      const int mid = right ? 200 + 63 : 200 + 11;
      EXPECT_EQ(Back(mid, level), water);
      EXPECT_EQ(Back(mid, 289), water);
      EXPECT_NE(Back(mid, level - 1), water);
      EXPECT_NE(Back(right ? 200 + 11 : 200 + 63, 289), water);  // not on the other side
    }
  }
  // With an empty bucket the level keeps its last value and nothing is drawn.
  ClearBack();
  Place(200, 215, 0, false);
  game.MoveChara();
  // 265 is the five-drop level left by the last pass of the loop.
  EXPECT_EQ(game.BucketLevel, 265);
  EXPECT_NE(Back(211, 289), water);
}

// At (475, 109) facing right he pours all he carries, and the tank rises by the floor of 1.5 per
// drop, e.g. 3 drops give 4 and 5 give 7; at 474 nothing is poured.
TEST_F(CharaTest, PourRaisesTheTankByTheFloorOfOneAndAHalfPerDrop) {
  const int rise[] = {0, 1, 3, 4, 6, 7};
  for (int carried = 1; carried <= 5; ++carried) {
    game.ResetStage();
    Place(475, 109, carried, true);
    game.MoveChara();
    EXPECT_EQ(game.TankLevel, 280 - rise[carried]) << carried;
    EXPECT_EQ(game.Carried, 0);
  }
  game.ResetStage();
  Place(474, 109, 5, true);  // not yet at the pouring place
  game.MoveChara();
  EXPECT_EQ(game.TankLevel, 280);
  EXPECT_EQ(game.Carried, 5);

  // The tank water is drawn from its level down to y 280.
  const std::uint16_t water = platform::ToRgb565(screen::kWater);
  // Tank water runs from TankLevel down to row 279, so rows 200 to 279 are water and 199 is not.
  game.TankLevel = 200;
  ClearBack();
  game.MoveChara();
  EXPECT_EQ(Back(600, 200), water);
  EXPECT_EQ(Back(600, 279), water);
  EXPECT_NE(Back(600, 199), water);
}

// A level of 159 does not clear. At 158 the same frame clears, turns the man left, shuts every
// drip and plays one tank-full sound panned at his X, (475 - 320) * 10 = 1550.
TEST_F(CharaTest, FullTankClearsTheStageOnceAndShutsTheDrip) {
  game.TankLevel = 159;
  game.MoveChara();
  EXPECT_EQ(game.Cleared, 0);

  Place(475, 109, 0, true);
  game.TankLevel = 158;
  game.MoveChara();
  EXPECT_EQ(game.Cleared, -1);
  EXPECT_EQ(game.Chara.FacingRight, 0);
  for (const auto& d : game.Suiteki) EXPECT_EQ(d.Active, 0);
  ASSERT_EQ(PlaysOf(screen::SndTankFull).size(), 1u);
  EXPECT_EQ(PlaysOf(screen::SndTankFull)[0].pan, (475 - 320) * 10);
  // The float picture, opaque, at (550, 33).
  for (int y = 0; y < game.DescFlote.lHeight; y += 7)
    for (int x = 0; x < game.DescFlote.lWidth; x += 7)
      ASSERT_EQ(Back(550 + x, 33 + y), game.SurfFlote->Pixel(x, y));

  // Reopening a drip shows that the shutting is repeated in each frame while the sound is not.
  game.Suiteki[1].Active = -1;
  game.MoveChara();
  EXPECT_EQ(PlaysOf(screen::SndTankFull).size(), 1u);        // heard once
  EXPECT_EQ(game.Suiteki[1].Active, 0);                      // kept shut in every frame
  EXPECT_FALSE(std::filesystem::exists(game.RecordPath()));  // stages 1 and 2 write nothing
}

// Clearing stage 3 starts the ending: Dog2 is placed at (19, 350) with VX 2, Dog2Time is stamped,
// and the record file is written.
TEST_F(CharaTest, LastTankStartsTheEndingAndWritesTheRecordOnce) {
  game.Stage = 3;
  game.ResetStage();
  // Moving the clock first makes the Dog2Time stamp different from the reset's.
  sys.Advance(1234);
  game.TankLevel = 158;
  game.MoveChara();
  EXPECT_EQ(game.Cleared, -1);
  EXPECT_EQ(game.Dog2.X, 19);
  EXPECT_EQ(game.Dog2.Y, 350);
  EXPECT_EQ(game.Dog2.VX, 2);
  EXPECT_EQ(game.Dog2Time, sys.tick);
  EXPECT_TRUE(std::filesystem::exists(game.RecordPath()));

  // After the file is removed, a later cleared frame neither rewrites it nor touches Dog2 or
  // Dog2Time, so the ending starts only once.
  std::filesystem::remove(game.RecordPath());
  game.Dog2.X = 100;
  sys.Advance(20);
  game.MoveChara();
  EXPECT_FALSE(std::filesystem::exists(game.RecordPath()));
  EXPECT_EQ(game.Dog2.X, 100);
  EXPECT_EQ(game.Dog2Time, sys.tick - 20);
}

}  // namespace
