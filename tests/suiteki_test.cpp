// The drops: their turns at the pipe, the catch, the pit, the drowning and their drawing.
#include <vector>

#include "tests/test_game.h"

namespace {

using testing_support::GameTest;

class SuitekiTest : public GameTest {
 protected:
  void SetUp() override {
    ASSERT_EQ(Start(), -1);
    game.Stage = 1;
    game.ResetStage();
  }
  // The man ready to catch: on the floor at the pipe, facing left, with `carried` drops.
  void Ready(int carried, int x = 50) {
    game.Chara.X = static_cast<std::int16_t>(x);
    game.Carried = static_cast<std::int16_t>(carried);
    game.BucketLevel = static_cast<std::int16_t>(290 - 5 * carried);
  }
  // Only drop 0 falls, from `y`; the others wait high enough up to keep the pipe shut.
  void OneDrop(int y) {
    game.Suiteki[0] = {52, static_cast<std::int16_t>(y), 0, 0, -1, 0};
    game.Suiteki[1] = {52, 100, 0, 0, 0, 0};
    game.Suiteki[2] = {52, 100, 0, 0, 0, 0};
  }
  int Drowns() const {
    int n = 0;
    for (const auto& p : sys.plays) n += p.buffer == screen::SndDogDrown;
    return n;
  }
};

TEST_F(SuitekiTest, UncaughtDropsReachThePitAndLeaveThePipeInTurn) {
  struct Event {
    int frame, drop;
    bool leaves;  // else reaches the pit
  };
  std::vector<Event> seen;
  for (int f = 1; f <= 64; ++f) {
    std::array<std::int16_t, 3> was{};
    for (int i = 0; i < 3; ++i) was[i] = game.Suiteki[i].Active;
    const float pit = game.PitLevel;
    game.MoveSuiteki();
    for (int i = 0; i < 3; ++i)
      if (was[i] != game.Suiteki[i].Active) seen.push_back({f, i, game.Suiteki[i].Active == -1});
    if (game.PitLevel != pit) {
      EXPECT_EQ(game.PitLevel, pit - 1) << f;
    }
  }
  const Event want[] = {{27, 2, false}, {28, 2, true},  {44, 1, false},
                        {46, 1, true},  {60, 0, false}, {64, 0, true}};
  ASSERT_EQ(seen.size(), std::size(want));
  for (std::size_t k = 0; k < seen.size(); ++k) {
    EXPECT_EQ(seen[k].frame, want[k].frame) << k;
    EXPECT_EQ(seen[k].drop, want[k].drop) << k;
    EXPECT_EQ(seen[k].leaves, want[k].leaves) << k;
  }
  EXPECT_EQ(game.PitLevel, 477);
  EXPECT_EQ(game.Suiteki[0].Y, 90);  // leaves from the pipe's mouth
}

TEST_F(SuitekiTest, CatchLineRisesFiveWithEveryDropInTheBucket) {
  for (int carried = 0; carried <= 4; ++carried) {
    SCOPED_TRACE(carried);
    game.ResetStage();
    Ready(carried);
    const int line = 260 - 5 * carried;
    OneDrop(line - 6);
    game.MoveSuiteki();  // the drop's top at the line: not yet
    EXPECT_EQ(game.Suiteki[0].Active, -1);
    EXPECT_EQ(game.Carried, carried);
    game.MoveSuiteki();
    EXPECT_EQ(game.Suiteki[0].Active, 0);
    EXPECT_EQ(game.Suiteki[0].Y, 200);
    EXPECT_EQ(game.Carried, carried + 1);
    EXPECT_EQ(game.BucketLevel, 290 - 5 * (carried + 1));
  }
  // A drop fresh from the pipe is caught in its 29th frame, at y 264.
  game.ResetStage();
  Ready(0);
  OneDrop(90);
  for (int f = 1; f <= 28; ++f) game.MoveSuiteki();
  EXPECT_EQ(game.Carried, 0);
  game.MoveSuiteki();
  EXPECT_EQ(game.Carried, 1);
}

TEST_F(SuitekiTest, CatchNeedsTheManOnTheFloorAtThePipeFacingLeft) {
  struct Case {
    const char* name;
    int x, y;
    bool right, catches;
  } cases[] = {
      {"x 45", 45, 215, false, true},           {"x 62", 62, 215, false, true},
      {"x 44", 44, 215, false, false},          {"x 63", 63, 215, false, false},
      {"facing right", 50, 215, true, false},   {"in the air", 50, 200, false, false},
      {"off the floor", 50, 205, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    game.ResetStage();
    Ready(0, c.x);
    game.Chara.Y = static_cast<std::int16_t>(c.y);
    game.Chara.FacingRight = c.right ? -1 : 0;
    OneDrop(300);
    game.MoveSuiteki();
    EXPECT_EQ(game.Carried, c.catches ? 1 : 0);
  }
  // The blast hides the man but his place still catches.
  game.ResetStage();
  Ready(0);
  game.Chara.Active = 0;
  game.Bakuhatu.Active = -1;
  OneDrop(300);
  game.MoveSuiteki();
  EXPECT_EQ(game.Carried, 1);
}

TEST_F(SuitekiTest, OneFrameCatchesEveryDropPastTheLineInIndexOrderUpToFive) {
  Ready(3);
  game.Suiteki[0] = {52, 270, 0, 0, -1, 0};
  game.Suiteki[1] = {52, 300, 0, 0, -1, 0};
  game.Suiteki[2] = {52, 280, 0, 0, -1, 0};
  game.MoveSuiteki();
  EXPECT_EQ(game.Carried, 5);
  EXPECT_EQ(game.BucketLevel, 265);
  EXPECT_EQ(game.Suiteki[0].Y, 200);
  EXPECT_EQ(game.Suiteki[1].Y, 200);
  EXPECT_EQ(game.Suiteki[2].Active, -1);  // the bucket is full: it falls on
  EXPECT_EQ(game.Suiteki[2].Y, 286);

  // With five in the bucket it goes on to the pit.
  for (int f = 0; f < 30 && game.Suiteki[2].Active == -1; ++f) game.MoveSuiteki();
  EXPECT_EQ(game.Carried, 5);
  EXPECT_EQ(game.PitLevel, 479);
}

TEST_F(SuitekiTest, KeptBucketLevelAfterAPourCatchesDropsHighAboveTheBucket) {
  Ready(0);
  game.BucketLevel = 159;  // left by a pour of five on the ledge
  OneDrop(124);
  game.MoveSuiteki();  // y 130 > 129
  EXPECT_EQ(game.Carried, 1);
  EXPECT_EQ(game.BucketLevel, 285);
}

TEST_F(SuitekiTest, TheHundredAndFiftyFifthDropDrownsTheDogInFrame2803) {
  int frame = 0;
  while (game.DogDrowned == 0 && frame < 4000) {
    ++frame;
    sys.Advance(20);
    game.MoveSuiteki();
  }
  EXPECT_EQ(frame, 2803);
  EXPECT_EQ(game.PitLevel, 325);
  EXPECT_EQ(game.GOTime, sys.tick);
  ASSERT_EQ(Drowns(), 1);
  EXPECT_EQ(sys.plays.back().pan, -2900);

  // From now on the drops hang still and the dog is not drowned again.
  const auto drops = game.Suiteki;
  for (int f = 0; f < 5; ++f) game.MoveSuiteki();
  for (int i = 0; i < 3; ++i) EXPECT_EQ(game.Suiteki[i].Y, drops[i].Y);
  EXPECT_EQ(Drowns(), 1);
}

TEST_F(SuitekiTest, DrowningAtThreeTwentyFiveNotThreeTwentySix) {
  game.Stage = 0;  // the test is made even where the drops stand still
  game.PitLevel = 326;
  game.MoveSuiteki();
  EXPECT_EQ(game.DogDrowned, 0);
  game.PitLevel = 325;
  game.Chara.X = 600;  // the pan does not follow the man
  game.MoveSuiteki();
  EXPECT_EQ(game.DogDrowned, -1);
  ASSERT_EQ(Drowns(), 1);
  EXPECT_EQ(sys.plays.back().pan, -2900);
}

TEST_F(SuitekiTest, DropsHangStillOutsidePlayButAreStillDrawn) {
  struct Case {
    const char* name;
    std::int16_t game::Game::*flag;  // null: the title
  } cases[] = {
      {"title", nullptr},
      {"paused", &game::Game::Paused},
      {"quit question", &game::Game::QuitAsked},
      {"lost", &game::Game::CharaLost},
      {"cleared", &game::Game::Cleared},
  };
  const std::uint16_t water = platform::ToRgb565(screen::kWater);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    game.Stage = 1;
    game.ResetStage();
    game.Cleared = game.CharaLost = game.Paused = game.QuitAsked = 0;
    if (c.flag)
      game.*c.flag = -1;
    else
      game.Stage = 0;
    Ready(0);  // ready to catch, but catches nothing
    game.PitLevel = 400.5f;
    game.Suiteki[2].Y = 430;
    game.MoveSuiteki();
    EXPECT_EQ(game.Suiteki[0].Y, 90);
    EXPECT_EQ(game.Suiteki[2].Y, 430);
    EXPECT_EQ(game.PitLevel, 400.5f);
    EXPECT_EQ(game.Carried, 0);
    // The pit water from the floor of its level, and the drops over it.
    auto& back = *game.BackBuffer;
    EXPECT_EQ(back.Pixel(20, 400), water);
    EXPECT_NE(back.Pixel(20, 399), water);
    for (int i = 0; i < 3; ++i) {
      bool drawn = false;
      for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 30; ++x) {
          const std::uint16_t sprite = game.SurfSuiteki[i]->Pixel(x, y);
          if (sprite != 0) {
            EXPECT_EQ(back.Pixel(52 + x, game.Suiteki[i].Y + y), sprite);
            drawn = true;
          }
        }
      EXPECT_TRUE(drawn) << i;
    }
  }
}

TEST_F(SuitekiTest, WaitingDropsAreNotDrawn) {
  auto& back = *game.BackBuffer;
  back.SetForeColor(0x00FF00);
  back.SetFillColor(0x00FF00);
  back.DrawBox(0, 0, 639, 479);
  OneDrop(300);
  game.Suiteki[0].Active = 0;
  game.Suiteki[0].Y = 250;
  game.Suiteki[1].Y = 150;
  game.Stage = 0;
  game.MoveSuiteki();
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 30; ++x) {
      ASSERT_EQ(back.Pixel(52 + x, 250 + y), platform::ToRgb565(0x00FF00));
      ASSERT_EQ(back.Pixel(52 + x, 150 + y), platform::ToRgb565(0x00FF00));
    }
}

}  // namespace
