// A scripted player that only presses keys wins the whole game on the virtual clock: title,
// three stages past the hedgehog, the grub and the bird's droppings, the ending, and the
// saved game continued at the next start.
#include <fstream>

#include "tests/test_game.h"

namespace {

using namespace game;
using testing_support::GameTest;

// Plays from what the screen would show, answering with key presses between frames.
class Player {
 public:
  Player(platform::HeadlessSystem& sys, Game& g) : sys_(sys), g_(g) {}

  // One frame's decision, queued for the next message pump.
  void Decide() {
    ScriptRandoms();
    if (g_.Stage == 0 || g_.Cleared == kTrue || g_.Jumping == kTrue) {
      Hold(kNone);
      return;
    }
    const Actor& man = g_.Chara;
    const bool onFloor = man.Y == 215, onLedge = man.Y == 109;
    if (g_.Carried < 5 && !(onLedge && g_.Carried > 0)) {
      // To the pipe's mouth, facing left, and wait there for the drops.
      Hold(onLedge || man.X > 62 ? kLeft : kNone);
      return;
    }
    if (g_.Fun.Active == kTrue && onFloor && man.X <= 62) {
      Hold(kNone);  // let a dropping land before walking under the bird's path
      return;
    }
    if (onLedge) {
      Hold(kRight);  // pours at x 475
    } else if (man.X < 78) {
      Hold(kRight);
    } else if (man.X < 135) {
      Jump();  // from 78 the arc clears the grub standing at 175
    } else if (man.X < 305) {
      Hold(kRight);
    } else {
      Jump();  // from 305 on, the arc passes the wall and lands on the ledge
    }
  }

  // Shift at the right moments: the finished title, a cleared stage, the settled ending.
  void Press(std::int16_t key) {
    sys_.QueueKeyDown(key);
    sys_.QueueKeyUp(key);
  }

 private:
  enum Held { kNone, kLeft, kRight };

  void Hold(Held h) {
    if (h == held_) return;
    if (held_ == kLeft) sys_.QueueKeyUp(kKeyLeft);
    if (held_ == kRight) sys_.QueueKeyUp(kKeyRight);
    if (h == kLeft) sys_.QueueKeyDown(kKeyLeft);
    if (h == kRight) sys_.QueueKeyDown(kKeyRight);
    held_ = h;
  }

  void Jump() {
    Hold(kNone);
    Press(kKeySpace);
  }

  // The animals draw 0 steps (r1 in [0.5, 1) with r2 0 floors to 0) and stand still; the
  // bird drops only while the man waits at the pipe and the dropping would fall well right
  // of him, and he stays there until it has landed.
  void ScriptRandoms() {
    const bool dropSafe = g_.Chara.X <= 62 && g_.Chara.Y == 215 && g_.Bird.X >= 140;
    const float r1 = dropSafe ? 0.9f : 0.55f;
    sys_.randoms.assign({r1, 0.0f, r1, 0.0f, r1, 0.0f, r1});
  }

  platform::HeadlessSystem& sys_;
  Game& g_;
  Held held_ = kNone;
};

class PlaythroughTest : public GameTest {
 protected:
  // Plays frames until `done` holds; fails if the game is lost or time runs out.
  template <typename Done>
  void PlayUntil(Done done, int maxFrames, const char* what) {
    for (int i = 0; i < maxFrames; ++i) {
      if (done()) return;
      ASSERT_EQ(game.CharaLost, 0) << what;
      ASSERT_EQ(game.DogDrowned, 0) << what;
      player.Decide();
      ASSERT_EQ(Passes(1), -1) << what;
      drops += game.Fun.Active == kTrue && !dropWasActive;
      dropWasActive = game.Fun.Active == kTrue;
    }
    FAIL() << "did not reach: " << what;
  }

  void PlayStage(int stage) {
    ASSERT_EQ(game.Stage, stage);
    PlayUntil([&] { return game.Cleared == kTrue; }, 8000, "the stage's clear");
    Passes(1);
    EXPECT_TRUE(SpriteShows(*game.SurfClear, 50, 200) || stage == 3);
  }

  // Whether the frame shows the sprite's pixels at (x, y) where it has them.
  bool SpriteShows(platform::DirectDrawSurface7& sprite, int x, int y) {
    int matched = 0, total = 0;
    for (int sy = 0; sy < sprite.Height(); sy += 3)
      for (int sx = 0; sx < sprite.Width(); sx += 3)
        if (sprite.Pixel(sx, sy)) {
          ++total;
          matched += Pixel(x + sx, y + sy) == sprite.Pixel(sx, sy);
        }
    return total > 0 && matched > total * 9 / 10;
  }

  int CountStageLabel() {
    int n = 0;
    for (int y = 450; y < 478; ++y)
      for (int x = 120; x < 260; ++x) n += Pixel(x, y) == platform::ToRgb565(0xFFFF);
    return n;
  }

  void FinishTitle() {
    PlayUntil([&] { return game.Cleared == kTrue; }, 400, "the finished title");
  }

  std::array<std::int32_t, 5> ReadRecordFile() {
    std::ifstream in(folder.data() / "record.dat", std::ios::binary);
    std::array<unsigned char, 20> b{};
    in.read(reinterpret_cast<char*>(b.data()), 20);
    EXPECT_EQ(in.gcount(), 20);
    std::array<std::int32_t, 5> r{};
    for (int i = 0; i < 5; ++i)
      r[i] = static_cast<std::int32_t>(b[i * 4] | (b[i * 4 + 1] << 8) | (b[i * 4 + 2] << 16) |
                                       (std::uint32_t{b[i * 4 + 3]} << 24));
    return r;
  }

  Player player{sys, game};
  int drops = 0;
  bool dropWasActive = false;
};

TEST_F(PlaythroughTest, WinsAllThreeStagesAndKeepsTheBestTime) {
  ASSERT_EQ(Start(), -1);
  FinishTitle();
  player.Press(kKeyShift);
  Passes(1);
  ASSERT_EQ(game.Stage, 1);
  EXPECT_GT(CountStageLabel(), 0);

  PlayStage(1);
  player.Press(kKeyShift);
  Passes(1);
  PlayStage(2);
  player.Press(kKeyShift);
  Passes(1);
  PlayStage(3);
  EXPECT_GT(drops, 0) << "the bird let droppings fall";

  // The ending: the dog lands, then the game-clear and new-record lettering.
  PlayUntil([&] { return game.Dog2.X == 162; }, 400, "the dog's landing");
  Passes(10);
  EXPECT_TRUE(SpriteShows(*game.SurfGC, 50, 130));
  EXPECT_TRUE(SpriteShows(*game.SurfNR, 180, 20));
  EXPECT_EQ(game.Chara.X, 255);
  EXPECT_EQ(game.Chara.Y, 215);

  const std::int32_t total = game.TotalTime;
  EXPECT_EQ(total, game.StageTime[1] + game.StageTime[2] + game.StageTime[3]);
  EXPECT_GT(game.StageTime[1], 0);
  EXPECT_LT(total, 500000);
  EXPECT_EQ(ReadRecordFile(), (std::array<std::int32_t, 5>{0, 0, 0, 0, total}));

  player.Press(kKeyShift);
  Passes(1);
  EXPECT_EQ(game.BestTime, total);
  EXPECT_EQ(game.Stage, 1);
  EXPECT_EQ(game.StageTime[2], 0);
}

TEST_F(PlaythroughTest, SavedGameContinuesAtTheNextStart) {
  ASSERT_EQ(Start(), -1);
  FinishTitle();
  player.Press(kKeyShift);
  Passes(1);
  PlayStage(1);
  player.Press(kKeyShift);
  PlayUntil([&] { return game.Carried == 5; }, 2000, "a full bucket in stage 2");
  const std::int32_t stage1 = game.StageTime[1];
  player.Press(kKeyEsc);
  Passes(1);
  player.Press(kKeyY);
  EXPECT_EQ(Passes(1), 0);  // saved and gone
  EXPECT_EQ(ReadRecordFile()[0], 2);
  EXPECT_EQ(ReadRecordFile()[1], stage1);

  // The next start, in the same folder.
  platform::HeadlessSystem sys2;
  sys2.programFolder = folder.path().string();
  sys2.tick = sys.tick + 5000;
  Game next(sys2);
  next.StartUp();
  EXPECT_EQ(next.RecStage(), 2);
  auto pass = [&] { next.MainLoopPass(); };
  for (int i = 0; i < 200 && next.Cleared == 0; ++i) pass();
  sys2.QueueKeyDown(kKeyY);
  sys2.QueueKeyUp(kKeyY);
  pass();
  ASSERT_EQ(next.Stage, 2);
  EXPECT_EQ(next.StageTime[1], stage1);

  Player bot(sys2, next);
  for (int stage = 2; stage <= 3; ++stage) {
    for (int i = 0; i < 8000 && next.Cleared == 0; ++i) {
      ASSERT_EQ(next.CharaLost, 0);
      ASSERT_EQ(next.DogDrowned, 0);
      bot.Decide();
      pass();
    }
    ASSERT_EQ(next.Cleared, kTrue) << "stage " << stage;
    if (stage == 2) {
      bot.Press(kKeyShift);
      pass();
    }
  }
  EXPECT_EQ(next.Stage, 3);
  EXPECT_EQ(next.TotalTime, next.StageTime[1] + next.StageTime[2] + next.StageTime[3]);
  EXPECT_EQ(ReadRecordFile(), (std::array<std::int32_t, 5>{0, 0, 0, 0, next.TotalTime}));
}

}  // namespace
