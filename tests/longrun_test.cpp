// The game left running for over an hour of virtual play time: at the title, in stage 3
// with the animals and the bird, and in the ending. Nothing may grow and no value may leave
// its range.
#include <fstream>

#include "tests/test_game.h"

namespace {

using namespace game;
using testing_support::GameTest;

class LongRunTest : public GameTest {
 protected:
  // Uniform numbers from a fixed sequence, so the animals roam and the bird drops.
  void Roam() {
    sys.randoms.clear();
    for (int i = 0; i < 7; ++i) {
      seed_ = seed_ * 1664525u + 1013904223u;
      sys.randoms.push_back(static_cast<float>(seed_ >> 8) / 16777216.0f);
    }
  }

  void CheckBounds(const char* where) {
    const Game& g = game;
    SCOPED_TRACE(where);
    EXPECT_GE(g.Stage, 0);
    EXPECT_LE(g.Stage, 3);
    EXPECT_GE(g.Carried, 0);
    EXPECT_LE(g.Carried, 5);
    EXPECT_GE(g.PitLevel, 325.0f - 1);
    EXPECT_LE(g.PitLevel, 480.0f);
    EXPECT_GE(g.TankLevel, 158 - 7);
    EXPECT_LE(g.TankLevel, 280);
    EXPECT_GE(g.GOWidth, 0);
    EXPECT_LE(g.GOWidth, 420);
    EXPECT_GE(g.TitleW, 440);
    EXPECT_LE(g.TitleW, 640);
    EXPECT_GE(g.Bird.X, -102);
    EXPECT_LE(g.Bird.X, 745);
    EXPECT_LE(g.Dog2.X, 162);
    EXPECT_GE(g.StageTime[g.Stage], 0);
    EXPECT_GE(g.TotalTime, 0);
    for (const Actor& drop : g.Suiteki) {
      EXPECT_GE(drop.Y, 90);
      EXPECT_LE(drop.Y, 486);
    }
    if (g.Stage >= 2) {
      EXPECT_GE(g.Musi.X, 167);
      EXPECT_LE(g.Musi.X, 403);
    }
  }

  // Runs frames, retrying a lost stage with Shift as a player would.
  void Run(int frames, bool roam, bool retry) {
    for (int i = 0; i < frames; ++i) {
      if (roam) Roam();
      if (retry && (game.CharaLost == kTrue || game.DogDrowned == kTrue) && i % 200 == 0)
        Press(kKeyShift);
      ASSERT_EQ(Passes(1), -1);
      if (i % 5000 == 0) CheckBounds("during the run");
    }
  }

  std::uint32_t seed_ = 12345;
};

TEST_F(LongRunTest, TwoHundredThousandFramesStayBounded) {
  // A saved game at stage 3, so the title offers the continue.
  {
    std::ofstream out(folder.data() / "record.dat", std::ios::binary);
    const unsigned char record[20] = {3, 0, 0, 0, 0x10, 0x27, 0,    0,    0x20, 0x4E,
                                      0, 0, 0, 0, 0,    0,    0x20, 0xA1, 7,    0};
    out.write(reinterpret_cast<const char*>(record), 20);
  }
  ASSERT_EQ(Start(), -1);
  sys.tick = 0x7FFFFFFF - 1000000;  // the tick counter passes its signed wrap on the way
  game.ResetStage();

  Run(60000, false, false);
  const std::size_t glyphs = game.Form1.Font.face->CachedGlyphs();
  CheckBounds("at the title");
  EXPECT_EQ(game.TitleW, 440);

  Press(kKeyY);  // continue at stage 3
  ASSERT_EQ(Passes(1), -1);
  ASSERT_EQ(game.Stage, 3);
  Run(70000, true, true);
  CheckBounds("in stage 3");

  // Into the ending: fill the tank the quick way, then let it run.
  game.TankLevel = 159;
  game.Carried = 1;
  game.Chara.X = 475;
  game.Chara.Y = 109;
  game.Jumping = kFalse;
  game.CharaLost = game.DogDrowned = kFalse;
  game.Bakuhatu.Active = game.Fun.Active = kFalse;
  ASSERT_EQ(Passes(1), -1);
  ASSERT_EQ(game.Cleared, kTrue);
  Run(70000, false, false);
  CheckBounds("in the ending");
  EXPECT_EQ(game.Dog2.X, 162);
  // The glyph cache holds the texts drawn once; nothing more comes with time.
  const std::size_t endingGlyphs = game.Form1.Font.face->CachedGlyphs();
  Run(2000, false, false);
  EXPECT_EQ(game.Form1.Font.face->CachedGlyphs(), endingGlyphs);
  EXPECT_GE(endingGlyphs, glyphs);
}

}  // namespace
