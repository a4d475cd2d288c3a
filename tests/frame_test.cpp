// The stage reset, the time texts, clipping, the main loop's pacing and keep-alive timing.
#include <fstream>

#include "tests/test_game.h"

namespace {

using game::Game;
using testing_support::GameTest;

TEST(TimeTextTest, SecondsApostropheHundredthsEachWithLeadingSpaceOrSign) {
  struct Case {
    std::int32_t t;
    const char* text;
  } cases[] = {{0, " 0' 0"},       {1009, " 1' 0"},     {61999, " 61' 99"}, {83050, " 83' 5"},
               {83500, " 83' 50"}, {500000, " 500' 0"}, {-1500, "-1'-50"}};
  for (const Case& c : cases) EXPECT_EQ(Game::TimeText(c.t), c.text) << c.t;
}

TEST(AppPathTest, ExactlyOneTrailingSeparator) {
  EXPECT_EQ(Game::FixAppPath("/opt/driprescue"), "/opt/driprescue/");
  EXPECT_EQ(Game::FixAppPath("/opt/driprescue/"), "/opt/driprescue/");
  EXPECT_EQ(Game::FixAppPath("/"), "/");
}

class ClipTest : public ::testing::Test {
 protected:
  platform::HeadlessSystem sys;
  Game game{sys};
};

TEST_F(ClipTest, PlainAndMirroredCutsAtEachEdge) {
  struct Case {
    std::int16_t mirror, x, y, w, h;
    std::int16_t clipX, clipY;
    platform::RECT rect;
  } cases[] = {
      {0, -30, 10, 40, 40, 0, 10, {30, 0, 40, 40}},  // right-hand 10 columns show
      {-1, -30, 10, 40, 40, 0, 10, {0, 0, 10, 40}},  // mirrored keeps the first 10
      {0, 620, 10, 40, 40, 620, 10, {0, 0, 20, 40}},
      {-1, 620, 10, 40, 40, 620, 10, {20, 0, 40, 40}},
      {0, 600, 10, 40, 40, 600, 10, {0, 0, 40, 40}},  // right edge exactly 640
      {-1, 320, 400, 75, 100, 320, 400, {0, 0, 75, 80}},
      {-1, 320, 380, 75, 100, 320, 380, {0, 0, 75, 100}},
      {0, -40, 10, 40, 40, 0, 10, {40, 0, 40, 40}},    // width 0
      {0, -102, 10, 40, 40, 0, 10, {102, 0, 40, 40}},  // inverted
      {-1, 745, 10, 40, 40, 745, 10, {145, 0, 40, 40}},
      {-1, 320, -20, 75, 100, 320, 0, {0, 20, 75, 100}},
      {0, -10, 400, 40, 100, 0, 400, {10, 0, 40, 80}},  // a corner: both axes
  };
  for (const Case& c : cases) {
    game.ClipMirror = c.mirror;
    game.ClipToScreen({0, 0, c.w, c.h}, c.x, c.y);
    EXPECT_EQ(game.ClipX, c.clipX) << c.x << "," << c.y;
    EXPECT_EQ(game.ClipY, c.clipY) << c.x << "," << c.y;
    EXPECT_EQ(game.ClipRect, c.rect) << c.x << "," << c.y;
  }
}

TEST_F(GameTest, ResetStageGivesEveryStartValue) {
  ASSERT_EQ(Start(), -1);
  auto& g = game;
  EXPECT_EQ(g.Stage, 0);
  EXPECT_EQ(g.BucketLevel, 290);
  EXPECT_EQ(g.TankLevel, 280);
  EXPECT_EQ(g.PitLevel, 480.0f);
  EXPECT_EQ(g.Carried, 0);
  EXPECT_EQ(g.Chara.X, 320);
  EXPECT_EQ(g.Chara.Y, 215);
  EXPECT_EQ(g.Chara.FacingRight, 0);
  EXPECT_EQ(g.Chara.Active, -1);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(g.Suiteki[i].X, 52);
    EXPECT_EQ(g.Suiteki[i].Y, 90 + 100 * i);
    EXPECT_EQ(g.Suiteki[i].Active, -1);
  }
  EXPECT_EQ(g.Nezumi.X, 480);
  EXPECT_EQ(g.Nezumi.Y, 350);
  EXPECT_EQ(g.Bird.X, 150);
  EXPECT_EQ(g.Bird.Y, 10);
  EXPECT_EQ(g.Musi.X, 0);  // placed only from stage 2
  EXPECT_EQ(g.ClockRunning, -1);
  EXPECT_EQ(g.StageStart, sys.tick);
  EXPECT_EQ(g.TitleW, 640);
  EXPECT_EQ(g.TitleH, 290);
  EXPECT_EQ(g.BestTime, 500000);
  EXPECT_EQ(g.MusicOn, -1);
  EXPECT_EQ(g.Ready, -1);
  EXPECT_EQ(g.Running, -1);

  g.Stage = 2;
  g.Musi.VX = 2;
  g.Nezumi.VX = -3;
  g.StageTime[1] = 1234;
  g.ResetStage();
  EXPECT_EQ(g.Musi.X, 175);
  EXPECT_EQ(g.Musi.Y, 298);
  EXPECT_EQ(g.Musi.VX, 2);  // steps are kept
  EXPECT_EQ(g.Nezumi.VX, -3);
  EXPECT_EQ(g.StageTime[1], 1234);
}

TEST_F(GameTest, FramesStartTwentyMillisecondsApart) {
  ASSERT_EQ(Start(), -1);
  std::vector<platform::Tick> starts;
  sys.onPresent = [&](const std::vector<std::uint16_t>&) { starts.push_back(sys.tick); };
  ASSERT_EQ(Passes(3), -1);
  ASSERT_EQ(starts.size(), 3u);
  EXPECT_EQ(starts[1] - starts[0], 20);
  EXPECT_EQ(starts[2] - starts[1], 20);

  // A frame that takes 35 ms is followed at once; the next one waits its 20 ms again.
  starts.clear();
  sys.onPresent = [&](const std::vector<std::uint16_t>&) {
    starts.push_back(sys.tick);
    if (starts.size() == 1) sys.Advance(35);
  };
  ASSERT_EQ(Passes(3), -1);
  EXPECT_EQ(starts[1] - starts[0], 35);
  EXPECT_EQ(starts[2] - starts[1], 20);
}

TEST_F(GameTest, WaitEndsAtTheTwentiethMillisecond) {
  ASSERT_EQ(Start(), -1);
  ASSERT_EQ(Passes(1), -1);
  const platform::Tick frameStart = sys.tick;
  std::vector<platform::Tick> waits;
  sys.onWait = [&](std::int32_t ms) {
    waits.push_back(sys.tick);
    sys.Advance(ms < 19 ? ms : 19);  // T+19 first: still waiting
  };
  long before = sys.frameCount;
  ASSERT_EQ(Passes(1), -1);
  EXPECT_EQ(sys.frameCount, before + 1);
  ASSERT_GE(waits.size(), 2u);
  EXPECT_EQ(waits[1], frameStart + 19);
  EXPECT_EQ(sys.tick, frameStart + 20);
}

TEST_F(GameTest, KeepAliveRunsOnlyAfterMoreThanASecond) {
  ASSERT_EQ(Start(), -1);
  const platform::Tick m = game.MusicCheckTime;
  auto restarts = [&] { return std::count(sys.midi.log.begin(), sys.midi.log.end(), "play"); };
  const auto playsBefore = restarts();
  // The piece plays for a minute, so a check finds it playing and sends nothing: watch the
  // check time itself instead.
  sys.tick = m + 1000 - 20;
  ASSERT_EQ(Passes(2), -1);  // the passes read M + 980 and M + 1000
  EXPECT_EQ(game.MusicCheckTime, m);
  ASSERT_EQ(Passes(1), -1);  // M + 1020
  EXPECT_EQ(game.MusicCheckTime, m + 1020);
  EXPECT_EQ(restarts(), playsBefore);
}

TEST_F(GameTest, KeyPressedDuringStartUpWaitsForTheFirstPump) {
  Press(game::kKeyEsc);
  ASSERT_EQ(Start(), -1);
  EXPECT_EQ(game.QuitAsked, 0);
  Passes(1);
  EXPECT_EQ(game.QuitAsked, -1);
}

TEST_F(GameTest, MissingSoundFileEndsStartUpWithTheDisplayGivenBack) {
  std::filesystem::remove(folder.data() / "Quake3.wav");
  EXPECT_EQ(Start(), 1);
  EXPECT_FALSE(sys.modeSet);
  EXPECT_EQ(sys.cursorCount, 0);  // hidden once, shown again
  EXPECT_EQ(sys.frameCount, 0);
  EXPECT_EQ(game.DD, nullptr);
}

TEST_F(GameTest, MissingMusicLeavesTheGameRunningSilent) {
  std::filesystem::remove(folder.data() / "water.mid");
  ASSERT_EQ(Start(), -1);
  EXPECT_FALSE(sys.midi.open);
  EXPECT_EQ(Passes(100), -1);
}

TEST_F(GameTest, LostDisplayTakesTheFramesFailurePath) {
  ASSERT_EQ(Start(), -1);
  ASSERT_EQ(Passes(2), -1);
  const auto musicCalls = sys.midi.log.size();
  sys.failPresent = true;
  EXPECT_EQ(Passes(1), 1);
  EXPECT_FALSE(sys.modeSet);
  EXPECT_EQ(sys.cursorCount, 0);
  EXPECT_EQ(sys.midi.log.size(), musicCalls);  // no music command on this path
}

// Continued times from a record file whose total leaves the 32-bit range: the frame ends the
// program by its failure path, naming the cause, instead of showing a wrapped total.
TEST_F(GameTest, ATotalTimeOutOfRangeTakesTheFramesFailurePath) {
  // Stage 3 to continue, both stage times at the largest value; written in this machine's
  // byte order, which is the file's.
  const std::int32_t record[5] = {3, INT32_MAX, INT32_MAX, 0, 0};
  std::ofstream(folder.data() / "record.dat", std::ios::binary)
      .write(reinterpret_cast<const char*>(record), sizeof record);
  ASSERT_EQ(Start(), -1);
  ASSERT_EQ(Passes(1), -1);
  const auto musicCalls = sys.midi.log.size();
  Press(game::kKeyY);
  testing::internal::CaptureStderr();
  const int status = Passes(3);
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(status, 1);
  EXPECT_EQ(err, "driprescue: total time out of range: 2147483647 ms + 2147483647 ms\n");
  EXPECT_FALSE(sys.modeSet);
  EXPECT_EQ(sys.cursorCount, 0);
  EXPECT_EQ(sys.midi.log.size(), musicCalls);
}

}  // namespace

namespace {

// Counts the pixels of a colour in a box of the last flipped frame.
int CountColour(const platform::HeadlessSystem& sys, int x1, int y1, int x2, int y2,
                std::uint16_t colour) {
  int n = 0;
  for (int y = y1; y < y2; ++y)
    for (int x = x1; x < x2; ++x) n += sys.FramePixel(x, y) == colour;
  return n;
}

TEST_F(GameTest, FirstTitleFrameWithoutARecordFile) {
  ASSERT_EQ(Start(), -1);
  ASSERT_EQ(Passes(1), -1);
  const auto& haikei = *game.SurfHaikei;
  // The background where nothing is drawn over it, the stage label's place included.
  for (auto [x, y] : {std::pair{630, 470}, {5, 5}, {400, 460}, {130, 460}})
    EXPECT_EQ(Pixel(x, y), haikei.Pixel(x, y)) << x << "," << y;
  // The dog in the pit, keyed: its own pixels where it has them, the background elsewhere.
  const auto& dog = *game.SurfDog1;
  int dogPixels = 0;
  for (int y = 0; y < dog.Height(); ++y)
    for (int x = 0; x < dog.Width(); ++x) {
      const auto want = dog.Pixel(x, y) ? dog.Pixel(x, y) : haikei.Pixel(29 + x, 330 + y);
      EXPECT_EQ(Pixel(29 + x, 330 + y), want);
      dogPixels += dog.Pixel(x, y) != 0;
    }
  EXPECT_GT(dogPixels, 500);
  const auto white = platform::ToRgb565(0xFFFFFF), pink = platform::ToRgb565(0xFFC0FF);
  EXPECT_GT(CountColour(sys, 120, 320, 200, 348, white), 30);  // " 0' 0"
  EXPECT_GT(CountColour(sys, 120, 350, 240, 378, pink), 60);   // " 500' 0"
  EXPECT_GT(CountColour(sys, 120, 380, 260, 396, pink), 10);   // the caption, small
  EXPECT_EQ(CountColour(sys, 120, 350, 240, 378, white), 0);
}

}  // namespace
