// The key table: each key, its condition in every scene, held keys and their repeats.
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "tests/test_game.h"

namespace {

using namespace game;
using testing_support::GameTest;

// Fixture that starts the game for each test and drives the key handlers directly; the frame loop
// runs only where a test calls Passes, so most checks see exactly what a handler changed.
class KeysTest : public GameTest {
 protected:
  // Start returning -1 is read across these tests as the game still running, so every test begins
  // past start-up.
  void SetUp() override { ASSERT_EQ(Start(), -1); }
  // Stage must be set before ResetStage, which places the actors by the current stage, so
  // InStage(2) gets stage 2's layout.
  void InStage(int n) {
    game.Stage = static_cast<std::int16_t>(n);
    game.ResetStage();
  }
  void Down(std::int16_t key) { game.HandleKeyDown(key, 0); }
  void Up(std::int16_t key) { game.HandleKeyUp(key, 0); }
  // The exit status when the key ends the program, else -1.
  int Ends(std::int16_t key) {
    // A key that ends the program throws ProgramEnd with its exit status; catching it here turns
    // the exit into a return value so the test can go on checking state, and -1 means nothing was
    // thrown.
    try {
      Down(key);
    } catch (const ProgramEnd& end) {
      return end.status;
    }
    return -1;
  }
  // The music calls made from here on.
  std::vector<std::string> MusicSince(std::size_t from) const {
    // Copies the log from index from onward; callers take the log size just before the key, so the
    // result is that key's music calls only.
    return {sys.midi.log.begin() + static_cast<long>(from), sys.midi.log.end()};
  }
  using Strings = std::vector<std::string>;
};

// Both presses must leave the same state: clock stopped, still stage 1, not paused, so Esc never
// pauses and a repeat changes nothing.
TEST_F(KeysTest, EscAsksToQuitAndASecondEscChangesNothing) {
  InStage(1);
  for (int i = 0; i < 2; ++i) {
    Down(kKeyEsc);
    EXPECT_EQ(game.QuitAsked, -1);
    EXPECT_EQ(game.ClockRunning, 0);
    EXPECT_EQ(game.Stage, 1);
    EXPECT_EQ(game.Paused, 0);
  }
}

// The range is inclusive: 54 and 376 are refused, 55 and 375 start a jump; being paused refuses,
// and an ongoing jump is kept without moving its start point.
TEST_F(KeysTest, SpaceStartsAJumpOnlyFrom55To375) {
  struct Case {
    int x;
    Flag paused, jumping;
    bool starts;
  } cases[] = {{54, 0, 0, false},  {55, 0, 0, true},    {375, 0, 0, true},
               {376, 0, 0, false}, {200, -1, 0, false}, {200, 0, -1, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.x);
    InStage(1);
    game.Chara.X = static_cast<std::int16_t>(c.x);
    game.Chara.Y = 215;
    game.Paused = c.paused;
    game.Jumping = c.jumping;
    // JumpX and JumpY are preset to 7 and 9 so any change shows that a jump started from the
    // character's position.
    game.JumpX = 7;
    game.JumpY = 9;
    Down(kKeySpace);
    // Jumping reads -1 either because the key started a jump or because one was already under way.
    EXPECT_EQ(game.Jumping, c.starts || c.jumping ? -1 : 0);
    EXPECT_EQ(game.JumpX, c.starts ? c.x : 7);
    EXPECT_EQ(game.JumpY, c.starts ? 215 : 9);
  }
}

// The finished title counts as decided here through Cleared at stage 0; in every row Ctrl must
// leave Paused 0 and the clock the reset started running.
TEST_F(KeysTest, CtrlIsRefusedOnceTheStageIsDecided) {
  struct Case {
    const char* name;
    int stage;
    Flag cleared, lost, drowned, blast;
  } cases[] = {
      {"finished title", 0, -1, 0, 0, 0}, {"stage clear", 1, -1, 0, 0, 0},
      {"ending", 3, -1, 0, 0, 0},         {"man lost", 2, 0, -1, 0, 0},
      {"dog drowned", 1, 0, 0, -1, 0},    {"blast flying", 3, 0, 0, 0, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    InStage(c.stage);
    game.Cleared = c.cleared;
    game.CharaLost = c.lost;
    game.DogDrowned = c.drowned;
    game.Bakuhatu.Active = c.blast;
    Down(kKeyCtrl);
    EXPECT_EQ(game.Paused, 0);
    EXPECT_EQ(game.ClockRunning, -1);
  }
}

// The pause copies the live stage time into StageTimeBase, holds it through 3000 ms of passes, and
// resume restarts StageStart at the current tick.
TEST_F(KeysTest, PauseFreezesTheStageTimeAndResumeGoesOnFromIt) {
  InStage(1);
  sys.Advance(5000);
  ASSERT_EQ(Passes(1), -1);
  const std::int32_t frozen = game.StageTime[1];
  EXPECT_GE(frozen, 5000);

  Down(kKeyCtrl);
  EXPECT_EQ(game.Paused, -1);
  EXPECT_EQ(game.ClockRunning, 0);
  EXPECT_EQ(game.StageTimeBase[1], frozen);
  sys.Advance(3000);
  ASSERT_EQ(Passes(2), -1);
  EXPECT_EQ(game.StageTime[1], frozen);

  Down(kKeyCtrl);
  const Tick resumed = sys.tick;
  EXPECT_EQ(game.Paused, 0);
  EXPECT_EQ(game.ClockRunning, -1);
  EXPECT_EQ(game.StageStart, resumed);
  ASSERT_EQ(Passes(1), -1);
  // If the time was frozen at 5000 and the pass reads the tick 20 ms after the resume,
  // StageTime[1] becomes 5020.
  EXPECT_EQ(game.StageTime[1], frozen + platform::TickDiff(sys.tick, resumed));
}

TEST_F(KeysTest, PauseFromTheTitleAnimationCarriesIntoTheStage) {
  // A record stage of 2 makes N act at the title; Ctrl while the title still shrinks pauses, and
  // that pause survives N's move into stage 1.
  game.RecStage() = 2;
  Down(kKeyCtrl);  // shrinking title
  EXPECT_EQ(game.Paused, -1);
  Down(kKeyN);
  EXPECT_EQ(game.Stage, 1);
  EXPECT_EQ(game.Paused, -1);
  // ResetStage sets ClockRunning to -1 even while paused; only the next Ctrl restarts StageStart.
  EXPECT_EQ(game.ClockRunning, -1);  // the reset starts the clock all the same
  Down(kKeyCtrl);
  EXPECT_EQ(game.Paused, 0);
  EXPECT_EQ(game.StageStart, sys.tick);
}

// Esc stops the clock; a pause and resume under the quit question must start it again while
// leaving the question asked.
TEST_F(KeysTest, CtrlUnderTheQuitQuestionRestartsTheClockEscStopped) {
  InStage(2);
  Down(kKeyEsc);
  Down(kKeyCtrl);
  EXPECT_EQ(game.Paused, -1);
  Down(kKeyCtrl);
  EXPECT_EQ(game.Paused, 0);
  EXPECT_EQ(game.ClockRunning, -1);
  EXPECT_EQ(game.QuitAsked, -1);
}

// Right sets FacingRight -1 and Left sets it 0; FacingRight is forced to -1 between them so a
// refused Left shows as an unchanged -1.
TEST_F(KeysTest, WalkKeysAreRefusedWhilePausedOrClearedButTurnAJump) {
  struct Case {
    const char* name;
    Flag paused, cleared, jumping;
    bool accepted;
  } cases[] = {{"playing", 0, 0, 0, true},
               {"paused", -1, 0, 0, false},
               {"cleared", 0, -1, 0, false},
               {"jumping", 0, 0, -1, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    InStage(1);
    game.Paused = c.paused;
    game.Cleared = c.cleared;
    game.Jumping = c.jumping;
    Down(kKeyRight);
    EXPECT_EQ(game.WalkRight, c.accepted ? -1 : 0);
    EXPECT_EQ(game.Chara.FacingRight, c.accepted ? -1 : 0);
    game.Chara.FacingRight = -1;
    Down(kKeyLeft);
    EXPECT_EQ(game.WalkLeft, c.accepted ? -1 : 0);
    EXPECT_EQ(game.Chara.FacingRight, c.accepted ? 0 : -1);
  }
}

TEST_F(KeysTest, ReleasesEndTheWalkWhilePausedButNotOnceCleared) {
  InStage(1);
  Down(kKeyRight);
  Down(kKeyLeft);
  game.Paused = -1;
  Up(kKeyRight);
  Up(kKeyLeft);
  EXPECT_EQ(game.WalkRight, 0);
  EXPECT_EQ(game.WalkLeft, 0);
  EXPECT_EQ(game.Chara.FacingRight, 0);

  // Paused is cleared by hand because the second half needs walking accepted again.
  game.Paused = 0;
  InStage(1);
  Down(kKeyRight);
  Down(kKeyLeft);
  game.Cleared = -1;
  Up(kKeyRight);
  Up(kKeyLeft);
  Up(kKeySpace);
  // Once cleared, releasing either walk key or Space leaves both walk flags at -1.
  EXPECT_EQ(game.WalkRight, -1);
  EXPECT_EQ(game.WalkLeft, -1);
}

// Shift acts only when the stage is cleared, lost or drowned; a clear moves on one stage, a loss
// retries the same one, and only leaving a stage clear with music on rewinds and plays it.
TEST_F(KeysTest, ShiftGoesOnRetriesOrDoesNothingByScene) {
  struct Case {
    const char* name;
    int stage;
    Flag cleared, lost, drowned, musicOn, quit;
    int stageAfter;
    std::vector<std::string> music;
    bool birdTime;
  } cases[] = {
      {"title still shrinking", 0, 0, 0, 0, -1, 0, 0, {}, false},
      {"finished title", 0, -1, 0, 0, -1, 0, 1, {}, false},
      {"stage 1 clear", 1, -1, 0, 0, -1, 0, 2, {"rewind", "play"}, false},
      {"stage 1 clear, music off", 1, -1, 0, 0, 0, 0, 2, {}, false},
      {"stage 1 clear under the quit question", 1, -1, 0, 0, -1, -1, 2, {"rewind", "play"}, false},
      {"stage 2 clear", 2, -1, 0, 0, -1, 0, 3, {"rewind", "play"}, true},
      {"game over in stage 2", 2, 0, -1, 0, -1, 0, 2, {}, false},
      {"dog drowned in stage 3", 3, 0, 0, -1, -1, 0, 3, {}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    InStage(c.stage);
    game.Cleared = c.cleared;
    game.CharaLost = c.lost;
    game.DogDrowned = c.drowned;
    game.MusicOn = c.musicOn;
    game.QuitAsked = c.quit;
    game.StageTime[1] = 41000;
    game.BirdTime = 5;
    game.Chara.X = 100;
    // Advancing 100 ms makes the current tick differ from InStage's reset, so StageStart and
    // BirdTime equal to it prove Shift itself did the reset.
    sys.Advance(100);
    const std::size_t before = sys.midi.log.size();
    Down(kKeyShift);
    EXPECT_EQ(game.Stage, c.stageAfter);
    EXPECT_EQ(MusicSince(before), c.music);
    EXPECT_EQ(game.BirdTime, c.birdTime ? sys.tick : 5);
    EXPECT_EQ(game.QuitAsked, c.quit);
    EXPECT_EQ(game.StageTime[1], 41000);
    // Chara.X goes from 100 back to 320 only when the reset ran.
    const bool acts = c.cleared || c.lost || c.drowned;
    EXPECT_EQ(game.Chara.X, acts ? 320 : 100);  // the reset
    if (acts) {
      EXPECT_EQ(game.StageStart, sys.tick);
      EXPECT_EQ(game.Cleared, 0);
      EXPECT_EQ(game.CharaLost, 0);
      EXPECT_EQ(game.DogDrowned, 0);
    }
  }
}

// With BestTime 100000, a total of 90000 replaces it while 100000 and 110000 leave it, and stage
// times 1 to 3 go to 0 with index 0 kept at 7.
TEST_F(KeysTest, ShiftOutOfTheEndingKeepsOnlyAStrictlyBetterTime) {
  for (std::int32_t total : {90000, 100000, 110000}) {
    SCOPED_TRACE(total);
    InStage(3);
    game.Cleared = -1;
    game.BestTime = 100000;
    game.TotalTime = total;
    game.StageTime = {7, 30000, 30000, 30000};
    const std::size_t before = sys.midi.log.size();
    Down(kKeyShift);
    EXPECT_EQ(game.BestTime, std::min(total, 100000));
    EXPECT_EQ(game.Stage, 1);
    EXPECT_EQ(game.StageTime, (std::array<std::int32_t, 4>{7, 0, 0, 0}));
    EXPECT_EQ(MusicSince(before), (Strings{"rewind", "play"}));
  }
}

// Only record stages 2 and 3 let the keys act; Y goes to that stage with the first two saved
// times, N goes to stage 1, and negative, 4, 7 and the largest value are refused.
TEST_F(KeysTest, YAndNAtTheTitleContinueOnlyFromStageTwoOrThree) {
  struct Case {
    std::int32_t recStage;
    int yStage;  // where Y leads; 0 when it does nothing
  } cases[] = {{-1, 0}, {0, 0}, {1, 0}, {2, 2}, {3, 3}, {4, 0}, {7, 0}, {0x7FFFFFFF, 0}};
  for (const Case& c : cases) {
    for (std::int16_t key : {kKeyY, kKeyN}) {
      SCOPED_TRACE(std::to_string(c.recStage) + (key == kKeyY ? " Y" : " N"));
      InStage(0);
      game.Cleared = 0;  // they act during the title animation too
      game.Record = {c.recStage, 11000, 22000, 33000, 66000};
      game.StageTime = {5, 1, 2, 3};
      const auto record = game.Record;
      const std::size_t before = sys.midi.log.size();
      ASSERT_EQ(Ends(key), -1);
      const bool acts = c.yStage != 0;
      EXPECT_EQ(game.Stage, !acts ? 0 : key == kKeyY ? c.yStage : 1);
      EXPECT_EQ(game.Record, record);
      EXPECT_TRUE(MusicSince(before).empty());
      if (acts && key == kKeyY) {
        EXPECT_EQ(game.StageTime[1], 11000);
        EXPECT_EQ(game.StageTime[2], 22000);
        EXPECT_EQ(game.StageTime[3], 3);
      } else {
        EXPECT_EQ(game.StageTime[1], 1);
      }
    }
  }
}

// The record file is removed first so its existence afterwards shows whether this key wrote it.
TEST_F(KeysTest, YAndNAnswerTheQuitQuestion) {
  struct Case {
    const char* name;
    std::int16_t key;
    int stage;
    std::int32_t recStage;
    bool quits, saves;
  } cases[] = {
      {"Y in stage 2 saves and quits", kKeyY, 2, 0, true, true},
      {"N in stage 2 quits without a word", kKeyN, 2, 0, true, false},
      {"Y at the title with nothing to continue", kKeyY, 0, 9, true, true},
      {"N at the title with nothing to continue", kKeyN, 0, 1, true, false},
      {"Y at the title with a continue continues", kKeyY, 0, 3, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove(game.RecordPath());
    InStage(c.stage);
    game.QuitAsked = 0;
    game.RecStage() = c.recStage;
    if (c.quits) {
      // Before Esc there is no question, so the key must not end the program.
      EXPECT_EQ(Ends(c.key), -1);  // nothing to answer yet
    }
    Down(kKeyEsc);
    EXPECT_EQ(Ends(c.key), c.quits ? 0 : -1);
    EXPECT_EQ(std::filesystem::exists(game.RecordPath()), c.saves);
    if (!c.quits) {
      EXPECT_EQ(game.Stage, c.recStage);
    }
  }
}

// Z toggles even while paused under the quit question: off sends stop, on sends rewind then play.
TEST_F(KeysTest, ZSwitchesTheMusicInEveryScene) {
  InStage(1);
  game.Paused = -1;
  game.QuitAsked = -1;
  std::size_t before = sys.midi.log.size();
  Down(kKeyZ);
  EXPECT_EQ(game.MusicOn, 0);
  EXPECT_EQ(MusicSince(before), (Strings{"stop"}));
  before = sys.midi.log.size();
  Down(kKeyZ);
  EXPECT_EQ(game.MusicOn, -1);
  EXPECT_EQ(MusicSince(before), (Strings{"rewind", "play"}));
}

// Each queued down counts, repeats included: three Ctrl downs toggle from 0 to -1, and four Z
// downs go off, on, off, on for six music calls.
TEST_F(KeysTest, HeldCtrlAndZToggleAtEveryRepeat) {
  InStage(1);
  for (int i = 0; i < 3; ++i) sys.QueueKeyDown(kKeyCtrl);  // a press and two repeats
  sys.QueueKeyUp(kKeyCtrl);
  ASSERT_EQ(Passes(1), -1);
  EXPECT_EQ(game.Paused, -1);
  sys.QueueKeyDown(kKeyCtrl);
  ASSERT_EQ(Passes(1), -1);
  EXPECT_EQ(game.Paused, 0);

  const std::size_t before = sys.midi.log.size();
  for (int i = 0; i < 4; ++i) sys.QueueKeyDown(kKeyZ);
  sys.QueueKeyUp(kKeyZ);
  ASSERT_EQ(Passes(1), -1);
  EXPECT_EQ(game.MusicOn, -1);
  EXPECT_EQ(MusicSince(before), (Strings{"stop", "rewind", "play", "stop", "rewind", "play"}));
}

// Space arrives every 40 ms for 1200 ms, 30 downs; from 375 the jumps land at 210 and then 45,
// below 55, so a third is refused.
TEST_F(KeysTest, HeldSpaceJumpsAgainAtTheFirstRepeatAfterALanding) {
  InStage(1);
  game.Chara.X = 375;  // facing left: 375 lands at 210, 210 at 45, where Space is refused
  const Tick t0 = sys.tick;
  for (int ms = 0; ms < 1200; ms += 40) sys.QueueKeyDownAt(platform::TickAdd(t0, ms), kKeySpace);

  std::vector<std::int16_t> starts;
  int landedAt = -1, againAt = -1;
  for (int f = 0; f < 60; ++f) {
    ASSERT_EQ(Passes(1), -1);
    // Appending only when JumpX changes records each jump's start point once.
    if (starts.empty() || starts.back() != game.JumpX) starts.push_back(game.JumpX);
    if (landedAt < 0 && game.Chara.X == 210) landedAt = f;
    if (againAt < 0 && game.JumpX == 210) againAt = f;
  }
  EXPECT_EQ(starts, (std::vector<std::int16_t>{375, 210}));
  EXPECT_EQ(game.Chara.X, 45);
  EXPECT_EQ(game.Jumping, 0);
  // Repeats come every 40 ms, two frames: the first one after the landing jumps.
  EXPECT_GE(againAt - landedAt, 0);
  EXPECT_LE(againAt - landedAt, 2);
}

}  // namespace
